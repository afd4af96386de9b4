// The key images: which codes a sequence may hold and the name of every
// non-printable key.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "document/key_names.h"

namespace {

// The names as the keyboard gives them, by code, built range by range.
std::map<int, std::string> expectedNames() {
  std::map<int, std::string> names;
  for (int c = 1; c <= 26; ++c) names[c] = std::string("^") + static_cast<char>('A' + c - 1);
  // Codes 8, 9, 10 and 13 replace the ^H, ^I, ^J and ^M that the loop has just stored, so these
  // lines must follow it.
  names[8] = "[BACK]";
  names[9] = "[TAB]";
  names[10] = "[LF]";
  names[13] = "[CR]";
  names[27] = "[ESC]";
  names[28] = "^\\";
  names[29] = "^]";
  names[30] = "^^";
  names[31] = "^-";
  names[127] = "[^BSP]";
  names[-15] = "\x18TAB";
  // Codes fall by one per letter: row(-16, ...) gives Q -16, W -17 and so on to P at -25.
  auto row = [&](int firstCode, const char* letters) {
    for (int i = 0; letters[i]; ++i) names[firstCode - i] = std::string("~") + letters[i];
  };
  row(-16, "QWERTYUIOP");
  row(-30, "ASDFGHJKL");
  row(-44, "ZXCVBNM");
  for (int f = 1; f <= 10; ++f) {
    std::string n = "F" + std::to_string(f);
    names[-58 - f] = "[" + n + "]";
    // The \x18 stays in its own literal because F is a hex digit and would be read as part of the
    // escape.
    names[-83 - f] = "\x18" + n;
    names[-93 - f] = "^" + n;
    names[-103 - f] = "~" + n;
  }
  // An empty string marks a code with no image, here -74, -76 and -78; the loop leaves those out
  // of the map.
  const char* cursorKeys[] = {"[HOME]", "[UP]",  "[PGUP]", "",       "[LFT]", "",     "[RGT]",
                              "",       "[END]", "[DN]",   "[PGDN]", "[INS]", "[DEL]"};
  for (int i = 0; i < 13; ++i)
    if (*cursorKeys[i]) names[-71 - i] = cursorKeys[i];
  const char* ctrlKeys[] = {"^PRTSC", "^LFT", "^RGT", "^END", "^PGDN", "^HOME"};
  for (int i = 0; i < 6; ++i) names[-114 - i] = ctrlKeys[i];
  const char* altDigits = "1234567890-=";
  for (int i = 0; i < 12; ++i) names[-120 - i] = std::string("~") + altDigits[i];
  names[-132] = "^PGUP";
  return names;
}

TEST(KeyNames, EveryCodeHasItsImageOrNone) {
  std::map<int, std::string> names = expectedNames();
  // The range runs well past both ends of the table, so a stray image outside it fails too.
  for (int code = -300; code <= 300; ++code) {
    const char* image = keyImage(static_cast<KeyCode>(code));
    if (code >= 32 && code <= 126) {
      ASSERT_NE(image, nullptr) << code;
      EXPECT_EQ(std::string(image), std::string(1, static_cast<char>(code))) << code;
    } else if (names.count(code)) {
      // ASSERT stops the test here, since building a std::string from a null image is undefined.
      ASSERT_NE(image, nullptr) << code;
      EXPECT_EQ(std::string(image), names[code]) << code;
    } else {
      EXPECT_EQ(image, nullptr) << code;
    }
  }
}

TEST(KeyNames, CodesWithoutAnImage) {
  // Mostly the edges of the ranges and the gaps between them: -26 follows P at -25, and -69 and
  // -70 lie between F10 and [HOME].
  for (int code : {0, 128, 200, 255, -1, -14, -26, -29, -39, -43, -51, -58, -69, -70, -74, -76, -78,
                   -133, -200})
    EXPECT_EQ(keyImage(static_cast<KeyCode>(code)), nullptr) << code;
}

}  // namespace
