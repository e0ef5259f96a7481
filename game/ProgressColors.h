// The progress screen's colours: its rows (progress::pageRows) cut into
// runs of one colour each, worked out once when the screen opens so that
// drawing a frame is a handful of drawString calls. Bars have a colour of
// their own, the best is marked in another, and each key of the keyboard
// picture and of the worst keys takes the colour of its miss rate.
#pragma once

#include <string>
#include <vector>

#include <korvane/Ink.h>
#include "ProgressFigures.h"

namespace progress {

const ko::Color BAR_COLOR = ko::CYAN;
const ko::Color BEST_COLOR = ko::MAGENTA;
const sf::Color AXIS_RGB = sf::Color(128, 128, 128);
// Key colours, by missMark: never missed, under 5 %, under 15 %, more,
// and keys untyped or typed too rarely to rate.
const ko::Color NEVER_MISSED_COLOR = ko::GREEN;
const ko::Color SELDOM_MISSED_COLOR = ko::YELLOW;
const sf::Color OFTEN_MISSED_RGB = sf::Color(255, 140, 0);
const ko::Color MOSTLY_MISSED_COLOR = ko::RED;
const sf::Color UNRATED_RGB = sf::Color(128, 128, 128);

// Text drawn in one colour from a cell on.
struct ColoredRun {
  int row = 0;
  int col = 0;
  // UTF-8, one code point per cell.
  std::string text;
  ko::Ink ink;
};

// The colour of key's miss rate.
ko::Ink missInk(const Progress& progress, char32_t key);
// rows, which pageRows made of progress, in runs; spaces are not drawn.
std::vector<ColoredRun> coloredRuns(const Progress& progress, const std::vector<std::string>& rows);

}  // namespace progress
