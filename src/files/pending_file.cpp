#include "files/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/platform.h"

namespace {

// The mode the final file should get: that of the file it replaces, else what
// a plain creation would have given.
mode_t finalMode(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int openPendingFile(const char* dosName, PendingFile& pending) {
  return openPendingPath(platform::hostPath(dosName), pending);
}

int openPendingPath(const std::string& path, PendingFile& pending) {
  pending = PendingFile{};
  if (path.empty()) return -1;
  // Two dots: never a DOS name, so the directory search does not see it.
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int descriptor = mkstemp(name.data());
  if (descriptor < 0) return -1;
  fchmod(descriptor, finalMode(path));
  std::FILE* file = fdopen(descriptor, "wb");
  if (!file) {
    close(descriptor);
    unlink(name.data());
    return -1;
  }
  pending.finalPath = path;
  pending.temporaryPath = name.data();
  pending.file = file;
  return 0;
}

int closeWrittenFile(std::FILE* file) {
  bool ok = std::fflush(file) == 0;
  int descriptor = fileno(file);  // none for a memory stream
  if (descriptor >= 0) ok = fsync(descriptor) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  return ok ? 0 : -1;
}

int commitPendingFile(PendingFile& pending) {
  if (pending.temporaryPath.empty()) return -1;
  if (std::rename(pending.temporaryPath.c_str(), pending.finalPath.c_str()) != 0) return -1;
  pending = PendingFile{};
  return 0;
}

void discardPendingFile(PendingFile& pending) {
  if (pending.file) std::fclose(pending.file);
  if (!pending.temporaryPath.empty()) unlink(pending.temporaryPath.c_str());
  pending = PendingFile{};
}
