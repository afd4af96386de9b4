// The terminal input decoder: byte sequences of real terminals in, DOS codes
// and mouse events out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/cp437_unicode.h"
#include "terminal/input_decoder.h"
#include "terminal/terminal_backend.h"

// Last: terminfo's header names its capabilities as macros (bell, ...).
#include <curses.h>
#include <term.h>

namespace {

using platform::Button;
using terminal::InputEvent;

// Decodes one complete input, as if the terminal then stayed silent.
std::vector<InputEvent> decodeAll(terminal::InputDecoder& decoder, const std::string& bytes) {
  // One vector collects from both calls, so whatever the timeout resolves lands after what the
  // bytes produced at once. For ESC [ 1 ; the first call adds nothing and the second adds Alt+[, 1
  // and ;.
  std::vector<InputEvent> events;
  terminal::decodeInput(decoder, bytes, events);
  terminal::decodePendingAfterTimeout(decoder, events);
  return events;
}

// A mouse event in the list fails the test here, yet its code is still appended and the loop goes
// on, so the caller's comparison of the whole list is reported as well.
std::vector<int> keyCodes(const std::vector<InputEvent>& events) {
  std::vector<int> codes;
  for (const InputEvent& event : events) {
    EXPECT_EQ(event.kind, InputEvent::Key);
    codes.push_back(event.code);
  }
  return codes;
}

// With 0x7F as the Backspace byte, DEL decodes to 8 and BS to 127. The other fields keep their
// defaults, and under these UTF-8 input is decoded.
terminal::DecoderConfig xtermConfig() {
  terminal::DecoderConfig config;
  config.backspaceByte = 0x7F;
  return config;
}

// The key sequences of a terminfo entry, as the backend takes them; false
// (and a failure) when the system lacks the entry.
bool configOf(const char* type, terminal::DecoderConfig& config) {
  // With a non-null error pointer setupterm returns ERR for a missing entry; with a null one it
  // would print a message and exit the whole test program.
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    ADD_FAILURE() << "no terminfo entry " << type << " (Debian's ncurses-term has it)";
    return false;
  }
  // The function is handed no entry: it works on the current terminal that setupterm has just set,
  // so it has to run after that call and before del_curterm.
  config = terminal::configFromTerminfo(true);
  del_curterm(cur_term);
  return true;
}

// Expected codes follow the PC convention: positive values are characters, negative ones are
// negated extended scan codes, such as -59 for F1. An empty list means the bytes must produce no
// event. The bytes are a std::string so that a case can hold a NUL.
struct KeyCase {
  const char* what;
  std::string bytes;
  std::vector<int> codes;
};

// Runs each case on a new decoder, so bytes held back or paste mode left on by one case cannot
// change the next. The expectations do not stop the loop, and the case's name in the message tells
// which one failed.
void checkKeys(const std::vector<KeyCase>& cases, const terminal::DecoderConfig& config) {
  for (const KeyCase& c : cases) {
    terminal::InputDecoder decoder;
    decoder.config = config;
    EXPECT_EQ(keyCodes(decodeAll(decoder, c.bytes)), c.codes) << c.what;
    // Bytes left over here would be joined to the next key the user presses, so a right list of
    // codes alone is not enough.
    EXPECT_TRUE(decoder.pending.empty()) << c.what;
  }
}

// Keeps the escape byte in a literal of its own. A hex escape in C++ takes in as many hex digits
// as follow it, so "\x1Ba" would be one oversized character and not Esc and a. Nested calls build
// the form with Alt sent as an extra Esc.
std::string esc(const std::string& rest) {
  return "\x1B" + rest;
}

