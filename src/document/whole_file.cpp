/*
 * Collects a stream chunk by chunk, overshooting the limit by at most 4096 bytes before it stops.
 */
#include "document/whole_file.h"

WholeFileRead readWholeFile(std::FILE* file, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::uint8_t chunk[4096];
  while (std::size_t got = std::fread(chunk, 1, sizeof chunk, file)) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > limit) return WholeFileRead::TooLarge;
  }
  // A zero from fread means end of file or an error; ferror tells which.
  return std::ferror(file) ? WholeFileRead::Failed : WholeFileRead::Read;
}
