// What the user reads lists what the programs do: the README, the man
// pages and the Windows README.txt (written by the build from the same
// tables as --help) name every input with its default keys and buttons,
// every option of both command lines and every member of options.json.
#include <gtest/gtest.h>

#include <string>

#include "app/cmdline.h"
#include "app/controls.h"
#include "app/options.h"
#include "headless/options.h"
#include "platform/files.h"

namespace vantor::app {
namespace {

std::string text(const std::string& path) {
  std::string s;
  EXPECT_TRUE(platform::ReadFile(path, s)) << path << " is made by the default build";
  return s;
}

// roff writes a hyphen as "\-".
std::string roff(std::string_view s) {
  std::string out;
  for (char c : s) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

const std::string gen = std::string(VANTOR_BINARY_DIR) + "/packaging/";

TEST(Docs, ManPageAndWindowsReadmeListEveryInputWithItsDefaults) {
  const std::string man = text(gen + "vantor.6"), txt = text(gen + "README.txt");
  const Controls d = Controls::Defaults();
  for (int i = 0; i < kActionCount; ++i) {
    const Binding& b = d.in[i];
    std::string keys;
    for (int k = 0; k < b.nkeys; ++k) keys += (k ? " / " : "") + std::string(platform::KeyLabel(b.keys[k]));
    const std::string name(kActions[i].name);
    // The man page: the keys as the entry's tag, the input's name and its
    // buttons in the text under it.
    const std::size_t at = man.find("(" + name + ")");
    ASSERT_NE(at, std::string::npos) << name;
    const std::size_t tag = man.rfind(".B ", at);
    ASSERT_NE(tag, std::string::npos);
    EXPECT_EQ(man.substr(tag + 3, man.find('\n', tag) - tag - 3), keys.empty() ? "(no key)" : roff(keys)) << name;
    const std::string entry = man.substr(at, man.find('\n', at) - at);
    if (b.nbuttons) {
      EXPECT_NE(entry.find("gamepad " + roff(ButtonsText(b))), std::string::npos) << entry;
    }
    // README.txt: the line --help prints.
    const std::size_t line = txt.find("\n  " + name + " ");
    ASSERT_NE(line, std::string::npos) << name;
    const std::string row = txt.substr(line, txt.find('\n', line + 1) - line) + " ";
    EXPECT_NE(row.find(" " + (keys.empty() ? std::string("-") : keys) + " "), std::string::npos) << row;
    if (b.nbuttons) {
      EXPECT_NE(row.find(" " + ButtonsText(b)), std::string::npos) << row;
    }
  }
}

TEST(Docs, EveryCommandLineOptionIsInUsageManPageAndReadmes) {
  const std::string man = text(gen + "vantor.6"), txt = text(gen + "README.txt");
  const std::string readme = text(std::string(VANTOR_SOURCE_DIR) + "/README.md");
  const std::string usage = Usage();
  for (const CommandOption& o : kCommandOptions) {
    const std::string n(o.name);
    EXPECT_NE(usage.find("  " + OptionSpelling(o) + "  "), std::string::npos) << n;
    EXPECT_NE(man.find("\n.B" + std::string(o.value.empty() ? "R " : "I ") + roff(n)), std::string::npos) << n;
    EXPECT_NE(txt.find("  " + OptionSpelling(o) + "  "), std::string::npos) << n;
    EXPECT_NE(readme.find("`" + n), std::string::npos) << n;
    // Every spelling listed is one the program takes.
    for (std::string_view s : {o.name, o.alias}) {
      if (s.empty()) continue;
      std::string arg(s);
      if (!o.value.empty()) arg += o.value == "N" ? "=1" : "=x.vtr";
      CommandLine cl;
      EXPECT_EQ(ParseCommandLine({arg}, cl), "") << arg;
    }
  }
  const std::string runnerMan = text(gen + "vantor-headless.6");
  const std::string runnerUsage = headless::Usage();
  for (const headless::RunnerOption& o : headless::kRunnerOptions) {
    const std::string n(o.name);
    EXPECT_NE(runnerUsage.find("\n  " + n + (o.value.empty() ? " " : "=" + std::string(o.value) + " ")),
              std::string::npos)
        << n;
    EXPECT_NE(runnerMan.find("\n.B" + std::string(o.value.empty() ? " " : "I ") + roff(n)), std::string::npos)
        << n;
    EXPECT_NE(readme.find("`" + n), std::string::npos) << n;
  }
}

TEST(Docs, EveryOptionsJsonMemberIsDescribedWithItsDefault) {
  const std::string man = text(gen + "vantor.6"), txt = text(gen + "README.txt");
  const std::string readme = text(std::string(VANTOR_SOURCE_DIR) + "/README.md");
  for (const OptionField& f : kOptionFields) {
    const std::string n(f.name);
    EXPECT_NE(man.find("\n.B " + n + "\n"), std::string::npos) << n;
    EXPECT_NE(txt.find("\n  " + n + ": "), std::string::npos) << n;
    EXPECT_NE(readme.find("| `" + n + "` |"), std::string::npos) << n;
  }
  // Defaults as the file spells them.
  EXPECT_NE(txt.find("\n  volume: output volume in percent, 0-100 (default 100)\n"), std::string::npos) << txt;
  EXPECT_NE(txt.find("\n  muted: no sound from the audio device (default false)\n"), std::string::npos) << txt;
  EXPECT_NE(man.find("\n.B runAhead\nFrames the picture is shown ahead of the machine, 0\\-4. Default: 0.\n"),
            std::string::npos)
      << man;
}

}  // namespace
}  // namespace vantor::app
