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

// The whole document in the file's bytes; the numbers must be current
// (numberAndMeasure).
std::string formatTextFile();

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
// and a global sensitivity that breaks the rule of model/document.h, kept.
using TextFileNotes = std::vector<TextFileProblem>;

// Reads the bytes of a text file into the document that a reset left.  0, or
// -1 for a file the editor cannot take; the document may then be partly built
// and the caller installs the default document.  On -1, `problem` (when given)
// receives why.  `notes` (when given) receives the notes of the read.
int parseTextFile(const std::uint8_t* data, std::size_t size, TextFileProblem* problem = nullptr,
                  TextFileNotes* notes = nullptr);

// Writes the document's text file to `file` and closes it; the numbers must be
// current.  0, or -1 when a write or the close failed.
int writeTextFile(std::FILE* file);

// Reads the rest of `file` into the document that a reset left, as
// parseTextFile does.  0, or -1 for a file that cannot be read whole within
// kMaxTextFileSize and for one parseTextFile refuses.
int readTextFile(std::FILE* file);

// The text file of NAME.KMU or NAME.KMT: the part before the first dot, with
// the text extension.
void textFileName(const char* name, char* out, std::size_t size);

// A reference read from the file: kind character and number, resolved by
// position against the lists being read.
ActionRef resolveRef(char kind, long number);
