// The typing record kept across games beside the high-score file: plain
// text, one "name value" line per figure, every line ending in a line end.
// An editor's traces (a byte-order mark, CR LF line ends, trailing blanks
// and blank lines) are allowed. A file that is not that (missing, cut
// short, holding garbage or impossible numbers) counts as no history; one
// that held anything is kept aside before the next save begins a new one,
// since it may be years of history only this version cannot read. Writing
// goes through a temporary file and a lock, as the high score does.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "PlayChoices.h"
#include "TypingTally.h"

namespace stats_file {

// The largest file that is read; a longer one counts as no history.
const std::size_t MAX_SIZE = 4096;
// Counts stop growing here, far beyond any lifetime of play.
const long long MAX_COUNT = 1000000000000LL;
// Above this a speed is not a typing speed.
const long long MAX_WPM = 1000000;
// Games with fewer keys hit or missed than this do not count for the best
// accuracy: three keys typed right would otherwise make a best that never
// falls.
const int MIN_KEYS_FOR_ACCURACY = 20;

// The figures of one way of playing.
struct ModeRecord {
  long long games = 0;
  long long typed_keys = 0;
  long long hits = 0;
  long long chars_removed = 0;
  long long steps_in_play = 0;
  // Typed keys that repeated a letter already gone; older files lack them
  // and count none.
  long long repeats = 0;
  // Time in play by the play clock; older files lack it, and their steps
  // stand in for it.
  long long milliseconds_in_play = 0;
  long long best_wpm = 0;
  // Games of at least MIN_KEYS_FOR_ACCURACY typed keys; best_accuracy
  // means something only when there was one.
  long long accuracy_games = 0;
  long long best_accuracy = 0;
};

// The games of the game as it always played, and apart from them those
// typed in order: their figures are written under the same names with
// "words_" before each, only once one of them is not zero. A file that has
// any of those has them all (but those older files lack).
struct TypingRecord : ModeRecord {
  ModeRecord words;
  // Lines of figures this version does not know ("name value\n" each), left
  // for the newer version that wrote them.
  std::string others;

  // The figures of the games played the way mode says.
  ModeRecord& of(PlayMode mode);
  const ModeRecord& of(PlayMode mode) const;
};

// Fills *p_record from a file's text; returns 0, or -1 (leaving *p_record
// alone) unless every figure is there once (those older files lack may be
// missing), well formed and possible.
int parse(const std::string& text, TypingRecord* p_record);
// The file's text; of the other figures only as many as keep it within
// MAX_SIZE, so that it can always be read back.
std::string format(const TypingRecord& record);
// The record with one more game added, to the figures of its way of
// playing.
TypingRecord withGame(const TypingRecord& record, const TypingTally& game);

// The record in path; an empty one when there is no good file.
TypingRecord read(const std::string& path);
// Adds the games to the record in path under the save lock, waiting for it
// at most wait. *p_before gets the record as it was (empty when there was
// no good one). A file that held something but no good record is first
// kept aside (atomic_file::keepAside), its new name in *p_kept_aside (left
// empty otherwise). Returns 0, 1 when the lock stayed busy, or -1 when the
// file could not be replaced or kept aside; the file is then untouched.
int addGames(const std::string& path, const std::vector<TypingTally>& games,
             std::chrono::milliseconds wait, TypingRecord* p_before,
             std::string* p_kept_aside = nullptr);
// One game, waiting for the lock as long as atomic_file::LOCK_WAIT.
int addGame(const std::string& path, const TypingTally& game, TypingRecord* p_before,
            std::string* p_kept_aside = nullptr);
// Removes temporaries of killed saves; see atomic_file.
int removeStaleTemporaries(const std::string& path);

}  // namespace stats_file
