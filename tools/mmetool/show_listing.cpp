/*
 * Builds a readable text listing of a menu document and returns it as one string. showListing
 * writes a heading, the document's own mouse state, then the macros and the menus with their
 * options, in that order. The helpers append to the same string, so the order of calls is the
 * order of the output. The document's mouse state and those of the options share one routine, with
 * a flag that changes how a zero sensitivity reads.
 */
#include <algorithm>
#include <cstring>

#include "document/document.h"
#include "listing_text.h"
#include "listings.h"

namespace {

constexpr int kLabelWidth = 11;  // "Up_Active" and two blanks
constexpr int kKindWidth = 11;   // "NO CHANGE" and two blanks

int titleLength(const char* title) {
  // Counting stops at kMaxTitle, so a title that fills that length needs no closing null.
  return static_cast<int>(strnlen(title, kMaxTitle));
}

// The cells a title takes in quotes, its escapes included.
int titleCells(const char* title) {
  int cells = titleLength(title) + 2;
  // Each quote or backslash adds one for its escape: a"b counts 3 + 2 + 1 = 6.
  for (int i = 0; i < titleLength(title); ++i) cells += title[i] == '"' || title[i] == '\\';
  return cells;
}

// Titles in double quotes (UTF-8): they may hold blanks, colons and any typed
// character.
std::string title(const char* text) {
  return quotedText(std::string(text, static_cast<std::size_t>(titleLength(text))));
}

std::string actionText(const ActionRef& ref) {
  // The two special states are ruled out first; only a reference to a menu or macro gets as far as
  // having its title printed.
  if (ref.isEmpty()) return "EMPTY";
  if (ref.isNoChange()) return "NO CHANGE";
  std::string kind = ref.menu() ? "MENU" : "MACRO";
  return padded(kind, kKindWidth) + title(ref.title());
}

std::string sensitivityText(std::int16_t value, bool own) {
  // Within an option, zero means the sensitivity is left as it was; in the document's own state it
  // prints as a plain 0.
  if (own && value == 0) return "0 (unchanged)";
  return printed("%d", value);
}

void appendMouseState(std::string& out, const MouseState& state, const char* indent, bool own) {
  for (int slot = 0; slot < kSlotCount; ++slot)
    out +=
        indent + padded(actionSlotLabel(slot), kLabelWidth) + actionText(state.slots[slot]) + "\n";
  out += indent + padded(sensitivityLabel(0), kLabelWidth) +
         sensitivityText(state.xSensitivity, own) + "\n";
  out += indent + padded(sensitivityLabel(1), kLabelWidth) +
         sensitivityText(state.ySensitivity, own) + "\n";
}

void appendMacros(std::string& out, const MenuData& document) {
  int width = 0;
  // The widest title must be known before the first row is written, as it sets where the key
  // column starts.
  for (const auto& macro : document.macros) width = std::max(width, titleCells(macro->title));
  out += printed("Macros (%d)\n", document.macroCount());
  int number = 1;
  for (const auto& macro : document.macros) {
    std::string quoted = title(macro->title);
    // The count of blanks can't go negative, since width is the maximum over these same titles.
    // With widths 4 and 6, the rows get 4 and 2 blanks.
    out += printed("  %-3d", number++) + quoted +
           std::string(static_cast<std::size_t>(width + 2 - titleCells(macro->title)), ' ') +
           keySequenceText(macro->keys) + "\n";
  }
}

void appendOption(std::string& out, const MenuOption& option, int number) {
  out += printed("     %-3d", number) + title(option.title) + "\n";
  out += "          keys         " + keySequenceText(option.keys) + "\n";
  out += "          follow       " + actionText(option.follow) + "\n";
  // Only the exact value 1 counts as having a mouse state; for anything else the stored state is
  // not printed.
  if (option.hasMouseState != 1) {
    out += "          mouse state  none\n";
    return;
  }
  out += "          mouse state\n";
  appendMouseState(out, option.mouseState, "            ", true);
}

void appendMenus(std::string& out, const MenuData& document) {
  out += printed("Menus (%d)\n", document.menuCount());
  int number = 1;
  for (const auto& menu : document.menus) {
    out += printed("  %-3d", number++) + title(menu->title) + "\n";
    // The mask keeps the attribute to two hex digits: a video value of -1 prints as 0xFF.
    out += printed("     column %d, row %d, attribute 0x%02X, width %d, %d option%s\n", menu->xLoc,
                   menu->yLoc, menu->video & 0xFF, menu->width, menu->optionCount(),
                   menu->optionCount() == 1 ? "" : "s");
    int option = 1;
    for (const auto& o : menu->options) appendOption(out, *o, option++);
  }
}

}  // namespace

std::string showListing(const MenuData& document, const std::string& name) {
  std::string out = name + ": menu data text file\n\n";
  out += "Pre-Defined Action\n";
  appendMouseState(out, document.mouseState, "  ", false);
  out += "\n";
  appendMacros(out, document);
  out += "\n";
  appendMenus(out, document);
  return out;
}