TEST(TerminalKeys, CharactersAndControlKeys) {
  // UTF-8 is first decoded to a code point and then looked up in CP437: E2 95 94 gives U+2554,
  // which is 0xC9, so 201. A character without a CP437 code still gives one event however many
  // bytes it has: four for the emoji, one kKeyOutsideCp437. The NUL case needs the count
  // constructor, because a string made from the literal "\0" would be empty.
  checkKeys(
      {
          {"letter a", "a", {97}},
          {"capital A", "A", {65}},
          {"space and tilde", " ~", {32, 126}},
          {"Ctrl+A", "\x01", {1}},
          {"Ctrl+C", "\x03", {3}},
          {"Ctrl+Z", "\x1A", {26}},
          {"Enter", "\r", {13}},
          {"Ctrl+J / Ctrl+Enter", "\n", {10}},
          {"Tab", "\t", {9}},
          {"Backspace sends DEL (kbs=^?)", "\x7F", {8}},
          {"Ctrl+Backspace sends BS", "\x08", {127}},
          {"Ctrl+\\", "\x1C", {28}},
          {"Ctrl+]", "\x1D", {29}},
          {"Ctrl+^", "\x1E", {30}},
          {"Ctrl+_", "\x1F", {31}},
          {"Ctrl+2 / Ctrl+@", std::string(1, '\0'), {-3}},
          {"lone Esc after the timeout", "\x1B", {27}},
          {"e acute is CP437 130", "\xC3\xA9", {130}},
          {"pound sign", "\xC2\xA3", {156}},
          {"box drawing typed", "\xE2\x95\x94", {201}},
          {"euro sign: no CP437 code, a key the editor refuses",
           "\xE2\x82\xAC",
           {platform::kKeyOutsideCp437}},
          {"emoji likewise", "\xF0\x9F\x98\x80", {platform::kKeyOutsideCp437}},
          {"several characters in one read", "Ab\xC3\xBC", {65, 98, 129}},
      },
      xtermConfig());
}

TEST(TerminalKeys, BackspaceFollowsTerminfo) {
  terminal::DecoderConfig config = xtermConfig();
  // The two bytes now swap meaning: 0x08 becomes 8 and 0x7F becomes 127. Whichever byte Backspace
  // does not send stands for Ctrl+Backspace, so the two keys stay distinct with both settings.
  config.backspaceByte = 0x08;
  checkKeys(
      {{"Backspace sends BS (kbs=^H)", "\x08", {8}}, {"Ctrl+Backspace sends DEL", "\x7F", {127}}},
      config);
}

TEST(TerminalKeys, AltCombinations) {
  // Alt codes follow the position of the key and not the character: q is -16, p is -25, and the
  // digits run from -120 for 1 to -129 for 0. Esc [ and Esc O also begin longer sequences, so
  // Alt+[ and Alt+O are what remains when nothing follows. In the same way Esc Esc is two Escs on
  // its own, but Alt in front of a full sequence such as ESC O P.
  checkKeys(
      {
          {"Alt+q", esc("q"), {-16}},
          {"Alt+P", esc("P"), {-25}},
          {"Alt+a", esc("a"), {-30}},
          {"Alt+L", esc("L"), {-38}},
          {"Alt+z", esc("z"), {-44}},
          {"Alt+M", esc("M"), {-50}},
          {"Alt+1", esc("1"), {-120}},
          {"Alt+9", esc("9"), {-128}},
          {"Alt+0", esc("0"), {-129}},
          {"Alt+-", esc("-"), {-130}},
          {"Alt+=", esc("="), {-131}},
          {"Alt+[ alone", esc("["), {-26}},
          {"Alt+O alone", esc("O"), {-24}},
          {"Alt+;", esc(";"), {-39}},
          {"Alt+Backspace", esc("\x7F"), {-14}},
          {"Alt+Enter", esc("\r"), {-28}},
          {"Alt+Ctrl+C as Alt+C", esc("\x03"), {-46}},
          {"Esc Esc: two Escs", esc("\x1B"), {27, 27}},
          {"Alt+Esc from a CSI u terminal", esc("[27;3u"), {-1}},
          {"Alt+F1 as Esc prefix", esc(esc("OP")), {-104}},
          {"Alt+Left as Esc prefix (rxvt)", esc(esc("[D")), {-155}},
      },
      xtermConfig());
}

