#include "terminal/input_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/cp437_unicode.h"

namespace terminal {

namespace {

constexpr char kEsc = '\x1B';

// PC scan codes of the named keys: alone, with Shift, with Ctrl, with Alt.
struct ScanCodes {
  int normal, shift, ctrl, alt;
};
constexpr ScanCodes kNamedKeyScans[] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
    {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153},   {75, 75, 115, 155},
    {77, 77, 116, 157}, {79, 79, 117, 159}, {80, 80, 145, 160},   {81, 81, 118, 161},
    {82, 82, 146, 162}, {83, 83, 147, 163},
};

// Scan codes that Alt gives with the keys of a US layout, either shift state.
constexpr const char* kAltLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr int kAltLetterRowScan[] = {16, 30, 44};
struct AltSymbol {
  const char* symbols;
  int scan;
};
constexpr AltSymbol kAltSymbols[] = {
    {"1!", 120}, {"2@", 121}, {"3#", 122}, {"4$", 123}, {"5%", 124}, {"6^", 125}, {"7&", 126},
    {"8*", 127}, {"9(", 128}, {"0)", 129}, {"-_", 130}, {"=+", 131}, {"[{", 26},  {"]}", 27},
    {";:", 39},  {"'\"", 40}, {"`~", 41},  {"\\|", 43}, {",<", 51},  {".>", 52},  {"/?", 53},
};
constexpr int kAltBackspaceScan = 14, kAltEnterScan = 28, kAltEscapeScan = 1;
constexpr int kCtrlTabScan = 148, kAltTabScan = 165, kCtrlTwoScan = 3;

// Control characters that Ctrl gives with punctuation keys.
struct CtrlSymbol {
  const char* symbols;
  int code;
};
constexpr CtrlSymbol kCtrlSymbols[] = {
    {"[{", 27}, {"\\|", 28}, {"]}", 29}, {"6^", 30}, {"-_", 31},
};

bool isAlt(int modifiers) {
  return (modifiers & (kAlt | kMeta)) != 0;
}

int altScan(char32_t c) {
  if (c == 0 || c >= 128) return 0;
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  int ch = static_cast<int>(c);
  for (int row = 0; row < 3; ++row) {
    if (const char* found = std::strchr(kAltLetterRows[row], ch))
      return kAltLetterRowScan[row] + static_cast<int>(found - kAltLetterRows[row]);
  }
  for (const AltSymbol& symbol : kAltSymbols)
    if (std::strchr(symbol.symbols, ch)) return symbol.scan;
  return 0;
}

// A control character as the letter or symbol key that Ctrl was held with.
char32_t keyOfControl(char32_t c) {
  if (c >= 1 && c <= 26) return U'a' + (c - 1);
  constexpr char32_t kSymbols[] = {U'[', U'\\', U']', U'6', U'-'};
  return c >= 27 && c <= 31 ? kSymbols[c - 27] : c;
}

int withAlt(char32_t c) {
  int scan = altScan(keyOfControl(c));
  return scan ? -scan : 0;
}

int withCtrl(char32_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 1);
  if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A' + 1);
  if (c == '2' || c == '@') return -kCtrlTwoScan;
  if (c == 0 || c >= 128) return 0;
  for (const CtrlSymbol& symbol : kCtrlSymbols)
    if (std::strchr(symbol.symbols, static_cast<int>(c))) return symbol.code;
  return 0;
}

}  // namespace

int namedKeyCode(NamedKey key, int modifiers) {
  if (key == NamedKey::Tab) return characterKeyCode(dos::kTab, modifiers);
  const ScanCodes& scans = kNamedKeyScans[static_cast<int>(key)];
  if (isAlt(modifiers)) return -scans.alt;
  if (modifiers & kCtrl) return -scans.ctrl;
  if (modifiers & kShift) return -scans.shift;
  return -scans.normal;
}

