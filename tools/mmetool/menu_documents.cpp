#include "menu_documents.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/compiled_file.h"
#include "files/pending_file.h"
#include "files/text_file.h"
#include "model/document.h"
#include "platform/platform.h"

namespace {

// Well above anything the editor reads or writes; keeps a wrong file from
// filling the memory.
constexpr std::size_t kMaxReadSize = 16 * kMaxTextFileSize;

// The layout pass of a save, with its size limit.  0, or -1 with the reason.
int prepareSave(std::string& reason) {
  if (prepareCompiledSave() != 0) {
    reason = kFileTooLargeMessage;
    return -1;
  }
  return 0;
}

std::string writeFailure(CompiledWrite written) {
  return written == CompiledWrite::PartTooLarge ? kPartTooLargeMessage
                                                : "the file could not be written";
}

// The start of the reason why a pending file did not open, before errno's text.
std::string openFailure(PendingFailure failure) {
  switch (failure) {
    case PendingFailure::NotWritable:
      return "cannot write: ";
    case PendingFailure::ModeNotKept:
      return "cannot keep its permission bits: ";
    default:
      return "cannot create a file there: ";
  }
}

// Writes `path` the way a save does: `write` fills the temporary file beside
// it and closes it, returning why it failed or nothing; the temporary replaces
// `path` only when complete.
int replaceSafely(const std::string& path, std::string (*write)(std::FILE* file),
                  std::string& reason) {
  PendingFile pending;
  if (openPendingPath(path, pending) != 0) {
    reason = openFailure(pending.failure) + std::strerror(errno);
    return -1;
  }
  reason = write(pending.file);
  pending.file = nullptr;  // closed by the writer
  if (!reason.empty()) {
    discardPendingFile(pending);
    return -1;
  }
  Committed committed = commitPendingFiles({&pending});
  if (committed == Committed::Replaced) return 0;
  reason =
      std::string(committed == Committed::NotReplaced ? "cannot replace the file: "
                                                      : "replaced, but not flushed to disk: ") +
      std::strerror(errno);
  discardPendingFile(pending);
  return -1;
}

}  // namespace

bool readFileBytes(const std::string& path, FileBytes& bytes, std::string& error) {
  platform::OpenRefusal refusal;
  std::FILE* file = platform::openRegularFile(path, "rb", refusal);
  if (!file) {
    error = refusal == platform::OpenRefusal::NotRegularFile ? "not a regular file"
                                                             : std::strerror(errno);
    return false;
  }
  std::uint8_t chunk[4096];
  bytes.clear();
  while (std::size_t got = std::fread(chunk, 1, sizeof chunk, file)) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > kMaxReadSize) {
      std::fclose(file);
      error = "too large for a menu file";
      return false;
    }
  }
  bool failed = std::ferror(file) != 0;
  if (failed) error = std::strerror(errno);
  std::fclose(file);
  return !failed;
}

int loadTextDocument(const FileBytes& bytes, TextFileProblem& problem) {
  resetDocument();
  if (parseTextFile(bytes.data(), bytes.size(), &problem) == 0) return 0;
  resetDocument();
  return -1;
}

int compileToMemory(FileBytes& image, std::string& reason) {
  if (prepareSave(reason) != 0) return -1;
  CompiledWrite written = writeCompiledImage(image);
  if (written == CompiledWrite::Written) return 0;
  reason = writeFailure(written);
  return -1;
}

int compileToFile(const std::string& path, std::string& reason) {
  if (prepareSave(reason) != 0) return -1;
  return replaceSafely(
      path,
      [](std::FILE* file) {
        CompiledWrite written = writeCompiledFile(file);
        return written == CompiledWrite::Written ? std::string() : writeFailure(written);
      },
      reason);
}

int writeTextToFile(const std::string& path, std::string& reason) {
  numberAndMeasure();
  return replaceSafely(
      path,
      [](std::FILE* file) {
        return writeTextFile(file) == 0 ? std::string()
                                        : std::string("the file could not be written");
      },
      reason);
}
