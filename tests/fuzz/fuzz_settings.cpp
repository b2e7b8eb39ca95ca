// Fuzz target: the settings and statistics files. Each input is the whole
// content of a file, read back through the real loaders of "dips.json",
// "plus.txt" and "stats.json", and decoded as "options.json" with the
// control mapping in it. Whatever a loader accepts must survive its
// own encoder: encoding what was decoded and decoding that again gives the
// same values (for options.json: every known member, the members kept
// unknown, and the same text when encoded once more).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <variant>

#include "app/controls.h"
#include "app/options.h"
#include "app/settings.h"
#include "stats/tracker.h"

namespace {

// One scratch file per process (the workers of -jobs are processes).
const std::string& scratchPath() {
  static const std::string path = [] {
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/vantor-fuzz-settings-" + std::to_string(::getpid());
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantor;
  const std::string& path = scratchPath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);

  // A loader keeps a file it cannot use as NAME.bad: put it back for the
  // next loader, and compare loaded values only for files within the bound.
  const auto restore = [&path] { std::rename((path + ".bad").c_str(), path.c_str()); };
  const bool small = size <= vantor::platform::kSettingsFileLimit;
  std::uint8_t dsw0 = 0x12, dsw1 = 0x34;
  app::loadDips(path, dsw0, dsw1);
  restore();
  app::DipSettings d;
  if (small && app::parseDips(std::string(reinterpret_cast<const char*>(data), size), d)) {
    app::DipSettings back;
    if (!app::parseDips(app::encodeDips(d.dsw0, d.dsw1), back) || back.dsw0 != d.dsw0 ||
        back.dsw1 != d.dsw1 || dsw0 != d.dsw0 || dsw1 != d.dsw1) {
      std::abort();
    }
  }

  (void)app::loadPlus(path);
  restore();

  vantor::stats::Tracker t;
  t.Load(path);
  restore();
  vantor::stats::Saved s;
  if (small && vantor::stats::Decode(std::string(reinterpret_cast<const char*>(data), size), s)) {
    vantor::stats::Saved back;
    if (!vantor::stats::Decode(vantor::stats::Encode(s), back) || !(back.Life == s.Life) ||
        !(back.Life2 == s.Life2) || !(t.LifeP[0] == s.Life) || !(t.LifeP[1] == s.Life2)) {
      std::abort();
    }
  }
  // options.json and the control mapping in it: whatever the members
  // hold, the mapping read from them survives being written and read back.
  app::Options o;
  if (small && app::ParseOptions(std::string_view(reinterpret_cast<const char*>(data), size), o)) {
    const std::string text = app::EncodeOptions(o);
    app::Options again;
    if (!app::ParseOptions(text, again)) {
      std::fprintf(stderr, "options.json: the encoded file does not read back:\n%s\n", text.c_str());
      std::abort();
    }
    for (const app::OptionField& field : app::kOptionFields) {
      std::visit(
          [&](auto member) {
            if (!(again.*member == o.*member)) {
              std::fprintf(stderr, "options.json: \"%.*s\" reads back different\n",
                           static_cast<int>(field.name.size()), field.name.data());
              std::abort();
            }
          },
          field.slot);
    }
    if (app::EncodeOptions(again) != text) std::abort();
    app::Controls c, back;
    (void)app::ReadControls(o.controls, o.pad, c);
    nlohmann::json cj, pj;
    app::WriteControls(c, cj, pj);
    if (!app::ReadControls(cj, pj, back).empty() || !(back == c)) std::abort();
  }
  ::unlink(path.c_str());
  return 0;
}
