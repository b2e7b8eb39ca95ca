// The main program image (rv1-rv3): the state machine's jump tables, the
// single constant bytes, texts, and the game tables. The routines read all
// of it by address; where two items fall on the same byte the value chosen
// serves both, and the Image refuses any pair that disagrees.
#include <algorithm>
#include <string>
#include <vector>

#include "romgen/art.h"
#include "romgen/image.h"
#include "romgen/layout.h"
#include "romgen/tables.h"

namespace romgen {
namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;

// ---------------------------------------------------------------- jump tables

void jumpTables(Image& m) {
  const u16 boot[] = {0x15E2, 0x15FE};
  const u16 attract[] = {0x074B, 0x1734, 0x2D3F, 0x083E, 0x1748, 0x176A, 0x178C,
                         0x17B9, 0x3252, 0x17E2, 0x4B19, 0x17FB, 0x2730};
  const u16 ready[] = {0x181E, 0x2CDB, 0x1830, 0x07E6, 0x188A};
  const u16 play[] = {0x27B1, 0x335E, 0x5BD7, 0x4C75, 0x0774, 0x16AF, 0x5694, 0x1199,
                      0x330B, 0x08B4, 0x18C3, 0x12E2, 0x12FB, 0x4A0F, 0x1323, 0x15B5};
  for (int i = 0; i < 2; ++i) m.word(static_cast<u16>(rom::BootJumps.at + 2 * i), boot[i], "boot jump table");
  for (int i = 0; i < 13; ++i)
    m.word(static_cast<u16>(rom::AttractJumps.at + 2 * i), attract[i], "attract jump table");
  for (int i = 0; i < 5; ++i) m.word(static_cast<u16>(rom::ReadyJumps.at + 2 * i), ready[i], "ready jump table");
  for (int i = 0; i < 16; ++i) m.word(static_cast<u16>(rom::PlayJumps.at + 2 * i), play[i], "play jump table");
}

// ------------------------------------------------------ state constants

void stateBytes(Image& m) {
  m.byte(rom::BootSub.at, 0x01, "boot15e2 sub-state (boot15fe)");
  m.byte(rom::ReadyState.at, 0x02, "state with credits after play (ready)");
  m.byte(rom::EndState.at, 0x01, "state after a game (attract)");
  // play12fb: sub-state = ((S lo) XOR (S hi)) + 0x65 with S = [0x4901] +
  // word [0x4902]. 0x4902 is also the explosion's column count (5), so
  // 0x4903 = 0x9E makes S = 0x9E05 and the sub-state 0: the attract wipe.
  m.byte(rom::EndAddend.at, 0x00, "play12fb addend");
  m.byte(rom::EndWord.at, 0x05, "explosion columns / play12fb word");
  m.byte(rom::EndWord.at + 1, 0x9E, "play12fb word high byte");
  m.byte(rom::PictureRows.at, 0x06, "explosion rows");
  m.byte(rom::ClearedSub.at, 0x0D, "sub-state after a cleared stage (play4a0f)");
  m.byte(rom::AfterBeamSub.at, 0x04, "sub-state after the beam (play0774)");
  m.byte(rom::NextTurnSub.at, 0x01, "sub-state for the next turn (play335e)");
  m.byte(rom::MissSub.at, 0x0B, "sub-state when the score does not qualify");
  m.byte(rom::FirstPhase.at, 0x00, "first beam phase");
  m.byte(rom::DemoBossFlag.at, 0xFF, "boss flag at the end of a demonstration");
  m.byte(rom::ReadyColumns.at, 27, "ready-state column count (columns 4-30)");
  m.byte(rom::KillsPerStage.at, kKillsPerStage, "enemies per stage");
  m.byte(rom::BeamProfile.at - 1, 0xFF, "byte before the beam profile");
}

// ------------------------------------------------------------ sound bytes

void soundBytes(Image& m) {
  // Which effect each moment plays (the sound image's numbering). The six
  // channels are summed, so a moment's sounds are chosen to stay clear of
  // full scale together: at most one loud noise per moment, the rest
  // quieter sweeps, and the sounds heard many times a minute the quietest.
  //   loud: 4 warble, 9 / 18 / 21 noise bursts, 23 rising sweeps, 25 bell
  //   middle: 5, 8, 10, 11 sweeps
  //   quiet: 1 arpeggio, 2 / 3 / 22 falling sweeps, 7 light sweeps,
  //          24 rising sweeps, 6 a low pulsing rumble that loops
  // Effects 12-16 are the bosses' own loops; 26 and 27 are the tunes.
  m.byte(rom::SndCoin.at, 5, "coin sound");
  m.byte(rom::SndGameStart.at, 26, "game start tune");
  m.byte(rom::SndBonusLife.at, 23, "bonus life");
  // The beam that carries the plane to the next era opens with the
  // stage-clear jingle (tune 1).
  m.byte(rom::SndBeam.at, 27, "beam start");
  m.byte(rom::SndBack1.at, 3, "beam return / explosion 4");
  m.byte(rom::SndBack2.at, 7, "beam return 2 / explosion 5");
  // A score entering the table has a fanfare of its own: effect 1, a
  // fast arpeggio on a C major chord climbing to the octave, fading out.
  m.byte(rom::SndHiScore.at, 1, "high-score fanfare");
  // From era 2 on this byte is pushed every 32 frames while no missile is
  // up, and first of all when the player is hit: the rumble loops, so a
  // push while it plays only restarts its quiet swell, and the burst at
  // the end of every turn stops it (its first command, 0x86).
  m.byte(rom::SndAlarm.at, 6, "boss alarm / era explosion");
  // Explosion 1 (0x0C5B) is the high byte of text 5's pointer: the text
  // lies in page 0x15, so it is effect 21, three rolling noise bursts.
  m.byte(rom::SndExplode2.at, 22, "explosion 2");
  m.byte(rom::SndExplode3.at, 2, "explosion 3");
  m.byte(rom::SndShot.at, 7, "player shot");
  m.byte(rom::SndArrival.at, 5, "formation arrival");
  m.byte(rom::SndBoom1.at, 9, "explosion burst");
  m.byte(rom::SndBoom2.at, 3, "explosion burst 2");
  m.byte(rom::SndShotHigh.at, 2, "plane bullet eras 3-4");
  m.byte(rom::SndBullet.at, 22, "plane bullet eras 0-2");
  m.byte(rom::SndDrop.at, 11, "falling object released");
  m.byte(rom::SndLaunch.at, 2, "missile launch 1");
  // An enemy's launch has a sound of its own (a short falling sweep),
  // not the player's shot.
  m.byte(rom::SndMine.at, 3, "missile launch / mine laid");
  m.byte(rom::SndBurst.at, 9, "missile or mine hit");
  m.byte(rom::SndBossScore.at, 24, "boss score picture");
  m.byte(rom::SndRescue.at, 25, "rescue collected");
  // The seven-command burst at a boss kill, a death, a stage end and the
  // end of the initials: stop the looping effect 6 and the music channels
  // (the boss sound is stopped by the program's own eighth command).
  m.byte(rom::Burst1.at, 0x86, "burst 1: stop effect 6");
  m.byte(rom::Burst3.at, 0x9C, "burst 3: stop music channel 28");
  // 0x0C78 (burst 4) is the low byte of text 20's pointer: 0x9D.
  m.byte(rom::Burst5.at, 0x9E, "burst 5: stop music channel 30");
  m.byte(rom::Burst6.at, 0x9F, "burst 6: stop music channel 31");
}

// ------------------------------------------------------------------ texts

// Video address of screen column x (0-27, left to right) in row y (0-31).
constexpr u16 vid(int x, int y) { return static_cast<u16>(0xA400 + 32 * (29 - x) + y); }

struct Text {
  int n;
  int x, y;
  u8 colour;
  const char* s;
};

std::vector<u8> encode(Image& m, const char* s) {
  std::vector<u8> out;
  for (const char* p = s; *p; ++p) {
    const u8 c = charCode(*p);
    if (c == 0) {
      m.fail(std::string("no glyph for '") + *p + "' in \"" + s + "\"");
      continue;
    }
    out.push_back(c);
  }
  return out;
}

void placeText(Image& m, int n, u16 at, u16 video, u8 colour, const std::vector<u8>& codes) {
  std::vector<u8> rec = {static_cast<u8>(video & 0xFF), static_cast<u8>(video >> 8), colour};
  rec.insert(rec.end(), codes.begin(), codes.end());
  rec.push_back(0xB9);
  static const char* kNames[32] = {
      "text 0",  "text 1",  "text 2",  "text 3",  "text 4",  "text 5",  "text 6",  "text 7",
      "text 8",  "text 9",  "text 10", "text 11", "text 12", "text 13", "text 14", "text 15",
      "text 16", "text 17", "text 18", "text 19", "text 20", "text 21", "text 22", "text 23",
      "text 24", "text 25", "text 26", "text 27", "text 28", "text 29", "text 30", "text 31"};
  if (!m.isFree(at, rec.size())) m.fail(std::string(kNames[n]) + " does not fit at its address");
  m.put(at, rec, kNames[n]);
  m.word(static_cast<u16>(rom::TextPointers.at + 2 * n), at, "text pointer table");
}

void texts(Image& m) {
  // Screen plan (28 columns x 32 rows; the play field is rows 4-30):
  // row 0 labels, row 1 scores, rows 2-3 icons, row 31 progress and credits.
  const Text all[] = {
      {0, 5, 12, col::kYellow, "FLY THE FIVE SKIES"},   // blinks with text 31
      {31, 5, 12, col::kOrange2, "FLY THE FIVE SKIES"},
      {3, 7, 18, col::kPlain, "CLEAR EACH SKY"},
      {4, 5, 20, col::kPlain, "THEN FACE ITS BOSS"},
      {5, 12, 0, col::kLightBlue, "BEST"},
      {6, 1, 0, col::kLightBlue, "PILOT-1"},
      {7, 20, 0, col::kLightBlue, "PILOT-2"},
      {8, 19, 31, col::kLightBlue, "CREDIT"},
      {9, 10, 10, col::kPlain, "PILOT 1"},
      {10, 10, 10, col::kPlain, "PILOT 2"},
      {11, 9, 12, col::kPlain, "GAME OVER"},
      {12, 4, 28, col::kPlain, "ENTER YOUR INITIALS"},
      {13, 17, 31, col::kLightBlue, "FREE PLAY"},
      {14, 10, 12, col::kPlain, "STAGE   "},       // the digits go in its last two cells
      {2, 11, 12, col::kPlain, "READY"},            // inside text 14, erased with it
      {15, 7, 17, col::kPlain, "EXTRA PLANE AT"},
      {16, 6, 19, col::kOrange, "10000 AND 50000"},
      {17, 7, 17, col::kPlain, "EXTRA PLANE AT"},
      {18, 6, 19, col::kOrange, "20000 AND 60000"},
      {19, 8, 15, col::kYellow, "BEST PILOTS"},
      {22, 8, 22, col::kPlain, "PRESS START"},
      {23, 7, 24, col::kCyan, "ONE PILOT ONLY   "},
      {25, 7, 24, col::kCyan, "ONE OR TWO PILOTS"},
      // Era names: text 26 is erased for every era, so it is the longest.
      {26, 7, 22, col::kPlain, "MORNING REACH"},
      {27, 9, 22, col::kPlain, "TIDEWIND"},
      {28, 8, 22, col::kPlain, "EMBER DUSK"},
      {29, 8, 22, col::kPlain, "IRON STORM"},
      {30, 9, 22, col::kPlain, "STARFALL"},
  };
  // Text 5's page number is also the first explosion sound (0x0C5B):
  // page 0x15 is effect 21, three rolling noise bursts. Text 20's address low byte
  // is also burst command 4 (0x0C78): 0x9D stops music channel 29.
  const std::vector<u8> title = bigTitleCodes(0);
  const std::vector<u8> title2 = bigTitleCodes(1);
  placeText(m, 5, 0x1500, vid(12, 0), col::kLightBlue, encode(m, "BEST"));
  placeText(m, 20, 0x119D, vid(8, 5), col::kTitle, title);
  placeText(m, 21, 0x11C0, vid(8, 6), col::kTitle, title2);
  // Text 1, queued with 20 and 21 on the title and ready screens (not
  // with the initials), is the stripe under the title.
  placeText(m, 1, m.findFree(16, 0x1000, rom::TurnText.at), vid(8, 7), col::kTitle, bigTitleCodes(2));
  u16 at = 0x1000;
  for (const Text& t : all) {
    if (t.n == 5) continue;
    const std::vector<u8> codes = encode(m, t.s);
    at = m.findFree(codes.size() + 4, at, rom::TurnText.at);
    if (at == 0) {
      m.fail("no room for the texts");
      return;
    }
    placeText(m, t.n, at, vid(t.x, t.y), t.colour, codes);
    at = static_cast<u16>(at + codes.size() + 4);
  }
  // Text 24 is never drawn; its pointer names text 2 so that nothing in
  // the table points at unclaimed bytes.
  m.word(rom::TextPointers.at + 2 * 24, m.wordAt(rom::TextPointers.at + 2 * 2), "text pointer table");
  m.byte(rom::OnePlayerLabel.at, 6, "one-player score label (text 6)");
  m.byte(rom::TwoPlayerLabel.at, 7, "label erased in a one-player game (text 7)");
  m.word(rom::TurnText.at, 0x0209, "turn text: kind 2, text 9 (10 for player 2)");
}

// ------------------------------------------------------ digits and scores

void digitsAndScores(Image& m) {
  for (u8 d = 0; d < 10; ++d) {
    m.byte(static_cast<u16>(rom::Digits.at + d), static_cast<u8>(tile::kDigit0 + d), "digit table");
    m.byte(static_cast<u16>(rom::StageDigits.at + d), static_cast<u8>(tile::kDigit0 + d), "stage digits");
  }
  for (u8 d = 10; d < 16; ++d) m.byte(static_cast<u16>(rom::Digits.at + d), tile::kBlank, "digit table");
  m.byte(rom::BlankDigit.at, 10, "suppressed zero: digit entry 10 (blank)");
  // Score values (points): 1-8 kill chain, 9/10/14/15 rescues, 11 bomber,
  // 12 formation bonus, 13 boss. Entry 10 shares its bytes with the wipe
  // start (0x0D45 fraction 0, 0x0D46 line 16) and the shot stride 0x0010.
  const int points[16] = {0, 100, 150, 200, 300, 400, 500, 700, 1000,
                          500, 1000, 1500, 2000, 5000, 2000, 3000};
  for (int n = 1; n < 16; ++n) {
    const int p = points[n];
    auto bcd = [](int v) { return static_cast<u8>(((v / 10) << 4) | (v % 10)); };
    m.put(static_cast<u16>(rom::ScoreTable.at + 3 * n),
          {bcd(p % 100), bcd((p / 100) % 100), bcd(p / 10000)}, "score table");
  }
  m.word(rom::ShotStride.at, 0x0010, "shot record stride");
  // Rescues 1-4 score entries 9, 10, 14 and 15.
  m.put(rom::BonusScores.at, {9, 10, 14, 15}, "rescue score entries");
}

// ------------------------------------------- coins, lives, high scores

void coinsAndScores(Image& m) {
  // Index = 15 - the raw DIP nibble; high nibble coins - 1, low credits.
  const u8 coin[16] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x11,
                       0x13, 0x15, 0x21, 0x22, 0x24, 0x31, 0x33, 0x01};
  m.put(rom::Coinage.at, std::span<const u8>(coin, 16), "coinage table");
  m.put(rom::BonusLives.at, {2, 0x01, 0x05}, "bonus lives 10000 50000");
  m.put(rom::BonusLives.at + 21, {2, 0x02, 0x06}, "bonus lives 20000 60000");
  // High-score table: rank, score low..high (BCD), initials, spare.
  const struct { int score; const char* who; } hs[5] = {
      {10000, "VAN"}, {8000, "TOR"}, {6000, "SKY"}, {4000, "ACE"}, {2000, "RAY"}};
  for (int k = 0; k < 5; ++k) {
    auto bcd = [](int v) { return static_cast<u8>(((v / 10) << 4) | (v % 10)); };
    const int s = hs[k].score;
    m.put(static_cast<u16>(rom::HiScoreInit.at + 8 * k),
          {static_cast<u8>(k), bcd(s % 100), bcd((s / 100) % 100), bcd(s / 10000),
           charCode(hs[k].who[0]), charCode(hs[k].who[1]), charCode(hs[k].who[2]), 0x00},
          "high-score table");
  }
  m.byte(rom::HiScoreTop.at, 0x01, "high score top byte (10000)");
  const char* ranks[5] = {"1ST", "2ND", "3RD", "4TH", "5TH"};
  for (int k = 0; k < 5; ++k) {
    m.put(static_cast<u16>(rom::RankLabels.at + 3 * k),
          {charCode(ranks[k][0]), charCode(ranks[k][1]), charCode(ranks[k][2])}, "rank labels");
  }
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.";
  for (int i = 0; i < 27; ++i) m.byte(static_cast<u16>(rom::Letters.at + i), charCode(letters[i]), "initials letters");
  // Random state: any non-zero bytes.
  const u8 rng[17] = {0x5A, 0x13, 0xC7, 0x2E, 0x91, 0x6B, 0x04, 0xF3, 0x38,
                      0xAD, 0x72, 0x1F, 0xE6, 0x49, 0x8C, 0x25, 0xB0};
  m.put(rom::RandomSeed.at, std::span<const u8>(rng, 17), "random generator state");
  // Boot furniture: six (address, byte) pairs; the byte and a 5 after it go
  // into the colour RAM of video line 0, which is never shown (the beam
  // uses that line as its store, and it sets its own tiles there).
  for (int k = 0; k < 6; ++k) {
    const u16 a = static_cast<u16>(0xA000 + 4 * k);
    m.put(static_cast<u16>(rom::Furniture.at + 3 * k), {static_cast<u8>(a & 0xFF), static_cast<u8>(a >> 8), 0x10},
          "boot furniture");
  }
  // One-player start copies: three harmless copies into ROM (ignored).
  for (int k = 0; k < 3; ++k) {
    m.put(static_cast<u16>(rom::StartCopies.at + 4 * k), {0x00, 0x00, 0x00, 0x00}, "one-player start copies");
  }
}

