/*
 * Standard output comes back through popen's pipe and standard error through a temporary file,
 * since popen offers only one stream.
 */
#include "support/shell_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

CommandResult runShellCommand(const std::string& command) {
  CommandResult result;
  std::string errPattern = (std::filesystem::temp_directory_path() / "mme-stderr-XXXXXX").string();
  int errFile = mkstemp(errPattern.data());
  if (errFile < 0) return result;
  close(errFile);
  // The parentheses make the redirections cover the whole line, so in "a; b" they apply to both
  // commands.
  std::string line = "(" + command + ") < /dev/null 2> " + shellWord(errPattern);
  if (std::FILE* pipe = popen(line.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
      result.out.append(buffer, count);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ifstream in(errPattern, std::ios::binary);
  result.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(errPattern.c_str());
  return result;
}

std::string shellWord(const std::string& text) {
  std::string quoted = "'";
  // A quote cannot stand inside single quotes, so each closes the word, adds \' and reopens it:
  // it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
