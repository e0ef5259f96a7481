// The progress screen's text, row by row: the charts of speed and accuracy
// over the last games and days, the keyboard with the keys' miss rates,
// the worst keys and the totals per mode. At most 24 rows of at most 80
// cells (UTF-8, one cell per character), so that a test reads the screen
// as a player sees it; the colours are the drawing's.
#pragma once

#include <string>
#include <vector>

#include "ProgressFigures.h"

namespace progress {

// The rows of the keyboard picture: the letter keys in their rows, each
// letter followed by a mark of its miss rate (see missMark), then the rows
// are indented as on a keyboard.
std::vector<std::string> keyboardRows(const Progress& progress);
// A key's mark in the picture: " " untyped or not yet rated, "." never
// missed, "-" under 5 %, "+" under 15 %, "!" from 15 %.
const char* missMark(const Progress& progress, char32_t key);
// Every row of the screen.
std::vector<std::string> pageRows(const Progress& progress);

}  // namespace progress
