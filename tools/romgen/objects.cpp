// Sprite code and attribute tables of the main image: the player's plane,
// the enemy planes of each era, missiles, bosses, explosions and the
// rescue object. The codes name the pictures that sprites.cpp draws.
#include "romgen/art.h"
#include "romgen/layout.h"
#include "romgen/tables.h"

namespace romgen {
namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;

void byHeading(Image& m, u16 codes, u16 attrs, int n, u8 base, u8 group, const char* what) {
  for (int d = 0; d < n; ++d) {
    const HeadingPick p = pickHeading(d, n);
    m.byte(static_cast<u16>(codes + d), static_cast<u8>(base + p.picture), what);
    m.byte(static_cast<u16>(attrs + d), headingAttr(group, p), what);
  }
}

}  // namespace

void objectTables(Image& m) {
  // Player: 32 headings from nine pictures.
  byHeading(m, rom::PlaneCodes.at, rom::PlaneAttrs.at, 32, spr::kPlayer, col::sPlayer, "player sprites");
  // Eras 0 and 1 share the code table (era 1 adds 16 to the code and 53 to
  // the attribute, the second animation frame adds 8): five pictures per
  // frame and era, mirrored for the other headings. Era 0's group 5 becomes
  // group 58 in era 1 with its mirror bits intact.
  byHeading(m, rom::Codes01.at, rom::Attrs01.at, 16, spr::kEra01, col::sEra0, "era 0-1 plane sprites");
  // Era 2: (code, attribute) per 32 headings; nine pictures, the ninth at
  // +16 so that +8 (second frame) stays clear of the first frame.
  for (int d = 0; d < 32; ++d) {
    const HeadingPick p = pickHeading(d, 32);
    const u8 code = static_cast<u8>(p.picture < 8 ? spr::kEra2 + p.picture : spr::kEra2 + 16);
    m.put(static_cast<u16>(rom::Frames2.at + 2 * d), {code, headingAttr(col::sEra2, p)}, "era 2 plane sprites");
  }
  byHeading(m, rom::Codes3.at, rom::Attrs3.at, 16, spr::kEra3, col::sEra3, "era 3 plane sprites");
  byHeading(m, rom::WeaponCodes.at, rom::WeaponAttrs.at, 16, spr::kMissileDir, col::sMissile, "missile sprites");

  // Plane explosion: index (v / 2 - 5) mod 16 runs 15 down to 0 as the
  // count falls from 41 to 10; frames 0 (bloom) to 7 (last smoke).
  for (int i = 0; i < 16; ++i) m.byte(static_cast<u16>(rom::ExplodeCodes.at + i), static_cast<u8>(spr::kExpl + (15 - i) / 2), "plane explosion codes");
  // Small bursts (era-4 bullets, missiles, mines, dropped objects): index
  // runs 7 down to 0 while the state falls from 59 to 28.
  for (int i = 0; i < 8; ++i) {
    const u8 c = static_cast<u8>(spr::kExpl + (7 - i));
    m.byte(static_cast<u16>(rom::BulletBurst.at + i), c, "era-4 bullet burst codes");
    m.byte(static_cast<u16>(rom::MissileBurst.at + i), c, "missile burst codes");
    m.byte(static_cast<u16>(rom::MineBurst.at + i), c, "mine burst codes");
    m.byte(static_cast<u16>(rom::DropBurst.at + i), c, "dropped object burst codes");
  }
  // Stage boss explosion pairs (second sprite c, first c + 1): index
  // ((state + 4) / 8) mod 8 visits 6, 5, 4, 3, 2, 1, 0, 7.
  const int bossOrder[8] = {6, 5, 4, 3, 2, 1, 0, 7};  // frame f shows at index bossOrder[f]
  for (int f = 0; f < 8; ++f) m.byte(static_cast<u16>(rom::BossBurst.at + bossOrder[f]), static_cast<u8>(spr::kBigExpl + 2 * f), "boss explosion codes");
  // Bomber explosion: indexes 3, 2, 1, 0 at states 96, 88, 80, 72.
  for (int i = 0; i < 4; ++i) m.byte(static_cast<u16>(rom::BomberBurst.at + i), static_cast<u8>(spr::kBigExpl + 2 * (6 - 2 * i)), "bomber explosion codes");

  // Stage bosses, eras 0-3: six pictures each (nose in two frames, tail;
  // the same three damaged). Entry 16 x era + 4 x damage + (frame AND 2)
  // holds (d, e): d is the nose (first sprite when flying right).
  for (int e = 0; e < 4; ++e) {
    const u8 b = static_cast<u8>(spr::kBoss + 6 * e);
    for (int level = 0; level < 4; ++level) {
      const u8 off = level < 2 ? 0 : 3;
      const u16 at = static_cast<u16>(rom::BossCodes.at + 16 * e + 4 * level);
      m.put(at, {static_cast<u8>(b + off), static_cast<u8>(b + off + 2), static_cast<u8>(b + off + 1),
                 static_cast<u8>(b + off + 2)},
            "boss codes");
    }
    // f has bit 7 set (mirrored: flying left); f - 128 flies right.
    m.byte(static_cast<u16>(rom::BossAttrs.at + e), static_cast<u8>(0xC0 | (col::sBoss0 + e)), "boss attributes");
  }

  // Rescue object: four frames of a swaying balloon.
  m.put(rom::RescueCodes.at, {spr::kRescue, spr::kRescue + 1, spr::kRescue + 2, spr::kRescue + 3, spr::kRescue,
                 spr::kRescue + 1, spr::kRescue + 2, spr::kRescue + 3},
        "rescue animation");
  m.put(rom::BonusCodes.at, {spr::kRescueScore, spr::kRescueScore + 1, spr::kRescueScore + 2, spr::kRescueScore + 3},
        "rescue score pictures");
}

}  // namespace romgen
