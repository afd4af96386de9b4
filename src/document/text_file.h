// The menu data text file (.KMT): the editor's own save format.  Numbers and
// titles are text between fixed markers, key codes are raw bytes, and every
// line break is LF CR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/result.h"

struct PendingFile;

// Markers and literals of the format.
constexpr char kLineBreak[] = "\n\r";
constexpr char kTitleStart[] = "\n\r T :";
constexpr char kTitleEnd = '\t';
constexpr char kTitleColon = ':';
constexpr char kKeysMarker = 'S';
constexpr char kReferenceMarker = 'X';
constexpr char kUnsetMarker = 'U';  // an option without a follow action or own state
constexpr char kCaretMarker = '^';  // read as the unset marker
constexpr char kMouseStateMarker = 'R';
constexpr char kKindNone = '0';
constexpr char kKindMenu = '1';
constexpr char kKindMacro = '2';
constexpr std::uint8_t kKeyByteEscape = 0xFF;  // the key code below -128 follows

// Bounds that no file the editor writes comes near; they keep a damaged file
// from taking unbounded memory.
constexpr std::size_t kMaxTextFileSize = 1 << 20;
constexpr int kMaxFileKeys = 2048;

// The whole document in the file's bytes.
std::string formatTextFile(const MenuData& document);

// Why the reader refused a file: what is wrong ("the file ends inside the keys
// of macro 5") and the byte where it saw that (the file's size when the file
// ends too soon).
struct TextFileProblem {
  std::size_t offset = 0;
  std::string text;
};

// What a read took otherwise than the file has it, or kept although no save
// writes it, each at the byte of the reference or number: a reference that
// names nothing its slot can hold (a record past its list, a menu in a move
// slot, a kind that is none, NO CHANGE as a follow action), read as EMPTY,
// and a global sensitivity that breaks the rule of document/document.h, kept.
using TextFileNotes = std::vector<TextFileProblem>;

// A document read from a text file, with the notes of the read.
struct TextFileRead {
  MenuData document;
  TextFileNotes notes;
};
using TextFileResult = Result<TextFileRead, TextFileProblem>;

// The document that the bytes of a text file hold, numbered by position from
// 1 with every menu's width measured, or why the editor cannot take the file.
TextFileResult parseTextFile(const std::uint8_t* data, std::size_t size);

// Writes the text file of `document` into `pending`.  0, or -1 when a write
// failed.
int writeTextFile(const MenuData& document, const PendingFile& pending);

// Reads the rest of `file` as parseTextFile reads bytes; a file that cannot be
// read whole within kMaxTextFileSize is refused too.
TextFileResult readTextFile(std::FILE* file);

// The text file of NAME.KMU or NAME.KMT: the part before the first dot, with
// the text extension.
void textFileName(const char* name, char* out, std::size_t size);

// A reference read from the file: kind character and number, resolved by
// position against the lists of `document`, the one being read.
ActionRef resolveRef(const MenuData& document, char kind, long number);
