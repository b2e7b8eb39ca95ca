// The application: owns the machine, the renderer, the synthesizer, the
// statistics tracker and the DIP switch screen, and is the game object the
// platform's 60 Hz loop drives (Update, Draw, Layout).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/input/controlsunit.h"
#include "app/present/newcomer.h"
#include "app/present/runahead.h"
#include "app/hiscores.h"
#include "app/options.h"
#include "app/optionscreen.h"
#include "app/input/inputmap.h"
#include "app/input/padlogic.h"
#include "app/present/notices.h"
#include "app/ranked/ranked.h"
#include "app/replayfile.h"
#include "app/rewind.h"
#include "app/settings/folder.h"
#include "app/settings/kepthiscores.h"
#include "app/time/playback.h"
#include "app/time/statestore.h"
#include "app/time/speed.h"
#include "app/time/timecontrol.h"
#include "app/snapshot.h"
#include "assets/sha256.h"
#include "assets/roms.h"
#include "dipui/screen.h"
#include "game/event.h"
#include "game/game.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/writer.h"
#include "sound/pcm.h"
#include "sound/synth.h"
#include "stats/panels.h"
#include "stats/tracker.h"
#include "video/landscape.h"
#include "video/renderer.h"

namespace vantor::app {

// Logical screen sizes.
constexpr platform::Size kPortrait{224, 256};
constexpr platform::Size kLandscape{384, 216};
// The upright picture turned a quarter, for a monitor on its side.
constexpr platform::Size kTurned{256, 224};
// The DIP button of the landscape frame.
constexpr int kDipBtnX = 3, kDipBtnY = 205, kDipBtnW = 73, kDipBtnH = 10;
// Frames a notice stays on screen.
constexpr int kNoticeFrames = 150;

// How the program is started.
struct StartOptions {
  // The command line as its program parsed it, once: the ROM set it names
  // (an empty name too, which then names none), else the usual places are
  // searched; and -classic.
  std::optional<std::string> romset;
  bool classic = false;
  // Configuration folder: the user's ("<config dir>/vantor") unless
  // overridden; an overriding empty folder means no settings files.
  bool userConfig = true;
  std::string configDir;
  // No audio player: the synthesizer is neither made nor fed.
  bool nosound = false;
  // Asked with the error when no audio player can be made: true goes on as
  // with nosound, false (or none given) ends the start with the error.
  std::function<bool(const std::string& error)> playWithoutSound;
  // Values that replace what "dips.json" holds (the headless runner).
  std::optional<std::uint8_t> dsw0, dsw1;
  // --record=FILE: record the run from power-on; --replay=FILE: play a
  // recording instead of reading the inputs.
  std::string record, replay;
  // --run-ahead=N: replaces options.json's "runAhead" for this run.
  std::optional<int> runAhead;
  // With a replay: end the run after its last tick (the headless runner)
  // rather than holding the last picture (the window). Set, a damaged
  // replay or a failed recording is also left to the caller to report
  // (RecordingFailure) instead of a line on stderr.
  bool endWithReplay = false;
  // An extra observer of game events, called after the tracker.
  game::EventFn tap = nullptr;
  void* tapCtx = nullptr;
  // Settings files are written on a thread of their own (the window
  // program) instead of inside the tick that changed them.
  bool backgroundWrites = false;
  // Sends a request to the score board (ranked runs); null: a build
  // without the network, whose ranked runs stay in replays/.
  BoardPost boardPost = nullptr;
};

// The audio player's reader: the pcm adapter over the synthesizer.
class PcmReader final : public platform::AudioReader {
 public:
  explicit PcmReader(sound::Synth& s) : pcm_(s) {}
  // Silence without running the synthesizer while the shell holds the
  // machine (pause, rewind).
  std::size_t Read(std::uint8_t* p, std::size_t len) override {
    if (!silent.load(std::memory_order_relaxed)) return pcm_.Read(p, len);
    std::memset(p, 0, len & ~std::size_t{3});
    return len & ~std::size_t{3};
  }
  std::atomic<bool> silent{false};

 private:
  sound::Pcm pcm_;
};

class App final : public platform::GameObject, private SettingsFolder::Teller {
 public:
  explicit App(platform::Host& host) : host_(host) {}
  // Stops the audio pull before the synthesizer goes.
  ~App() override { host_.StopAudio(); }
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Start-up up to and including the window set-up. Empty on success,
  // else the fatal message.
  std::string Start(const StartOptions& o);
  // Runs the loop; after a normal end saves the statistics. Empty on a
  // normal end, else the fatal message.
  std::string Run();