int characterKeyCode(char32_t c, int modifiers) {
  bool alt = isAlt(modifiers), ctrl = (modifiers & kCtrl) != 0, shift = (modifiers & kShift) != 0;
  switch (c) {
    case dos::kTab:
      return alt ? -kAltTabScan : ctrl ? -kCtrlTabScan : shift ? dos::kShiftTab : dos::kTab;
    case dos::kEnter:
    case dos::kLineFeed:
      return alt ? -kAltEnterScan : ctrl ? dos::kLineFeed : static_cast<int>(c);
    case dos::kBackspace:
    case dos::kCtrlBackspace:
      return alt ? -kAltBackspaceScan : ctrl ? dos::kCtrlBackspace : static_cast<int>(c);
    case dos::kEscape:
      return alt ? -kAltEscapeScan : dos::kEscape;
    case U' ':
      return ' ';
    default:
      break;
  }
  if (c >= 128) {
    int code = platform::unicodeToCp437(c);
    return code != 0 ? code : platform::kKeyOutsideCp437;
  }
  if (alt) return withAlt(c);
  if (ctrl && c >= 32) return withCtrl(c);
  if (shift && c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 'A');
  return static_cast<int>(c);
}

namespace {

struct Context {
  InputDecoder& decoder;
  std::vector<InputEvent>& events;
  bool timedOut;

  void key(int code) {
    if (code != 0) events.push_back({InputEvent::Key, code});
  }

  // A sequence that is no key a PC has: one refused key, not another key.
  void unknownKey() { events.push_back({InputEvent::Key, dos::kUnknownKey}); }
};

constexpr std::size_t kNeedMore = 0;

// ---------------------------------------------------------------- mouse

void setButton(Context& ctx, platform::Button button, bool down) {
  bool& state = button == platform::Button::Left ? ctx.decoder.leftDown : ctx.decoder.rightDown;
  if (state == down) return;
  state = down;
  InputEvent event{down ? InputEvent::Press : InputEvent::Release};
  event.button = button;
  ctx.events.push_back(event);
}

void releaseAll(Context& ctx) {
  setButton(ctx, platform::Button::Left, false);
  setButton(ctx, platform::Button::Right, false);
}

// One mouse report: `code` carries the button in bits 0-1 (3 = none or a
// release that names no button), motion in bit 5, wheel and extra buttons in
// bits 6-7.  SGR reports name the released button; legacy ones do not.
void mouseReport(Context& ctx, int code, int column, int row, bool sgr, bool sgrRelease) {
  if (code < 0 || (code & (64 | 128))) return;
  column = std::max(column, 0);
  row = std::max(row, 0);
  InputDecoder& d = ctx.decoder;
  if (column != d.lastColumn || row != d.lastRow) {
    InputEvent move{InputEvent::Move};
    move.column = d.lastColumn = column;
    move.row = d.lastRow = row;
    ctx.events.push_back(move);
  }
  int button = code & 3;
  bool motion = (code & 32) != 0;
  // Motion with no button held, or a legacy release: nothing is down any more.
  if (button == 3 && (motion || !sgr)) return releaseAll(ctx);
  if (motion || button == 1 || button == 3) return;
  setButton(ctx, button == 0 ? platform::Button::Left : platform::Button::Right,
            !(sgr && sgrRelease));
}

// ---------------------------------------------------------------- CSI and SS3

// The longest CSI sequence read; anything longer is no sequence.
constexpr std::size_t kLongestSequence = 64;

// A sequence's numbers, as many as its bytes can hold, kept in place: a
// mouse report comes with every move.
class Parameters {
 public:
  void push_back(int value) {
    if (count_ < values_.size()) values_[count_++] = value;
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  int operator[](std::size_t index) const { return values_[index]; }
  int back() const { return values_[count_ - 1]; }

 private:
  std::array<int, kLongestSequence> values_;  // the first count_ are set
  std::size_t count_ = 0;
};

struct Sequence {
  char prefix = 0;    // '<', '=', '>' or '?' before the parameters
  Parameters params;  // empty parameters are 0; sub-parameters dropped
  char final = 0;
};

Sequence parseParameters(std::string_view body, char final) {
  Sequence seq;
  seq.final = final;
  if (!body.empty() && std::strchr("<=>?", body.front())) {
    seq.prefix = body.front();
    body.remove_prefix(1);
  }
  int value = 0;
  bool inSubParameter = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      if (!inSubParameter) value = std::min(value * 10 + (c - '0'), 1 << 20);
    } else if (c == ':') {
      inSubParameter = true;
    } else if (c == ';') {
      seq.params.push_back(value);
      value = 0;
      inSubParameter = false;
    }
  }
  if (!body.empty()) seq.params.push_back(value);
  return seq;
}

