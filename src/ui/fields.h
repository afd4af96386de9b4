// Modal text and number entry fields in a 12 x 3 box.
#pragma once

#include <cstdint>

#include "document/document.h"
#include "ui/screen.h"

constexpr int kFieldWidth = 12, kFieldHeight = 3;

// What a text field types into: a title and its NUL.
using TypedTitle = char[kTitleSize];
// Whether a text field starts with the buffer's text or empty.
enum class FieldStart { Empty, Kept };
// Each field saves the cells under its box and puts them back when it closes;
// buffer holds at least kTitleSize characters.
void textField(int column, int row, const char* label, char* buffer, FieldStart start);
void numberField(int column, int row, const char* label, std::int16_t& result, std::int16_t maximum,
                 std::int16_t minimum);