  platform::Result Update() override;
  void Draw(platform::Image& screen) override;
  platform::Size Layout(int outsideW, int outsideH) override;
  // The display went away: the saves of a normal end, then the fatal line.
  void Lost(std::string_view why) override;
  platform::Size size() const;

  // ---- What a front end asks of a started program ----
  // The machine as this tick left it (the trace record reads it).
  const game::Game& machine() const { return *g; }
  // Start succeeded as far as the statistics (a normal end saves them).
  bool started() const { return tr != nullptr; }
  // The inputs come from a recording.
  bool playingReplay() const { return playback.replaying(); }
  // Ticks of the recording played so far.
  std::size_t replayedTicks() const { return playback.played(); }
  // The ROM set's SHA-256 (names state, high-score and replay files).
  const assets::Digest& romSetDigest() const { return romDigest; }
  // Waits for every write handed over so far (after a fatal stop).
  void drainSaves() { settings.drain(); }

  // Run-ahead (present/runahead.h): after a frame that ran, the picture
  // of the frame N later, from a copy of the machine with this tick's
  // inputs held.
  void runAheadFrames(bool ran, bool wasShown);
  void resetMachine();
  void togglePlus();
  // Saving (saving.cpp): each hands a copy of the file's text to the
  // writer; a failure shows a notice.
  void saveStats();
  void saveDips();
  void savePlusFile();
  // The last saves at the end of a run: statistics, then waits for every
  // write.
  void finishSaves();
  // Writes "options.json" (nothing without a configuration folder).
  void saveOptions();
  // The debug overlay's line: port 1's inputs and the player's heading.
  std::string debugText() const;
  std::string_view debugLine(std::array<char, 64>& text) const;

  // ---- Fields (all touched on the loop thread only) ----
  ControlsUnit controls;  // the mapping in use and the CONTROLS screen (input/controlsunit.h)
  Newcomer newcomer;  // the coin and start hint until the first credit
  InputMap input;  // this tick's actions and arcade ports (input/inputmap.h)
  OptionsScreen opts;  // the OPTIONS screen (optionscreen.h, optionsui.cpp)
  RunAhead runAhead;  // the picture N frames ahead (present/runahead.h)
  std::unique_ptr<game::Game> g;
  std::unique_ptr<video::Renderer> r;
  // The frame when the host's image has another size than the layout's.
  platform::Image frameIm;
  // Eight upright picture lines under the notice, for the turned picture.
  std::array<std::uint8_t, kPortrait.w * 8 * 4> noticeLines{};
  std::vector<std::uint8_t> hud;   // 224 x 256 shared HUD panel
  bool debug = false;
  std::uint8_t in1 = 0xFF;
  std::array<std::vector<std::uint8_t>, 2> ph;  // per-player HUD panels
  bool landscape = true;
  std::unique_ptr<sound::Synth> synth;  // null when started without sound
  std::uint32_t sndIRQ = 0;
  bool plus = true;
  std::unique_ptr<stats::Tracker> tr;
  int trFrames = 0;  // ticks since the last statistics save, up to 600
  int notice = 0;
  std::string noticeMsg;
  NoticeQueue waiting;  // notices after noticeMsg
  std::unique_ptr<assets::ROMs> roms;
  std::unique_ptr<dipui::Screen> dip;
  bool hoverBtn = false;
  std::array<bool, 5> prevNav{};  // gamepad left, right, up, down, A
  int dipMX = 0, dipMY = 0;
  std::uint64_t frames = 0;

  // ---- Saving ----
  SettingsFolder settings;  // the configuration folder and its writer (settings/folder.h)

  // ---- What this program adds to the arcade: the units, and the App's
  // side of them (states.cpp, replay.cpp, keep.cpp) ----
  KeptHiScores hiScores;  // the high scores kept across runs (settings/kepthiscores.h)
  TimeControl time;  // pause, focus hold, rewind (time/timecontrol.h)
  Speed speed;       // slow motion (time/speed.h)
  assets::Digest romDigest{};
  StateStore states;  // the quick state and the rewind history (time/statestore.h)
  Playback playback;  // the recording written and the one played (time/playback.h)
  std::unique_ptr<RankedRun> ranked;  // the ranked run and its submissions (ranked/ranked.h)
  // The end line of a headless replay: frames played, scores, high score.
  std::string replayLine() const;
  // Starts (path non-empty) or stops a recording. Empty on success.
  std::string beginRecording(const std::string& path, bool fromPowerOn);
  void endRecording();
  // Why the recording (or the replay played) did not end whole; empty when
  // it did. The headless runner ends with it.
  const std::string& RecordingFailure() const { return playback.failure(); }

