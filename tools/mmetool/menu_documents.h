// The menu files as mmetool meets them: host paths read whole, and a
// document compiled by the editor's writer, to memory or safely to a file, or
// written safely as a text file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"

using FileBytes = std::vector<std::uint8_t>;

// Reads the whole file; false with the reason in `error`.
bool readFileBytes(const std::string& path, FileBytes& bytes, std::string& error);

// The compiled image of `document`, as a save writes it.  0, or -1 with why a
// save refuses it, naming what in the document is too large.
int compileDocument(const MenuData& document, FileBytes& image, std::string& reason);

// Writes `image`, made by compileDocument, to `path` the way a save does: into
// a temporary file beside it, moved over `path` only when complete.  0, or -1
// with the reason; on -1 `path` is untouched.
int writeImageToFile(const FileBytes& image, const std::string& path, std::string& reason);

// Writes the text file of `document` to `path` the way a save does, as
// writeImageToFile writes the compiled file.  0, or -1 with the reason; on -1
// `path` is untouched.
int writeTextToFile(const MenuData& document, const std::string& path, std::string& reason);
