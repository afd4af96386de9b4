// Text helpers shared by the listings: CP437 shown as UTF-8, key sequences
// by the key names of the Define Macro window, padded columns.
#pragma once

#include <string>

#include "document/document.h"
#include "document/printed.h"

// CP437 bytes as the display shows them, in UTF-8.
std::string cp437ToUtf8(const std::string& bytes);

// A key sequence: runs of printable characters in double quotes (with \" and
// \\), every other key by its name, separated by blanks; "(none)" when empty.
// A code without a key image shows as <code N>.
std::string keySequenceText(const KeySequence& keys);

// `text` (CP437) in double quotes, escaped as the runs of keySequenceText
// are, in UTF-8.
std::string quotedText(const std::string& text);

// `text` (CP437) in UTF-8, padded with blanks to `width` cells.
std::string padded(const std::string& text, int width);
