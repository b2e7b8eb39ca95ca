// The machine: an image of the arcade board's memory map and the routines
// of the main program carried over as methods working on that image.
//
// Every byte of machine state lives in the fixed arrays and scalar fields
// below, so copying a Game is a plain memory copy (the landscape player
// panels copy it every frame). Routines reach memory only through rb/wb.
// serialize() below lists every field once, for saved states, rewind and
// run-ahead: a new field gets its line there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "game/cells.h"
#include "game/event.h"
#include "game/rommap.h"

namespace vantor::game {

struct Game;
using Routine = void (Game::*)();

// One row of the routine table: an arcade routine address and the method
// that replaces it.
struct RoutineEntry {
  std::uint16_t addr;
  Routine fn;
};

// Result of bcdAdd8: the decimal-adjusted sum and its carry out.
struct Bcd {
  std::uint8_t v;
  std::uint8_t carry;
};

// What PlayerHUD reports for one player's panel.
struct HudInfo {
  std::uint8_t lives = 0;
  std::uint8_t stage = 0;
  bool ok = false;
};

struct Game {
  static constexpr std::size_t kRomSize = 0x6000;

  // ---- Memory image ----
  std::array<std::uint8_t, kRomSize> rom{};  // main program ROM, 0x0000-0x5FFF
  std::array<std::uint8_t, 2048> ram{};      // work RAM, 0xA800-0xAFFF
  std::array<std::uint8_t, 1024> vram{};     // video RAM (tile codes), 0xA400-0xA7FF
  std::array<std::uint8_t, 1024> cram{};     // colour RAM (attributes), 0xA000-0xA3FF
  std::array<std::uint8_t, 256> spr{};       // sprite RAM bank 1
  std::array<std::uint8_t, 256> spr2{};      // sprite RAM bank 2

  // ---- Ports and latches (active-low inputs and switches) ----
  std::uint8_t In0 = 0xFF;  // system: coin1, coin2, service, start1, start2
  std::uint8_t In1 = 0xFF;  // player 1: left, right, up, down, fire
  std::uint8_t In2 = 0xFF;  // player 2: same bits
  std::uint8_t Dsw0 = 0xFF;
  std::uint8_t Dsw1 = 0x4B;
  std::uint8_t SoundLatch = 0;  // last byte written to the sound latch 0xC000
  std::uint32_t SoundIRQ = 0;   // rising edges written to the sound interrupt line
  bool FlipScreen = false;      // orientation for the renderer
  bool NMIEnabled = false;      // NMI-enable latch; nothing consults it
  std::uint8_t VPos = 0;        // video position port; never written
  bool soundIRQLast = false;    // last level written to the sound interrupt line

  // ---- Registers of the carried-over routines ----
  std::uint8_t aimD = 0, aimE = 0;  // distances left by aimLookup
  std::uint16_t ix = 0, iy = 0;     // object record / sprite entry being worked on

  // ---- Event sink (may be absent) ----
  EventFn OnEvent = nullptr;
  void* OnEventCtx = nullptr;

  // ---- Fatal stop: a jump-table entry named a routine we do not have ----
  bool stopped = false;
  std::uint16_t stopAddr = 0;
  std::uint8_t stopState = 0, stopSub = 0;

  // The machine's state in saved-state order (app/archive.h describes s).
  // A state of a stopped machine is refused: the program ends at a stop.
  template <class S>
  void serialize(S& s) {
    s.skip(rom);
    s(ram);
    s(vram);
    s(cram);
    s(spr);
    s(spr2);
    s(In0);
    s(In1);
    s(In2);
    s(Dsw0);
    s(Dsw1);
    s(SoundLatch);
    s(FlipScreen);
    s(NMIEnabled);
    s(VPos);
    s(soundIRQLast);
    s(aimD);
    s(aimE);
    s.ranged(stopped, false, false, "machine stopped");
    s(stopState);
    s(stopSub);
    s(ix);
    s(iy);
    s(stopAddr);
    s(SoundIRQ);
    s.skip(OnEvent);
    s.skip(OnEventCtx);
  }

