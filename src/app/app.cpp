#include "app/app.h"

#include "app/cmdline.h"
#include "app/config.h"
#include "app/findrom.h"
#include "app/settings.h"
#include "platform/files.h"

namespace vantor::app {

using platform::Key;
using platform::Result;

std::string App::configFile(const std::string& name) const {
  return configFolder.empty() ? std::string() : joinPath(configFolder, name);
}

std::string App::Start(const StartOptions& o) {
  configFolder = o.userConfig ? defaultConfigFolder() : o.configDir;
  tap_ = o.tap;
  tapCtx_ = o.tapCtx;
  openSettings(o);

  if (auto n = LoadOptions(configFile("options.json"), options); !n.empty()) {
    tell(n);
    say(n);
  }
  if (auto n = ReadControls(options.controls, options.pad, controls); !n.empty() && notice == 0) {
    noticeMsg = n;
    notice = kNoticeFrames;
  }
  newcomer.name(controls);
  applyDisplayOptions();
  runAhead = std::clamp(o.runAhead.value_or(options.runAhead), 0, 4);

  // 1-3. Find and load the ROM set.
  romPath = findROM(o.args);
  roms = std::make_unique<assets::ROMs>();
  if (romPath.empty()) {
    if (!assets::HasEmbedded())
      return std::string("ravlin.zip not found: put it next to ") + kProgramFile +
             " or pass its path as the first argument";
    if (auto e = assets::LoadEmbedded(*roms); !e.empty()) return "loading : " + e;
  } else if (auto e = assets::Load(romPath, *roms); !e.empty()) {
    return "loading " + romPath + ": " + e;
  }
  romDigest = assets::RomSetDigest(*roms);
  callerReports_ = o.endWithReplay;
  if (!o.replay.empty()) {
    if (!o.record.empty()) return "--record and --replay cannot be used together";
    if (auto e = loadReplay(o.replay, romDigest, replay); !e.empty()) return e;
    replayPath_ = o.replay;
    replaying = true;
    replayEnds_ = o.endWithReplay;
  }

  // 4-6. The machine, with the saved DIP switches, booted.
  g = std::make_unique<game::Game>();
  g->SetROM(roms->Main);
  g->In0 = g->In1 = g->In2 = 0xFF;
  g->Dsw0 = 0xFF;
  g->Dsw1 = 0x4B;
  loaded(loadDips(configFile("dips.json"), g->Dsw0, g->Dsw1), dipsReplace);
  if (o.dsw0) g->Dsw0 = *o.dsw0;
  if (o.dsw1) g->Dsw1 = *o.dsw1;
  if (replaying) {
    g->Dsw0 = replay->Dsw0();
    g->Dsw1 = replay->Dsw1();
  }
  g->Boot();
  if (!o.record.empty())
    if (auto e = beginRecording(o.record, true); !e.empty()) return e;
  booted(false);

  // 7-11. Layout flags, renderer, buffers and the DIP screen.
  const bool classic = classicFlag(o.args);
  r = video::Renderer::New(*roms);
  rgba.assign(video::kPicBytes, 0);
  screen.Resize(kPortrait.w, kPortrait.h);
  hud.assign(video::kPicBytes, 0);
  land.assign(video::kFrameBytes, 0);
  landIm.Resize(kLandscape.w, kLandscape.h);
  platform::SettingsLoad plusFile;
  const bool plusSetting = loadPlus(configFile("plus.txt"), &plusFile);
  loaded(plusFile, plusReplace);
  landscape = !classic;
  plus = !classic && plusSetting;
  for (auto& p : ph) p.assign(video::kPicBytes, 0);
  dip = newDIPScreen();

  // 12-14. The statistics tracker, watching the machine's events.
  tr = std::make_unique<stats::Tracker>();
  tr->Players = 1;
  tr->Rebind(g.get());
  bindEvents();
  tr->Icons = stats::EnemyIcons(*g, *r);
  if (const std::string p = configFile("stats.json"); !p.empty()) loaded(tr->Load(p), statsReplace);

  // 15-16. Sound: the synthesizer and the audio player pulling from it.
  sndIRQ = g->SoundIRQ;
  if (!o.nosound) {
    synth = std::make_unique<sound::Synth>(roms->Sound, 48000);
    synth->Command(g->SoundLatch);
    reader_ = std::make_unique<PcmReader>(*synth);
    if (auto e = host_.CreateAudioPlayer(48000, *reader_, 60); e.empty()) {
      host_.StartAudio();
    } else if (o.playWithoutSound && o.playWithoutSound(e)) {
      reader_.reset();
      synth.reset();
    } else {
      return e;
    }
  }

  // The shell's additions: the rewind history and a recording's start.
  scratch = std::make_unique<Snapshot>();
  history = std::make_unique<Rewind>();
  if (replaying && replay->HasStart()) Restore(replay->Start(), *g, synth.get(), sndIRQ, *tr);

  // 17. The window.
  host_.SetWindowTitle("Vantor");
  const platform::Size s = size();
  host_.SetWindowSize(3 * s.w, 3 * s.h);
  host_.SetWindowResizable(true);
  host_.SetTPS(60);
  return {};
}

std::string App::Run() {
  const std::string e = host_.RunGame(*this);
  endRecording();
  if (!e.empty()) {
    if (writer) writer->Drain();  // what was handed over still lands
    return e;
  }
  finishSaves();
  return {};
}

platform::Size App::size() const {
  if (landscape || dip->Open || ctl.Open) return kLandscape;
  return options.rotation ? kTurned : kPortrait;
}

platform::Size App::Layout(int, int) { return size(); }

bool App::justPressed(Key k) const { return host_.KeyPressDuration(k) == 1; }

void App::onEvent(void* ctx, const game::Event& e) {
  auto* a = static_cast<App*>(ctx);
  a->tr->Event(e);
  if (a->tap_) a->tap_(a->tapCtx_, e);
}

// The tracker installs its own Event as the machine's callback; with an
// extra observer the application forwards to both.
void App::bindEvents() {
  if (!tap_) return;
  g->OnEvent = &App::onEvent;
  g->OnEventCtx = this;
}

void App::soundHandOff() {
  if (g->SoundIRQ == sndIRQ) return;
  sndIRQ = g->SoundIRQ;
  if (synth) synth->Command(g->SoundLatch);
}

void App::toggleLayout() {
  landscape = !landscape;
  if (!host_.IsFullscreen()) {
    const platform::Size s = size();
    host_.SetWindowSize(3 * s.w, 3 * s.h);
  }
}

void App::readActions() {
  KeyboardActions(host_, controls, acts);
  const padState& s = pad.poll(host_, controls);
  for (int i = kGameInputs; i < kActionCount; ++i) {
    acts.held[i] = acts.held[i] || s.act.held[i];
    acts.pressed[i] = acts.pressed[i] || s.act.pressed[i];
  }
}

Result App::Update() {
  ++frames;
  writer->Poll();
  readActions();
  const padState& s = pad.last;
  const bool wasShown = aheadShown;
  aheadShown = false;
  beginTick();
  if (replaying) return replayTick();
  if (acts(Action::Reset)) dip->Reset();

  if (ctl.Open) {
    if (s.quit) return Result::Done();
    // A key the screen is waiting for is the new key and nothing else.
    const bool waiting = ctl.Waiting > 0;
    updateControls(s);
    if (!waiting && acts(Action::FullScreen)) host_.SetFullscreen(!host_.IsFullscreen());
    return idleFrame();
  }
  if (acts(Action::Controls)) {
    openControls();
    return idleFrame();
  }

  if (dip->Open) {
    if (s.quit) return Result::Done();
    if (ctlHeldPad) {
      // Back from the controls screen: its A or B must not act here too.
      ctlHeldPad = s.a || s.b;
      padState quiet = s;
      quiet.a = quiet.b = false;
      updateDips(quiet);
    } else {
      updateDips(s);
    }
    if (acts(Action::FullScreen)) host_.SetFullscreen(!host_.IsFullscreen());
    return idleFrame();
  }

  if (acts(Action::Quit) || s.quit) return Result::Done();
  if (acts(Action::Layout)) toggleLayout();
  if (acts(Action::Panels)) togglePlus();
  if (acts(Action::FullScreen)) host_.SetFullscreen(!host_.IsFullscreen());
  if (acts(Action::Debug)) debug = !debug;
  displayActions();

  // Ports from the keyboard, then the gamepads (active low).
  std::uint8_t p0 = 0xFF, p1 = 0xFF;
  if (acts.isHeld(Action::Coin)) p0 &= ~0x01;
  if (acts.isHeld(Action::Start1)) p0 &= ~0x08;
  if (acts.isHeld(Action::Start2)) p0 &= ~0x10;
  constexpr Action dirs[] = {Action::Left, Action::Right, Action::Up, Action::Down, Action::Fire};
  for (int b = 0; b < 5; ++b)
    if (acts.isHeld(dirs[b])) p1 &= static_cast<std::uint8_t>(~(1u << b));
  dipOpenInput(s);
  // A gamepad coin holds coin 1 for the tap's tick and three more.
  if (s.coin) {
    coinFrames = 3;
    p0 &= ~0x01;
  } else if (coinFrames > 0) {
    --coinFrames;
    p0 &= ~0x01;
  }
  if (s.start1) p0 &= ~0x08;
  if (s.start2) p0 &= ~0x10;
  const bool padDirs[] = {s.left, s.right, s.up, s.down, s.fire};
  for (int b = 0; b < 5; ++b)
    if (padDirs[b]) p1 &= static_cast<std::uint8_t>(~(1u << b));
  g->In0 = p0;
  g->In1 = p1;
  g->In2 = p1;
  in1 = p1;
  const Result res = endTick(true);
  if (res.code == Result::Continue) runAheadFrames(lastRan_, wasShown);
  return res;
}

Result App::idleFrame() {
  g->In0 = g->In1 = g->In2 = 0xFF;
  return endTick(false);
}

void App::togglePlus() {
  plus = !plus;
  notice = kNoticeFrames;
  noticeMsg = plus ? "VANTOR+: ON" : "VANTOR+: OFF (ORIGINAL)";
  savePlusFile();
}

}  // namespace vantor::app