// ---------------------------------------------------------------- eras

void eras(Image& m) {
  // Wipe/fill tile and era colour: the plain sky tile in colour groups 1-5.
  for (int e = 0; e < 5; ++e) {
    m.put(static_cast<u16>(rom::EraLooks.at + 2 * e), {tile::kSky, static_cast<u8>(col::kEra0 + e)}, "era tile and colour");
  }
  // Progress column: unit tiles A and B, then the top tile by N AND 7.
  for (int e = 0; e < 5; ++e) {
    std::vector<u8> rec = {static_cast<u8>(tile::kProgress), static_cast<u8>(tile::kProgress + 1)};
    for (int i = 0; i < 8; ++i) rec.push_back(static_cast<u8>(tile::kProgress + 2 + i));
    m.put(static_cast<u16>(rom::ProgressTiles.at + 10 * e), rec, "progress tiles");
  }
  // Clouds: codes per era for sprites 16-23. Eras 0-3 use their own eight
  // pieces in order; era 4 two wisps, the star field, stars, the moon once
  // and stars again.
  u8 clouds[5][8];
  for (int e = 0; e < 4; ++e)
    for (int i = 0; i < 8; ++i) clouds[e][i] = static_cast<u8>(spr::kCloudEra[e] + i);
  const u8 n = spr::kCloudNight;
  const u8 night[8] = {n, static_cast<u8>(n + 1), static_cast<u8>(n + 2), static_cast<u8>(n + 3),
                       static_cast<u8>(n + 4), static_cast<u8>(n + 5), static_cast<u8>(n + 6), static_cast<u8>(n + 4)};
  for (int i = 0; i < 8; ++i) clouds[4][i] = night[i];
  for (int e = 0; e < 5; ++e) m.put(static_cast<u16>(rom::CloudCodes.at + 8 * e), std::span<const u8>(clouds[e], 8), "cloud codes");
  // Start rows clear of the turn texts (rows 10, 12 and 22), so no cloud
  // hides them while the turn begins.
  m.put(rom::CloudPoints.at, {50, 40, 190, 104, 120, 152, 20, 200}, "cloud positions eras 0-3");
  m.put(rom::NightPoints.at, {70, 50, 86, 50, 190, 150, 206, 150, 40, 110, 150, 30, 120, 200, 224, 60},
        "cloud positions era 4");
}

