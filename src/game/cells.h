// Work-RAM cells of the arcade program, by address. Every cell or block
// that a routine reads or writes is named here once; record bytes that a
// kind of object does not use hold the play variables named below, so
// several names can denote bytes inside the object table.
#pragma once

#include <cstdint>

namespace vantor::game::cell {

using addr = std::uint16_t;

// --- Object table (24 records of 16 bytes, record k at 0xA800 + 16k) ---
constexpr addr Objects = 0xA800;        // record 0: player's plane; +0 state 0/255/240/180..1
constexpr addr PlayerRec1 = 0xA801;     // player record +1 (cleared at turn start)
constexpr addr PlayerHeading = 0xA802;  // player's heading (256 steps per turn)
constexpr addr ScrollY = 0xA808;        // word: scroll vector Y (signed 8.8, minus player's Y velocity)
constexpr addr ScrollX = 0xA80A;        // word: scroll vector X (signed 8.8, minus player's X velocity)
constexpr addr Bullets = 0xA810;        // records 1-4: enemy bullets (3-4 boss bullets, 4 bomber's)
constexpr addr FormationLeft = 0xA811;  // formation members still to destroy for the bonus
constexpr addr FormationTimer = 0xA812; // frames; 228 when placed, counted down by Frame
constexpr addr BulletReload = 0xA814;   // enemy bullet cooldown reload (difficulty parameter)
constexpr addr BulletCooldown = 0xA817; // enemy bullet cooldown, counted down by Frame
constexpr addr FormationMark = 0xA821;  // bit 7 + slot of the plane that completed the formation
constexpr addr NearBox = 0xA827;        // near-box half-size for plane/boss bullets
constexpr addr FireWindow = 0xA837;     // heading window for plane bullets
constexpr addr BulletSlots = 0xA844;    // bullet records (from record 1) plane fire may use
constexpr addr Planes = 0xA850;         // records 5-11: enemy planes (10-11 boss in boss phase)
constexpr addr Boss = 0xA8A0;           // records 10-11: stage boss while BossPhase != 0
constexpr addr BossHits = 0xA8A4;       // stage boss hits left (7 when called, min 5 on re-entry)
constexpr addr BossShots = 0xA8B4;      // stage boss shot counter (bit 0 alternates aim offset)
constexpr addr Weapons = 0xA8C0;        // records 12-14: the era's second weapon / bomber
constexpr addr WeaponSlots = 0xA8C6;    // records from 12 the second weapon may use
constexpr addr BomberDelay = 0xA8CE;    // bomber delay before next crossing (even frames)
constexpr addr BomberShots = 0xA8D4;    // bomber shot counter
constexpr addr WeaponNearBox = 0xA8D6;  // near-box half-size for second weapon and bomber fire
constexpr addr BomberHits = 0xA8DC;     // bomber hits left (3 on entry)
constexpr addr DropWindow = 0xA8E6;     // era 0 drop X window; era 4 new mine steering time
constexpr addr Rescue = 0xA8F0;         // record 15: rescue object
constexpr addr WeaponCooldown = 0xA8F4; // second-weapon cooldown, counted down by Frame
constexpr addr WeaponReload = 0xA8F6;   // second-weapon cooldown reload value
constexpr addr RescueCount = 0xA8F7;    // rescues so far this turn
constexpr addr RescueDelay = 0xA8FE;    // rescue object delay before next appearance
constexpr addr Clouds = 0xA900;         // records 16-23: clouds

// --- Frame, coins, screen clear, initials, state (0xA980-0xA9FF) ---
constexpr addr FrameCount = 0xA980;     // +1 every frame (wraps)
constexpr addr CoinMeter1 = 0xA981;     // coin meter 1 pulses owed
constexpr addr CoinMeter2 = 0xA982;     // coin meter 2 pulses owed
constexpr addr ServiceHistory = 0xA983; // service switch history, newest in bit 0
constexpr addr CoinTimer1 = 0xA984;     // coin meter 1 pulse timer (48..0)
constexpr addr CoinTimer2 = 0xA985;     // coin meter 2 pulse timer (48..0)
constexpr addr Credits = 0xA986;        // credits, BCD 0x00-0x99
constexpr addr Orientation = 0xA987;    // 1 normal, 0 player 2 on a cocktail cabinet
constexpr addr ClearCount = 0xA988;     // column clear: columns still to clear
constexpr addr ClearPos = 0xA989;       // word: column clear: video address of next column top
constexpr addr HiScoreLow = 0xA98B;       // 3 BCD bytes, least significant first
constexpr addr HiScoreTop = 0xA98D;     // most significant byte of the high score
constexpr addr FireHistory = 0xA98E;    // fire button history, bit 0 = current
constexpr addr InitColour = 0xA990;     // initials entry: colour of the edited line
constexpr addr InitTable = 0xA991;      // word: initials entry table address; bullet record scratch
constexpr addr InitVideo = 0xA993;      // word: initials entry video address; bullet sprite scratch
constexpr addr NewShotRec = 0xA991;     // word (play): object record chosen for a new bullet or weapon
constexpr addr NewShotSprite = 0xA993;  // word (play): sprite entry chosen for a new bullet or weapon
constexpr addr InitLeft = 0xA995;       // initials: history of control bit 0 (left)
constexpr addr InitRight = 0xA996;      // initials: history of control bit 1 (right)
constexpr addr InitFire = 0xA997;       // initials: history of control bit 4
constexpr addr InitFire2 = 0xA998;      // initials: history of control bit 5
constexpr addr InitLetter = 0xA999;     // initials: current letter index 0..26
constexpr addr InitCount = 0xA99A;      // initials still to enter
constexpr addr InitBlink = 0xA99C;      // initials: blink counter (bit 4 picks colour)
constexpr addr ChainWindow = 0xA99D;    // kill chain window: 30 after a kill, -1 per frame
constexpr addr ChainCount = 0xA99E;     // kill chain count minus one
constexpr addr State = 0xA9AB;          // main state: bits 0-1 boot/attract/ready/play
constexpr addr SubState = 0xA9AC;       // index into the state's jump table
constexpr addr Dsw1Inv = 0xA9AD;        // NOT Dsw1, every frame
constexpr addr In0Inv = 0xA9AE;         // NOT In0: coin1, coin2, service, start1, start2
constexpr addr In1Inv = 0xA9AF;         // NOT In1
constexpr addr In2Inv = 0xA9B0;         // NOT In2
constexpr addr Dsw0Inv = 0xA9B1;        // NOT Dsw0 (Boot and every frame)
constexpr addr QueueWrite = 0xA9B2;     // display queue write index (even, 0x00-0x3E)
constexpr addr QueueRead = 0xA9B3;      // display queue read index
constexpr addr FreePlay = 0xA9C0;       // 0xFF when a coin nibble selects free play
constexpr addr LivesPerGame = 0xA9C1;   // 3, 4, 5 or 0xFF
constexpr addr Upright = 0xA9C2;        // 1 upright cabinet, 0 cocktail
constexpr addr BonusSetting = 0xA9C3;   // bonus-life table selector 0/1
constexpr addr Difficulty = 0xA9C4;     // difficulty setting 0-7
constexpr addr DemoSounds = 0xA9C6;     // 1 when demo sounds are on
constexpr addr Coin1History = 0xA9C7;   // coin 1 switch history
constexpr addr Coin1Acc = 0xA9C8;       // coin 1 accumulator (0x10 per coin)
constexpr addr Coin1Coinage = 0xA9C9;   // coin 1 coinage: coins-1 << 4 | credits
constexpr addr Coin2History = 0xA9CA;   // coin 2 switch history
constexpr addr Coin2Acc = 0xA9CB;       // coin 2 accumulator
constexpr addr Coin2Coinage = 0xA9CC;   // coin 2 coinage
constexpr addr StageKills = 0xA9CD;     // enemies to destroy per stage (ROM 0x0874)
constexpr addr BcdFrame = 0xA9CE;       // BCD frame counter
constexpr addr PathCount = 0xA9CF;      // pickKind path counter
constexpr addr DemoEra = 0xA9D0;        // era of the last demonstration 1..3
constexpr addr StartLevel1 = 0xA9D3;    // starting difficulty level, stages 1-5
constexpr addr StartLevel2 = 0xA9D4;    // starting difficulty level, stages 6-10
constexpr addr StartLevel3 = 0xA9D5;    // starting difficulty level from stage 11
constexpr addr DiffPeriod = 0xA9D6;     // difficulty period in seconds
constexpr addr DiffCountdown = 0xA9D7;  // difficulty countdown in seconds
constexpr addr WipeRays = 0xA9E2;       // wipe ray counter
constexpr addr WipeX = 0xA9E3;          // word: wipe point X, 8.8 (integer 0xA9E4)
constexpr addr WipeY = 0xA9E5;          // word: wipe point Y, 8.8 (integer 0xA9E6)
constexpr addr WipeStepX = 0xA9E7;      // word: wipe X step
constexpr addr WipeStepY = 0xA9E9;      // word: wipe Y step
constexpr addr Timer = 0xA9EB;          // general countdown in frames
constexpr addr BeamPhase = 0xA9F0;      // stage transition phase 0..5
constexpr addr BeamFlash = 0xA9F1;      // stage transition plane flash step counter
constexpr addr BeamOut = 0xA9F2;        // stage transition outward step counter
constexpr addr BeamHub = 0xA9F3;        // stage transition hub flash counter
constexpr addr BeamIn = 0xA9F4;         // stage transition inward step counter
constexpr addr BeamPtr = 0xA9F7;        // word: beam profile pointer

// --- Sprite table, shots, tables ---
constexpr addr SpriteA = 0xAA10;        // entry k: X at +2k, code at +2k+1
constexpr addr SpriteB = 0xAA40;        // entry k: attribute at +2k, Y at +2k+1 (Y 0 hides)
constexpr addr Shots = 0xAA80;          // six player shot records of 16 bytes
constexpr addr ShotBurst = 0xAA81;      // shots left in the current burst
constexpr addr ShotDelay = 0xAA82;      // frames until the next shot may leave
constexpr addr HiTable = 0xAB08;        // high-score table, 5 entries of 8 bytes
constexpr addr Random = 0xAB30;         // random generator state, 17 bytes
constexpr addr Queue = 0xAC00;          // display command ring, 32 records of 2 bytes
constexpr addr SoundCount = 0xAC43;     // sound command queue count
constexpr addr SoundQueue = 0xAC44;     // sound command queue entries, oldest first
constexpr addr AimPoints = 0xAC64;      // aim point n: Y at +2n, X at +2n+1
constexpr addr AimRing = 0xAC74;        // aim points 8-13 (set to 128 at demo start, 16 bytes)
constexpr addr AimPlayerX = 0xAC65;     // X byte of aim point 0, the player
constexpr addr AimSide8X = 0xAC75;      // X byte of aim point 8, near side point
constexpr addr AimSide10X = 0xAC79;     // X byte of aim point 10, near side point opposite
constexpr addr AimFarX = 0xAC7F;        // X byte of aim point 13, the far lead point ahead
constexpr addr Level = 0xACC0;          // difficulty level 0..15
constexpr addr PlaneCount = 0xACC1;     // plane records the spawners fill
constexpr addr FormationType = 0xACC3;  // last formation type = 2*stage + random bit
constexpr addr PathThreshold = 0xACC4;  // pickKind threshold
constexpr addr BossStatus = 0xACC6;     // 0 stage, 254 boss shot down, 255 explosion over

// --- Player records and game flags ---
constexpr addr Player = 0xAD00;         // current player record +0: lives
constexpr addr StageNo = 0xAD01;        // +1 stage number (1 = first)
constexpr addr KillsLeft = 0xAD02;      // +2 enemies still to destroy before the boss
constexpr addr BonusGiven = 0xAD03;     // +3 bit 0: bonus life for current listed value given
constexpr addr Era = 0xAD04;            // +4 era 0-4
constexpr addr ClockFrames = 0xAD05;    // +5 play clock frames BCD
constexpr addr ClockSeconds = 0xAD06;   // +6 play clock seconds BCD
constexpr addr ClockMinutes = 0xAD07;   // +7 play clock minutes BCD
constexpr addr NextLevel = 0xAD0A;      // +A level at which the next stage starts
constexpr addr EraTile = 0xAD0B;        // +B era wipe/fill tile
constexpr addr EraColour = 0xAD0C;      // +C era colour
constexpr addr BossPhase = 0xAD0D;      // +D 0xFF once the boss phase began
constexpr addr NewStage = 0xAD0E;       // +E 0xFF after nextStage, 1 at game start
constexpr addr Player1Saved = 0xAD10;   // player 1's saved record
constexpr addr Player2Saved = 0xAD20;   // player 2's saved record
constexpr addr GameActive = 0xAD30;     // 0xFF during a game
constexpr addr TwoPlayers = 0xAD31;     // 0xFF in a two-player game
constexpr addr CurPlayer = 0xAD32;      // 0 player 1, non-zero player 2
constexpr addr Score1 = 0xAD33;         // player 1 score, 3 BCD bytes, low first
constexpr addr Score2 = 0xAD36;         // player 2 score
constexpr addr DemoCount = 0xADF2;      // demonstration steering counter
constexpr addr DemoPtr = 0xADF3;        // word: demonstration steering script pointer
constexpr addr FixApplyEnd = 0xAE00;    // word: apply list end (0xAE04 empty)
constexpr addr FixApply = 0xAE04;       // apply records, 4 bytes each, at most 31
constexpr addr FixUndoEnd = 0xAE80;     // word: undo list end (0xAE84 empty)
constexpr addr FixUndo = 0xAE84;        // undo records

// Video line 0 (not displayed) is the stage transition's 32-byte store.
constexpr addr BeamStore = 0xA400;

}  // namespace vantor::game::cell