  // =========================== Memory map (mem.cpp) ===========================
  std::uint8_t rb(std::uint16_t a) const;
  void wb(std::uint16_t a, std::uint8_t v);
  std::uint16_t rw(std::uint16_t a) const;
  void ww(std::uint16_t a, std::uint16_t v);
  // Copies a whole ROM table to `to` through wb (boot's and the
  // demonstration's copies of the random state, boot's high-score table).
  void copyTable(std::uint16_t to, rom::Table from);
  std::uint8_t X(std::uint16_t off) const { return rb(static_cast<std::uint16_t>(ix + off)); }
  std::uint8_t Y(std::uint16_t off) const { return rb(static_cast<std::uint16_t>(iy + off)); }
  void setX(std::uint16_t off, std::uint8_t v) { wb(static_cast<std::uint16_t>(ix + off), v); }
  void setY(std::uint16_t off, std::uint8_t v) { wb(static_cast<std::uint16_t>(iy + off), v); }
  static Bcd bcdAdd8(std::uint8_t a, std::uint8_t b, std::uint8_t carry);
  // Copies n bytes read with rb from address a into out (at most out.size()).
  void Peek(std::uint16_t a, std::span<std::uint8_t> out) const;
  void LoadState(std::span<const std::uint8_t> work, std::span<const std::uint8_t> video,
                 std::span<const std::uint8_t> colour, std::span<const std::uint8_t> sprites1,
                 std::span<const std::uint8_t> sprites2);
  std::span<const std::uint8_t> Work() const { return ram; }
  std::span<const std::uint8_t> Video() const { return vram; }
  std::span<const std::uint8_t> Color() const { return cram; }
  std::span<const std::uint8_t> Sprites1() const { return spr; }
  std::span<const std::uint8_t> Sprites2() const { return spr2; }
  // Copies the main program image into rom (at most kRomSize bytes).
  void SetROM(std::span<const std::uint8_t> main);

  // Public game-state accessors.
  bool ActiveGame() const;
  int CurrentPlayer() const;
  int Stage() const;
  int HiScore() const;
  int Score(int player) const;
  int Lives(int player) const;
  void EnemyArt(std::array<std::uint8_t, 5>& codes, std::array<std::uint8_t, 5>& attrs) const;
  int bcd3(std::uint16_t low) const;  // three BCD bytes from low upward, as decimal

  // ====================== Frame driver (nmi.cpp, states.cpp) ======================
  void Boot();
  // One frame. Returns false once the machine has stopped on an unported
  // routine; StopMessage then names it.
  bool Frame();
  std::string StopMessage() const;
  void stateBoot();
  void stateAttract();
  void statePlay();
  void stateReady();
  void startFromAttract();
  void dispatch(std::uint16_t table, std::uint8_t index);
  void run(std::uint16_t addr);
  void nextState();
  void nextSub();
  void enterPlay();
  void play15b5() {}  // 0x15B5: an empty play sub-state

  // Routine table (routines.cpp): fixed, sorted by address.
  static std::span<const RoutineEntry> routines();
  static Routine findRoutine(std::uint16_t addr);

  // =================== Display queue and text (queue.cpp) ===================
  void enq(std::uint8_t c, std::uint8_t n);
  void drainQueue();
  void queueCmd(std::uint8_t c, std::uint8_t n);
  struct TextRec {
    std::uint16_t video;
    std::uint8_t colour;
    std::uint16_t chars;
  };
  TextRec textRecord(std::uint8_t n) const;
  void setTile(std::uint16_t v, std::uint8_t code, std::uint8_t colour);
  std::uint16_t drawTextRun(std::uint16_t v, std::uint16_t chars, std::uint8_t colour);
  void drawTextIdx(std::uint8_t n);
  void drawTextColour(std::uint8_t n, std::uint8_t colour);
  void drawTextNoColor(std::uint8_t n);
  void eraseText(std::uint8_t n);
  std::uint16_t drawByte(std::uint16_t v, std::uint16_t a, std::uint8_t colour);
  void drawNumber(std::uint16_t v, std::uint16_t a, std::uint8_t colour);
  std::uint16_t drawByteSuppressed(std::uint16_t v, std::uint16_t a, std::uint8_t colour,
                                   std::uint8_t& seen);
  void drawDigitSuppressed(std::uint16_t v, std::uint8_t colour, std::uint8_t d,
                           std::uint8_t& seen);