// ----------------------------------------------------------- difficulty

void difficulty(Image& m) {
  // Starting levels for stages 1-5, 6-10, 11+, and the rise period in
  // seconds, per DIP difficulty setting 0 (easiest) to 7.
  for (int s = 0; s < 8; ++s) {
    auto clamp15 = [](int v) { return static_cast<u8>(v > 15 ? 15 : v); };
    m.put(static_cast<u16>(rom::LevelStarts.at + 4 * s),
          {clamp15(s), clamp15(s + 2), clamp15(s + 4), static_cast<u8>(24 - 2 * s)}, "difficulty start");
  }
  // One record per (era, level); the level rises every period of play.
  // Era 4 refills every free plane record each frame, so its plane count
  // is 5 at every level: more would refill record 10 as soon as it frees
  // and the boss, which needs records 10 and 11, would never come; fewer
  // would start the boss phase's placement order before the first path
  // number. Its mines home only briefly (32-54 frames, then straight),
  // come further apart and fewer at once than the missiles of eras 2-3,
  // so the shots that era 4's exploding bullets do not take still reach
  // the planes. Eras 2 and 3, the slow ones, keep at most two missiles up
  // at once.
  const u16 base = kDiffRecords;
  for (int e = 0; e < 5; ++e) {
    for (int l = 0; l < 16; ++l) {
      const int x = std::min(15, l + e);  // later eras start a little harder
      const bool mines = e == 4;
      const u8 rec[10] = {
          static_cast<u8>(std::min(4, 1 + x / 4)),                     // bullet records
          static_cast<u8>(24 + 4 * x),                                 // heading window
          20,                                                          // near box
          static_cast<u8>(90 - 4 * x),                                 // bullet cooldown
          static_cast<u8>(mines ? 5 : 3 + x / 4),                      // plane records
          static_cast<u8>(200 - 5 * x),                                // path threshold
          static_cast<u8>(std::min(e == 2 || e == 3 ? 2 : 3, 1 + x / (mines ? 6 : 5))),  // second-weapon records
          24,                                                          // near box, second weapon
          static_cast<u8>(mines ? 24 + 2 * x : 40 + 2 * x),            // drop window / mine steering
          static_cast<u8>(mines ? 150 - 5 * x : 120 - 5 * x),          // second-weapon cooldown
      };
      const u16 at = static_cast<u16>(base + 10 * (16 * e + l));
      m.put(at, std::span<const u8>(rec, 10), "difficulty records");
      m.word(static_cast<u16>(rom::DiffPointers.at + 2 * (16 * e + l)), at, "difficulty pointers");
    }
  }
}

}  // namespace

std::string buildMain(assets::ROMs& r) {
  Image m(r.Main, "main image");
  jumpTables(m);
  stateBytes(m);
  soundBytes(m);
  texts(m);
  digitsAndScores(m);
  coinsAndScores(m);
  eras(m);
  difficulty(m);
  motionTables(m);
  objectTables(m);
  screenTables(m);
  return m.errors();
}

}  // namespace romgen
