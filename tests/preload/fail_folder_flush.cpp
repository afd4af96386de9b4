// Preloaded into a program that a test runs: every flush of a folder fails
// with an input/output error, as on a disk that fails just after a save's
// renames; every other flush goes to the system.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

extern "C" int fsync(int descriptor) {
  struct stat info {};
  if (fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, descriptor));
}
