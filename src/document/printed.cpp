#include "document/printed.h"

#include <cstdio>

std::string printedList(const char* format, va_list arguments) {
  va_list copy;
  va_copy(copy, arguments);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) std::vsnprintf(out.data(), out.size() + 1, format, arguments);
  return out;
}

std::string printed(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string out = printedList(format, arguments);
  va_end(arguments);
  return out;
}
