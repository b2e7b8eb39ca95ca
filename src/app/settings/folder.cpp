#include "app/settings/folder.h"

#include "app/config.h"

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

void SettingsFolder::open(const std::string& folder, bool background, Teller& t) {
  folder_ = folder;
  teller_ = &t;
  writer_ = std::make_unique<platform::Writer>(background);
  if (folder_.empty()) return;
  // A folder that is missing is made now, so that one that cannot be made
  // (a read-only place, /proc) is said at once rather than at each save.
  std::string e = platform::FolderProblem(folder_);
  if (e.empty() && !platform::IsFolder(folder_)) e = platform::MakeDirs(folder_);
  if (!e.empty()) {
    noSave_ = e;
    t.tell("settings will not be saved: " + e);
    t.note("SETTINGS WILL NOT BE SAVED");
    return;
  }
  // A save killed half-way leaves its temporary file; one no save has
  // touched for five minutes belongs to no running program (saves take
  // milliseconds), so it goes.
  for (const char* sub : {"", "states", "hiscores"})
    platform::SweepTemporaries(*sub ? joinPath(folder_, sub) : folder_, kStaleTemporarySeconds);
}

std::string SettingsFolder::file(const std::string& name) const {
  return folder_.empty() ? std::string() : joinPath(folder_, name);
}

bool SettingsFolder::loaded(const platform::SettingsLoad& r) {
  if (!r.notice.empty()) {
    teller_->tell(r.notice);
    teller_->note(r.notice);
  }
  return r.mayReplace();
}

void SettingsFolder::post(const std::string& name, std::function<std::string()> work,
                          std::function<void(const std::string&)> after) {
  if (!writer_) return;
  if (!noSave_.empty()) {  // said once at start-up; only the caller hears it again
    if (after) after(noSave_);
    return;
  }
  writer_->Post(std::move(work), [this, name, after = std::move(after)](const std::string& err) {
    if (after) after(err);
    if (err.empty()) return;
    teller_->tell(err);
    if (!name.empty()) teller_->say(name + " NOT SAVED: " + reasonOf(err));
  });
}

void SettingsFolder::poll() {
  if (writer_) writer_->Poll();
}

void SettingsFolder::drain() {
  if (writer_) writer_->Drain();
}

}  // namespace vantor::app