  // ===================== Scores and events (events.cpp) =====================
  void emit(int kind, int n, int points);
  int scoreValue(std::uint8_t n) const;
  void addScore(std::uint8_t n);
  void refreshScoreLabels();

  // ======================= Coins and credits (coins.cpp) =======================
  void coinHandling();
  bool edge(std::uint16_t history, bool level);
  void serviceSwitch();
  void coinSlot(std::uint16_t history, std::uint8_t mask, std::uint16_t meter);
  void addCredits(std::uint8_t n);
  void pulse(std::uint16_t meter, std::uint16_t timer, std::uint16_t port);

  // ===================== Sound command queue (sndqueue.cpp) =====================
  void sndPush(std::uint8_t c);
  void sndPushGame(std::uint8_t c);
  void sndPushLoud(std::uint8_t c);
  void soundPump();
  void sendSound(std::uint8_t c);

  // =============== Sprite output and tile fix-ups (sprites.cpp) ===============
  void flushSprites();
  void fixupAdd(std::uint16_t colourAddr, std::uint8_t code, std::uint8_t colourOffset);
  void tileFixups();
  void resetFixups();
  void applyFixups();
  void undoFixups();

  // ========================= Status icons (hud.cpp) =========================
  void drawLives(std::uint8_t n);
  void lifeIcon(std::uint16_t& v, std::uint8_t firstTile, std::uint8_t colour);
  void drawIcons(std::uint8_t n);
  std::uint16_t iconSingle(std::uint16_t v, std::uint8_t firstTile, std::uint8_t colour);
  std::uint16_t iconFive(std::uint16_t v, std::uint8_t firstTile, std::uint8_t colour);
  std::uint16_t iconBig(std::uint16_t v, std::uint8_t firstTile, std::uint8_t colour);
  void drawStageNumber();
  std::uint16_t stageDigit(std::uint16_t v, std::uint8_t digit, std::uint8_t& suppress,
                           std::uint8_t colour);
  // Draws player p's status icons into `out` (a copy of this machine) for
  // a landscape panel; the live machine is not changed.
  HudInfo PlayerHUD(int p, Game& out) const;

  // ================ Boot and attract, game start (flow-a) ================
  // [flow-a] declarations: boot.cpp, attract.cpp, demo.cpp, common.cpp, level.cpp
  // common.cpp: column clear, title planes, blinking text, the screen wipe
  void clearColumnInit(std::uint16_t addr, std::uint8_t count);
  bool clearColumn();      // true when the last column was cleared
  void titlePlanes();
  void blinkText();
  void wipeInit();
  std::uint16_t wipePlot();  // video address plotted
  bool wipeStep();           // true when the last ray was drawn
  // boot.cpp: boot sub-states
  void boot15e2();
  void boot15fe();
  // attract.cpp: attract sub-states
  void att074b();
  void att1734();
  void att2d3f();
  void att083e();
  void att1748();
  void att176a();
  void att178c();
  void att17b9();
  void att3252();
  void att17e2();
  void att4b19();
  // demo.cpp: demonstration start and its set-up
  void att2730();
  void run210e();
  void demoSetup();
  // start.cpp: ready state and the start of one- and two-player games
  void rdy181e();
  void rdy2cdb();
  void rdy1830();
  void rdy07e6();
  void rdy188a();
  void start1Player();
  void start2Players();
  void takeCredits(std::uint8_t n);
  void run4b30();
  void play27b1();
  void loadLevelParams(std::uint8_t setting);
  // level.cpp: turn set-up and stage initialisation
  void play335e();
  void play5bd7();
  void run07d2();
  void run4c75();
  void play0774();
  void levelInit();
  void clearBullets();
  void bossReset();
  void resetTimerObj();
  void initSlots();
  void stageParams();
  void stageSetup();
  void drawProgress();
  void play16af();
  void play5694();