int param(const Sequence& seq, std::size_t index, int fallback) {
  return index < seq.params.size() && seq.params[index] != 0 ? seq.params[index] : fallback;
}

// The xterm modifier parameter: 1 + a bit set of Shift, Alt, Ctrl, Meta.
int modifierBits(int parameter) {
  return parameter > 1 ? (parameter - 1) & 15 : 0;
}

// The keys of the CSI n ~ form (VT220, xterm, rxvt and the Linux console).
// Numbers 25 to 34 are what the Linux console and rxvt send for Shift+F3 to
// Shift+F10 (their Shift+F1 and Shift+F2 are the same as F11 and F12).
struct TildeKey {
  int number;
  NamedKey key;
  int modifiers;
};
constexpr TildeKey kTildeKeys[] = {
    {1, NamedKey::Home, 0},      {2, NamedKey::Insert, 0},   {3, NamedKey::Delete, 0},
    {4, NamedKey::End, 0},       {5, NamedKey::PageUp, 0},   {6, NamedKey::PageDown, 0},
    {7, NamedKey::Home, 0},      {8, NamedKey::End, 0},      {11, NamedKey::F1, 0},
    {12, NamedKey::F2, 0},       {13, NamedKey::F3, 0},      {14, NamedKey::F4, 0},
    {15, NamedKey::F5, 0},       {17, NamedKey::F6, 0},      {18, NamedKey::F7, 0},
    {19, NamedKey::F8, 0},       {20, NamedKey::F9, 0},      {21, NamedKey::F10, 0},
    {23, NamedKey::F11, 0},      {24, NamedKey::F12, 0},     {25, NamedKey::F3, kShift},
    {26, NamedKey::F4, kShift},  {28, NamedKey::F5, kShift}, {29, NamedKey::F6, kShift},
    {31, NamedKey::F7, kShift},  {32, NamedKey::F8, kShift}, {33, NamedKey::F9, kShift},
    {34, NamedKey::F10, kShift},
};

const TildeKey* tildeKey(int number) {
  for (const TildeKey& entry : kTildeKeys)
    if (entry.number == number) return &entry;
  return nullptr;
}

// Final bytes of the cursor and F1-F4 keys, in CSI and SS3 alike.  rxvt sends
// the lower-case ones for Shift (CSI) and Ctrl (SS3) with the arrows.
struct FinalKey {
  char final;
  NamedKey key;
};
constexpr FinalKey kFinalKeys[] = {
    {'A', NamedKey::Up},   {'B', NamedKey::Down}, {'C', NamedKey::Right}, {'D', NamedKey::Left},
    {'H', NamedKey::Home}, {'F', NamedKey::End},  {'P', NamedKey::F1},    {'Q', NamedKey::F2},
    {'R', NamedKey::F3},   {'S', NamedKey::F4},
};
constexpr FinalKey kRxvtArrows[] = {
    {'a', NamedKey::Up}, {'b', NamedKey::Down}, {'c', NamedKey::Right}, {'d', NamedKey::Left}};

template <std::size_t N>
bool finalKey(const FinalKey (&table)[N], char final, NamedKey& key) {
  for (const FinalKey& entry : table) {
    if (entry.final == final) {
      key = entry.key;
      return true;
    }
  }
  return false;
}

// A key reported by its Unicode code point (CSI u, xterm's CSI 27;m;c ~).
int codePointKey(char32_t c, int modifiers) {
  if (c == 8 || c == 127) c = dos::kBackspace;  // the Backspace key, whatever it sends
  if (c >= 0xE000 && c <= 0xF8FF) return 0;     // functional keys in the private-use area
  return characterKeyCode(c, modifiers);
}

