// The history of games printed for the player outside the game: every game
// as CSV for a spreadsheet, or a short table of the trend. Plain text
// built from a History; nothing here reads a file or opens a window.
#pragma once

#include <string>

#include "HistoryFile.h"

namespace history_report {

// The CSV header, and after it one line per month of folded games (its
// month as the date) and one per game, oldest first.
std::string csv(const history_file::History& history);
// Speed and accuracy by month and mode, then the last ten games against
// the ten before them; a line saying there is nothing for an empty history.
std::string summary(const history_file::History& history);

}  // namespace history_report
