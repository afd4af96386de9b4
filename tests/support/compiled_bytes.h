// The compiled file of the document as it stands, written into memory.
#pragma once

#include <cstdint>
#include <vector>

// Runs the layout pass and the compiled writer; the write must succeed.
std::vector<std::uint8_t> compiledBytesOfDocument();
