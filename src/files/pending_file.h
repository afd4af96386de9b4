// A save target written beside its final name and moved over it only when
// complete, so that a failed save leaves the old file exactly as it was.
#pragma once

#include <cstdio>
#include <string>

struct PendingFile {
  std::string finalPath;
  std::string temporaryPath;
  std::FILE* file = nullptr;
};

// Creates a new temporary file, opened for binary writing, in the directory of
// the current drive, for the file `dosName` of that drive.  0, or -1 with
// nothing created.
int openPendingFile(const char* dosName, PendingFile& pending);

// The same for a file given by its host path.
int openPendingPath(const std::string& path, PendingFile& pending);

// Flushes the file to the disk and closes it; -1 when any step failed.  The
// file is closed in every case.
int closeWrittenFile(std::FILE* file);

// Moves the temporary file over the final one; -1 when it could not.
int commitPendingFile(PendingFile& pending);

// Closes the file if it is still open and removes the temporary file.
void discardPendingFile(PendingFile& pending);
