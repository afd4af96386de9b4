/*
 * Plays scripted input into the editor, one step per poll, while the script's owner and the
 * editor's program take turns on two threads. `turn_`, guarded by `mutex_`, says who may run:
 * `runUntilIdle` gives the turn to the editor and blocks, and `yieldToScript`, reached from
 * `pump`, or `programEnded` gives it back. `pump` reads `script_` without the lock, so steps must
 * be added while the script holds the turn.
 */
#include "platform/scripted/scripted_backend.h"

namespace platform {

namespace {

// A loop that keeps changing the screen with no input would never look idle;
// after this many polls with the script spent it counts as idle anyway.
constexpr int kMaxPollsWhenSpent = 20000;

}  // namespace

void ScriptedBackend::pump(PumpMode mode) {
  if (mode == PumpMode::Drain) return;
  if (waitPolls_ > 0) {
    --waitPolls_;
    return;
  }
  if (!script_.empty()) {
    spentPolls_ = 0;
    takeStep();
    return;
  }
  // An Idle poll yields at once; other polls only count up towards the limit.
  if (mode == PumpMode::Idle || ++spentPolls_ >= kMaxPollsWhenSpent) {
    spentPolls_ = 0;
    yieldToScript();
    if (!script_.empty()) takeStep();
  }
}

void ScriptedBackend::takeStep() {
  ScriptStep step = script_.front();
  script_.pop_front();
  switch (step.kind) {
    case ScriptStep::Move:
      feedMouseMove(step.column, step.row);
      break;
    case ScriptStep::Press:
    case ScriptStep::Release:
      feedButton(step.button, step.kind == ScriptStep::Press);
      break;
    case ScriptStep::Key:
      feedKey(step.code);
      break;
    case ScriptStep::Paste:
      for (std::size_t i = 0; i < step.codes.size(); ++i)
        feedKey(step.codes[i], i == 0 ? KeyArrival::Alone : KeyArrival::WithPrevious);
      break;
    case ScriptStep::Wait:
      // This poll is the first of the wait: polls = 3 leaves 2, so three polls in all deliver
      // nothing.
      waitPolls_ = step.polls > 0 ? step.polls - 1 : 0;
      break;
  }
}

void ScriptedBackend::pause() {
  std::string area;
  for (int column = 9; column <= 50; ++column)
    area += static_cast<char>(machine.video.cells[24][column].ch);
  while (!area.empty() && area.back() == ' ') area.pop_back();
  alerts.push_back(area);
}

void ScriptedBackend::yieldToScript() {
  std::unique_lock lock(mutex_);
  turn_ = Turn::Script;
  changed_.notify_all();
  changed_.wait(lock, [this] { return turn_ == Turn::Editor; });
  if (finishing_) throw ScriptEnded{};
}

void ScriptedBackend::add(const ScriptStep& step) {
  std::lock_guard lock(mutex_);
  script_.push_back(step);
}

void ScriptedBackend::runUntilIdle() {
  std::unique_lock lock(mutex_);
  if (ended) return;
  turn_ = Turn::Editor;
  changed_.notify_all();
  changed_.wait(lock, [this] { return turn_ == Turn::Script; });
}

void ScriptedBackend::finish() {
  {
    // The inner scope frees the mutex before `runUntilIdle` locks it; keeping it would deadlock.
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  runUntilIdle();
}

void ScriptedBackend::beginProgram() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return turn_ == Turn::Editor; });
}

void ScriptedBackend::programEnded() {
  std::lock_guard lock(mutex_);
  // Makes later `runUntilIdle` calls return at once instead of waiting for a program that has
  // returned.
  ended = true;
  turn_ = Turn::Script;
  changed_.notify_all();
}

}  // namespace platform