// Bracketed paste: CSI 200 ~ before the pasted text, CSI 201 ~ after it.
constexpr int kPasteStart = 200, kPasteEndNumber = 201;
constexpr std::string_view kPasteEnd = "\x1B[201~";

// Focus reports (CSI I, CSI O) tell of the window, not of a key.
bool isFocusReport(const Sequence& seq) {
  return seq.params.empty() && (seq.final == 'I' || seq.final == 'O');
}

void interpretCsi(Context& ctx, const Sequence& seq, int outer) {
  if (!seq.prefix && seq.final == '~' && seq.params.size() == 1) {
    // The end of a paste outside one is left over from a paste cut short.
    if (seq.params[0] == kPasteStart) ctx.decoder.pasting = true;
    if (seq.params[0] == kPasteStart || seq.params[0] == kPasteEndNumber) return;
  }
  if (seq.prefix == '<') {
    if ((seq.final == 'M' || seq.final == 'm') && seq.params.size() >= 3)
      mouseReport(ctx, seq.params[0], seq.params[1] - 1, seq.params[2] - 1, true, seq.final == 'm');
    return;
  }
  if (seq.prefix) return;  // answers to queries, never sent for a key
  NamedKey key;
  int modifiers = outer | modifierBits(param(seq, 1, 1));
  switch (seq.final) {
    case 'M':
      if (seq.params.size() >= 3)
        mouseReport(ctx, seq.params[0] - 32, seq.params[1] - 1, seq.params[2] - 1, false, false);
      return;
    case '~':
    case '^':
    case '$':
    case '@': {
      int number = param(seq, 0, 0);
      if (number == 27 && seq.params.size() >= 3)
        return ctx.key(codePointKey(static_cast<char32_t>(seq.params[2]), modifiers));
      const TildeKey* entry = tildeKey(number);
      if (!entry) return ctx.unknownKey();
      int extra = entry->modifiers;
      if (seq.final == '^' || seq.final == '@') extra |= kCtrl;
      if (seq.final == '$' || seq.final == '@') extra |= kShift;
      return ctx.key(namedKeyCode(entry->key, modifiers | extra));
    }
    case 'Z':
      return ctx.key(characterKeyCode(dos::kTab, modifiers | kShift));
    case 'u':
      return ctx.key(codePointKey(static_cast<char32_t>(param(seq, 0, 0)), modifiers));
    default:
      break;
  }
  // F1 to F4 come as CSI only with a modifier (CSI 1;2P); a bare CSI P is
  // another terminal's Delete in its normal keypad mode.
  bool modifiedOnly = seq.final >= 'P' && seq.final <= 'S';
  if (finalKey(kFinalKeys, seq.final, key) && (!modifiedOnly || seq.params.size() >= 2))
    return ctx.key(namedKeyCode(key, modifiers));
  if (finalKey(kRxvtArrows, seq.final, key)) return ctx.key(namedKeyCode(key, modifiers | kShift));
  if (!isFocusReport(seq)) ctx.unknownKey();
}

// Keypad keys in application mode (SS3 j to y, X, M).
int keypadCharacter(char final) {
  constexpr std::string_view kFinals = "jklmnopqrstuvwxyX";
  constexpr std::string_view kCharacters = "*+,-./0123456789=";
  if (final == 'M') return dos::kEnter;
  std::size_t index = kFinals.find(final);
  return index == std::string_view::npos ? 0 : kCharacters[index];
}

void interpretSs3(Context& ctx, const Sequence& seq, int outer) {
  int modifiers = outer | modifierBits(seq.params.empty() ? 1 : seq.params.back());
  NamedKey key;
  if (finalKey(kFinalKeys, seq.final, key)) return ctx.key(namedKeyCode(key, modifiers));
  if (finalKey(kRxvtArrows, seq.final, key)) return ctx.key(namedKeyCode(key, modifiers | kCtrl));
  int character = keypadCharacter(seq.final);
  if (character == 0) return ctx.unknownKey();
  ctx.key(character);
}