TEST(TerminalKeys, EightBitMetaWithoutUtf8) {
  terminal::DecoderConfig config = xtermConfig();
  // Without UTF-8 the top bit means Alt: 0xF8 is 0x80 + 0x78, so Alt+x, and 0xB5 is 0x80 + 0x35,
  // so Alt+5.
  config.utf8 = false;
  checkKeys({{"meta x", "\xF8", {-45}}, {"meta 5", "\xB5", {-124}}}, config);
  // 0xE1 would open a three-byte UTF-8 character, but z cannot continue one. The byte then counts
  // as 0x80 + 0x61, Alt+a, and z must survive as a key of its own.
  checkKeys({{"bytes that cannot be UTF-8 carry meta", "\xE1z", {-30, 122}}}, xtermConfig());
}

TEST(TerminalKeys, FunctionKeysXterm) {
  // The modifier parameter is 1 plus a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. It selects a
  // block of ten codes: plain from -59, Shift from -84, Ctrl from -94, Alt from -104. So ESC [1;6Q
  // has 6 - 1 = 5, Ctrl and Shift; Ctrl wins and F2 gives -95. F11 and F12 lie outside these
  // blocks, with codes from -133 on. The tilde numbers have gaps: F5 is 15 but F6 is 17.
  checkKeys(
      {
          {"F1 SS3", esc("OP"), {-59}},
          {"F4 SS3", esc("OS"), {-62}},
          {"F5", esc("[15~"), {-63}},
          {"F6", esc("[17~"), {-64}},
          {"F10", esc("[21~"), {-68}},
          {"F11 has a PC code", esc("[23~"), {-133}},
          {"F12 has a PC code", esc("[24~"), {-134}},
          {"Shift+F1", esc("[1;2P"), {-84}},
          {"Shift+F5", esc("[15;2~"), {-88}},
          {"Shift+F10", esc("[21;2~"), {-93}},
          {"Ctrl+F1", esc("[1;5P"), {-94}},
          {"Ctrl+F10", esc("[21;5~"), {-103}},
          {"Alt+F1", esc("[1;3P"), {-104}},
          {"Alt+F10", esc("[21;3~"), {-113}},
          {"Meta counts as Alt", esc("[1;9P"), {-104}},
          {"Ctrl+Shift+F2 is Ctrl+F2", esc("[1;6Q"), {-95}},
          {"Shift+F1 in the old SS3 form", esc("O2P"), {-84}},
          {"Shift+F12", esc("[24;2~"), {-136}},
          {"F1 in the VT220 form (rxvt, PuTTY)", esc("[11~"), {-59}},
      },
      xtermConfig());
}

TEST(TerminalKeys, EditingKeysXtermAndTmux) {
  // One key has several spellings: Home comes as H after [ or O, as 1~ and as 7~. A modifier
  // without a PC code of its own falls back to the plain key, as Shift+Up does to -72, while
  // Ctrl+Up has -141. rxvt puts the modifier in the final character instead: ^ for Ctrl, $ for
  // Shift, and lower case letters for modified arrows. Keypad digits in application mode run from
  // p for 0, so w is 7.
  checkKeys(
      {
          {"Up", esc("[A"), {-72}},
          {"Down application mode", esc("OB"), {-80}},
          {"Right", esc("[C"), {-77}},
          {"Left", esc("[D"), {-75}},
          {"Home xterm", esc("[H"), {-71}},
          {"End xterm", esc("[F"), {-79}},
          {"Home SS3", esc("OH"), {-71}},
          {"Home tmux", esc("[1~"), {-71}},
          {"End tmux", esc("[4~"), {-79}},
          {"Home rxvt", esc("[7~"), {-71}},
          {"End rxvt", esc("[8~"), {-79}},
          {"Insert", esc("[2~"), {-82}},
          {"Delete", esc("[3~"), {-83}},
          {"PgUp", esc("[5~"), {-73}},
          {"PgDn", esc("[6~"), {-81}},
          {"Shift+Tab", esc("[Z"), {-15}},
          {"Ctrl+Left", esc("[1;5D"), {-115}},
          {"Ctrl+Right", esc("[1;5C"), {-116}},
          {"Ctrl+End", esc("[1;5F"), {-117}},
          {"Ctrl+Home", esc("[1;5H"), {-119}},
          {"Ctrl+PgDn", esc("[6;5~"), {-118}},
          {"Ctrl+PgUp", esc("[5;5~"), {-132}},
          {"Shift+Up is Up", esc("[1;2A"), {-72}},
          {"Ctrl+Up has a PC code", esc("[1;5A"), {-141}},
          {"Alt+Delete", esc("[3;3~"), {-163}},
          {"Ctrl+Left rxvt", esc("Od"), {-115}},
          {"Shift+Up rxvt", esc("[a"), {-72}},
          {"Ctrl+Insert rxvt", esc("[2^"), {-146}},
          {"Ctrl+F1 rxvt", esc("[11^"), {-94}},
          {"Shift+Delete rxvt", esc("[3$"), {-83}},
          {"keypad Enter", esc("OM"), {13}},
          {"keypad 7 in application mode", esc("Ow"), {'7'}},
          {"bracketed paste markers are dropped", esc("[200~") + "x" + esc("[201~"), {'x'}},
          {"focus reports are dropped", esc("[I") + esc("[O"), {}},
      },
      xtermConfig());
}

