// Saving through the File menu, for the scenarios that check what lands on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/scenario.h"

// What one save wrote: the text file and the compiled file.
struct SavedFiles {
  std::string text;
  std::vector<std::uint8_t> compiled;
};

// Saves the document through the File menu as SAVED, with whatever name the
// field offers cleared and the question confirmed, and gives the files the
// save wrote; the File box is closed again.
inline SavedFiles saveThroughFileMenu(Scenario& ed) {
  ed.clickAt(57, 1).clickAt(61, 4);
  for (int i = 0; i < 15; ++i) ed.key(keys::Backspace);
  ed.type("saved").key(keys::Enter).click().rightClick();
  std::vector<std::uint8_t> text = ed.fileBytes("SAVED.KMT");
  return SavedFiles{std::string(text.begin(), text.end()), ed.fileBytes("SAVED.KMU")};
}
