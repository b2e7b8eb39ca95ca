#include "headless/runner.h"

#include <array>
#include <memory>

#include "assets/roms.h"
#include "game/game.h"
#include "headless/keyscript.h"
#include "headless/trace.h"
#include "platform/files.h"

namespace vantor::headless {

namespace {

using platform::Key;

struct EventSink {
  platform::AtomicWriter* w = nullptr;
  int frame = 0;
  std::string err;
  static void On(void* ctx, const game::Event& e) {
    auto* s = static_cast<EventSink*>(ctx);
    if (s->w && s->err.empty()) s->err = s->w->Write(EventLine(s->frame, e));
  }
};

void ports(const Held& h, game::Game& g) {
  std::uint8_t p0 = 0xFF, p1 = 0xFF;
  if (h.key(Key::Digit5)) p0 &= ~0x01;
  if (h.key(Key::Digit1)) p0 &= ~0x08;
  if (h.key(Key::Digit2)) p0 &= ~0x10;
  constexpr Key dirs[] = {Key::ArrowLeft, Key::ArrowRight, Key::ArrowUp, Key::ArrowDown, Key::Z};
  for (int b = 0; b < 5; ++b)
    if (h.key(dirs[b])) p1 &= static_cast<std::uint8_t>(~(1u << b));
  g.In0 = p0;
  g.In1 = p1;
  g.In2 = p1;
}

}  // namespace

std::string Run(const Options& o) {
  KeyScript script;
  if (!o.keys.empty()) {
    std::string text;
    if (!platform::ReadFile(o.keys, text)) return "reading " + o.keys + ": cannot read the file";
    if (auto e = ParseKeyScript(text, script); !e.empty()) return o.keys + ": " + e;
  }
  auto roms = std::make_unique<assets::ROMs>();
  if (auto e = assets::Load(o.romset, *roms); !e.empty()) return "loading " + o.romset + ": " + e;

  platform::AtomicWriter trace, events;
  if (!o.trace.empty())
    if (auto e = trace.Open(o.trace); !e.empty()) return e;
  if (!o.events.empty())
    if (auto e = events.Open(o.events); !e.empty()) return e;

  auto g = std::make_unique<game::Game>();
  g->SetROM(roms->Main);
  g->In0 = g->In1 = g->In2 = 0xFF;
  g->Dsw0 = o.hasDsw0 ? o.dsw0 : 0xFF;
  g->Dsw1 = o.hasDsw1 ? o.dsw1 : 0x4B;
  EventSink sink;
  sink.w = events.IsOpen() ? &events : nullptr;
  g->OnEvent = &EventSink::On;
  g->OnEventCtx = &sink;
  g->Boot();

  std::string stop;
  std::array<std::uint8_t, kTraceRecord> rec{};
  for (int f = 0; f < o.frames; ++f) {
    sink.frame = f;
    ports(script.At(f), *g);
    if (!g->Frame()) {
      stop = g->StopMessage();
      break;
    }
    if (trace.IsOpen()) {
      TraceRecord(*g, rec);
      if (auto e = trace.Write(rec); !e.empty()) return e;
    }
  }
  if (!sink.err.empty()) return sink.err;
  if (trace.IsOpen())
    if (auto e = trace.Commit(); !e.empty()) return e;
  if (events.IsOpen())
    if (auto e = events.Commit(); !e.empty()) return e;
  return stop;
}

}  // namespace vantor::headless
