/*
 * Measures the formatted text with one vsnprintf pass, then prints it into a string grown by
 * exactly that length; every function here ends in appendPrintedList.
 */
#include "document/printed.h"

#include <cstdio>

void appendPrintedList(std::string& out, const char* format, va_list arguments) {
  // Measuring consumes the list it is given, so the second pass needs `arguments` untouched.
  va_list copy;
  va_copy(copy, arguments);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A format error or empty text leaves `out` unchanged.
  if (length <= 0) return;
  std::size_t start = out.size(), size = static_cast<std::size_t>(length);
  out.resize(start + size);
  // vsnprintf ends the text with a NUL, which the string keeps past its end.
  std::vsnprintf(out.data() + start, size + 1, format, arguments);
}

void appendPrinted(std::string& out, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  appendPrintedList(out, format, arguments);
  va_end(arguments);
}

std::string printedList(const char* format, va_list arguments) {
  std::string out;
  appendPrintedList(out, format, arguments);
  return out;
}

std::string printed(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string out = printedList(format, arguments);
  va_end(arguments);
  return out;
}
