// The menu files as mmetool meets them: host paths read whole, a text file
// loaded into the editor's document by the editor's reader, and the document
// compiled by the editor's writer, to memory or safely to a file, or written
// safely as a text file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/text_file.h"

using FileBytes = std::vector<std::uint8_t>;

// Reads the whole file; false with the reason in `error`.
bool readFileBytes(const std::string& path, FileBytes& bytes, std::string& error);

// Loads a menu data text file into the document, as File, Load does, with the
// reader's notes.  0, or -1 with the reader's problem and the default
// document in place.
int loadTextDocument(const FileBytes& bytes, TextFileProblem& problem, TextFileNotes& notes);

// The compiled image of the loaded document, as a save writes it.  0, or -1
// with why a save refuses it, naming what in the document is too large.
int compileToMemory(FileBytes& image, std::string& reason);

// Writes the compiled image to `path` the way a save does: into a temporary
// file beside it, moved over `path` only when complete.  0, or -1 with the
// reason; on -1 `path` is untouched.  compileToMemory names the reason of a
// document too large to save.
int compileToFile(const std::string& path, std::string& reason);

// Writes the document's text file to `path` the way a save does, as
// compileToFile writes the compiled file.  0, or -1 with the reason; on -1
// `path` is untouched.
int writeTextToFile(const std::string& path, std::string& reason);
