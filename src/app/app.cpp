#include "app/app.h"

#include "app/cmdline.h"
#include "app/config.h"
#include "app/findrom.h"
#include "app/settings.h"
#include "platform/files.h"
#include "platform/system.h"

namespace vantor::app {

using platform::Key;
using platform::Result;

std::string App::Start(const StartOptions& o) {
  settings.open(o.userConfig ? defaultConfigFolder() : o.configDir, o.backgroundWrites, *this);
  tap_ = o.tap;
  tapCtx_ = o.tapCtx;
  ranked = std::make_unique<RankedRun>(o.boardPost);

  if (auto n = LoadOptions(settings.file("options.json"), options); !n.empty()) {
    tell(n);
    note(n);
  }
  if (auto n = ReadControls(options.controls, options.pad, controls.edit()); !n.empty()) note(n);
  newcomer.name(controls.mapping());
  applyDisplayOptions();
  host_.SetRenderer(options.renderer == "software"      ? platform::Host::Renderer::Software
                    : options.renderer == "accelerated" ? platform::Host::Renderer::Accelerated
                                                        : platform::Host::Renderer::Auto);
  applyAssists();
  runAhead.setFrames(o.runAhead.value_or(options.runAhead));

  // 1-3. Find and load the ROM set.
  romPath = findROM(o.romset);
  roms = std::make_unique<assets::ROMs>();
  if (romPath.empty()) {
    if (!assets::HasEmbedded())
      return std::string("ravlin.zip not found: put it next to ") + platform::ProgramFile() +
             " or pass its path as the first argument";
    if (auto e = assets::LoadEmbedded(*roms); !e.empty()) return "loading : " + e;
  } else if (auto e = assets::Load(romPath, *roms); !e.empty()) {
    return "loading " + romPath + ": " + e;
  }
  romDigest = assets::RomSetDigest(*roms);
  playback.callerReports(o.endWithReplay);
  if (!o.replay.empty()) {
    if (!o.record.empty()) return "--record and --replay cannot be used together";
    if (auto e = playback.openReplay(o.replay, romDigest, o.endWithReplay); !e.empty()) return e;
  }

  // 4-6. The machine, with the saved DIP switches, booted.
  g = std::make_unique<game::Game>();
  g->SetROM(roms->Main);
  g->In0 = g->In1 = g->In2 = 0xFF;
  g->Dsw0 = 0xFF;
  g->Dsw1 = 0x4B;
  settings.loaded(SettingsFile::Dips, loadDips(settings.file("dips.json"), g->Dsw0, g->Dsw1));
  if (o.dsw0) g->Dsw0 = *o.dsw0;
  if (o.dsw1) g->Dsw1 = *o.dsw1;
  if (playback.replaying()) {
    g->Dsw0 = playback.replay().Dsw0();
    g->Dsw1 = playback.replay().Dsw1();
  }
  g->Boot();
  if (!o.record.empty())
    if (auto e = beginRecording(o.record, true); !e.empty()) return e;
  booted(false);

  // 7-11. Layout flags, renderer, buffers and the DIP screen.
  const bool classic = o.classic;
  r = video::Renderer::New(*roms);
  hud.assign(video::kPicBytes, 0);
  platform::SettingsLoad plusFile;
  const bool plusSetting = loadPlus(settings.file("plus.txt"), &plusFile);
  settings.loaded(SettingsFile::Plus, plusFile);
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
  if (const std::string p = settings.file("stats.json"); !p.empty()) settings.loaded(SettingsFile::Stats, tr->Load(p));

  // 15-16. Sound: the synthesizer and the audio player pulling from it.
  sndIRQ = g->SoundIRQ;
  if (!o.nosound) {
    synth = std::make_unique<sound::Synth>(roms->Sound, 48000);
    synth->Command(g->SoundLatch);
    reader_ = std::make_unique<PcmReader>(*synth);
    options.audioBufferMs = AudioBufferChoice(options.audioBufferMs);
    if (auto e = host_.CreateAudioPlayer(48000, *reader_, options.audioBufferMs); e.empty()) {
      host_.StartAudio();
    } else if (o.playWithoutSound && o.playWithoutSound(e)) {
      reader_.reset();
      synth.reset();
    } else {
      return e;
    }
  }

  // The shell's additions: the rewind history and a recording's start.
  states.make();
  if (playback.replaying() && playback.replay().HasStart())
    Restore(playback.replay().Start(), *g, synth.get(), sndIRQ, *tr);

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
    drainSaves();  // what was handed over still lands
    return e;
  }
  finishSaves();
  return {};
}

