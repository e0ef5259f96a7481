#include "ProgressColors.h"

#include <cstring>

#include <korvane/utility.h>
#include "ProgressPage.h"
#include "TypingTally.h"

namespace progress {

namespace {

using Inks = std::vector<ko::Ink>;

const char WORST_ROW_START[] = "Worst keys:";

bool isBar(char32_t ch) { return ch >= U'\u2581' && ch <= U'\u2588'; }
bool isAxis(char32_t ch) { return ch >= U'\u2500' && ch <= U'\u257f'; }

ko::Ink markInk(const char* mark) {
  switch (mark[0]) {
    case '.':
      return NEVER_MISSED_COLOR;
    case '-':
      return SELDOM_MISSED_COLOR;
    case '+':
      return OFTEN_MISSED_RGB;
    case '!':
      return MOSTLY_MISSED_COLOR;
    default:
      return UNRATED_RGB;
  }
}

void paint(Inks* p_inks, std::size_t from, std::size_t cells, const ko::Ink& ink) {
  for (std::size_t i = from; i < from + cells && i < p_inks->size(); ++i) (*p_inks)[i] = ink;
}

// Bars, axes and the best's mark, wherever a chart put them.
Inks chartInks(const std::u32string& cells) {
  Inks inks(cells.size(), ko::WHITE);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (isBar(cells[i])) inks[i] = BAR_COLOR;
    if (isAxis(cells[i])) inks[i] = AXIS_RGB;
    if (cells[i] == U'^') inks[i] = BEST_COLOR;
  }
  return inks;
}

// The legend of the key marks in the top row, each in its colour.
void paintLegend(const std::string& row, Inks* p_inks) {
  const char* const LEGEND[] = {". no misses", "- <5%", "+ <15%", "! more"};
  for (const char* entry : LEGEND) {
    const std::size_t at = row.find(entry);
    // The top row is plain ASCII: bytes are cells.
    if (at != std::string::npos) paint(p_inks, at, std::strlen(entry), markInk(entry));
  }
}

// A keyboard row: each letter, and the mark after it, in the key's colour.
void paintKeys(const Progress& progress, const std::u32string& keys, Inks* p_inks) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] < U'A' || keys[i] > U'Z') continue;
    paint(p_inks, i, 2, missInk(progress, keys[i] - U'A' + U'a'));
  }
}

// The worst keys' row: each key's name and rate in the key's colour.
void paintWorst(const Progress& progress, const std::string& row, Inks* p_inks) {
  std::size_t at = 0;
  for (const KeyRate& rate : progress.worst) {
    const std::string entry = characterName(rate.key) + " " + std::to_string(rate.percent) + "%";
    at = row.find(entry, at);
    if (at == std::string::npos) return;
    const std::size_t cell = ko::utf8ToCodePoints(row.substr(0, at)).size();
    paint(p_inks, cell, ko::utf8ToCodePoints(entry).size(), missInk(progress, rate.key));
    at += entry.size();
  }
}

// Cells of one ink, spaces taking whichever ink is running, become runs.
void appendRuns(int row, const std::u32string& cells, const Inks& inks,
                std::vector<ColoredRun>* p_runs) {
  std::size_t i = 0;
  while (i < cells.size()) {
    if (cells[i] == U' ') {
      ++i;
      continue;
    }
    ColoredRun run;
    run.row = row;
    run.col = static_cast<int>(i);
    run.ink = inks[i];
    std::size_t end = i;
    for (std::size_t j = i; j < cells.size() && (cells[j] == U' ' || inks[j] == run.ink); ++j) {
      if (cells[j] != U' ') end = j + 1;
    }
    for (; i < end; ++i) run.text += ko::codePointToUtf8(cells[i]);
    p_runs->push_back(run);
  }
}

}  // namespace

ko::Ink missInk(const Progress& progress, char32_t key) { return markInk(missMark(progress, key)); }

std::vector<ColoredRun> coloredRuns(const Progress& progress,
                                    const std::vector<std::string>& rows) {
  const std::vector<std::string> keyboard = keyboardRows(progress);
  std::vector<ColoredRun> runs;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::u32string cells = ko::utf8ToCodePoints(rows[r]);
    Inks inks = chartInks(cells);
    if (r == 0) paintLegend(rows[r], &inks);
    for (const std::string& keys : keyboard) {
      if (rows[r].compare(0, keys.size(), keys) == 0) {
        paintKeys(progress, ko::utf8ToCodePoints(keys), &inks);
      }
    }
    if (rows[r].compare(0, std::strlen(WORST_ROW_START), WORST_ROW_START) == 0) {
      paintWorst(progress, rows[r], &inks);
    }
    appendRuns(static_cast<int>(r), cells, inks, &runs);
  }
  return runs;
}

}  // namespace progress
