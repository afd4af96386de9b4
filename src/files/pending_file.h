// A save target written beside its final name and moved over it only when
// complete, so that a failed save leaves the old file exactly as it was.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

struct PendingFile {
  // The file the save replaces: the name itself, or the regular file that a
  // link at the name points to (the link stays).
  std::string finalPath;
  std::string temporaryPath;  // finalPath and ".XXXXXX", in the same folder
  std::FILE* file = nullptr;
};

// Creates a new temporary file, opened for binary writing, for the file
// `dosName` of the current drive.  0, or -1 with nothing created.
int openPendingFile(const char* dosName, PendingFile& pending);

// The same for a file given by its host path.  A name that is neither a
// regular file nor a link to one, and a link to anything else, is refused
// (errno says why); a file that is replaced keeps its permission bits without
// set-id or sticky bits, and a new one gets 0666 less the umask.  Temporaries
// that an interrupted save of the same file left behind are removed.
int openPendingPath(const std::string& path, PendingFile& pending);

// Flushes the file to the disk and closes it; -1 when any step failed.  The
// file is closed in every case.
int closeWrittenFile(std::FILE* file);

// Moves each temporary file over its final one, in the order given, then
// flushes the folders that changed.  -1 when a step failed; the files from
// that one on are still pending.
int commitPendingFiles(std::initializer_list<PendingFile*> files);

// Closes the file if it is still open and removes the temporary file.
void discardPendingFile(PendingFile& pending);
