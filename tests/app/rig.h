// A started application on the headless backend over a small ROM set
// whose boot jump table names the empty routine 0x15B5, so the machine
// runs frame after frame.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/cmdline.h"
#include "platform/files.h"
#include "platform/headless/host.h"
#include "support/romfixture.h"

namespace vantor::app {

using platform::Key;
namespace ph = platform::headless;

inline testing::RomFixture runningFixture() {
  testing::RomFixture f;
  f.jump(0x15C8, 0, 0x15B5);
  return f;
}

struct Rig {
  testing::TempDir tmp{"app"};
  std::string dir = tmp.path();
  std::string cfg = dir + "/cfg";
  ph::Host host;
  std::unique_ptr<App> a;

  Rig() { runningFixture().writeFolder(dir + "/set"); }

  // Writes a settings file into the configuration folder before Start.
  void file(const std::string& name, const std::string& text) {
    platform::MakeDirs(cfg);
    platform::WriteFileAtomic(cfg + "/" + name, text);
  }

  std::string start(std::vector<std::string> extra = {}) {
    StartOptions o;
    // The extra arguments as the window program reads its command line.
    CommandLine cl;
    extra.insert(extra.begin(), dir + "/set");
    if (auto e = ParseCommandLine(extra, cl); !e.empty()) return e;
    o.romset = cl.romset;
    o.classic = cl.classic;
    o.userConfig = false;
    o.configDir = cfg;
    a = std::make_unique<App>(host);
    return a->Start(o);
  }

  // One tick with exactly these keys held (and the pads as set).
  platform::Result tick(std::initializer_list<Key> keys = {}) {
    host.input().keys = {};
    for (Key k : keys) host.input().set(k, true);
    return host.Tick(*a);
  }

  // One connected standard pad with these buttons held and the left stick.
  void pad(std::initializer_list<int> buttons, double lx = 0, double ly = 0) {
    ph::Pad p;
    for (int b : buttons) p.buttons[b] = true;
    p.axes[0] = lx;
    p.axes[1] = ly;
    host.input().pads = {p};
  }

  std::string read(const std::string& name) const {
    std::string s;
    platform::ReadFile(cfg + "/" + name, s);
    return s;
  }
};

}  // namespace vantor::app