TEST(TerminalKeys, LinuxConsole) {
  terminal::DecoderConfig linuxConfig;
  // A missing entry has already been recorded as a failure, so this early return does not let the
  // test pass unnoticed.
  if (!configOf("linux", linuxConfig)) return;
  // The console's F1 to F5 have a second [ before their letter, which must not be taken for the
  // end of the sequence. Its shifted function keys arrive as F13 to F20 and must become the Shift
  // codes: F13 is Shift+F3, -84 - 2 = -86.
  checkKeys(
      {
          {"F1", esc("[[A"), {-59}},
          {"F5", esc("[[E"), {-63}},
          {"F6", esc("[17~"), {-64}},
          {"Home", esc("[1~"), {-71}},
          {"End", esc("[4~"), {-79}},
          {"Shift+F3 is F13", esc("[25~"), {-86}},
          {"Shift+F10 is F20", esc("[34~"), {-93}},
      },
      linuxConfig);
}

// A sequence that names no key of a PC keyboard is one refused key: never
// another key, never nothing.
TEST(TerminalKeys, ASequenceThatNamesNoKeyIsRefusedOnce) {
  constexpr int kRefused = terminal::dos::kUnknownKey;
  // The whole sequence has to be consumed as a unit. If only its start were refused, the rest
  // would reach the editor as typed text, such as the 4 and h of ESC [4h. An Esc in front for Alt
  // adds no second event, and neighbouring characters keep their places. The paste end marker is
  // the exception that gives nothing.
  checkKeys(
      {
          {"CSI P without a modifier is no F1", esc("[P"), {kRefused}},
          {"CSI S without a modifier is no F4", esc("[S"), {kRefused}},
          {"an ANSI mode", esc("[4h"), {kRefused}},
          {"an erase", esc("[J"), {kRefused}},
          {"a tilde number that no key has", esc("[9~"), {kRefused}},
          {"an SS3 final that no key has", esc("OZ"), {kRefused}},
          {"two in one read", esc("[P") + esc("[J"), {kRefused, kRefused}},
          {"between characters", "a" + esc("[4h") + "b", {'a', kRefused, 'b'}},
          {"with Alt as an Esc before it", esc(esc("[P")), {kRefused}},
          {"a paste's end outside a paste is no key", esc("[201~"), {}},
      },
      xtermConfig());
}

