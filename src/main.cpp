// The program: its command line, then the terminal backend and the shell.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "shell/shell.h"
#include "terminal/terminal_backend.h"

namespace {

constexpr int kExitFailure = 1, kExitUsage = 2;

constexpr char kUsage[] =
    "Usage: mme [NAME.KMT]\n"
    "       mme --help | --version\n"
    "The Mouse Menu Editor: a full-screen, mouse-driven editor for the menu data\n"
    "of a resident mouse driver, in a terminal of at least 80 x 25 that reports\n"
    "the mouse.  NAME.KMT is loaded at start, as File, Load loads it.\n"
    "\n"
    "Drives A: to F:.  C: is the folder mme starts in, or the folder of NAME.KMT\n"
    "when one is given with it; another drive is a folder named by its variable.\n"
    "\n"
    "Environment:\n"
    "  MME_DRIVE_A ... MME_DRIVE_F   the folder of that drive\n"
    "  NO_COLOR                      the monochrome display\n"
    "  ESCDELAY                      ms that tell a lone Esc from a key (100)\n"
    "\n"
    "Files (every save writes both):\n"
    "  NAME.KMU   the compiled menu file that the mouse driver reads\n"
    "  NAME.KMT   the menu data text file that Load reads back\n"
    "\n"
    "Exit status: 0 after Quit, 1 without a mouse or when the folder of NAME.KMT\n"
    "cannot be drive C: (or this text cannot be written), 2 a usage error.\n";

// The help and the version are the run's whole result: when standard output
// did not take all of it, the run fails.
int finishOutput() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "mme: cannot write to standard output: %s\n",
               std::strerror(errno != 0 ? errno : EIO));
  return kExitFailure;
}

int usageError(const std::string& problem) {
  std::fprintf(stderr, "mme: %s\n%s", problem.c_str(), kUsage);
  return kExitUsage;
}

// The folder of `path` becomes drive C:, whose name in it is returned in
// `name`.  False (reported) when the folder cannot be drive C:.
bool takeStartFile(const std::string& path, std::string& name) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    name = path;
    return true;
  }
  std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  name = path.substr(slash + 1);
  std::error_code error;
  std::filesystem::path directory = std::filesystem::canonical(folder, error);
  bool isFolder = !error && std::filesystem::is_directory(directory, error);
  if (!isFolder && !error) error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    std::fprintf(stderr, "mme: %s: cannot be drive C: %s\n", folder.c_str(),
                 error.message().c_str());
    return false;
  }
  platform::machine.drives.directory[2] = directory.string();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  platform::keepFreedMemory();
  const char* startPath = nullptr;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    if (options && word == "--") {
      options = false;
    } else if (options && (word == "--help" || word == "-h")) {
      std::fputs(kUsage, stdout);
      return finishOutput();
    } else if (options && word == "--version") {
      std::puts("mme " MME_VERSION ", the Mouse Menu Editor");
      return finishOutput();
    } else if (options && word.size() > 1 && word[0] == '-') {
      return usageError("unknown option '" + std::string(word) + "'");
    } else if (startPath) {
      return usageError("one file at most: '" + std::string(word) + "' is a second");
    } else {
      startPath = argv[i];
    }
  }

  platform::configureDrivesFromEnvironment();
  std::string startName;
  if (startPath && !takeStartFile(startPath, startName)) return kExitFailure;
  std::unique_ptr<terminal::TerminalBackend> backend = makeTerminalBackend();
  platform::setBackend(backend.get());
  int status = runEditor(startPath ? startName.c_str() : nullptr);
  // The message above is the program's own, on standard output; what it
  // means here, and what mends it, follows on standard error.
  if (const std::string& hint = backend->noMouseHint(); !hint.empty())
    std::fprintf(stderr, "mme: %s\n", hint.c_str());
  platform::setBackend(nullptr);
  return status;
}
