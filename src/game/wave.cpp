// Enemy spawning: the random generator, the ten-second schedule of single
// planes, turn-away orders and formations, the era-4 refill of every free
// plane record, the flight paths (32 aim codes taken one every half
// second) and the lead points around the player.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint8_t kFirstPlane = 5;
constexpr std::uint8_t kLastPlane = 11;
constexpr std::uint8_t kPlaneRecords = 7;     // records 5-11: bound of every plane-record walk
constexpr std::uint8_t kBossPhasePlanes = 5;  // records 5-9 while 10-11 hold the boss
constexpr std::uint8_t kPathLength = 32;
constexpr std::uint8_t kFlying = 255;
constexpr std::uint8_t kWaiting = 254;
constexpr std::uint8_t kKeepTarget = 16;  // aim code: keep the current target
constexpr std::uint8_t kTurnAway = 17;    // aim code: turn away from the player, end the path
constexpr std::uint8_t kFormationTime = 228;
constexpr std::uint16_t kRecord = 16;
}  // namespace

// A lagged XOR shift register over 0xAB30-0xAB40; the frame counter is
// added to the value handed out.
std::uint8_t Game::rand() {
  for (std::uint16_t a = Random + 16; a > Random; --a) wb(a, rb(static_cast<std::uint16_t>(a - 1)));
  const std::uint8_t x = rb(Random + 7) ^ rb(Random + 16);
  wb(Random, x);
  return static_cast<std::uint8_t>(x + rb(FrameCount));
}

void Game::spawner() {
  if (rb(BossStatus) != 0) return;  // the boss is down: nothing more comes
  if (rb(Era) == 4) {
    spawnStage4();
    return;
  }
  // The low digit of the play clock's second picks the kind of arrival.
  const std::uint8_t d = rb(ClockSeconds) & 0x0F;
  if (d <= 6) {
    spawnSingles(false);
  } else if (d == 7) {
    spawnReform();
  } else if (d == 8) {
    spawnSingles(true);
  } else if (d == 9) {
    spawnSquadron();
  }
}

// One plane, twice a second, at a start point ahead of the player (the
// random part spreads it over a quarter turn), flying against the player.
void Game::spawnSingles(bool crowdCheck) {
  const std::uint8_t frame = rb(ClockFrames);
  if (frame != 0x00 && frame != 0x30) return;
  if (crowdCheck) {
    std::uint8_t busy = 0;
    for (std::uint8_t k = kFirstPlane; k <= kLastPlane; ++k) {
      if (rb(static_cast<std::uint16_t>(Objects + kRecord * k)) != 0) ++busy;
    }
    if (busy >= 2) return;
  }
  // In the boss phase records 10-11 are kept for the boss: search 9..5.
  std::uint8_t k = kLastPlane;
  std::uint8_t count = rb(PlaneCount);
  if (rb(KillsLeft) == 0) {
    k = 9;
    count = kBossPhasePlanes;
  }
  // Bound: a count above 7 would run on into the bullet records 4, 3, ...
  if (count > kPlaneRecords) count = kPlaneRecords;
  bool found = false;
  for (std::uint8_t n = 0; n < count && k >= kFirstPlane; ++n, --k) {
    if (rb(static_cast<std::uint16_t>(Objects + kRecord * k)) == 0) {
      found = true;
      break;
    }
  }
  if (!found) return;
  atRecord(k);
  setX(0, kFlying);
  const std::uint8_t h = rb(PlayerHeading);
  const std::uint8_t r = rand();
  const std::uint8_t i = static_cast<std::uint8_t>(((h >> 2) + (r & 0x0F) - 8) & 0x3F);
  const std::uint8_t p =
      static_cast<std::uint8_t>(4 * rb(static_cast<std::uint16_t>(rom::SingleIndex.at + i)));
  setY(0x31, rb(static_cast<std::uint16_t>(rom::StartPoints.at + p)));
  setY(0, rb(static_cast<std::uint16_t>(rom::StartPoints.at + p + 1)));
  const std::uint8_t away = static_cast<std::uint8_t>(h - 128);
  setX(1, away);
  setX(2, away);
  setX(10, pickKind());
  setX(3, 0);
  setX(5, 0);
  setX(9, kPathLength);
  seqStep();
  setX(14, 0);
}

