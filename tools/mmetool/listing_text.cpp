/*
 * Turns CP437 text and key codes into the UTF-8 strings that the listings print. Each conversion
 * goes byte by byte through appendGlyphUtf8, and key runs and quoted titles share one escaping
 * helper.
 */
#include "listing_text.h"

#include "document/key_names.h"
#include "platform/cp437_unicode.h"

namespace {

constexpr int kFirstPrintable = 32, kLastPrintable = 126;

bool printable(KeyCode key) {
  return key >= kFirstPrintable && key <= kLastPrintable;
}

// A character inside double quotes: the quote and the backslash escaped.
void appendQuotedCharacter(std::string& out, char c) {
  if (c == '"' || c == '\\') out += '\\';
  platform::appendGlyphUtf8(out, static_cast<std::uint8_t>(c));
}

}  // namespace

std::string cp437ToUtf8(const std::string& bytes) {
  std::string out;
  for (char c : bytes) platform::appendGlyphUtf8(out, static_cast<std::uint8_t>(c));
  return out;
}

std::string keySequenceText(const KeySequence& keys) {
  if (keys.empty()) return "(none)";
  std::string out;
  bool inRun = false;
  // inRun tells whether a double quote is open. The keys A, B, a key named X, then C give "AB" X
  // "C": X closes the first run, and C opens another.
  for (KeyCode key : keys) {
    if (printable(key)) {
      if (!inRun) out += out.empty() ? "\"" : " \"";
      inRun = true;
      appendQuotedCharacter(out, static_cast<char>(key));
      continue;
    }
    if (inRun) out += '"';
    inRun = false;
    if (!out.empty()) out += ' ';
    const char* image = keyImage(key);
    out += image ? cp437ToUtf8(image) : printed("<code %d>", key);
  }
  if (inRun) out += '"';
  return out;
}

std::string quotedText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) appendQuotedCharacter(out, c);
  return out + "\"";
}

std::string padded(const std::string& text, int width) {
  std::string out = cp437ToUtf8(text);
  // Cells are counted in the CP437 bytes, since one glyph may take several bytes in UTF-8. One
  // accented letter at width 4 gets three blanks; text wider than the column is not cut.
  for (int cells = static_cast<int>(text.size()); cells < width; ++cells) out += ' ';
  return out;
}
