#include "menu_documents.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/compiled_file.h"
#include "document/document.h"
#include "document/pending_file.h"
#include "document/text_file.h"
#include "listing_text.h"
#include "platform/platform.h"

namespace {

// Well above anything the editor reads or writes; keeps a wrong file from
// filling the memory.
constexpr std::size_t kMaxReadSize = 16 * kMaxTextFileSize;

// The layout pass of a save, with the rules of the whole document.  0, or -1
// with the reason.
int prepareSave(std::string& reason) {
  switch (prepareCompiledSave()) {
    case SaveRefusal::None:
      return 0;
    case SaveRefusal::InvalidSensitivity: {
      int axis = invalidGlobalSensitivity(menuData.mouseState);
      int value = axis == 0 ? menuData.mouseState.xSensitivity : menuData.mouseState.ySensitivity;
      reason = printed("%s of the pre-defined action is %d; it must be %d to %d (%s)",
                       sensitivityLabel(axis), value, kMinGlobalSensitivity, kMaxSensitivity,
                       invalidSensitivityMessage(axis));
      return -1;
    }
    case SaveRefusal::FileTooLarge:
      reason = printed(
          "the compiled file would take %ld bytes, more than its 16-bit offsets reach "
          "(%s)",
          numberAndMeasure(), kFileTooLargeMessage);
      return -1;
  }
  return -1;
}

// The part of the document whose part of the compiled file a save refuses.
std::string partTooLarge(long offset) {
  CompiledPart part = compiledPartAt(offset);
  std::string what = part.menu ? printed("menu %d \"%s\" with its options takes", part.menu->number,
                                         part.menu->title)
                               : std::string("the macros take");
  return what + printed(" %ld bytes of the compiled file, more than a save writes at once (%s)",
                        part.size, kPartTooLargeMessage);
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

int loadTextDocument(const FileBytes& bytes, TextFileProblem& problem, TextFileNotes& notes) {
  resetDocument();
  if (parseTextFile(bytes.data(), bytes.size(), &problem, &notes) == 0) return 0;
  resetDocument();
  return -1;
}

int compileToMemory(FileBytes& image, std::string& reason) {
  if (prepareSave(reason) != 0) return -1;
  CompiledWrite written = writeCompiledImage(image);
  if (written == CompiledWrite::Written) return 0;
  // Every part before the refused one was written whole.
  reason = written == CompiledWrite::PartTooLarge ? partTooLarge(static_cast<long>(image.size()))
                                                  : writeFailure(written);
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