// A formation: the members take the (position offset, launch delay)
// pairs of the formation type in turn; occupied records use no pair.
void Game::spawnSquadron() {
  if (rb(ClockFrames) != 0x00) return;
  const std::uint8_t r = rand();
  wb(FormationType, static_cast<std::uint8_t>((r & 1) + 2 * rb(Era)));
  const std::uint8_t h = rb(PlayerHeading);
  const std::uint8_t dir16 = static_cast<std::uint8_t>(((h + 8) & 0xFF) >> 4);
  const std::uint8_t a = rb(static_cast<std::uint16_t>(rom::FormationBase.at + dir16));
  std::uint8_t n = rb(KillsLeft) != 0 ? rb(PlaneCount) : kBossPhasePlanes;
  // Bound: a count above 7 would place members in records 12 on.
  if (n > kPlaneRecords) n = kPlaneRecords;
  wb(FormationLeft, 0);
  std::uint16_t e = static_cast<std::uint16_t>(rom::Formations.at + 16 * (rb(FormationType) & 0x0F));
  for (std::uint8_t m = 0; m < n; ++m) {
    atRecord(static_cast<std::uint8_t>(kFirstPlane + m));
    if (X(0) != 0) continue;
    const std::uint8_t f = static_cast<std::uint8_t>(2 * (a + rb(e)));
    setY(0x31, rb(static_cast<std::uint16_t>(rom::FormationPoints.at + f)));
    setY(0, rb(static_cast<std::uint16_t>(rom::FormationPoints.at + f + 1)));
    const std::uint8_t away = static_cast<std::uint8_t>(h - 128);
    setX(1, away);
    setX(2, away);
    setX(10, static_cast<std::uint8_t>(pickKind() + 9));
    const std::uint8_t delay = rb(static_cast<std::uint16_t>(e + 1));
    setX(14, delay);
    setX(3, 0);
    setX(5, 0);
    setX(9, kPathLength);
    seqStep();
    setX(0, delay == 0 ? kFlying : kWaiting);
    wb(FormationLeft, static_cast<std::uint8_t>(rb(FormationLeft) + 1));
    e = static_cast<std::uint16_t>(e + 2);
  }
  wb(FormationTimer, kFormationTime);
  // The arrival sound needs five members, or all the planes the level
  // asks for; the bonus then needs that many kills.
  const std::uint8_t placed = rb(FormationLeft);
  if (placed >= 5) {
    sndPushGame(rb(rom::SndArrival.at));
    return;
  }
  wb(FormationLeft, rb(PlaneCount));
  if (rb(PlaneCount) <= placed) sndPushGame(rb(rom::SndArrival.at));
}

// Era 4: every free plane record is filled at once from a random start
// record; the path follows the record's place in the walk.
void Game::spawnStage4() {
  const std::uint8_t n = rb(BossPhase) != 0 ? kBossPhasePlanes : rb(PlaneCount);
  std::uint8_t remaining = n;
  // Bound: the walk ends at record 11 whatever the count (records 12 on
  // hold the second weapon).
  for (std::uint8_t m = 0; m < n && m < kPlaneRecords; ++m, --remaining) {
    atRecord(static_cast<std::uint8_t>(kFirstPlane + m));
    if (X(0) != 0) continue;
    const std::uint8_t p = rand() & 0xFC;
    setY(0x31, rb(static_cast<std::uint16_t>(rom::StartPoints.at + p)));
    setY(0, rb(static_cast<std::uint16_t>(rom::StartPoints.at + p + 1)));
    const std::uint8_t heading = rb(static_cast<std::uint16_t>(rom::StartPoints.at + p + 2));
    setX(1, heading);
    setX(2, heading);
    const std::uint8_t order = static_cast<std::uint8_t>(rb(PlaneCount) - remaining);
    setX(10, rb(static_cast<std::uint16_t>(rom::Era4Paths.at + order)));
    setX(9, kPathLength);
    seqStep();
    setX(4, 1);
    setX(14, 0);
    setX(0, kFlying);
  }
  wb(FormationTimer, kFormationTime);
}