// The keys of each terminal as it runs the editor (keypad transmit on), read
// with its own terminfo entry: the PC key it was, Alt included.
TEST(TerminalKeys, EachTerminalsKeysThroughItsTerminfoEntry) {
  constexpr int kRefused = terminal::dos::kUnknownKey;
  // rxvt sends Alt as an Esc before the key's own string, which its entry names.
  std::vector<KeyCase> rxvt = {
      {"F1 (kf1)", esc("[11~"), {-59}},
      {"Alt+PgUp: a PC code the editor has no name for", esc(esc("[5~")), {-153}},
      {"Alt+Home", esc(esc("[7~")), {-151}},
      {"Alt+Delete", esc(esc("[3~")), {-163}},
      {"Ctrl+End (kEND5)", esc("[8^"), {-117}},
      {"Shift+F1 comes as F11: the terminal sends the same for both", esc("[23~"), {-133}},
      {"Alt+a", esc("a"), {-30}},
  };
  // A table, since the numbers cannot be computed from the key: 16 is skipped between F5 and F6.
  const char* rxvtFunctionKeys[] = {"11", "12", "13", "14", "15", "17", "18", "19", "20", "21"};
  // Codes are negative and fall by one per key, so f is subtracted: 0 gives Alt+F1, -104, and 9
  // gives Alt+F10, -113. The loop must finish before the terminals array below is built, because
  // that array copies the list.
  for (int f = 0; f < 10; ++f) {
    rxvt.push_back({"Alt+F1 to Alt+F10",
                    esc(esc("[" + std::string(rxvtFunctionKeys[f]) + "~")),
                    {terminal::dos::kAltF1 - f}});
  }
  struct Terminal {
    const char* type;
    std::vector<KeyCase> cases;
  };
  // The same key differs between entries: Home is ESC O H for xterm and ESC [1~ for st and tmux.
  // Alt differs too: xterm and tmux put 3 in the modifier parameter, rxvt and screen send an extra
  // Esc. The refused st cases are what its editing keys send without keypad transmit; ESC [P there
  // is Delete, so reading it as F1 would run the wrong command.
  const Terminal terminals[] = {
      {"xterm-256color",
       {
           {"Alt+a with metaSendsEscape", esc("a"), {-30}},
           {"Alt+1", esc("1"), {-120}},
           {"Up", esc("OA"), {-72}},
           {"Home (khome)", esc("OH"), {-71}},
           {"End (kend)", esc("OF"), {-79}},
           {"Delete", esc("[3~"), {-83}},
           {"Alt+F1", esc("[1;3P"), {-104}},
           {"Alt+PgUp", esc("[5;3~"), {-153}},
       }},
      {"st-256color",
       {
           {"Delete (kdch1)", esc("[3~"), {-83}},
           {"Insert (kich1)", esc("[2~"), {-82}},
           {"Ctrl+End", esc("[1;5F"), {-117}},
           {"Home (khome)", esc("[1~"), {-71}},
           {"End (kend)", esc("[4~"), {-79}},
           {"F1", esc("OP"), {-59}},
           {"Shift+F1", esc("[1;2P"), {-84}},
           {"Delete without keypad transmit is no F1", esc("[P"), {kRefused}},
           {"Insert without keypad transmit", esc("[4h"), {kRefused}},
           {"Ctrl+End without keypad transmit", esc("[J"), {kRefused}},
       }},
      {"rxvt-unicode-256color", rxvt},
      {"mlterm",
       {
           {"Alt+a with metaSendsEscape", esc("a"), {-30}},
           {"F1", esc("OP"), {-59}},
           {"Home (khome)", esc("OH"), {-71}},
           {"Delete", esc("[3~"), {-83}},
       }},
      {"tmux-256color",
       {
           {"Alt+a", esc("a"), {-30}},
           {"Up", esc("OA"), {-72}},
           {"Home (khome)", esc("[1~"), {-71}},
           {"End (kend)", esc("[4~"), {-79}},
           {"Alt+Up", esc("[1;3A"), {-152}},
           {"Ctrl+PgUp", esc("[5;5~"), {-132}},
       }},
      {"screen",
       {
           {"F1", esc("OP"), {-59}},
           {"Home (khome)", esc("[1~"), {-71}},
           {"Alt+Right", esc(esc("OC")), {-157}},
       }},
  };
  for (const Terminal& t : terminals) {
    // Case names such as F1 occur under several terminals, so failures need the terminal's type
    // beside them.
    SCOPED_TRACE(t.type);
    terminal::DecoderConfig config;
    // A missing entry fails the test for that terminal but leaves the others to be checked.
    if (configOf(t.type, config)) checkKeys(t.cases, config);
  }
}

