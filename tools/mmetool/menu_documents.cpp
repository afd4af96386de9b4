/*
 * Reads host files whole into memory, compiles a document to bytes and writes either form out
 * through a temporary file. Compiled output takes two steps: compileDocument checks the save rules
 * and builds the image in memory, then writeImageToFile puts those bytes on disk, so a document
 * can be refused before an output file is touched. Both writers share replaceSafely and differ in
 * the callback that fills the temporary. Failures come back as text in the caller's string.
 */
#include "menu_documents.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "document/compiled_file.h"
#include "document/document.h"
#include "document/pending_file.h"
#include "document/printed.h"
#include "document/text_file.h"
#include "document/whole_file.h"
#include "platform/platform.h"

namespace {

// Well above anything the editor reads or writes; keeps a wrong file from
// filling the memory.
constexpr std::size_t kMaxReadSize = 16 * kMaxTextFileSize;

// The rules a save keeps for the whole document.  0, or -1 with the reason.
int checkSaveRules(const MenuData& document, std::string& reason) {
  switch (compiledSaveRefusal(document)) {
    case SaveRefusal::None:
      return 0;
    case SaveRefusal::InvalidSensitivity: {
      const MouseState& global = document.mouseState;
      int axis = invalidGlobalSensitivity(global);
      // Axis 0 is x and any other result is read as y; the same number then picks the label and
      // the message.
      int value = axis == 0 ? global.xSensitivity : global.ySensitivity;
      reason = printed("%s of the pre-defined action is %d; it must be %d to %d (%s)",
                       sensitivityLabel(axis), value, kMinGlobalSensitivity, kMaxSensitivity,
                       invalidSensitivityMessage(axis));
      return -1;
    }
    case SaveRefusal::FileTooLarge:
      reason = printed(
          "the compiled file would take %ld bytes, more than its 16-bit offsets reach "
          "(%s)",
          compiledFileSize(document), kFileTooLargeMessage);
      return -1;
  }
  return -1;
}

// The part of the document whose part of the compiled file a save refuses.
std::string partTooLarge(const MenuData& document, long offset) {
  // The offset is the count of bytes written before the refusal, so it is also where the refused
  // part begins. A null menu in the result stands for the macros.
  CompiledPart part = compiledPartAt(document, offset);
  std::string what =
      part.menu ? printed("menu %d \"%s\" with its options takes", part.number, part.menu->title)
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
// it, returning why it failed or nothing; the temporary replaces `path` only
// when complete.
int replaceSafely(const std::string& path,
                  const std::function<std::string(const PendingFile&)>& write,
                  std::string& reason) {
  PendingFile pending;
  if (openPendingPath(path, pending) != 0) {
    reason = openFailure(pending.failure) + std::strerror(errno);
    return -1;
  }
  reason = write(pending);
  if (!reason.empty()) {
    discardPendingFile(pending);
    return -1;
  }
  Committed committed = commitPendingFiles({&pending});
  if (committed == Committed::Replaced) return 0;
  // The reason is built before the discard, whose own file calls could change errno. The result -1
  // also covers a file that was replaced but not flushed, so only the text tells whether the new
  // file is in place.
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
  WholeFileRead read = readWholeFile(file, kMaxReadSize, bytes);
  if (read == WholeFileRead::TooLarge) error = "too large for a menu file";
  // errno is turned into text before fclose, which may change it.
  if (read == WholeFileRead::Failed) error = std::strerror(errno);
  std::fclose(file);
  return read == WholeFileRead::Read;
}

int compileDocument(const MenuData& document, FileBytes& image, std::string& reason) {
  // Checked before anything is built, so a document that breaks a rule leaves image as it was.
  if (checkSaveRules(document, reason) != 0) return -1;
  CompiledImageBytes compiled = compiledImageBytes(document);
  // The bytes are handed over even when the build stopped early, because their count locates the
  // refused part: after 300 bytes, partTooLarge looks up offset 300. On -1 image may therefore
  // hold an incomplete file.
  image = std::move(compiled.bytes);
  if (compiled.written == CompiledWrite::Written) return 0;
  // Every part before the refused one was written whole.
  reason = compiled.written == CompiledWrite::PartTooLarge
               ? partTooLarge(document, static_cast<long>(image.size()))
               : writeFailure(compiled.written);
  return -1;
}

int writeImageToFile(const FileBytes& image, const std::string& path, std::string& reason) {
  // The lambda can hold image by reference because replaceSafely calls it before returning. Part
  // sizes were already judged in compileDocument, so a failed write here gets the general wording.
  return replaceSafely(
      path,
      [&image](const PendingFile& pending) {
        return writeWholeFile(pending, image.data(), image.size()) == 0
                   ? std::string()
                   : writeFailure(CompiledWrite::Failed);
      },
      reason);
}

int writeTextToFile(const MenuData& document, const std::string& path, std::string& reason) {
  // The document goes straight to writeTextFile; checkSaveRules is applied only when compiling.
  return replaceSafely(
      path,
      [&document](const PendingFile& pending) {
        return writeTextFile(document, pending) == 0 ? std::string()
                                                     : std::string("the file could not be written");
      },
      reason);
}
