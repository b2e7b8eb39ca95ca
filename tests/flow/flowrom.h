// A ROM fixture whose jump tables follow the boot, attract, ready and play
// layouts, with every text the flow routines queue, a small wipe, era
// tables, level parameters and difficulty records; plus a reader for the
// display commands a routine left in the queue.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game::flowtest {

using testing::RomFixture;

constexpr std::uint16_t kTextCell = 0xA7C0;  // text n draws code 0x40 + n at 0xA7C0 + n
constexpr std::uint16_t kWipeTarget = 0xA5EF;  // line 15, cell 15
constexpr std::uint16_t kDiffRecords = 0x5000; // 10-byte difficulty records of the fixture

inline RomFixture flowRom() {
  RomFixture fx;
  const std::uint16_t boot[] = {0x15E2, 0x15FE};
  const std::uint16_t attract[] = {0x074B, 0x1734, 0x2D3F, 0x083E, 0x1748, 0x176A, 0x178C,
                                   0x17B9, 0x3252, 0x17E2, 0x4B19, 0x17FB, 0x2730};
  const std::uint16_t ready[] = {0x181E, 0x2CDB, 0x1830, 0x07E6, 0x188A};
  const std::uint16_t play[] = {0x27B1, 0x335E, 0x5BD7, 0x4C75, 0x0774, 0x16AF,
                                0x5694, 0x1199, 0x330B, 0x08B4, 0x18C3, 0x12E2,
                                0x12FB, 0x4A0F, 0x1323, 0x15B5};
  for (std::uint8_t i = 0; i < 8; ++i) fx.jump(rom::BootJumps.at, i, boot[i & 1]);
  for (std::uint8_t i = 0; i < 13; ++i) fx.jump(rom::AttractJumps.at, i, attract[i]);
  for (std::uint8_t i = 0; i < 5; ++i) fx.jump(rom::ReadyJumps.at, i, ready[i]);
  for (std::uint8_t i = 0; i < 16; ++i) fx.jump(rom::PlayJumps.at, i, play[i]);
  fx.set(rom::BootSub.at, {1});  // boot15e2 selects boot15fe
  fx.set(rom::ReadyState.at, {2});  // state when credits are left at the end of a game
  // Texts 0-40: one character 0x40 + n at 0xA7C0 + n in colour 7.
  for (std::uint8_t n = 0; n <= 40; ++n) {
    fx.text(n, static_cast<std::uint16_t>(0x5C00 + 8 * n),
            static_cast<std::uint16_t>(kTextCell + n), 7, {static_cast<std::uint8_t>(0x40 + n)});
  }
  for (std::uint8_t d = 0; d < 16; ++d) fx.set(rom::Digits.at + d, {static_cast<std::uint8_t>(0xD0 + d)});
  fx.set(rom::BlankDigit.at, {15});  // suppressed leading digit: tile 0xDF
  // Boot furniture: six cells of colour RAM line 8, clear of the status icons.
  for (std::uint8_t k = 0; k < 6; ++k) {
    fx.word(static_cast<std::uint16_t>(rom::Furniture.at + 3 * k), static_cast<std::uint16_t>(0xA110 + 2 * k));
    fx.set(static_cast<std::uint16_t>(rom::Furniture.at + 3 * k + 2), {static_cast<std::uint8_t>(0x30 + k)});
  }
  fx.set(rom::HiScoreTop.at, {0x01});  // high score 010000
  fx.set(rom::KillsPerStage.at, {24});    // enemies per stage
  // Wipe: start (0, 0), target (15.5, 15.5) = cell 0xA5EF; three more rays.
  fx.word(rom::WipeStartX.at, 0x0000).word(rom::WipeStartY.at, 0x0000);
  fx.word(rom::WipeTargetX.at, 0x0F80).word(rom::WipeTargetY.at, 0x0F80).word(rom::WipeTarget.at, kWipeTarget);
  fx.set(rom::WipeRays.at + 2, {30, 0, 30, 30, 1, 30, 0, 0});
  // Era tiles and colours.
  for (std::uint8_t e = 0; e < 5; ++e) {
    fx.set(static_cast<std::uint16_t>(rom::EraLooks.at + 2 * e),
           {static_cast<std::uint8_t>(0x60 + e), static_cast<std::uint8_t>(0x11 + e)});
  }
  // Level parameters per difficulty setting s: levels s, s + 1, s + 2; period 10.
  for (std::uint8_t s = 0; s < 8; ++s) {
    fx.set(static_cast<std::uint16_t>(rom::LevelStarts.at + 4 * s),
           {s, static_cast<std::uint8_t>(s + 1), static_cast<std::uint8_t>(s + 2), 10});
  }
  // Difficulty records: one per pointer; bytes that keep every loop short.
  for (std::uint16_t i = 0; i < 80; ++i) {
    const std::uint16_t p = static_cast<std::uint16_t>(kDiffRecords + 10 * i);
    fx.word(static_cast<std::uint16_t>(rom::DiffPointers.at + 2 * i), p);
    fx.set(p, {2, 16, 24, 60, 4, 200, 2, 24, 32, static_cast<std::uint8_t>(90 + (i & 7))});
  }
  fx.set(rom::ReadyColumns.at, {28});        // ready state clears 28 columns
  fx.word(rom::TurnText.at, 0x010B);     // player text: kind 1, text 11 (12 for player 2)
  fx.set(rom::SndGameStart.at, {0x21});      // game start sound
  // Progress column tiles per era: A, B, then eight top tiles.
  for (std::uint8_t e = 0; e < 5; ++e) {
    for (std::uint8_t k = 0; k < 10; ++k) {
      fx.set(static_cast<std::uint16_t>(rom::ProgressTiles.at + 10 * e + k), {static_cast<std::uint8_t>(0x80 + 10 * e + k)});
    }
  }
  // Clouds: codes, positions for eras 0-3 and for era 4.
  for (std::uint8_t i = 0; i < 40; ++i) fx.set(rom::CloudCodes.at + i, {static_cast<std::uint8_t>(0x90 + i)});
  fx.set(rom::CloudPoints.at, {40, 50, 80, 100, 140, 150, 200, 30});
  fx.set(rom::NightPoints.at, {20, 21, 40, 41, 60, 61, 80, 81, 100, 101, 120, 121, 140, 141, 160, 161});
  // Demonstration steering scripts: long runs of turns and straight flight.
  for (std::uint16_t script : {rom::DemoScript0.at, rom::DemoScript1.at, rom::DemoScript2.at}) {
    for (std::uint16_t k = 0; k < 0xA0; ++k) {
      const std::uint8_t kinds[] = {0x3F, 0x5F, 0x3F, 0x9F};
      fx.set(static_cast<std::uint16_t>(script + k), {kinds[k & 3]});
    }
  }
  fx.set(rom::DemoScript0.at, {0x10}).set(rom::DemoScript1.at, {0x11}).set(rom::DemoScript2.at, {0x12});  // first bytes tell them apart
  return fx;
}

// The display commands posted since the last drain, oldest first.
inline std::vector<std::pair<int, int>> queued(const Game& g) {
  std::vector<std::pair<int, int>> out;
  std::uint8_t i = g.rb(cell::QueueRead);
  for (int k = 0; k < 32; ++k) {
    const std::uint16_t rec = static_cast<std::uint16_t>(cell::Queue + (i & 0x3F));
    if (g.rb(rec) & 0x80) break;
    out.emplace_back(g.rb(rec), g.rb(rec + 1));
    i = static_cast<std::uint8_t>((i + 2) & 0x3F);
  }
  return out;
}

inline bool hasCmd(const Game& g, int kind, int arg) {
  for (const auto& c : queued(g)) {
    if (c.first == kind && c.second == arg) return true;
  }
  return false;
}

// Empties the display queue without running its commands.
inline void dropQueue(Game& g) {
  for (std::uint16_t a = cell::Queue; a < cell::Queue + 0x40; ++a) g.wb(a, 0xFF);
  g.wb(cell::QueueRead, 0);
  g.wb(cell::QueueWrite, 0);
}

}  // namespace vantor::game::flowtest