// `outer`: Alt sent as an Esc before the sequence (rxvt), which the name adds to.
bool lookUpTerminfo(Context& ctx, std::string_view token, int outer) {
  for (const KeySequence& entry : ctx.decoder.config.terminfoKeys) {
    if (entry.bytes == token) {
      ctx.key(namedKeyCode(entry.key, entry.modifiers | outer));
      return true;
    }
  }
  return false;
}

bool inRange(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

// The start of `s` (ESC and the introducer) could not become a sequence: it
// was Alt with '[' or 'O'.  The rest is read again on its own.
std::size_t altIntroducer(Context& ctx, std::string_view s, int outer) {
  ctx.key(characterKeyCode(static_cast<unsigned char>(s[1]), outer | kAlt));
  return 2;
}

// ESC [ ... final, ESC [ [ x (Linux console F1-F5), ESC [ M b x y (legacy mouse).
std::size_t parseCsi(Context& ctx, std::string_view s, int outer) {
  if (s.size() < 3) return ctx.timedOut ? altIntroducer(ctx, s, outer) : kNeedMore;
  if (s[2] == '[') {
    if (s.size() < 4) return ctx.timedOut ? altIntroducer(ctx, s, outer) : kNeedMore;
    if (!inRange(s[3], 'A', 'E')) return altIntroducer(ctx, s, outer);
    if (!lookUpTerminfo(ctx, s.substr(0, 4), outer))
      ctx.key(namedKeyCode(static_cast<NamedKey>(s[3] - 'A'), outer));
    return 4;
  }
  if (s[2] == 'M') {
    if (s.size() < 6) return ctx.timedOut ? altIntroducer(ctx, s, outer) : kNeedMore;
    auto byte = [&](int i) { return static_cast<int>(static_cast<unsigned char>(s[i])); };
    mouseReport(ctx, byte(3) - 32, byte(4) - 33, byte(5) - 33, false, false);
    return 6;
  }
  std::size_t i = 2;
  while (i < s.size() && i < kLongestSequence && inRange(s[i], 0x30, 0x3F)) ++i;
  if (i == s.size()) return ctx.timedOut ? altIntroducer(ctx, s, outer) : kNeedMore;
  unsigned char final = static_cast<unsigned char>(s[i]);
  // rxvt ends shifted keys with '$'; no other sequence with that byte reaches us.
  if (final != '$' && !inRange(final, 0x40, 0x7E)) return altIntroducer(ctx, s, outer);
  // A mouse report (ESC [ <) names no key.
  std::string_view token = s.substr(0, i + 1);
  if (s[2] == '<' || !lookUpTerminfo(ctx, token, outer))
    interpretCsi(ctx, parseParameters(s.substr(2, i - 2), static_cast<char>(final)), outer);
  return i + 1;
}

// ESC O final, optionally with a modifier parameter (ESC O 5 A, ESC O 1;2P).
std::size_t parseSs3(Context& ctx, std::string_view s, int outer) {
  std::size_t i = 2;
  while (i < s.size() && i < 8 && (inRange(s[i], '0', '9') || s[i] == ';')) ++i;
  if (i == s.size()) return ctx.timedOut ? altIntroducer(ctx, s, outer) : kNeedMore;
  if (!inRange(s[i], 0x40, 0x7E)) return altIntroducer(ctx, s, outer);
  if (!lookUpTerminfo(ctx, s.substr(0, i + 1), outer))
    interpretSs3(ctx, parseParameters(s.substr(2, i - 2), s[i]), outer);
  return i + 1;
}

// ---------------------------------------------------------------- plain keys

// A control byte as a key: Backspace is whichever byte terminfo names, the
// other of BS and DEL is Ctrl+Backspace; NUL is Ctrl+2.
int controlKey(const DecoderConfig& config, unsigned char byte) {
  if (byte == config.backspaceByte) return dos::kBackspace;
  if (byte == 0x08 || byte == 0x7F) return dos::kCtrlBackspace;
  if (byte == 0) return -kCtrlTwoScan;
  return byte;
}

void asciiKey(Context& ctx, unsigned char byte, int modifiers) {
  int code = byte < 0x20 || byte == 0x7F ? controlKey(ctx.decoder.config, byte) : byte;
  ctx.key(code < 0 ? code : characterKeyCode(static_cast<char32_t>(code), modifiers));
}

std::size_t utf8Length(unsigned char lead) {
  if (inRange(lead, 0xC2, 0xDF)) return 2;
  if (inRange(lead, 0xE0, 0xEF)) return 3;
  if (inRange(lead, 0xF0, 0xF4)) return 4;
  return 0;
}

// One key that is not an escape sequence: a byte, or one UTF-8 character.
// Bytes that cannot be UTF-8 carry 8-bit meta: Alt with the low seven bits.
std::size_t parsePlain(Context& ctx, std::string_view s, int modifiers) {
  unsigned char lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) {
    asciiKey(ctx, lead, modifiers);
    return 1;
  }
  std::size_t length = ctx.decoder.config.utf8 ? utf8Length(lead) : 0;
  if (length != 0 && s.size() < length && !ctx.timedOut) return kNeedMore;
  char32_t codePoint = length ? lead & (0x7F >> length) : 0;
  for (std::size_t i = 1; length != 0 && i < length; ++i) {
    unsigned char next = i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
    if (!inRange(next, 0x80, 0xBF)) length = 0;
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  if (length == 0) {
    asciiKey(ctx, lead & 0x7F, modifiers | kAlt);
    return 1;
  }
  ctx.key(characterKeyCode(codePoint, modifiers));
  return length;
}

// ---------------------------------------------------------------- escape

std::size_t parseEscape(Context& ctx, std::string_view s, int outer);

// ESC ESC: Alt with an escape sequence (rxvt, some xterm settings), or two Escs.
std::size_t parseDoubleEscape(Context& ctx, std::string_view s) {
  if (s.size() < 3 && !ctx.timedOut) return kNeedMore;
  if (s.size() >= 3 && (s[2] == '[' || s[2] == 'O')) {
    std::size_t used = parseEscape(ctx, s.substr(1), kAlt);
    return used == kNeedMore ? kNeedMore : used + 1;
  }
  ctx.key(dos::kEscape);
  return 1;
}

std::size_t parseEscape(Context& ctx, std::string_view s, int outer) {
  if (s.size() < 2) {
    if (!ctx.timedOut) return kNeedMore;
    ctx.key(characterKeyCode(dos::kEscape, outer));
    return 1;
  }
  if (s[1] == '[') return parseCsi(ctx, s, outer);
  if (s[1] == 'O') return parseSs3(ctx, s, outer);
  if (s[1] == kEsc) return parseDoubleEscape(ctx, s);
  std::size_t used = parsePlain(ctx, s.substr(1), outer | kAlt);
  return used == kNeedMore ? kNeedMore : used + 1;
}

// ---------------------------------------------------------------- paste

// Inside a bracketed paste every byte is text, an ESC the Esc key, up to the
// paste's end: pasted escape sequences and mouse reports must not act.
std::size_t parsePasted(Context& ctx, std::string_view s) {
  if (s.starts_with(kPasteEnd)) {
    ctx.decoder.pasting = false;
    return kPasteEnd.size();
  }
  if (kPasteEnd.starts_with(s) && !ctx.timedOut) return kNeedMore;
  return parsePlain(ctx, s, 0);
}

void decodePending(Context& ctx) {
  std::string& pending = ctx.decoder.pending;
  std::size_t position = 0;
  while (position < pending.size()) {
    std::string_view rest = std::string_view(pending).substr(position);
    std::size_t used = ctx.decoder.pasting ? parsePasted(ctx, rest)
                       : rest[0] == kEsc   ? parseEscape(ctx, rest, 0)
                                           : parsePlain(ctx, rest, 0);
    if (used == kNeedMore) break;
    position += used;
  }
  pending.erase(0, position);
}

}  // namespace

void decodeInput(InputDecoder& decoder, std::string_view bytes, std::vector<InputEvent>& events) {
  decoder.pending.append(bytes);
  Context ctx{decoder, events, false};
  decodePending(ctx);
}

void decodePendingAfterTimeout(InputDecoder& decoder, std::vector<InputEvent>& events) {
  Context ctx{decoder, events, true};
  decodePending(ctx);
}

}  // namespace terminal
