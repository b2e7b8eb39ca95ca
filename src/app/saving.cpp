// Saving the settings files: every write goes to the writer (a thread of
// its own in the window program) with its own copy of the text, so that no
// tick waits on the disk; what went wrong is shown as a notice and told on
// stderr, and a failed statistics save stays dirty and is tried again at
// the next save.
#include <cstdio>

#include "app/app.h"
#include "app/fatal.h"
#include "app/settings.h"
#include "platform/files.h"

namespace vantor::app {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return s;
}

// The system's reason at the end of an error ("... : No space left on
// device"), short enough for the notice line.
std::string reasonOf(const std::string& err) {
  const std::size_t colon = err.rfind(": ");
  return upper(colon == std::string::npos ? err : err.substr(colon + 2));
}

}  // namespace

void App::say(const std::string& msg) {
  if (waiting.showing && notice > 0) waiting.putBack(noticeMsg);
  waiting.showing = false;
  noticeMsg = msg;
  notice = kNoticeFrames;
}

void App::note(const std::string& msg) {
  if (notice == 0 && waiting.empty()) {
    say(msg);
    waiting.showing = true;
  } else {
    waiting.push(msg);
  }
}

void App::tell(const std::string& line) {
  std::fprintf(stderr, "vantor: %s\n", line.c_str());
  std::fflush(stderr);
}

void App::openSettings(const StartOptions& o) {
  writer = std::make_unique<platform::Writer>(o.backgroundWrites);
  if (configFolder.empty()) return;
  // A folder that is missing is made now, so that one that cannot be made
  // (a read-only place, /proc) is said at once rather than at each save.
  std::string e = platform::FolderProblem(configFolder);
  if (e.empty() && !platform::IsFolder(configFolder)) e = platform::MakeDirs(configFolder);
  if (!e.empty()) {
    noSave = e;
    tell("settings will not be saved: " + e);
    note("SETTINGS WILL NOT BE SAVED");
  }
}

void App::loaded(const platform::SettingsLoad& r, bool& mayReplace) {
  mayReplace = r.mayReplace();
  if (r.notice.empty()) return;
  tell(r.notice);
  note(r.notice);
}

void App::postSave(const std::string& name, std::function<std::string()> work,
                   std::function<void(const std::string&)> after) {
  if (!writer) return;
  if (!noSave.empty()) {  // said once at start-up; only the caller hears it again
    if (after) after(noSave);
    return;
  }
  writer->Post(std::move(work), [this, name, after = std::move(after)](const std::string& err) {
    if (after) after(err);
    if (err.empty()) return;
    tell(err);
    if (!name.empty()) say(name + " NOT SAVED: " + reasonOf(err));
  });
}

void App::saveStats() {
  const std::string p = configFile("stats.json");
  // A replay is not play: what it shows is not counted into the file.
  if (p.empty() || !noSave.empty() || !statsReplace || statsSaving || replaying) return;
  auto req = std::make_shared<stats::SaveRequest>(tr->BeginSave());
  auto written = std::make_shared<stats::Saved>();
  auto found = std::make_shared<std::string>();  // a notice from the save
  statsSaving = true;
  postSave(
      "STATS.JSON",
      [folder = configFolder, p, req, written, found] {
        if (auto e = platform::MakeDirs(folder); !e.empty()) return e;
        return stats::SaveShared(p, *req, *written, *found);
      },
      [this, req, written, found](const std::string& err) {
        statsSaving = false;
        if (!found->empty()) {
          tell(*found);
          note(*found);
        }
        if (err.empty()) tr->FinishSave(*req, *written);
        else tr->Dirty = true;
      });
}

void App::saveDips() {
  if (!dipsReplace) return;
  postSave("DIPS.JSON", [folder = configFolder, p = configFile("dips.json"), d0 = g->Dsw0,
                         d1 = g->Dsw1] { return app::saveDips(folder, p, d0, d1); });
}

void App::savePlusFile() {
  if (!plusReplace) return;
  postSave("PLUS.TXT", [folder = configFolder, p = configFile("plus.txt"), on = plus] {
    return app::savePlus(folder, p, on);
  });
}

void App::saveOptions() {
  const std::string p = configFile("options.json");
  if (p.empty()) return;
  postSave("OPTIONS.JSON", [folder = configFolder, p, text = EncodeOptions(options)] {
    if (auto e = platform::MakeDirs(folder); !e.empty()) return e;
    return platform::WriteFileAtomic(p, text);
  });
}

void App::finishSaves() {
  // A periodic save still with the writer finishes first, so that this
  // last one carries everything counted after it.
  if (writer) writer->Drain();
  saveStats();
  if (writer) writer->Drain();
}

void App::Lost(std::string_view why) {
  finishSaves();
  PrintFatal(why);
}

}  // namespace vantor::app