  Options options;           // "options.json"
  std::string romPath;

 private:
  std::unique_ptr<dipui::Screen> newDIPScreen();
  void openDips(bool selectFirst);
  bool justPressed(platform::Key k) const;
  // Writes the mapping into options.json.
  void saveControls();
  void dipOpenInput(const padState& s);
  void updateDips(const padState& s);
  void toggleLayout();
  // What a tick is, after the time control's start of it (Update).
  enum class TickKind { End, Screen, Replay, Play };
  TickKind tickKind();
  // Layout, panels, full screen and the debug overlay: in play and in a
  // replay alike.
  void viewActions();
  void soundHandOff();
  void bindEvents();
  // The notice while one runs, else `hint` (may be empty), at (x, y).
  void drawNotice(std::span<std::uint8_t> img, int w, int h, int x, int y,
                  std::string_view hint = {});
  // The line to show this frame (counts the notice down); drawLine draws
  // one the way drawNotice does.
  std::string_view noticeLine(std::string_view hint);
  void drawLine(std::span<std::uint8_t> img, int w, int h, int x, int y, std::string_view msg);
  // The upright picture turned for "rotation", with its notice.
  void turnPicture(const game::Game& shown, video::Image frame);
  void drawDebug(platform::Image& out, int x, int y) const;
  // Rotation, integer scaling and volume (display.cpp).
  void applyDisplayOptions();
  void displayActions();
  void rotate();
  void setVolume(int volume, bool muted);
  // Autofire and the other shooter options (assists.cpp): the settings
  // from options, the actions in play, a recording's run marks.
  void applyAssists();
  // The OPTIONS screen (optionsui.cpp): opening it, its input, and every
  // option applied after a change.
  void openOptions();
  void updateOptions(const padState& s);
  void applyOptions();
  void assistActions();
  std::uint8_t runMarks() const;
  // The game speed now (a replay's speed action, the SlowMotion action):
  // the host's tick rate follows.
  void setSpeed(int percent);
  // The machine runs with every input released (a settings screen is open).
  platform::Result idleFrame();
  // The settings unit's Teller: the notice line at once (say), a notice
  // about a file or folder after the one showing and those waiting, each
  // for its full time (note), a line on stderr (tell).
  void say(const std::string& msg) override;
  void note(const std::string& msg) override;
  void tell(const std::string& line) override;
  static void onEvent(void* ctx, const game::Event& e);

  // The tick around the machine's frame: beginTick before any input is
  // read into the ports, endTick runs the frame unless the tick holds.
  void beginTick();
  platform::Result endTick(bool inGame);
  // The parts a state holds, as this App runs them.
  Running running() { return {*g, synth.get(), sndIRQ, *tr}; }
  void saveQuick();
  void loadQuick();
  void rewindStep();
  void toggleRecording();
  // The ranked run (rankedrun.cpp): the Ranked action's reset and
  // recording; its end, saved and handed to the board; the board's answers.
  void startRanked();
  void finishRanked();
  void pollRanked();
  // A recording under replays/ named after the time (prefix before it);
  // says what went wrong. True when it began.
  bool recordNew(const std::string& prefix, bool fromPowerOn);
  platform::Result replayTick();
  void applyActions(const ReplayTick& t);
  // Right after every Boot: the kept high scores go into the machine.
  void booted(bool reset);
  void pokeRAM(std::uint16_t addr, std::span<const std::uint8_t> bytes);
  void watchHiScores();
  std::string hiScoresFile() const;
  std::string stateFile() const;
  std::string beginRecordingAs(const std::string& path, bool fromPowerOn, Recorder::Create how);
  // Goes back through the rewind history to the entry of a recording's tick.
  void rewindTo(std::uint32_t tick);
  void recordingFailed(const std::string& why);
  TickPlan plan_;  // this tick's, from time.plan; a replay may hold it
  platform::Host& host_;
  std::unique_ptr<PcmReader> reader_;
  game::EventFn tap_ = nullptr;
  void* tapCtx_ = nullptr;
};

}  // namespace vantor::app
