// The two listings of mmetool: `show` lists the loaded document as a person
// reads it, `dump` lists a decoded compiled file block by block.
#pragma once

#include <string>

#include "document/compiled_reader.h"
#include "document/document.h"

// `document`, read from the file `name`.
std::string showListing(const MenuData& document, const std::string& name);

// The blocks of `image`, read from the file `name`.
std::string dumpListing(const CompiledImage& image, const std::string& name);