  // ============ Stage end, transition, game over, high scores (flow-b) ============
  // [flow-b] declarations: frame.cpp, transition.cpp, stageclear.cpp, hiscore.cpp, initials.cpp
  // frame.cpp: per-frame play clock, difficulty rise and bonus lives
  void difficultyTick();
  void extraLife();
  // stageclear.cpp: stage end, death, player alternation, end of game
  void stageEndCheck();
  void nextStage();
  void saveLife();
  void playerDead();
  void switchPlayer();
  void nextPlayerCheck();
  void play12e2();
  void play12fb();
  void clearSpriteY(std::uint8_t first);  // Y := 0 for sprites first..23
  // transition.cpp: the stage transition beam
  void play4a0f();
  void copyBonusLine();
  void play1323();
  void clearTurn();
  void clearOut();
  void clearFlash();
  void clearIn();
  void clearFill();
  void clearBlank();
  void copyBand(bool toScreen);
  void bandStep(std::uint8_t flags, std::uint16_t start);
  void bump(std::uint16_t addr, std::int8_t step);
  // hiscore.cpp: game-over pause, high-score insertion and drawing
  void play330b();
  void play08b4();
  bool run4cc3();
  bool scoreLess(std::uint16_t a, std::uint16_t b) const;
  void run4bdc();
  void hiScoreLine(std::uint16_t entry, std::uint16_t v, std::uint8_t colour);
  // initials.cpp: initials entry
  void play18c3();
  void shiftIn(std::uint16_t c, std::uint8_t bit);
  void showLetter();
  bool acceptInitial();
  void finishInitials();
  void initialsTail();

  // ============ Objects, player, clouds, spawning (play-a) ============
  // [play-a] declarations: obj.cpp, play.cpp, player.cpp, clouds.cpp, wave.cpp
  // obj.cpp: cursors, positions and the motion primitives of all records.
  struct Vel {
    std::uint16_t y;  // signed 8.8 step of Y
    std::uint16_t x;  // signed 8.8 step of X
  };
  std::uint8_t incX(std::uint16_t off);  // record byte + 1 (wraps), returns the new value
  std::uint8_t decX(std::uint16_t off);  // record byte - 1 (wraps), returns the new value
  void atRecord(std::uint8_t k);         // ix = record k, iy = its sprite entry
  std::uint16_t posY() const;            // sprite Y : record +3, 8.8
  std::uint16_t posX() const;            // sprite X : record +5, 8.8
  void setPosY(std::uint16_t v);
  void setPosX(std::uint16_t v);
  Vel vec(std::uint16_t table, std::uint8_t h) const;
  void advance(std::uint16_t table, std::uint8_t m);
  void applyScroll();
  void applyVelScroll();
  bool offScreen() const;
  void clearObj();
  void killObj();
  std::uint8_t aimLookup(std::uint16_t p);
  // play.cpp: one frame of play (routine 0x1199).
  void playFrame();
  // player.cpp: the player's plane, its explosion and its shots.
  std::uint8_t playerInput() const;
  void playerUpdate();
  void playerMove();
  void playerSprite();
  void demoSteer();
  void playerExplode();
  void drawExplosion(std::uint16_t picture);
  void playerFire();
  void spawnBullet();
  void moveBullets();
  void bulletStep(std::uint8_t state);
  void drawBulletTiles();
  // clouds.cpp: the cloud groups and their scroll rates.
  using Rate = std::uint16_t (*)(std::uint16_t);
  static std::uint16_t sar(std::uint16_t v, unsigned n);  // arithmetic shift right
  static std::uint16_t scroll125(std::uint16_t v);
  static std::uint16_t scroll075(std::uint16_t v);
  static std::uint16_t scroll050(std::uint16_t v);
  void updateClouds();
  void scrollBy(Rate rate);
  void pairSecond();
  void pairSecondFar();
  void cloudA();
  void cloudB();
  void cloudC();
  void cloudD();
  void cloudE();
  void cloudF();
  // wave.cpp: random generator, spawning and flight-path stepping.
  std::uint8_t rand();
  void spawner();
  void spawnSingles(bool crowdCheck);
  void spawnSquadron();
  void spawnStage4();
  void spawnReform();
  std::uint8_t pickKind();
  void seqStep();
  void chooseAim();
  void aimRing();

