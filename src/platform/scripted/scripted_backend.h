// The backend of the tests: an ordered script of pointer moves, button
// presses and releases, keys, pastes and pauses.  Each poll takes at most one step.
// When the script is spent and the editor polls on with nothing changing,
// control goes back to whoever writes the script (see `runUntilIdle`).
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

struct ScriptStep {
  enum Kind { Move, Press, Release, Key, Paste, Wait } kind;
  int column = 0, row = 0;  // Move
  Button button = Button::Left;
  int code = 0;                 // Key
  int polls = 0;                // Wait
  std::vector<int> codes = {};  // Paste: keys that arrive together, in one poll
};

// Thrown from a poll to end the editor's run when the script's owner is done.
struct ScriptEnded {};

class ScriptedBackend : public Backend {
 public:
  void pump(PumpMode mode) override;
  void present() override {}
  void bell() override { ++bells; }
  void pause() override;
  void writeStandardOutput(std::string_view text) override { output += text; }

  // The script's side: append steps, then hand the machine to the editor
  // until it is idle again with the script spent (or its program ended).
  void add(const ScriptStep& step);
  void runUntilIdle();
  // Makes the editor's next idle poll end its run.
  void finish();
  // The editor's side: wait for the first turn, and say when its program
  // has returned.
  void beginProgram();
  void programEnded();

  int bells = 0;
  std::vector<std::string> alerts;  // the status message at each alert's pause
  std::string output;
  bool ended = false;

 private:
  void takeStep();
  void yieldToScript();

  std::deque<ScriptStep> script_;
  int waitPolls_ = 0;
  int spentPolls_ = 0;
  bool finishing_ = false;
  enum class Turn { Script, Editor } turn_ = Turn::Script;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace platform
