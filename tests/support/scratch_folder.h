// A folder of its own for one test, under the system's temporary folder, that
// goes with everything in it when the test is done.
#pragma once

#include <filesystem>
#include <string>

class ScratchFolder {
 public:
  // A new empty folder named after `prefix`; throws when none can be made.
  explicit ScratchFolder(const std::string& prefix = "mme-test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