TEST(TerminalKeys, ModifiedCharacterReports) {
  // Two report forms carry a character code and a modifier: ESC [27;modifier;code~ and ESC
  // [code;modifieru. For 27;5;104 the modifier is 5 - 1 = 4, Ctrl, and h with Ctrl is 104 - 96 =
  // 8. Backspace is 127 in these reports, yet plain it must give 8 and with Ctrl 127. Code 57399
  // is in Unicode's private-use range and gives no event, whereas 8364, the euro sign, is a real
  // character and gives the refused key.
  checkKeys(
      {
          {"xterm modifyOtherKeys Ctrl+Backspace", esc("[27;5;127~"), {127}},
          {"xterm modifyOtherKeys Ctrl+H", esc("[27;5;104~"), {8}},
          {"CSI u Ctrl+Backspace", esc("[127;5u"), {127}},
          {"CSI u Backspace", esc("[127u"), {8}},
          {"CSI u Ctrl+Enter", esc("[13;5u"), {10}},
          {"CSI u Shift+Tab", esc("[9;2u"), {-15}},
          {"CSI u Alt+x", esc("[120;3u"), {-45}},
          {"CSI u Shift+a", esc("[97;2u"), {'A'}},
          {"CSI u private-use keys are dropped", esc("[57399u"), {}},
          {"CSI u euro sign", esc("[8364u"), {platform::kKeyOutsideCp437}},
      },
      xtermConfig());
}

TEST(TerminalKeys, SequencesSplitAcrossReads) {
  terminal::InputDecoder decoder;
  std::vector<InputEvent> events;
  terminal::decodeInput(decoder, "\x1B[1;", events);
  EXPECT_TRUE(events.empty());
  // This read completes ESC [1;5D, Ctrl+Left, and also starts the next character: 0xC3 has to wait
  // in the decoder until 0xA9 makes it an e acute. The events vector is not cleared in between, so
  // the later check lists both keys.
  terminal::decodeInput(decoder, "5D\xC3", events);
  EXPECT_EQ(keyCodes(events), (std::vector<int>{-115}));
  terminal::decodeInput(decoder, "\xA9", events);
  EXPECT_EQ(keyCodes(events), (std::vector<int>{-115, 130}));
  EXPECT_TRUE(decoder.pending.empty());

  // An unfinished sequence resolves to what its bytes are on their own.
  events.clear();
  terminal::decodeInput(decoder, "\x1B[1;", events);
  terminal::decodePendingAfterTimeout(decoder, events);
  // ESC and [ pair up as Alt+[, -26; the 1 and the ; remain as plain characters.
  EXPECT_EQ(keyCodes(events), (std::vector<int>{-26, '1', ';'}));
}

