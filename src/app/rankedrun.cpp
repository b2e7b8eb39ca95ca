// The ranked run as the shell carries it out: the Ranked action resets the
// machine to power-on with the factory DIP switches and records from
// there; the game over of the last player (or the Record action) ends the
// recording, which then goes to the board named in options.json, if any.
#include "app/app.h"

namespace vantor::app {

namespace {

std::string text(const nlohmann::json& j) { return j.is_string() ? j.get<std::string>() : std::string(); }

std::string upper(std::string s) {
  for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return s;
}

}  // namespace

void App::startRanked() {
  if (settings.folder().empty()) {
    say("NO SETTINGS FOLDER: NO RANKED RUN");
    return;
  }
  if (playback.recording()) {
    if (ranked->active()) ranked->end();  // a new run replaces the one going on; its file stays
    endRecording();
  }
  // From here on nothing goes into the machine: begin before the reset
  // keeps the kept high scores out of it.
  ranked->begin();
  g->Dsw0 = 0xFF;
  g->Dsw1 = 0x4B;
  resetMachine();
  states.clearHistory();
  if (!recordNew("ranked-", true)) {
    ranked->end();
    return;
  }
  say("RANKED RUN");
}

void App::finishRanked() {
  ranked->end();
  if (!playback.recording()) return;
  const std::string path = playback.recordPath();
  if (const std::string e = playback.recorder().Finish(); !e.empty()) {
    const std::string line = "recording " + path + ": " + e;
    if (playback.failed(line)) tell(line);
    say("RANKED RUN NOT SAVED: " + upper(e));
    return;
  }
  const std::string url = text(options.board);
  if (url.empty()) {
    say("RANKED RUN SAVED");
    return;
  }
  if (!ranked->submit({url, text(options.boardName), text(options.boardKey), path})) {
    say("RANKED RUN SAVED: NO NETWORK IN THIS BUILD");
    return;
  }
  say("RANKED RUN OVER: SUBMITTING");
}

void App::pollRanked() {
  while (std::optional<SubmitOutcome> o = ranked->poll()) {
    // A player made on the board: its key is kept with the name it
    // belongs to, unless options.json moved on meanwhile.
    if (!o->newKey.empty() && text(options.board) == o->url && text(options.boardName) == o->name &&
        text(options.boardKey).empty()) {
      options.boardKey = o->newKey;
      saveOptions();
    }
    tell(o->line);
    say(o->notice);
  }
}

}  // namespace vantor::app
