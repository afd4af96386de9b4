// Runs a command through the shell, as a user at a prompt would, and keeps
// what it printed on each stream and how it ended.
#pragma once

#include <string>

struct CommandResult {
  int status = -1;  // the exit status; -1 when it did not exit (a signal)
  std::string out, err;
};

// `command` is a shell command line; its standard input is /dev/null.
CommandResult runShellCommand(const std::string& command);

// `text` as one word of a shell command line.
std::string shellWord(const std::string& text);
