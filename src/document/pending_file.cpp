#include "document/pending_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace {

// A temporary is the final name, this marker and a slot number: no person
// names a file so, and with two dots it is never a DOS name, so the directory
// search does not see it.  A fixed set of slots lets a save find the
// leftovers of its name without reading the whole folder.
constexpr char kTemporaryMarker[] = ".mme-partial.";
// Saves of one name under way at once, at most: more than two editors saving
// one file in the same instant.  Each slot costs every save a look.
constexpr int kTemporarySlots = 4;
constexpr int kMaxLinks = 40;  // as many as the kernel follows in one name

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryName(const std::string& target, int slot) {
  return target + kTemporaryMarker + std::to_string(slot);
}

// Closes a descriptor without letting the close change errno.
void closeKeepingErrno(int descriptor) {
  int saved = errno;
  close(descriptor);
  errno = saved;
}

// Removes the temporary made at `name` and closes it, which releases its
// lock only once the name is gone; errno stays as the failure left it.
void abandonTemporary(const std::string& name, int descriptor) {
  int saved = errno;
  unlink(name.c_str());
  close(descriptor);
  errno = saved;
}

// The file a save replaces, or the new name it creates.
struct SaveTarget {
  std::string path;
  bool exists = false;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;  // the replaced file's permission bits
};

// Anyone may plant a link in a shared folder, so a link may lead a save
// elsewhere only when it belongs to the user or to the folder's owner: the
// kernel's rule for links in sticky folders, applied in every folder.
bool mayFollow(const std::string& link, const struct stat& info) {
  if (info.st_uid == geteuid()) return true;
  struct stat folder {};
  return stat(folderOf(link).c_str(), &folder) == 0 && folder.st_uid == info.st_uid;
}

// The path the link at `link` names; a relative one is taken from the link's
// folder.
int readLink(const std::string& link, std::string& target) {
  std::vector<char> buffer(4096);
  ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
  if (length < 0) return -1;
  if (static_cast<std::size_t>(length) == buffer.size()) {
    errno = ENAMETOOLONG;
    return -1;
  }
  target.assign(buffer.data(), static_cast<std::size_t>(length));
  if (target.empty() || target[0] != '/') target = folderOf(link) + "/" + target;
  return 0;
}

// Finds what a save of `path` replaces.  A link is followed, one at a time, to
// the regular file it points to, so that the link stays; a link to anything
// else, a name that is no regular file, a file the user may not write and a
// link the user may not follow are refused.
PendingFailure findSaveTarget(const std::string& path, SaveTarget& target) {
  target = SaveTarget{};
  target.path = path;
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0)
    return errno == ENOENT ? PendingFailure::None : PendingFailure::CannotCreate;
  for (int links = 0; S_ISLNK(info.st_mode); ++links) {
    if (links == kMaxLinks) {
      errno = ELOOP;
      return PendingFailure::CannotCreate;
    }
    if (!mayFollow(target.path, info)) {
      errno = EACCES;
      return PendingFailure::NotWritable;
    }
    std::string link = target.path;
    if (readLink(link, target.path) != 0 || lstat(target.path.c_str(), &info) != 0)
      return PendingFailure::CannotCreate;  // a link to nothing
  }
  if (!S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
    return PendingFailure::CannotCreate;
  }
  // As the shell's `>` would: refused to an ordinary user by the permission
  // bits, to everyone on a read-only file system or for an immutable file.
  if (faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
    return PendingFailure::NotWritable;
  target.exists = true;
  target.owner = info.st_uid;
  target.group = info.st_gid;
  target.mode = info.st_mode & 0777;
  return PendingFailure::None;
}

// Removes the temporary at `name` when it is provably a leftover of this
// program: a regular file of the user's that no save holds locked.
void removeIfLeftover(const std::string& name) {
  struct stat named {};
  if (lstat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid())
    return;
  int descriptor = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat held {
  }, now{};
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && fstat(descriptor, &held) == 0 &&
      lstat(name.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino)
    unlink(name.c_str());
  close(descriptor);
}

// Gives the temporary, whose status is `made`, the old file's owner and group
// where the system allows it, then its permission bits.  A new file keeps
// what the system gave it.
PendingFailure keepOwnerAndMode(int descriptor, const SaveTarget& target, const struct stat& made) {
  if (!target.exists) return PendingFailure::None;
  // Only root may give a file away; the group alone stays when the user
  // belongs to it.  Neither is a failure: the file is then the user's.  The
  // owner comes first, since a change of owner may clear permission bits.
  bool ownerKept = made.st_uid == target.owner && made.st_gid == target.group;
  if (!ownerKept && fchown(descriptor, target.owner, target.group) != 0) {
    int groupKept = fchown(descriptor, static_cast<uid_t>(-1), target.group);
    static_cast<void>(groupKept);
  }
  return fchmod(descriptor, target.mode) == 0 ? PendingFailure::None : PendingFailure::ModeNotKept;
}