TEST(TerminalKeys, BracketedPasteIsTextUpToItsEnd) {
  // Inside a paste ESC comes out as 27 and the bytes after it as characters, even for a mouse
  // report, so pasted text cannot trigger commands through escape sequences. UTF-8 decoding and
  // the Backspace mapping still apply. After the end marker ESC [B is Down again, -80.
  checkKeys(
      {
          {"escape sequences in a paste are text",
           esc("[200~") + "a" + esc("[A") + esc("[<0;1;1M") + esc("[201~") + esc("[B"),
           {'a', 27, '[', 'A', 27, '[', '<', '0', ';', '1', ';', '1', 'M', -80}},
          {"characters and control keys as typed",
           esc("[200~") + "\xC3\xA9\r\x7F" + esc("[201~"),
           {130, 13, 8}},
      },
      xtermConfig());

  // The end may come in a later read, split anywhere.
  terminal::InputDecoder decoder;
  std::vector<InputEvent> events;
  terminal::decodeInput(decoder, esc("[200~ab"), events);
  EXPECT_TRUE(decoder.pasting);
  // The c is delivered at once, but ESC [20 may be the start of the end marker and is held back.
  // The next read's 1~ completes the marker, and the arrow key behind it in the same read is
  // decoded as a key again.
  terminal::decodeInput(decoder, "c\x1B[20", events);
  EXPECT_EQ(keyCodes(events), (std::vector<int>{'a', 'b', 'c'}));
  terminal::decodeInput(decoder, "1~" + esc("[A"), events);
  EXPECT_FALSE(decoder.pasting);
  EXPECT_EQ(keyCodes(events), (std::vector<int>{'a', 'b', 'c', -72}));

  // What only looked like the start of the end is text once nothing follows.
  events.clear();
  terminal::decodeInput(decoder, esc("[200~") + "x\x1B[2", events);
  terminal::decodePendingAfterTimeout(decoder, events);
  // In a paste the held bytes come out singly, 27 and then [, and not as Alt+[ the way they would
  // outside one. The timeout does not end the paste: that takes the end marker, so pasting stays
  // true.
  EXPECT_EQ(keyCodes(events), (std::vector<int>{'x', 27, '[', '2'}));
  EXPECT_TRUE(decoder.pasting);
}

// Cells count from 0, while SGR reports count from 1: a report of 58;2 is move(57, 1).
InputEvent move(int column, int row) {
  InputEvent event{InputEvent::Move};
  event.column = column;
  event.row = row;
  return event;
}

// Sets no column or row; the place of a press or release is that of the last move before it.
InputEvent button(InputEvent::Kind kind, Button which) {
  InputEvent event{kind};
  event.button = which;
  return event;
}

const InputEvent kLeftDown = button(InputEvent::Press, Button::Left);
const InputEvent kLeftUp = button(InputEvent::Release, Button::Left);
const InputEvent kRightDown = button(InputEvent::Press, Button::Right);
const InputEvent kRightUp = button(InputEvent::Release, Button::Right);

// Legacy reports carry button, column and row as bytes offset by 32, 1-based.
std::string legacy(int code, int column, int row) {
  // The arguments count from 0, hence 33 and not 32 for the position: legacy(0, 57, 1) ends in the
  // bytes 32, 90 and 34. A byte holds at most 255, so 222 is the largest column or row this form
  // can carry.
  return esc("[M") + static_cast<char>(32 + code) + static_cast<char>(33 + column) +
         static_cast<char>(33 + row);
}

struct MouseCase {
  const char* what;
  std::string bytes;
  std::vector<InputEvent> events;
};