platform::Size App::size() const {
  if (landscape || dip->Open || controls.open() || opts.Open) return kLandscape;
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

// One tick, every step of it in its order:
//   1. count it, let finished saves report, read the keys and pads
//      through the mapping (input/inputmap.h);
//   2. the shell's time control at the tick's start (beginTick): the state
//      the last frame left goes into the rewind history; pause and the
//      focus hold; record, save and load a state, rewind (each may hold
//      this tick's frame);
//   3. what the tick is (tickKind): the end of the run; a settings screen
//      that takes the keys (the machine runs with every input released);
//      a replay that gives the ports; or play, where the program's own
//      actions act and the input mapping gives the ports;
//   4. endTick: the frame unless the tick holds, then the statistics, the
//      sound hand-off and the kept high scores; the recorder takes the
//      tick's ports;
//   5. after a tick in play, run-ahead's picture.
Result App::Update() {
  ++frames;
  settings.poll();
  pollRanked();
  input.read(host_, controls.mapping());
  const bool wasShown = runAhead.beginTick();
  beginTick();
  switch (tickKind()) {
    case TickKind::End:
      return Result::Done();
    case TickKind::Screen:
      return idleFrame();
    case TickKind::Replay:
      return replayTick();
    case TickKind::Play:
      break;
  }
  const ArcadePorts p = input.ports(!plan_.hold);
  g->In0 = p.in0;
  g->In1 = p.in1;
  g->In2 = p.in1;
  in1 = p.in1;
  const Result res = endTick(true);
  if (res.code == Result::Continue) runAheadFrames(time.lastRan(), wasShown);
  return res;
}

void App::runAheadFrames(bool ran, bool wasShown) {
  runAhead.after(ran, wasShown, time.paused() && !time.rewinding(), *g, sndIRQ, *tr, *roms);
}

App::TickKind App::tickKind() {
  if (playback.replaying()) return TickKind::Replay;
  const padState& s = input.pad();
  if (input(Action::Reset)) dip->Reset();

  if (controls.open()) {
    if (s.quit) return TickKind::End;
    // A key the screen is waiting for is the new key and nothing else.
    const bool waiting = controls.waiting();
    if (controls.update(host_, s, input(Action::Controls)) == ControlsUnit::Outcome::Changed) saveControls();
    if (!waiting && input(Action::FullScreen)) host_.SetFullscreen(!host_.IsFullscreen());
    return TickKind::Screen;
  }
  if (input(Action::Controls)) {
    controls.openScreen(s);
    return TickKind::Screen;
  }
  if (opts.Open) {
    if (s.quit) return TickKind::End;
    updateOptions(s);
    if (input(Action::FullScreen)) host_.SetFullscreen(!host_.IsFullscreen());
    return TickKind::Screen;
  }
  if (input(Action::Options)) {
    openOptions();
    return TickKind::Screen;
  }

  if (dip->Open) {
    if (s.quit) return TickKind::End;
    // Back from the controls or options screen: its A or B must not act
    // here too.
    updateDips(opts.afterClose(controls.afterClose(s)));
    if (input(Action::FullScreen)) host_.SetFullscreen(!host_.IsFullscreen());
    return TickKind::Screen;
  }

  if (input(Action::Quit) || s.quit) return TickKind::End;
  viewActions();
  displayActions();
  assistActions();
  dipOpenInput(s);
  return TickKind::Play;
}

void App::viewActions() {
  if (input(Action::Layout)) toggleLayout();
  if (input(Action::Panels)) togglePlus();
  if (input(Action::FullScreen)) host_.SetFullscreen(!host_.IsFullscreen());
  if (input(Action::Debug)) debug = !debug;
}

Result App::idleFrame() {
  g->In0 = g->In1 = g->In2 = 0xFF;
  return endTick(false);
}

void App::saveControls() {
  WriteControls(controls.mapping(), options.controls, options.pad);
  newcomer.name(controls.mapping());
  saveOptions();
}

void App::togglePlus() {
  plus = !plus;
  say(plus ? "VANTOR+: ON" : "VANTOR+: OFF (ORIGINAL)");
  savePlusFile();
}

}  // namespace vantor::app
