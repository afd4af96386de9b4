// The layers, checked on the sources: every file in src/ and tools/ includes
// only headers of its own layer and of the layers it links, directly or
// through another, so that each layer builds, tests and reads without the
// ones above.  A file's layer is its folder: src/<layer>/, with src/main.cpp
// the program mme and tools/mmetool/ the program mmetool.  What each links
// comes from the build (MME_LAYER_USES).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layers and programs with the layers each links, in the build's order
// (lowest first).
struct LayerLinks {
  std::vector<std::string> layers;
  std::map<std::string, std::vector<std::string>> uses;
};

LayerLinks layerLinks() {
  LayerLinks links;
  std::istringstream in(MME_LAYER_USES);
  for (std::string word; in >> word;) {
    std::string name = word.substr(0, word.find(':'));
    std::vector<std::string>& used = links.uses[name];
    std::istringstream list(word.substr(name.size() + 1));
    for (std::string below; std::getline(list, below, ',');) used.push_back(below);
    links.layers.push_back(name);
  }
  return links;
}

fs::path sourceRoot() {
  const char* root = std::getenv("MME_SOURCE_DIR");
  return root ? fs::path(root) : fs::path();
}

// The layer of `file` (a path from the source root): the folder under src/
// it sits in, or the program it belongs to.
std::string layerOf(const std::string& file) {
  if (file == "src/main.cpp") return "mme";
  if (file.starts_with("tools/mmetool/")) return "mmetool";
  if (!file.starts_with("src/")) return "";
  std::string rest = file.substr(4);
  std::size_t slash = rest.find('/');
  return slash == std::string::npos ? "" : rest.substr(0, slash);
}

// `layer` and every layer below it that it links, directly or through another.
std::set<std::string> reachableFrom(const LayerLinks& links, const std::string& layer) {
  std::set<std::string> reached;
  std::vector<std::string> pending{layer};
  while (!pending.empty()) {
    std::string next = pending.back();
    pending.pop_back();
    if (!reached.insert(next).second) continue;
    auto found = links.uses.find(next);
    if (found != links.uses.end())
      pending.insert(pending.end(), found->second.begin(), found->second.end());
  }
  return reached;
}

// The layers that `layer` links, directly or not, lowest first.
std::string layersBelow(const LayerLinks& links, const std::string& layer) {
  std::set<std::string> reach = reachableFrom(links, layer);
  std::string text;
  for (const std::string& name : links.layers) {
    if (name != layer && reach.count(name)) text += (text.empty() ? "" : ", ") + name;
  }
  return text.empty() ? "none" : text;
}

// Every .cpp and .h in src/ and tools/, as paths from the source root.
std::vector<std::string> sourceFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const char* folder : {"src", "tools"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
        files.push_back(entry.path().lexically_relative(root).generic_string());
    }
  }
  return files;
}

struct Include {
  std::string file;  // the including file, from the source root
  int line;
  std::string header;  // as written between the quotes
  std::string found;   // the header's file from the source root, "" when not found
};

// The quoted includes of `file`, each found as the compiler finds it: beside
// the including file first, then in src/.
std::vector<Include> includesOf(const fs::path& root, const std::string& file) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> includes;
  std::ifstream in(root / file);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::smatch match;
    if (!std::regex_search(line, match, kInclude)) continue;
    Include include{file, number, match[1].str(), ""};
    for (const fs::path& place : {fs::path(file).parent_path(), fs::path("src")}) {
      fs::path candidate = (place / include.header).lexically_normal();
      if (fs::is_regular_file(root / candidate)) {
        include.found = candidate.generic_string();
        break;
      }
    }
    includes.push_back(include);
  }
  return includes;
}

class Layers : public testing::Test {
 protected:
  void SetUp() override {
    root_ = sourceRoot();
    ASSERT_FALSE(root_.empty()) << "MME_SOURCE_DIR names the source tree";
    links_ = layerLinks();
    files_ = sourceFiles(root_);
  }

  fs::path root_;
  LayerLinks links_;
  std::vector<std::string> files_;
};

TEST_F(Layers, EveryFileIsInTheFolderOfALayer) {
  EXPECT_TRUE(links_.uses.count("document") && links_.uses.count("shell"))
      << "the build names the editor's layers: " << MME_LAYER_USES;
  for (const std::string& file : files_)
    EXPECT_TRUE(links_.uses.count(layerOf(file)))
        << file << " is in no layer's folder (src/<layer>/ with a library of the build)";
}

TEST_F(Layers, NoFileIncludesAHeaderOfALayerItDoesNotUse) {
  int includes = 0;
  for (const std::string& file : files_) {
    std::string layer = layerOf(file);
    if (!links_.uses.count(layer)) continue;  // the test above names it
    std::set<std::string> reach = reachableFrom(links_, layer);
    for (const Include& include : includesOf(root_, file)) {
      ++includes;
      std::string at = include.file + ":" + std::to_string(include.line);
      if (include.found.empty()) {
        ADD_FAILURE() << at << " includes \"" << include.header
                      << "\", which is neither beside it nor in src/";
        continue;
      }
      std::string headerLayer = layerOf(include.found);
      if (headerLayer.empty() || reach.count(headerLayer)) continue;
      ADD_FAILURE() << at << " (layer " << layer << ") includes \"" << include.header
                    << "\" (layer " << headerLayer << "), but " << layer
                    << " uses only: " << layersBelow(links_, layer);
    }
  }
  EXPECT_GT(includes, 100) << "the sources were read";
}

}  // namespace
