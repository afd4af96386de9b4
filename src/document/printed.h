// printf into a std::string of whatever length the text takes: the messages
// of the readers and the listings of mmetool are built with it, and none of
// them is ever cut short.
#pragma once

#include <cstdarg>
#include <string>

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printedList(const char* format, va_list arguments);
// Appends the text to `out`.
void appendPrinted(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendPrintedList(std::string& out, const char* format, va_list arguments);