  // ============ Enemy planes, fire, collisions, bosses, falling objects (play-b) ============
  // [play-b] declarations: enemy.cpp, enemy2.cpp, collide.cpp, bigboss.cpp, boss1.cpp, falling.cpp
  // Enemy planes (enemy.cpp): records 5-11, state machine, turning, sprites, dying.
  void enemyPlanes();
  void enemyPlane(std::uint16_t rec, std::uint16_t sprite);
  void waitLaunch();
  void steer();
  void stage4Move();
  void headingFrame();
  void spriteStage0();
  void spriteStage1();
  void spriteStage2();
  void spriteStage3();
  void spriteStage4();
  void enemyDying();
  void explosionTick();
  // Enemy fire, missiles and mines (enemy2.cpp).
  bool inNearBox(std::uint8_t e) const;  // current sprite inside the box around (132, 120)
  bool pickFreeRecord(std::uint16_t first, std::uint16_t firstSprite, std::uint8_t count);
  void enemyFire();
  void enemyShot();
  void enemyBullets();
  void enemyBullet();
  void bulletFly();
  void missiles();
  void missileFly();
  void mineStep();
  void mineSteer();
  void mineSprite();
  void missileBurst();
  void turnSlow(std::uint8_t step);
  void spriteFromHeading();
  void soundBurst();
  // Collisions and hit scoring (collide.cpp).
  static bool box(std::uint8_t a, std::uint8_t b, std::uint8_t margin, std::uint8_t width) {
    return static_cast<std::uint8_t>(a - b + margin) < width;
  }
  void collisions();
  void collideOdd();
  void collideOddStage4();
  void collideEven();
  void collideStage1();
  void bulletsVsStageBoss();
  void playerVs(std::uint8_t count, std::uint8_t margin, std::uint8_t width, std::uint8_t kind);
  void bulletsVsRecords(std::uint16_t rec, std::uint16_t sprite, std::uint8_t count,
                        std::uint8_t margin, std::uint8_t width);
  void bulletsVsBoss(std::uint16_t rec, std::uint16_t sprite, std::uint8_t margin,
                     std::uint8_t width);
  void playerVsBoss();
  void playerVsBoss1();
  void bonusSound();
  void hitTicker();
  // Stage boss (bigboss.cpp): records 10-11 in the boss phase.
  void stageBoss();
  void bossClear();
  void bossSpawn();
  void bossAlive();
  bool bossGone() const;
  void bossPicture();
  void bossEngine();
  void bossShoot();
  void bossKilled();
  void bossExplode();
  void sndBurst7();
  void explosionSounds();
  // Era-1 bomber and its bullet, the warning sound (boss1.cpp).
  void boss1();
  void bossWait();
  void bossSprite();
  void bossFire();
  void bossDie();
  void boss1b();
  void bossAlarm();
  // Dropped objects and the rescue object (falling.cpp).
  void parachutes();
  void parachuteFall();
  void parachuteBurst();
  void bonusPlane();
};

static_assert(std::is_trivially_copyable_v<Game>, "copying a Game must be a plain memory copy");

}  // namespace vantor::game
