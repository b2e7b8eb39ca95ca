// Settings: the configuration folder and the writer that puts files into
// it. At start it makes the folder (or finds that it cannot be: "SETTINGS
// WILL NOT BE SAVED", once); every later write goes to the writer (a
// thread of its own in the window program) with its own copy of what it
// writes, so that no tick waits on the disk, and its result comes back on
// the loop thread. What each file holds is its owner's (options.*,
// settings.* for dips.json and plus.txt, the tracker for stats.json,
// keep.cpp, states.cpp, replay.cpp); this unit only knows where files go
// and how they get there.
//
// Owns: the folder's path, why nothing may be saved in this run, the
// writer, and for each file read at start whether it may be replaced and
// whether a save of it is with the writer. Touches: the file system through platform/files and the writer;
// tells the player through the Teller it is given.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/writer.h"

namespace vantor::app {

// The files read at start that this unit guards.
enum class SettingsFile { Dips, Plus, Stats };

// Temporary files of saves older than this are swept at start-up.
constexpr long long kStaleTemporarySeconds = 300;

class SettingsFolder {
 public:
  // Where the unit's news goes: a notice about a file or folder (waits its
  // turn), one that answers what the player did (shows at once), and a
  // line on stderr.
  struct Teller {
    virtual void note(const std::string& msg) = 0;
    virtual void say(const std::string& msg) = 0;
    virtual void tell(const std::string& line) = 0;
  };

  // folder empty: no settings files in this run. background: writes on a
  // thread of their own.
  void open(const std::string& folder, bool background, Teller& t);

  // "<folder>/<name>", or empty without a folder.
  std::string file(const std::string& name) const;
  const std::string& folder() const { return folder_; }
  // Why nothing is saved in this run; empty while saving works.
  const std::string& noSave() const { return noSave_; }

  // What reading one file at start found: its notice is noted and told.
  // False for a damaged file that could not be kept aside (it must not be
  // replaced then).
  bool loaded(const platform::SettingsLoad& r);
  // The same for one of the guarded files, remembered: mayReplace is
  // false after a damaged one that could not be kept aside.
  void loaded(SettingsFile f, const platform::SettingsLoad& r) { replace_[index(f)] = loaded(r); }
  bool mayReplace(SettingsFile f) const { return replace_[index(f)]; }
  // A save of the file is with the writer (set while it is).
  bool saving(SettingsFile f) const { return saving_[index(f)]; }
  void setSaving(SettingsFile f, bool on) { saving_[index(f)] = on; }

  // Hands work (which must hold copies of what it writes) to the writer.
  // after gets its result on the loop thread; a failure is also told and,
  // when name is given, said as "NAME NOT SAVED: REASON". While nothing
  // may be saved, work is dropped and after gets the reason at once.
  void post(const std::string& name, std::function<std::string()> work,
            std::function<void(const std::string&)> after = nullptr);
  // Results of finished writes, on the loop thread (once per tick).
  void poll();
  // Waits for every write handed over so far.
  void drain();
  platform::Writer* writer() { return writer_.get(); }

 private:
  std::string folder_;
  std::string noSave_;
  std::unique_ptr<platform::Writer> writer_;
  Teller* teller_ = nullptr;
  static constexpr std::size_t index(SettingsFile f) { return static_cast<std::size_t>(f); }
  std::array<bool, 3> replace_{true, true, true};
  std::array<bool, 3> saving_{};
};

}  // namespace vantor::app
