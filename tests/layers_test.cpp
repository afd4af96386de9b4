// The layers of cmake/layers.txt, checked on the sources: every file in src/
// and tools/ includes only headers of its own layer and of the layers it
// uses, so that each layer builds, tests and reads without the ones above.
// The build makes its libraries from the same table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct LayerTable {
  std::vector<std::string> layers;                          // lowest first
  std::map<std::string, std::vector<std::string>> uses;     // the layers right below
  std::vector<std::pair<std::string, std::string>> owners;  // PATH, its layer
  std::vector<std::string> errors;
};

fs::path sourceRoot() {
  const char* root = std::getenv("MME_SOURCE_DIR");
  return root ? fs::path(root) : fs::path();
}

std::vector<std::string> wordsOf(std::string line) {
  line = line.substr(0, line.find('#'));
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool isLayer(const LayerTable& table, const std::string& name) {
  return table.uses.count(name) != 0;
}

LayerTable readLayerTable(const fs::path& file) {
  LayerTable table;
  std::ifstream in(file);
  if (!in) table.errors.push_back("cannot read " + file.string());
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::vector<std::string> words = wordsOf(line);
    if (words.empty()) continue;
    std::string where = "cmake/layers.txt:" + std::to_string(number) + ": ";
    if (words.size() < 2) {
      table.errors.push_back(where + "names no layer");
      continue;
    }
    const std::string& kind = words[0];
    const std::string& name = words[1];
    if (kind == "layer" || kind == "program") {
      if (isLayer(table, name)) table.errors.push_back(where + name + " is named twice");
      std::vector<std::string>& used = table.uses[name];
      if (words.size() > 2 && (words[2] != "uses" || words.size() == 3))
        table.errors.push_back(where + "after the name comes 'uses' and layers");
      for (std::size_t i = 3; i < words.size(); ++i) {
        // A layer uses only layers named above it: lowest first, no cycle.
        if (!isLayer(table, words[i]) || words[i] == name)
          table.errors.push_back(where + name + " uses " + words[i] + ", not a layer above");
        used.push_back(words[i]);
      }
      table.layers.push_back(name);
    } else if (kind == "files") {
      if (!isLayer(table, name)) table.errors.push_back(where + name + " is not a layer yet");
      for (std::size_t i = 2; i < words.size(); ++i) table.owners.emplace_back(words[i], name);
    } else {
      table.errors.push_back(where + "'" + kind + "' is not a layer, program or files line");
    }
  }
  return table;
}

bool fits(const std::string& path, const std::string& file) {
  if (path.ends_with('/')) return file.starts_with(path);
  if (path.ends_with('*')) return file.starts_with(path.substr(0, path.size() - 1));
  return file == path;
}

// The layer of `file` (a path from the source root), "" when no PATH fits.
std::string layerOf(const LayerTable& table, const std::string& file) {
  std::string layer;
  std::size_t longest = 0;
  for (const auto& [path, owner] : table.owners) {
    if (fits(path, file) && path.size() > longest) {
      layer = owner;
      longest = path.size();
    }
  }
  return layer;
}

// `layer` and every layer below it that it uses, directly or through another.
std::set<std::string> reachableFrom(const LayerTable& table, const std::string& layer) {
  std::set<std::string> reached;
  std::vector<std::string> pending{layer};
  while (!pending.empty()) {
    std::string next = pending.back();
    pending.pop_back();
    if (!reached.insert(next).second) continue;
    auto found = table.uses.find(next);
    if (found != table.uses.end())
      pending.insert(pending.end(), found->second.begin(), found->second.end());
  }
  return reached;
}

// The layers that `layer` uses, directly or not, lowest first.
std::string layersBelow(const LayerTable& table, const std::string& layer) {
  std::set<std::string> reach = reachableFrom(table, layer);
  std::string text;
  for (const std::string& name : table.layers) {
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
    table_ = readLayerTable(root_ / "cmake" / "layers.txt");
    files_ = sourceFiles(root_);
  }

  fs::path root_;
  LayerTable table_;
  std::vector<std::string> files_;
};

TEST_F(Layers, TheTableGivesEveryFileALayerAndEveryPathAFile) {
  for (const std::string& error : table_.errors) ADD_FAILURE() << error;
  EXPECT_TRUE(isLayer(table_, "document") && isLayer(table_, "shell"))
      << "the table names the editor's layers";
  for (const std::string& file : files_)
    EXPECT_NE(layerOf(table_, file), "") << file << " belongs to no layer of cmake/layers.txt";
  for (const auto& [path, owner] : table_.owners) {
    bool used = false;
    for (const std::string& file : files_) used = used || fits(path, file);
    EXPECT_TRUE(used) << "cmake/layers.txt gives " << path << " to " << owner
                      << ", but no file is there";
  }
}

TEST_F(Layers, NoFileIncludesAHeaderOfALayerItDoesNotUse) {
  int includes = 0;
  for (const std::string& file : files_) {
    std::string layer = layerOf(table_, file);
    if (layer.empty()) continue;  // the test above names it
    std::set<std::string> reach = reachableFrom(table_, layer);
    for (const Include& include : includesOf(root_, file)) {
      ++includes;
      std::string at = include.file + ":" + std::to_string(include.line);
      if (include.found.empty()) {
        ADD_FAILURE() << at << " includes \"" << include.header
                      << "\", which is neither beside it nor in src/";
        continue;
      }
      std::string headerLayer = layerOf(table_, include.found);
      if (headerLayer.empty() || reach.count(headerLayer)) continue;
      ADD_FAILURE() << at << " (layer " << layer << ") includes \"" << include.header
                    << "\" (layer " << headerLayer << "), but " << layer
                    << " uses only: " << layersBelow(table_, layer);
    }
  }
  EXPECT_GT(includes, 100) << "the sources were read";
}

}  // namespace