// Creates the temporary of `target` in the first free slot, open for writing
// and locked, with its owner and mode.  One that replaces a file is made for
// the user alone until it has the old file's owner; a new one is made as the
// system makes every new file (the umask, a folder's default access list).
PendingFailure createTemporary(const SaveTarget& target, PendingFile& pending) {
  const mode_t createMode = target.exists ? 0600 : 0666;
  for (int slot = 0; slot < kTemporarySlots; ++slot)
    removeIfLeftover(temporaryName(target.path, slot));
  for (int slot = 0; slot < kTemporarySlots; ++slot) {
    std::string name = temporaryName(target.path, slot);
    int descriptor = open(
        name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, createMode);
    if (descriptor < 0 && errno == EEXIST) continue;  // another save's, or no leftover of ours
    if (descriptor < 0) return PendingFailure::CannotCreate;
    // Another save's sweep may have taken it for a leftover in the instant
    // before the lock; it has then removed it.
    struct stat info {};
    if (flock(descriptor, LOCK_EX) != 0 || fstat(descriptor, &info) != 0) {
      abandonTemporary(name, descriptor);
      return PendingFailure::CannotCreate;
    }
    if (info.st_nlink == 0) {
      close(descriptor);
      continue;
    }
    PendingFailure kept = keepOwnerAndMode(descriptor, target, info);
    if (kept != PendingFailure::None) {
      abandonTemporary(name, descriptor);
      return kept;
    }
    pending.finalPath = target.path;
    pending.temporaryPath = name;
    pending.descriptor = descriptor;
    return PendingFailure::None;
  }
  errno = EBUSY;  // every slot held by a save under way
  return PendingFailure::CannotCreate;
}

// The folder a path's file is in and its name there, once the links that lead
// to it are followed.
bool resolvedEntry(const std::string& path, struct stat& folder, std::string& name) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return false;
  std::string file = resolved;
  std::free(resolved);
  name = fileNameOf(file);
  return stat(folderOf(file).c_str(), &folder) == 0;
}

int syncFolder(const std::string& folder) {
  int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  if (fsync(descriptor) != 0) {
    closeKeepingErrno(descriptor);
    return -1;
  }
  close(descriptor);
  return 0;
}

// Closes the temporary, which releases its lock, once it is gone from its
// name.
void closeTemporary(PendingFile& pending) {
  if (pending.descriptor >= 0) closeKeepingErrno(pending.descriptor);
  pending.descriptor = -1;
}

}  // namespace

int openPendingFile(const char* dosName, PendingFile& pending) {
  return openPendingPath(platform::hostPath(dosName), pending);
}

int openPendingPath(const std::string& path, PendingFile& pending) {
  pending = PendingFile{};
  SaveTarget target;
  PendingFailure failure = PendingFailure::CannotCreate;
  if (path.empty()) {
    errno = ENOENT;
  } else {
    failure = findSaveTarget(path, target);
    if (failure == PendingFailure::None) failure = createTemporary(target, pending);
  }
  pending.failure = failure;
  return failure == PendingFailure::None ? 0 : -1;
}

bool namesOneFile(const std::string& a, const std::string& b) {
  struct stat folderA {
  }, folderB{};
  std::string nameA, nameB;
  return resolvedEntry(a, folderA, nameA) && resolvedEntry(b, folderB, nameB) && nameA == nameB &&
         folderA.st_dev == folderB.st_dev && folderA.st_ino == folderB.st_ino;
}

int writeWholeFile(const PendingFile& pending, const void* bytes, std::size_t size) {
  // Handed to the system in one piece, and the rest again should it take
  // only a part.
  const char* at = static_cast<const char*>(bytes);
  while (size > 0) {
    ssize_t written = write(pending.descriptor, at, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;  // the system took nothing
      return -1;
    }
    at += written;
    size -= static_cast<std::size_t>(written);
  }
  // The disk is set to work on the bytes now, and the commit waits for them
  // with every file of the save at once: one flush of the disk's journal
  // takes them all, where a flush for each file took one each.  Only a
  // start: where it cannot be made the commit's flush does it all.
  sync_file_range(pending.descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
  return 0;
}

Committed commitPendingFiles(std::initializer_list<PendingFile*> files) {
  Committed result = Committed::Replaced;
  int error = 0;
  std::vector<std::string> folders;
  // Every file is on the disk before any takes its place, so that a crash
  // leaves each old file or its new one whole.
  for (PendingFile* pending : files) {
    if (pending->descriptor >= 0 && fsync(pending->descriptor) != 0) return Committed::NotReplaced;
  }
  for (PendingFile* pending : files) {
    if (pending->temporaryPath.empty() ||
        std::rename(pending->temporaryPath.c_str(), pending->finalPath.c_str()) != 0) {
      error = pending->temporaryPath.empty() ? ENOENT : errno;
      result = Committed::NotReplaced;
      break;
    }
    std::string folder = folderOf(pending->finalPath);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
    closeTemporary(*pending);
    *pending = PendingFile{};
  }
  // A rename is only safe on the disk once its folder is, also when a later
  // one failed.
  for (const std::string& folder : folders) {
    if (syncFolder(folder) != 0 && result == Committed::Replaced) {
      error = errno;
      result = Committed::ReplacedNotFlushed;
    }
  }
  if (result != Committed::Replaced) errno = error;
  return result;
}

void discardPendingFile(PendingFile& pending) {
  int saved = errno;
  if (!pending.temporaryPath.empty()) unlink(pending.temporaryPath.c_str());
  closeTemporary(pending);
  pending = PendingFile{};
  errno = saved;
}
