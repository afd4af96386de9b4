// The compiled file of a document, written into memory.
#pragma once

#include <cstdint>
#include <vector>

#include "document/document.h"

// The compiled writer's bytes for `document`; the write must succeed.
std::vector<std::uint8_t> compiledBytesOf(const MenuData& document);