TEST(TerminalMouse, Reports) {
  // A move comes before the button change and is left out when the cell is unchanged, so a click
  // gives one move. The first report gives a move even at cell 0, 0. Adding 32 to an SGR button
  // marks motion, so 35 is motion with no button held. A legacy release is code 3 and names no
  // button, so the decoder has to remember which is down. The 1015 form offsets its button by 32:
  // there 35 is a release, not motion.
  const std::vector<MouseCase> cases = {
      {"SGR click", esc("[<0;58;2M") + esc("[<0;58;2m"), {move(57, 1), kLeftDown, kLeftUp}},
      {"SGR right click", esc("[<2;1;1M") + esc("[<2;1;1m"), {move(0, 0), kRightDown, kRightUp}},
      {"SGR motion without buttons",
       esc("[<35;10;5M") + esc("[<35;11;5M"),
       {move(9, 4), move(10, 4)}},
      {"SGR drag",
       esc("[<0;3;3M") + esc("[<32;4;3M") + esc("[<0;4;3m"),
       {move(2, 2), kLeftDown, move(3, 2), kLeftUp}},
      {"SGR both buttons",
       esc("[<0;5;5M") + esc("[<2;5;5M") + esc("[<0;5;5m") + esc("[<2;5;5m"),
       {move(4, 4), kLeftDown, kRightDown, kLeftUp, kRightUp}},
      {"SGR middle button ignored", esc("[<1;7;7M") + esc("[<1;7;7m"), {move(6, 6)}},
      {"SGR wheel ignored", esc("[<64;7;7M") + esc("[<65;7;7M"), {}},
      {"SGR with modifiers", esc("[<16;2;2M") + esc("[<16;2;2m"), {move(1, 1), kLeftDown, kLeftUp}},
      {"SGR far beyond 223 columns", esc("[<35;300;40M"), {move(299, 39)}},
      {"legacy click (tmux-256color announces it)",
       legacy(0, 57, 1) + legacy(3, 57, 1),
       {move(57, 1), kLeftDown, kLeftUp}},
      {"legacy right click",
       legacy(2, 10, 3) + legacy(3, 10, 3),
       {move(10, 3), kRightDown, kRightUp}},
      {"legacy motion", legacy(35, 1, 1) + legacy(35, 2, 1), {move(1, 1), move(2, 1)}},
      {"legacy motion without buttons releases a lost release",
       legacy(0, 1, 1) + legacy(35, 2, 1),
       {move(1, 1), kLeftDown, move(2, 1), kLeftUp}},
      {"urxvt 1015", esc("[32;20;10M") + esc("[35;20;10M"), {move(19, 9), kLeftDown, kLeftUp}},
      {"mouse and keys in one read",
       "a" + esc("[<35;2;2M") + "b",
       {InputEvent{InputEvent::Key, 'a'}, move(1, 1), InputEvent{InputEvent::Key, 'b'}}},
  };
  for (const MouseCase& c : cases) {
    // The default configuration is enough here, as mouse reports do not depend on a terminal's key
    // strings.
    terminal::InputDecoder decoder;
    EXPECT_EQ(decodeAll(decoder, c.bytes), c.events) << c.what;
  }
}

TEST(TerminalMouse, LegacyReportSplitAcrossReads) {
  terminal::InputDecoder decoder;
  std::vector<InputEvent> events;
  std::string report = legacy(0, 4, 6);
  // The cut falls after ESC [ M and the button byte. M could end an ordinary sequence, so the
  // decoder has to know that three more bytes belong to this one and wait for column and row.
  terminal::decodeInput(decoder, report.substr(0, 4), events);
  EXPECT_TRUE(events.empty());
  terminal::decodeInput(decoder, report.substr(4), events);
  EXPECT_EQ(events, (std::vector<InputEvent>{move(4, 6), kLeftDown}));
}

TEST(Cp437, GlyphsBothWays) {
  EXPECT_EQ(platform::kCp437ToUnicode[0x00], U' ');
  EXPECT_EQ(platform::kCp437ToUnicode[0x18], U'\u2191');
  EXPECT_EQ(platform::kCp437ToUnicode[0x1B], U'\u2190');
  EXPECT_EQ(platform::kCp437ToUnicode[0x7F], U'\u2302');
  EXPECT_EQ(platform::kCp437ToUnicode[0xC9], U'\u2554');
  EXPECT_EQ(platform::kCp437ToUnicode[0xD6], U'\u2553');
  EXPECT_EQ(platform::kCp437ToUnicode[0xDD], U'\u258C');
  EXPECT_EQ(platform::kCp437ToUnicode[0xFF], U'\u00A0');
  // The way back is checked from 32 on, without 127. Lower codes have glyphs too, but they can
  // clash: 0x00 and 0x20 both show a space, and the space must map back to 32.
  for (int byte = 32; byte < 256; ++byte) {
    if (byte == 127) continue;
    EXPECT_EQ(platform::unicodeToCp437(platform::kCp437ToUnicode[byte]), byte) << byte;
  }
  // 0 is the answer for a character without a CP437 code; typed at the keyboard, the same euro
  // sign becomes kKeyOutsideCp437.
  EXPECT_EQ(platform::unicodeToCp437(U'\u20AC'), 0);
}

}  // namespace
