// Saving the settings files through the settings unit (settings/folder.h):
// each save hands a copy of its file's text to the writer; what went wrong
// is shown as a notice and told on stderr, and a failed statistics save
// stays dirty and is tried again at the next save. Also the App's side of
// the notice line (say, note) and of stderr (tell).
#include <cstdio>

#include "app/app.h"
#include "app/config.h"
#include "app/fatal.h"
#include "app/settings.h"
#include "platform/files.h"

namespace vantor::app {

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

void App::saveStats() {
  const std::string p = settings.file("stats.json");
  // A replay is not play: what it shows is not counted into the file.
  if (p.empty() || !settings.noSave().empty() || !settings.mayReplace(SettingsFile::Stats) ||
      settings.saving(SettingsFile::Stats) || playback.replaying())
    return;
  auto req = std::make_shared<stats::SaveRequest>(tr->BeginSave());
  auto written = std::make_shared<stats::Saved>();
  auto found = std::make_shared<std::string>();  // a notice from the save
  settings.setSaving(SettingsFile::Stats, true);
  settings.post(
      "STATS.JSON",
      [folder = settings.folder(), p, req, written, found] {
        if (auto e = platform::MakeDirs(folder); !e.empty()) return e;
        return stats::SaveShared(p, *req, *written, *found);
      },
      [this, req, written, found](const std::string& err) {
        settings.setSaving(SettingsFile::Stats, false);
        if (!found->empty()) {
          tell(*found);
          note(*found);
        }
        if (err.empty()) tr->FinishSave(*req, *written);
        else tr->Dirty = true;
      });
}

void App::saveDips() {
  if (!settings.mayReplace(SettingsFile::Dips)) return;
  settings.post("DIPS.JSON", [folder = settings.folder(), p = settings.file("dips.json"), d0 = g->Dsw0,
                         d1 = g->Dsw1] { return app::saveDips(folder, p, d0, d1); });
}

void App::savePlusFile() {
  if (!settings.mayReplace(SettingsFile::Plus)) return;
  settings.post("PLUS.TXT", [folder = settings.folder(), p = settings.file("plus.txt"), on = plus] {
    return app::savePlus(folder, p, on);
  });
}

void App::saveOptions() {
  const std::string p = settings.file("options.json");
  if (p.empty()) return;
  bool dropped = false;
  std::string text = EncodeOptions(options, &dropped);
  if (dropped) {
    // Kept, they would make a file too large to read back.
    options.raw = nlohmann::json::object();
    say("OPTIONS.JSON: UNKNOWN SETTINGS LEFT OUT");
  }
  const bool secret = options.boardKey.is_string() && !options.boardKey.get<std::string>().empty();
  settings.post("OPTIONS.JSON", [folder = settings.folder(), p, secret, text = std::move(text)] {
    if (auto e = platform::MakeDirs(folder); !e.empty()) return e;
    // The board's key: readable by the user only, before it is written.
    if (secret)
      if (auto e = platform::MakePrivate(p); !e.empty()) return e;
    return platform::WriteFileAtomic(p, text);
  });
}

void App::finishSaves() {
  // A periodic save still with the writer finishes first, so that this
  // last one carries everything counted after it.
  settings.drain();
  saveStats();
  settings.drain();
}

void App::Lost(std::string_view why) {
  finishSaves();
  PrintFatal(why);
}

}  // namespace vantor::app
