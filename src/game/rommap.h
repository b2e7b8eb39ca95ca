// The main program ROM, by address: every table, text, sound byte and
// constant that a routine reads, named once with its size in bytes. The
// routines, the open set's generator (tools/romgen) and the tests all use
// these names, so an address is written in this file only. A size is the
// bytes of the entries the program uses (1 for a single byte, 2 for a word;
// for a table indexed by a byte whose program uses only some entries, those
// entries: texts 0-31, score entries 0-15); `kAll` lists every entry for the
// readers that walk the whole map.
#pragma once

#include <cstdint>

namespace vantor::game::rom {

struct Table {
  std::uint16_t at;    // first byte, a main ROM address 0x0000-0x5FFF
  std::uint16_t size;  // bytes
};

// ---- State machine: the four jump tables, one word per sub-state ----
constexpr Table BootJumps{0x15C8, 2 * 8};      // boot state, by sub-state AND 7
constexpr Table AttractJumps{0x1659, 2 * 13};  // attract state, by the whole sub-state
constexpr Table ReadyJumps{0x1806, 2 * 5};     // ready state (credits in), by the whole sub-state
constexpr Table PlayJumps{0x0F29, 2 * 16};     // play state, by sub-state AND 15
constexpr Table ReadyState{0x1736, 1};         // main state when credits are in after a game

// ---- Boot and power-on copies ----
constexpr Table RandomSeed{0x4B84, 17};        // random generator state, copied at boot and per demonstration
constexpr Table HiScoreInit{0x4BB1, 40};       // initial high-score table copied to 0xAB08
constexpr Table HiScoreTop{0x08C9, 1};         // most significant byte of the initial high score
constexpr Table KillsPerStage{0x0874, 1};      // enemies to destroy per stage
constexpr Table Coinage{0x4B95, 16};           // coins/credits byte by DIP coinage nibble

// ---- Texts, digits and scores ----
constexpr Table TextPointers{0x0C50, 2 * 32};  // text pointer table: record address by text number
constexpr Table Digits{0x0DCC, 16};            // digit table: tile code by digit value 0-15
constexpr Table BlankDigit{0x3246, 1};         // digit-table index printed for a suppressed zero
constexpr Table StageDigits{0x0F06, 16};       // tile code by digit of the stage number
constexpr Table ScoreTable{0x0D27, 3 * 16};    // score-value table: 3 BCD bytes per entry, low first
constexpr Table OnePlayerLabel{0x0B31, 1};     // text number drawn in a one-player game
constexpr Table TwoPlayerLabel{0x15C6, 1};     // text number erased in a one-player game

// ---- Boot and attract ----
constexpr Table BootSub{0x1749, 1};            // sub-state that boot15e2 sets
constexpr Table Furniture{0x163F, 3 * 6};      // boot furniture: address word, byte value
constexpr Table WipeStartX{0x0D45, 2};         // wipe start point X (8.8)
constexpr Table WipeStartY{0x280C, 2};         // wipe start point Y (8.8)
constexpr Table WipeTargetX{0x32F5, 2};        // wipe target point X (8.8)
constexpr Table WipeTargetY{0x0B45, 2};        // wipe target point Y (8.8)
constexpr Table WipeTarget{0x14B2, 2};         // video address of the wipe target cell
constexpr Table WipeRays{0x0290, 2 + 2 * 255}; // wipe ray start points (X, Y) from 0x0292; X 0 ends
constexpr Table DemoScript0{0x218C, 197};     // demonstration steering script, first demo
constexpr Table DemoScript1{0x2251, 169};     // demonstration steering script, second demo
constexpr Table DemoScript2{0x22FA, 320};     // demonstration steering script, third demo

// ---- Game start and turn set-up ----
constexpr Table LevelStarts{0x186A, 4 * 8};    // starting levels and rise period by difficulty setting
constexpr Table EraLooks{0x0F8D, 2 * 5};       // wipe/fill tile, era colour by era
constexpr Table DiffPointers{0x1B04, 2 * 80};  // difficulty record pointer by era x 16 + level
constexpr Table ProgressTiles{0x087C, 10 * 5}; // progress column tiles by era
constexpr Table CloudCodes{0x3176, 8 * 5};     // cloud sprite codes by era
constexpr Table CloudPoints{0x316E, 2 * 4};    // cloud positions of eras 0-3 (Y, X)
constexpr Table NightPoints{0x315E, 2 * 8};    // sprite positions of era 4 (Y, X)
constexpr Table StartCopies{0x0D1B, 4 * 3};    // one-player start copies: source word, destination word
constexpr Table TurnText{0x125B, 2};           // turn text: high byte command kind, low byte text number
constexpr Table ReadyColumns{0x0CCD, 1};       // number of columns the ready state clears

// ---- Stage end, death, lives, game over ----
constexpr Table ClearedSub{0x4A35, 1};         // sub-state after a cleared stage
constexpr Table NextTurnSub{0x4B52, 1};        // sub-state of the next turn's set-up
constexpr Table DemoBossFlag{0x07D1, 1};       // boss flag at the end of a demonstration stage
constexpr Table EndState{0x16D3, 1};           // main state after a game or demonstration
constexpr Table EndAddend{0x4901, 1};          // addend of the sub-state after a game
constexpr Table EndWord{0x4902, 2};            // word of the sub-state after a game (low byte: PictureCols)
constexpr Table BonusLives{0x4E1B, 2 * 21};    // per bonus setting: count byte, then score bytes
constexpr Table MissSub{0x0843, 1};            // sub-state when a score misses the table
constexpr Table RankLabels{0x4CB4, 3 * 5};     // 3 tile codes per rank
constexpr Table Letters{0x12C7, 27};           // initials letter tile codes

// ---- Stage transition ----
constexpr Table BeamProfile{0x56F1, 0x90F};    // beam profile: 15-byte records, 255 ends
constexpr Table FirstPhase{0x3213, 1};         // phase the effect starts in
constexpr Table AfterBeamSub{0x2750, 1};       // sub-state after the effect

// ---- Object motion ----
// Velocity tables: 256 signed 8.8 words by heading (Y step at h, X step at
// h - 64), one per speed, named by where they lie.
constexpr Table Vel59D7{0x59D7, 512};  // enemy planes eras 0 and 2, dying planes, bomber, missiles
constexpr Table Vel5C00{0x5C00, 512};  // enemy bullets in era 0, boss bullets from era 2
constexpr Table Vel5E00{0x5E00, 512};  // player era 0, planes era 1, bullets from era 1, mines
constexpr Table Vel2E3E{0x2E3E, 512};  // player eras 1-2, boss era 3, era-4 planes (odd)
constexpr Table Vel08FA{0x08FA, 512};  // player eras 3-4, enemy planes era 3, boss era 4
constexpr Table OctantBases{0x3415, 8};        // octant base headings; bit 5 counts down
constexpr Table Diagonals{0x341D, 4};          // headings for dX = dY by octant bits 0-1

// ---- Player ship and shots ----
constexpr Table StickHeadings{0x1F2E, 16};     // target heading by joystick bits 0-3
constexpr Table PlaneCodes{0x20CE, 32};        // player sprite code by 32-direction heading
constexpr Table PlaneAttrs{0x20EE, 32};        // player sprite attribute, same index
constexpr Table ShotStarts{0x2771, 2 * 32};    // shot start point (Y low, X high), same index
constexpr Table ShotStride{0x0D46, 2};         // step of the free-shot search
constexpr Table ShotPatterns{0x53D4, 512};     // 2x2 (tile, colour offset) by shot sub-cell
constexpr Table Picture0{0x1F76, 30};          // explosion picture tiles, first step
constexpr Table Picture1{0x1F94, 30};          // explosion picture tiles, second step
constexpr Table Picture2{0x1FB2, 30};          // explosion picture tiles, third step
constexpr Table Picture3{0x1FD0, 30};          // explosion picture tiles, fourth step
constexpr Table Picture4{0x1FEE, 30};          // explosion picture tiles, last step
constexpr Table PictureRows{0x337A, 1};        // rows of an explosion picture
constexpr Table PictureCols{0x4902, 1};        // columns of an explosion picture

// ---- Enemy spawning ----
constexpr Table Paths{0x3438, 2 * 20};         // start of each path's 32 aim codes
constexpr Table Era4Paths{0x38D2, 7};          // path number of an era-4 plane by placement order
constexpr Table FormationBase{0x38D9, 16};     // base position index by 16-direction heading
constexpr Table FormationPoints{0x38E9, 2 * 128}; // formation start point (Y, X) by position index
constexpr Table Formations{0x397B, 16 * 8};    // (offset, delay) pairs by formation type
constexpr Table SingleIndex{0x39FB, 64};       // start-record index by 64-direction index
constexpr Table StartPoints{0x3A3B, 4 * 64};   // start records: Y, X, heading, unused

// ---- Enemy planes ----
constexpr Table TurnRate{0x2C1D, 5};           // heading steps per frame by era
constexpr Table Codes01{0x2A77, 16};           // eras 0-1 sprite code by 16-direction heading
constexpr Table Attrs01{0x2A87, 16};           // eras 0-1 sprite attribute, same index
constexpr Table Frames2{0x2ABC, 2 * 32};       // era 2 code, attribute by 32-direction heading
constexpr Table Codes3{0x2B18, 16};            // era 3 sprite code by 16-direction heading
constexpr Table Attrs3{0x2B28, 16};            // era 3 sprite attribute, same index
constexpr Table ExplodeCodes{0x2C94, 16};      // plane explosion sprite codes

// ---- Enemy fire, missiles and mines ----
constexpr Table WeaponCodes{0x3FCA, 16};       // missile/mine code by 16-direction heading
constexpr Table WeaponAttrs{0x3FDA, 16};       // missile/mine attribute, same index
constexpr Table BulletBurst{0x3EC3, 8};        // explosion codes of era-4 bullets
constexpr Table MissileBurst{0x416E, 8};       // missile explosion codes, eras 2-3
constexpr Table MineBurst{0x4183, 8};          // mine explosion codes, era 4

// ---- Bosses ----
constexpr Table EntryPoints{0x3C84, 2 * 32};   // boss and bomber entry point (Y, X) by heading offset
constexpr Table BossCodes{0x44F1, 2 * 40};     // two codes by 16 x era + 4 x damage + (frame AND 2)
constexpr Table BossAttrs{0x4531, 5};          // stage boss attribute by era
constexpr Table BossBurst{0x461B, 8};          // boss explosion codes (second sprite)
constexpr Table BomberBurst{0x3C09, 32};       // bomber explosion codes

// ---- Parachutes and the bonus plane ----
constexpr Table DropBurst{0x4094, 16};         // burst pictures of dropped objects
constexpr Table RescueEntry{0x488D, 2 * 16};   // rescue entry point (Y, X) by 16-direction heading
constexpr Table RescueCodes{0x47EA, 8};        // rescue object animation codes
constexpr Table BonusCodes{0x482D, 4};         // bonus picture code for rescues 1-4
constexpr Table BonusScores{0x484F, 4};        // score entry for rescues 1-4

// ---- Sound command bytes that routines push ----
constexpr Table SndCoin{0x322E, 1};            // coin accepted
constexpr Table SndGameStart{0x1767, 1};       // game start
constexpr Table SndBonusLife{0x2D4E, 1};       // bonus life
constexpr Table SndBeam{0x07A9, 1};            // transition beam starts
constexpr Table SndBack1{0x27CB, 1};           // beam back, and explosion 4
constexpr Table SndBack2{0x33A0, 1};           // beam back 2, and explosion 5
constexpr Table SndHiScore{0x18FA, 1};         // a score qualifies for the table
constexpr Table SndAlarm{0x07FE, 1};           // boss warning, era explosion
constexpr Table SndExplode1{0x0C5B, 1};        // explosion 1
constexpr Table SndExplode2{0x0855, 1};        // explosion 2
constexpr Table SndExplode3{0x1675, 1};        // explosion 3
constexpr Table SndShot{0x3270, 1};            // player shot
constexpr Table SndArrival{0x273A, 1};         // formation arrives
constexpr Table SndBoom1{0x07A6, 1};           // explosion burst, first part
constexpr Table SndBoom2{0x4CDA, 1};           // explosion burst, second part
constexpr Table SndShotHigh{0x4C9F, 1};        // plane bullet, eras 3-4
constexpr Table SndBullet{0x07A2, 1};          // plane bullet, eras 0-2
constexpr Table SndDrop{0x16DE, 1};            // falling object released
constexpr Table SndLaunch{0x07D8, 1};          // missile launched
constexpr Table SndMine{0x276B, 1};            // missile or mine away
constexpr Table SndBurst{0x2D87, 1};           // missile, mine or dropped object hit
constexpr Table SndBossScore{0x49EE, 1};       // boss score picture
constexpr Table SndRescue{0x079B, 1};          // rescue collected
// The burst of commands at a boss kill, a death, a stage end and the end of
// the initials (the seventh is the era's own).
constexpr Table Burst1{0x167C, 1};
constexpr Table Burst2{0x0A9C, 1};
constexpr Table Burst3{0x1484, 1};
constexpr Table Burst4{0x0C78, 1};
constexpr Table Burst5{0x07D3, 1};
constexpr Table Burst6{0x33B4, 1};
constexpr Table BurstCommands[6] = {Burst1, Burst2, Burst3, Burst4, Burst5, Burst6};

// Every entry, for the readers that walk the whole map.
struct Named {
  const char* name;
  Table table;
};
constexpr Named kAll[] = {
    {"BootJumps", BootJumps}, {"AttractJumps", AttractJumps}, {"ReadyJumps", ReadyJumps},
    {"PlayJumps", PlayJumps}, {"ReadyState", ReadyState}, {"RandomSeed", RandomSeed},
    {"HiScoreInit", HiScoreInit}, {"HiScoreTop", HiScoreTop}, {"KillsPerStage", KillsPerStage},
    {"Coinage", Coinage}, {"TextPointers", TextPointers}, {"Digits", Digits},
    {"BlankDigit", BlankDigit}, {"StageDigits", StageDigits}, {"ScoreTable", ScoreTable},
    {"OnePlayerLabel", OnePlayerLabel}, {"TwoPlayerLabel", TwoPlayerLabel}, {"BootSub", BootSub},
    {"Furniture", Furniture}, {"WipeStartX", WipeStartX}, {"WipeStartY", WipeStartY},
    {"WipeTargetX", WipeTargetX}, {"WipeTargetY", WipeTargetY}, {"WipeTarget", WipeTarget},
    {"WipeRays", WipeRays}, {"DemoScript0", DemoScript0}, {"DemoScript1", DemoScript1},
    {"DemoScript2", DemoScript2}, {"LevelStarts", LevelStarts}, {"EraLooks", EraLooks},
    {"DiffPointers", DiffPointers}, {"ProgressTiles", ProgressTiles}, {"CloudCodes", CloudCodes},
    {"CloudPoints", CloudPoints}, {"NightPoints", NightPoints}, {"StartCopies", StartCopies},
    {"TurnText", TurnText}, {"ReadyColumns", ReadyColumns}, {"ClearedSub", ClearedSub},
    {"NextTurnSub", NextTurnSub}, {"DemoBossFlag", DemoBossFlag}, {"EndState", EndState},
    {"EndAddend", EndAddend}, {"EndWord", EndWord}, {"BonusLives", BonusLives},
    {"MissSub", MissSub}, {"RankLabels", RankLabels}, {"Letters", Letters},
    {"BeamProfile", BeamProfile}, {"FirstPhase", FirstPhase}, {"AfterBeamSub", AfterBeamSub},
    {"Vel59D7", Vel59D7}, {"Vel5C00", Vel5C00}, {"Vel5E00", Vel5E00}, {"Vel2E3E", Vel2E3E},
    {"Vel08FA", Vel08FA}, {"OctantBases", OctantBases}, {"Diagonals", Diagonals},
    {"StickHeadings", StickHeadings}, {"PlaneCodes", PlaneCodes}, {"PlaneAttrs", PlaneAttrs},
    {"ShotStarts", ShotStarts}, {"ShotStride", ShotStride}, {"ShotPatterns", ShotPatterns},
    {"Picture0", Picture0}, {"Picture1", Picture1}, {"Picture2", Picture2},
    {"Picture3", Picture3}, {"Picture4", Picture4}, {"PictureRows", PictureRows},
    {"PictureCols", PictureCols}, {"Paths", Paths}, {"Era4Paths", Era4Paths},
    {"FormationBase", FormationBase}, {"FormationPoints", FormationPoints},
    {"Formations", Formations}, {"SingleIndex", SingleIndex}, {"StartPoints", StartPoints},
    {"TurnRate", TurnRate}, {"Codes01", Codes01}, {"Attrs01", Attrs01}, {"Frames2", Frames2},
    {"Codes3", Codes3}, {"Attrs3", Attrs3}, {"ExplodeCodes", ExplodeCodes},
    {"WeaponCodes", WeaponCodes}, {"WeaponAttrs", WeaponAttrs}, {"BulletBurst", BulletBurst},
    {"MissileBurst", MissileBurst}, {"MineBurst", MineBurst}, {"EntryPoints", EntryPoints},
    {"BossCodes", BossCodes}, {"BossAttrs", BossAttrs}, {"BossBurst", BossBurst},
    {"BomberBurst", BomberBurst}, {"DropBurst", DropBurst}, {"RescueEntry", RescueEntry},
    {"RescueCodes", RescueCodes}, {"BonusCodes", BonusCodes}, {"BonusScores", BonusScores},
    {"SndCoin", SndCoin}, {"SndGameStart", SndGameStart}, {"SndBonusLife", SndBonusLife},
    {"SndBeam", SndBeam}, {"SndBack1", SndBack1}, {"SndBack2", SndBack2},
    {"SndHiScore", SndHiScore}, {"SndAlarm", SndAlarm}, {"SndExplode1", SndExplode1},
    {"SndExplode2", SndExplode2}, {"SndExplode3", SndExplode3}, {"SndShot", SndShot},
    {"SndArrival", SndArrival}, {"SndBoom1", SndBoom1}, {"SndBoom2", SndBoom2},
    {"SndShotHigh", SndShotHigh}, {"SndBullet", SndBullet}, {"SndDrop", SndDrop},
    {"SndLaunch", SndLaunch}, {"SndMine", SndMine}, {"SndBurst", SndBurst},
    {"SndBossScore", SndBossScore}, {"SndRescue", SndRescue}, {"Burst1", Burst1},
    {"Burst2", Burst2}, {"Burst3", Burst3}, {"Burst4", Burst4}, {"Burst5", Burst5},
    {"Burst6", Burst6},
};

constexpr bool insideImage() {
  for (const Named& n : kAll) {
    if (n.table.size == 0 || n.table.at + n.table.size > 0x6000) return false;
  }
  return true;
}
static_assert(insideImage(), "every table lies inside the 24 KB main image");

}  // namespace vantor::game::rom