// Records 5-9, in use or not, get the turn-away code and an ended path.
void Game::spawnReform() {
  if (rb(ClockFrames) != 0x00) return;
  for (std::uint8_t k = kFirstPlane; k <= 9; ++k) {
    const std::uint16_t rec = static_cast<std::uint16_t>(Objects + kRecord * k);
    wb(static_cast<std::uint16_t>(rec + 8), kTurnAway);
    wb(static_cast<std::uint16_t>(rec + 9), 0);
  }
}

// Paths 5-8 at random above the level's threshold, else paths 1, 2, 3,
// 4, 0, 1, ... in turn.
std::uint8_t Game::pickKind() {
  const std::uint8_t r = rand();
  if (r >= rb(PathThreshold)) return static_cast<std::uint8_t>((r & 3) + 5);
  const std::uint8_t v = rb(PathCount);
  const std::uint8_t next = (v < 4 || v == 255) ? static_cast<std::uint8_t>(v + 1) : 0;
  wb(PathCount, next);
  return next;
}

// Takes the next aim code of the record's path; paths are read from
// their 32nd byte back to the first.
void Game::seqStep() {
  if (X(9) == 0) return;
  const std::uint8_t left = decX(9);
  const std::uint16_t start = rw(static_cast<std::uint16_t>(rom::Paths.at + 2 * X(10)));
  setX(8, rb(static_cast<std::uint16_t>(start + left)));
}

// Frames 0x00-0x06 and 0x30-0x36 of each second: plane 5 + b takes a
// path step and a new target heading. Frames x7 of the other tens
// refresh the lead points.
void Game::chooseAim() {
  const std::uint8_t a = rb(ClockFrames);
  const std::uint8_t b = a & 0x0F;
  if (a < 0x10 || (a >= 0x30 && a <= 0x39)) {
    if (b > 6) return;
    atRecord(static_cast<std::uint8_t>(kFirstPlane + b));
    if (X(0) != kFlying) return;
    seqStep();
    const std::uint8_t c = X(8);
    if (c == kKeepTarget) return;
    if (c == kTurnAway) {
      setX(1, static_cast<std::uint8_t>(aimLookup(AimPoints + 1) - 128));
      setX(8, kKeepTarget);
      setX(9, 0);
      return;
    }
    setX(1, aimLookup(static_cast<std::uint16_t>(AimPoints + 1 + 2 * c)));
    return;
  }
  if (b == 7) aimRing();
}

// Lead points 8-13 around the player (Y 120, X 132): 8-11 a quarter turn
// to either side, 12-13 ahead, at 1/16 and 1/8 of the table speed.
void Game::aimRing() {
  const std::uint8_t h = rb(PlayerHeading);
  const Vel side = vec(rom::Vel5E00.at, static_cast<std::uint8_t>(h + 64));
  const Vel ahead = vec(rom::Vel5E00.at, h);
  auto s16 = [](std::uint16_t w) { return static_cast<std::uint8_t>(w >> 4); };
  auto s8 = [](std::uint16_t w) { return static_cast<std::uint8_t>(w >> 3); };
  auto point = [this](std::uint8_t n, std::uint8_t y, std::uint8_t x) {
    wb(static_cast<std::uint16_t>(AimPoints + 2 * n), y);
    wb(static_cast<std::uint16_t>(AimPoints + 2 * n + 1), x);
  };
  point(8, static_cast<std::uint8_t>(120 + s16(side.y)),
        static_cast<std::uint8_t>(132 + s16(side.x)));
  point(9, static_cast<std::uint8_t>(120 + s8(side.y)),
        static_cast<std::uint8_t>(132 + s8(side.x)));
  point(10, static_cast<std::uint8_t>(120 - s16(side.y)),
        static_cast<std::uint8_t>(132 - s16(side.x)));
  point(11, static_cast<std::uint8_t>(120 - s8(side.y)),
        static_cast<std::uint8_t>(132 - s8(side.x)));
  point(12, static_cast<std::uint8_t>(120 + s16(ahead.y)),
        static_cast<std::uint8_t>(132 + s16(ahead.x)));
  point(13, static_cast<std::uint8_t>(120 + s8(ahead.y)),
        static_cast<std::uint8_t>(132 + s8(ahead.x)));
}

}  // namespace vantor::game
