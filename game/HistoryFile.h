// The history of games, beside the typing record: one line per finished
// game (when it ended, how it was played, its figures and each key's typed
// and missed counts), and for games long past one line per month and way
// of playing that sums them, so that the file stays small however long
// the player plays. Plain text under a header line:
//   korvane history 1
//   month YEAR-MM MODE GAMES MS KEYS HITS TYPOS REPEATS POINTS BEST_WPM BEST_ACC KEYS
//   game ENDED MODE PACE POINTS MS KEYS HITS TYPOS REPEATS WPM ACC KEYS TEXTS
// KEYS is "-" or "code:typed:missed" entries (code in hexadecimal) joined
// by commas; an accuracy is "-" for none; TEXTS is "-" for the built-in
// ones, or the file's name with every byte that is not plain printable
// ASCII (and "%" and "-") written as %XX.
// A line that is not one of those is skipped by readers and the file kept
// aside before the next save, so that a newer version's history or a
// damaged one is never lost. Writing goes through a temporary file and a
// lock, as the typing record's does.
#pragma once

#include <chrono>
#include <cstddef>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "PlayChoices.h"
#include "TypingTally.h"

namespace history_file {

// The largest file that is read; a longer one is kept aside and begun anew.
const std::size_t MAX_SIZE = 8 * 1024 * 1024;
// Games kept one by one; older ones are folded into their month's line.
const std::size_t MAX_GAMES = 5000;
// Counts stop growing here.
const long long MAX_COUNT = 1000000000000LL;
// Above this a speed is not a typing speed.
const long long MAX_WPM = 1000000;
const char HEADER[] = "korvane history 1";

struct KeyCount {
  long long typed = 0;
  long long missed = 0;
};

// Counts per key in the order of the keys' code points. A sorted vector:
// a history holds thousands of games of a few dozen keys each, and a map
// node per key made reading it twice as slow.
class KeyCounts {
 public:
  using Entry = std::pair<char32_t, KeyCount>;

  // The key's counts, added in their place when it has none.
  KeyCount& operator[](char32_t key);
  // Throws std::out_of_range when the key has no counts.
  const KeyCount& at(char32_t key) const;
  std::size_t count(char32_t key) const;
  // Adds key after the others; returns false, adding nothing, unless it
  // comes after every one of them.
  bool append(char32_t key, const KeyCount& counts);
  void reserve(std::size_t keys);
  void clear();
  bool empty() const;
  std::size_t size() const;
  std::vector<Entry>::const_iterator begin() const;
  std::vector<Entry>::const_iterator end() const;

 private:
  std::vector<Entry> entries;

  std::vector<Entry>::const_iterator find(char32_t key) const;
};

// Figures shared by a game and a month of them.
struct Figures {
  PlayMode mode = PlayMode::LETTERS;
  long long points = 0;
  long long milliseconds = 0;
  long long keys = 0;
  long long hits = 0;
  long long typos = 0;
  long long repeats = 0;
  KeyCounts key_counts;
};

struct GameRecord : Figures {
  // Seconds since 1970 (UTC) when the game ended.
  long long ended = 0;
  Pace pace = Pace::NORMAL;
  // The texts file's name; empty for the built-in texts.
  std::string texts;
  long long wpm = 0;
  // Whole percent, -1 for none.
  int accuracy = -1;
};

struct MonthSummary : Figures {
  int year = 1970;
  int month = 1;
  long long games = 0;
  long long best_wpm = 0;
  // -1 when no game had an accuracy.
  int best_accuracy = -1;
};

struct History {
  // Oldest first; at most one per month and mode.
  std::vector<MonthSummary> months;
  // Oldest first.
  std::vector<GameRecord> games;
};

// The record of a finished game that ended at ended, with points, played
// with pace and texts_file (a path; empty for the built-in texts).
GameRecord gameRecord(const TypingTally& tally, long long points, std::time_t ended, Pace pace,
                      const std::string& texts_file);

// Fills *p_history from a file's text, skipping the lines that are not
// good. Returns how many were skipped, or -1 (leaving *p_history empty)
// when the text is not a history at all: no header, or over MAX_SIZE.
// Empty text is an empty history.
int parse(const std::string& text, History* p_history);
// The file's text.
std::string format(const History& history);
// history with its oldest games folded into month lines until at most
// MAX_GAMES remain.
History folded(History history);
// The (year, month) in UTC of a time.
void monthOf(long long seconds, int* p_year, int* p_month);

// The history in path; empty when there is none. A damaged file gives the
// lines that can be read.
History read(const std::string& path);
// Adds games to the history in path under the save lock, waiting for it at
// most wait. A file that held something that does not read back whole is
// first kept aside (atomic_file::keepAside), its new name in *p_kept_aside.
// Returns 0, 1 when the lock stayed busy, or -1 when the file could not be
// replaced or kept aside; the file is then untouched.
int addGames(const std::string& path, const std::vector<GameRecord>& games,
             std::chrono::milliseconds wait, std::string* p_kept_aside = nullptr);
// Removes temporaries of killed saves (see atomic_file), once any save has
// been begun.
int removeStaleTemporaries(const std::string& path);

}  // namespace history_file
