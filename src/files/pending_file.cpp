#include "files/pending_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace {

// mkstemp replaces the six X with letters and digits.
constexpr char kTemporarySuffix[] = ".XXXXXX";
constexpr std::size_t kTemporaryLetters = 6;

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t newFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The file a save of `path` replaces and the mode the new file gets.  A link
// is followed to the regular file it points to, so that the link stays; a
// link to anything else, or a name that is no regular file, is refused.
int findSaveTarget(const std::string& path, std::string& target, mode_t& mode) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return -1;
    target = path;
    mode = newFileMode();
    return 0;
  }
  target = path;
  if (S_ISLNK(info.st_mode)) {
    char* resolved = realpath(path.c_str(), nullptr);  // fails for a missing target
    if (!resolved) return -1;
    target = resolved;
    std::free(resolved);
    if (stat(target.c_str(), &info) != 0) return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
    return -1;
  }
  mode = info.st_mode & 0777;
  return 0;
}

bool isTemporaryLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isTemporaryOf(const std::string& entry, const std::string& name) {
  std::size_t letters = name.size() + 1;
  return entry.size() == letters + kTemporaryLetters && entry.compare(0, name.size(), name) == 0 &&
         entry[name.size()] == '.' &&
         std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(letters), entry.end(),
                     isTemporaryLetter);
}

// An interrupted save leaves its temporary beside the file it was to replace;
// the next save of that file removes such regular files, and nothing else.
void removeLeftoverTemporaries(const std::string& target) {
  std::string folder = folderOf(target);
  std::string name = fileNameOf(target);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    if (!isTemporaryOf(entry->d_name, name)) continue;
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode))
      unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

int syncFolder(const std::string& folder) {
  int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  bool synced = fsync(descriptor) == 0;
  close(descriptor);
  return synced ? 0 : -1;
}

}  // namespace

int openPendingFile(const char* dosName, PendingFile& pending) {
  return openPendingPath(platform::hostPath(dosName), pending);
}

int openPendingPath(const std::string& path, PendingFile& pending) {
  pending = PendingFile{};
  std::string target;
  mode_t mode = 0;
  if (path.empty() || findSaveTarget(path, target, mode) != 0) return -1;
  removeLeftoverTemporaries(target);
  // Two dots: never a DOS name, so the directory search does not see it.
  std::string pattern = target + kTemporarySuffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int descriptor = mkstemp(name.data());
  if (descriptor < 0) return -1;
  fchmod(descriptor, mode);
  std::FILE* file = fdopen(descriptor, "wb");
  if (!file) {
    close(descriptor);
    unlink(name.data());
    return -1;
  }
  pending.finalPath = target;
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

int commitPendingFiles(std::initializer_list<PendingFile*> files) {
  int result = 0;
  std::vector<std::string> folders;
  for (PendingFile* pending : files) {
    if (pending->temporaryPath.empty() ||
        std::rename(pending->temporaryPath.c_str(), pending->finalPath.c_str()) != 0) {
      result = -1;
      break;
    }
    std::string folder = folderOf(pending->finalPath);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
    *pending = PendingFile{};
  }
  // A rename is only safe on the disk once its folder is.
  for (const std::string& folder : folders) {
    if (syncFolder(folder) != 0) result = -1;
  }
  return result;
}

void discardPendingFile(PendingFile& pending) {
  if (pending.file) std::fclose(pending.file);
  if (!pending.temporaryPath.empty()) unlink(pending.temporaryPath.c_str());
  pending = PendingFile{};
}
