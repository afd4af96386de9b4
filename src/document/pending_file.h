// A save target written beside its final name and moved over it only when
// complete, so that a failed save leaves the old file exactly as it was.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

// What kept a pending file from opening; errno says the rest.
enum class PendingFailure {
  None,
  // The file is there but the user may not write it, or the link at the name
  // belongs to someone who may not lead the save elsewhere.
  NotWritable,
  // The name is no regular file nor a link to one, or no temporary file can
  // be made beside it.
  CannotCreate,
  // The temporary file could not be given the old file's permission bits.
  ModeNotKept,
};

struct PendingFile {
  // The file the save replaces: the name itself, or the regular file that a
  // link at the name points to (the link stays).
  std::string finalPath;
  // finalPath, ".mme-partial." and a slot number, in the same folder.
  std::string temporaryPath;
  // The temporary file, open for writing.  It holds the lock on the file
  // from its creation until it is moved or removed, so that no other save
  // takes it for a leftover; -1 when none.
  int descriptor = -1;
  PendingFailure failure = PendingFailure::None;
};

// Creates a new temporary file, open for writing, for the file
// `dosName` of the current drive.  0, or -1 with nothing created.
int openPendingFile(const char* dosName, PendingFile& pending);

// The same for a file given by its host path.  A name that is neither a
// regular file nor a link to one, and a link to anything else, is refused
// (errno says why), and so is a file the user may not write, or a link that
// belongs neither to the user nor to its folder's owner.  A file that is
// replaced keeps its owner and group where the system allows it and its
// permission bits without set-id or sticky bits; a new one gets what the
// system gives a new file made for anyone to read and write (0666 less the
// umask, or as a default access list of its folder says).  Temporaries
// that an interrupted save of this program left beside the file are
// removed, but none that another save still holds.
int openPendingPath(const std::string& path, PendingFile& pending);

// Whether two host paths lead, through links, to one name in one folder, so
// that a save of one replaces the other.  False when either is missing.
bool namesOneFile(const std::string& a, const std::string& b);

// Writes `size` bytes, the whole of the file, into the pending file and sends
// them on towards the disk; -1 when a write failed (errno says why).  The
// disk holds them once commitPendingFiles has flushed the pending file.
int writeWholeFile(const PendingFile& pending, const void* bytes, std::size_t size);

enum class Committed {
  Replaced,
  // A flush of the files before any rename failed, and then all are still
  // pending, or a rename failed, and the files from that one on are (errno
  // says why).
  NotReplaced,
  // Every file took its place, but a folder could not be flushed to the disk
  // (errno says why), so a crash may still bring the old names back.
  ReplacedNotFlushed,
};

// Flushes every temporary file to the disk (NotReplaced, none moved, when one
// cannot be), then moves each over its final one, in the order given, and
// flushes the folders that changed.
Committed commitPendingFiles(std::initializer_list<PendingFile*> files);

// Removes the temporary file and closes it.
void discardPendingFile(PendingFile& pending);
