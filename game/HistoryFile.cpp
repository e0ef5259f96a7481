/*
 * Reads and writes the history of games as text: a header line, then month summaries in order,
 * then one line per game, each a row of space-separated fields. parse turns text into a History
 * and counts the lines it cannot read instead of failing. format writes the same layout back, and
 * its field writers produce only what the matching parsers accept, so a saved file reads back
 * unchanged. addGames appends games through atomic_file::update; load tells it whether the stored
 * file is damaged, and folded rolls the oldest games beyond MAX_GAMES into summaries per month and
 * mode before formatting.
 */
#include "HistoryFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

#include "AtomicFile.h"

namespace history_file {

namespace {

// The position of each name is the enum's value: indexNamed's index is cast to PlayMode or Pace,
// and format indexes these arrays by the enum, so the order must match the enums'.
const char* const MODE_NAMES[] = {"letters", "words"};
const char* const PACE_NAMES[] = {"gentle", "normal", "fast"};
// The highest Unicode code point; parseKeys rejects any code above it and any surrogate from
// 0xD800 to 0xDFFF.
const char32_t MAX_CODE_POINT = 0x10FFFF;

// Sums stop at MAX_COUNT, so a summary built by folding never grows past what parseCount accepts
// when the file is read again.
long long capped(long long sum) { return std::min(sum, MAX_COUNT); }

// Digits only, no sign, at most MAX_COUNT; -1 otherwise.
long long parseCount(std::string_view digits) {
  // Thirteen digits stay below 10^13, so value * 10 cannot overflow before the MAX_COUNT test;
  // leading zeros are accepted, so "007" reads as 7.
  if (digits.empty() || digits.size() > 13) return -1;
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value <= MAX_COUNT ? value : -1;
}

// "-" for none (-1), or 0 to 100.
bool parseAccuracy(std::string_view text, int* p_accuracy) {
  // format writes an accuracy of -1, meaning none, as "-".
  if (text == "-") {
    *p_accuracy = -1;
    return true;
  }
  const long long value = parseCount(text);
  if (value < 0 || value > 100) return false;
  *p_accuracy = static_cast<int>(value);
  return true;
}

std::string accuracyField(int accuracy) { return accuracy < 0 ? "-" : std::to_string(accuracy); }

// Returns -1 for a word not in names, which parseGame and parseMonth treat as an unreadable line.
template <std::size_t N>
int indexNamed(const char* const (&names)[N], std::string_view word) {
  for (std::size_t i = 0; i < N; ++i) {
    if (word == names[i]) return static_cast<int>(i);
  }
  return -1;
}

// Lower case only, as snprintf's %x writes, so each value has a single spelling in the file.
bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
int hexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Views into text: reading thousands of games makes no copies.
std::vector<std::string_view> split(std::string_view text, char separator) {
  // Empty parts are kept: "a  b" gives "a", "", "b", and a trailing separator gives a trailing
  // empty part; the empty field then fails its own parser. With no separator left, end is npos and
  // substr takes the rest of text.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Each key is written as hex code, typed and missed, in KeyCounts' ascending order: 'a' typed 12
// times and missed 3 gives "61:12:3".
std::string keysField(const KeyCounts& counts) {
  if (counts.empty()) return "-";
  std::string text;
  char code[16];
  for (const auto& entry : counts) {
    if (!text.empty()) text += ',';
    std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(entry.first));
    text += std::string(code) + ":" + std::to_string(entry.second.typed) + ":" +
            std::to_string(entry.second.missed);
  }
  return text;
}

// The part of *p_text before separator (all of it without one), taken off
// *p_text with the separator.
std::string_view takePart(std::string_view* p_text, char separator) {
  // When no separator is left, the whole remainder is returned and *p_text is left empty.
  const std::size_t end = p_text->find(separator);
  const std::string_view part = p_text->substr(0, end);
  p_text->remove_prefix(end == std::string_view::npos ? p_text->size() : end + 1);
  return part;
}

// more is decided before takePart, so "61:5:1," ends with an empty entry that fails the colon
// count instead of being dropped.
bool parseKeys(std::string_view text, KeyCounts* p_counts) {
  p_counts->clear();
  if (text == "-") return true;
  p_counts->reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
  bool more = true;
  while (more) {
    more = text.find(',') != std::string_view::npos;
    std::string_view entry = takePart(&text, ',');
    if (std::count(entry.begin(), entry.end(), ':') != 2) return false;
    std::string_view parts[3];
    for (std::string_view& part : parts) part = takePart(&entry, ':');
    // Six hex digits at most keep code inside char32_t until the range test below.
    if (parts[0].empty() || parts[0].size() > 6) return false;
    char32_t code = 0;
    for (char c : parts[0]) {
      if (!isHex(c)) return false;
      code = code * 16 + static_cast<char32_t>(hexValue(c));
    }
    if (code > MAX_CODE_POINT || (code >= 0xD800 && code <= 0xDFFF)) return false;
    KeyCount count;
    count.typed = parseCount(parts[1]);
    count.missed = parseCount(parts[2]);
    if (count.typed < 0 || count.missed < 0 || count.missed > count.typed) return false;
    // Each key once, in order: the way they are written.
    if (!p_counts->append(code, count)) return false;
  }
  return true;
}

// Bytes a line's fields could be confused by, written as %XX.
bool isPlain(unsigned char c) { return c > 0x20 && c < 0x7F && c != '%' && c != '-'; }

// "-" alone means no file, so a literal '-' is escaped, as are spaces, which would split the
// field: "my file-1.txt" becomes "my%20file%2d1.txt".
std::string textsField(const std::string& texts) {
  if (texts.empty()) return "-";
  std::string field;
  char escape[4];
  for (unsigned char c : texts) {
    if (isPlain(c)) {
      field += static_cast<char>(c);
    } else {
      std::snprintf(escape, sizeof escape, "%%%02x", c);
      field += escape;
    }
  }
  return field;
}

bool parseTexts(std::string_view field, std::string* p_texts) {
  p_texts->clear();
  if (field == "-") return true;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c != '%') {
      if (!isPlain(c)) return false;
      *p_texts += static_cast<char>(c);
      continue;
    }
    // A '%' needs two hex digits after it: in "a%2" the '%' is at 1, 1 + 2 >= 3, and the field is
    // rejected.
    if (i + 2 >= field.size() || !isHex(field[i + 1]) || !isHex(field[i + 2])) return false;
    const int value = hexValue(field[i + 1]) * 16 + hexValue(field[i + 2]);
    // Written escaped only when it had to be, so that a file reads back
    // exactly as it was written.
    if (isPlain(static_cast<unsigned char>(value))) return false;
    *p_texts += static_cast<char>(value);
    i += 2;
  }
  // An empty field gives no text and is rejected; only "-" stands for the built-in texts.
  return !p_texts->empty();
}

// Parses the counts a game and a month share, fields[first] on, in the
// order figuresFields writes them.
bool parseFigures(const std::vector<std::string_view>& fields, std::size_t first,
                  Figures* p_figures) {
  // The pointers follow figuresFields' order: points, milliseconds, keys, hits, typos, repeats.
  long long* const counts[] = {&p_figures->points, &p_figures->milliseconds, &p_figures->keys,
                               &p_figures->hits,   &p_figures->typos,        &p_figures->repeats};
  for (std::size_t i = 0; i < 6; ++i) {
    *counts[i] = parseCount(fields[first + i]);
    if (*counts[i] < 0) return false;
  }
  // Every key counts as exactly one of hit, typo or repeat; addFigures restores this after
  // saturating.
  return p_figures->hits + p_figures->typos + p_figures->repeats == p_figures->keys;
}

std::string figuresFields(const Figures& figures) {
  return std::to_string(figures.points) + " " + std::to_string(figures.milliseconds) + " " +
         std::to_string(figures.keys) + " " + std::to_string(figures.hits) + " " +
         std::to_string(figures.typos) + " " + std::to_string(figures.repeats);
}

bool parseGame(const std::vector<std::string_view>& fields, GameRecord* p_game) {
  // "game", the end time, mode, pace, six figures, wpm, accuracy, keys and texts: fourteen fields.
  if (fields.size() != 14) return false;
  p_game->ended = parseCount(fields[1]);
  const int mode = indexNamed(MODE_NAMES, fields[2]);
  const int pace = indexNamed(PACE_NAMES, fields[3]);
  if (p_game->ended < 0 || mode < 0 || pace < 0) return false;
  p_game->mode = static_cast<PlayMode>(mode);
  p_game->pace = static_cast<Pace>(pace);
  if (!parseFigures(fields, 4, p_game)) return false;
  p_game->wpm = parseCount(fields[10]);
  return p_game->wpm >= 0 && p_game->wpm <= MAX_WPM &&
         parseAccuracy(fields[11], &p_game->accuracy) &&
         parseKeys(fields[12], &p_game->key_counts) && parseTexts(fields[13], &p_game->texts);
}

bool parseMonth(const std::vector<std::string_view>& fields, MonthSummary* p_month) {
  if (fields.size() != 14) return false;
  const std::string_view when = fields[1];
  // The month must be exactly "YYYY-MM", as monthName writes it.
  if (when.size() != 7 || when[4] != '-') return false;
  const long long year = parseCount(when.substr(0, 4));
  const long long month = parseCount(when.substr(5, 2));
  const int mode = indexNamed(MODE_NAMES, fields[2]);
  if (year < 1970 || month < 1 || month > 12 || mode < 0) return false;
  p_month->year = static_cast<int>(year);
  p_month->month = static_cast<int>(month);
  p_month->mode = static_cast<PlayMode>(mode);
  p_month->games = parseCount(fields[3]);
  // A summary exists only because at least one game was folded into it, so zero games marks the
  // line as damaged.
  if (p_month->games <= 0 || !parseFigures(fields, 4, p_month)) return false;
  p_month->best_wpm = parseCount(fields[10]);
  return p_month->best_wpm >= 0 && p_month->best_wpm <= MAX_WPM &&
         parseAccuracy(fields[11], &p_month->best_accuracy) &&
         parseKeys(fields[12], &p_month->key_counts) && fields[13] == "-";
}

std::string monthName(int year, int month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", year, month);
  return text;
}

// Tuples compare year first, then month, then mode; parse needs these to strictly increase, so
// each month and mode has at most one line.
std::tuple<int, int, int> monthKey(const MonthSummary& month) {
  return std::make_tuple(month.year, month.month, static_cast<int>(month.mode));
}

// Each sum saturates on its own, so hits may exceed keys afterwards: hits are cut to keys, typos
// to what is left, and repeats take the remainder, which keeps parseFigures' sum test true.
void addFigures(const Figures& from, Figures* p_to) {
  p_to->points = capped(p_to->points + from.points);
  p_to->milliseconds = capped(p_to->milliseconds + from.milliseconds);
  p_to->keys = capped(p_to->keys + from.keys);
  p_to->hits = capped(p_to->hits + from.hits);
  p_to->typos = capped(p_to->typos + from.typos);
  p_to->repeats = capped(p_to->repeats + from.repeats);
  // Saturating at different points must not leave more parts than keys.
  p_to->hits = std::min(p_to->hits, p_to->keys);
  p_to->typos = std::min(p_to->typos, p_to->keys - p_to->hits);
  p_to->repeats = p_to->keys - p_to->hits - p_to->typos;
  for (const auto& entry : from.key_counts) {
    // operator[] inserts a zeroed count for a key the month lacks, in key order; missed is then
    // held to typed, as parseKeys requires.
    KeyCount& count = p_to->key_counts[entry.first];
    count.typed = capped(count.typed + entry.second.typed);
    count.missed = std::min(capped(count.missed + entry.second.missed), count.typed);
  }
}

enum class Found { NOTHING, WHOLE, DAMAGED };

// What path holds, its readable lines in *p_history. A plain file that
// cannot be opened may still hold history: damaged, not absent.
Found load(const std::string& path, History* p_history) {
  *p_history = History();
  std::string text;
  if (!atomic_file::readStart(path, MAX_SIZE, &text)) {
    return atomic_file::isPlainFile(path) ? Found::DAMAGED : Found::NOTHING;
  }
  if (text.empty()) return Found::NOTHING;
  return parse(text, p_history) == 0 ? Found::WHOLE : Found::DAMAGED;
}

}  // namespace

// The binary search relies on entries sorted by key, which operator[] and append both keep.
std::vector<KeyCounts::Entry>::const_iterator KeyCounts::find(char32_t key) const {
  return std::lower_bound(entries.begin(), entries.end(), key,
                          [](const Entry& entry, char32_t k) { return entry.first < k; });
}

KeyCount& KeyCounts::operator[](char32_t key) {
  const auto at = find(key);
  if (at != entries.end() && at->first == key)
    return entries[static_cast<std::size_t>(at - entries.begin())].second;
  // Inserting at the lower bound keeps the entries sorted.
  return entries.insert(at, Entry(key, KeyCount()))->second;
}

const KeyCount& KeyCounts::at(char32_t key) const {
  const auto at = find(key);
  if (at == entries.end() || at->first != key) throw std::out_of_range("no counts of the key");
  return at->second;
}

std::size_t KeyCounts::count(char32_t key) const {
  const auto at = find(key);
  return at != entries.end() && at->first == key ? 1 : 0;
}

bool KeyCounts::append(char32_t key, const KeyCount& counts) {
  // A key equal to or below the last one is refused, so a file listing a key twice or out of order
  // reads as damaged.
  if (!entries.empty() && entries.back().first >= key) return false;
  entries.emplace_back(key, counts);
  return true;
}

void KeyCounts::reserve(std::size_t keys) { entries.reserve(keys); }
void KeyCounts::clear() { entries.clear(); }
bool KeyCounts::empty() const { return entries.empty(); }
std::size_t KeyCounts::size() const { return entries.size(); }
std::vector<KeyCounts::Entry>::const_iterator KeyCounts::begin() const { return entries.begin(); }
std::vector<KeyCounts::Entry>::const_iterator KeyCounts::end() const { return entries.end(); }

// Only the file name after the last '/' is kept; with no '/', rfind gives npos and npos + 1 wraps
// to 0, keeping the whole name. A negative end time or score is stored as 0, and wpm is held to
// MAX_WPM.
GameRecord gameRecord(const TypingTally& tally, long long points, std::time_t ended, Pace pace,
                      const std::string& texts_file) {
  GameRecord game;
  game.ended = std::max<long long>(ended, 0);
  game.mode = tally.getMode();
  game.pace = pace;
  game.texts = texts_file.substr(texts_file.rfind('/') + 1);
  game.points = std::max(0LL, points);
  game.milliseconds = tally.getTimeInPlay();
  game.keys = tally.getTypedKeys();
  game.hits = tally.getHits();
  game.typos = tally.getMisses();
  game.repeats = tally.getRepeats();
  game.wpm = std::min<long long>(tally.getWpm(), MAX_WPM);
  game.accuracy = tally.getAccuracy();
  for (const auto& typed : tally.getTypedOf()) game.key_counts[typed.first].typed = typed.second;
  for (const auto& missed : tally.getMissedOf()) {
    game.key_counts[missed.first].missed = missed.second;
  }
  return game;
}

// Returns -1, leaving *p_history empty, for text over MAX_SIZE or a wrong first line; otherwise
// the number of lines skipped, with every readable line kept.
int parse(const std::string& text, History* p_history) {
  *p_history = History();
  if (text.size() > MAX_SIZE) return -1;
  if (text.empty()) return 0;
  const std::size_t header_end = text.find('\n');
  // The first line must be exactly HEADER, with nothing after it.
  if (header_end == std::string::npos || text.compare(0, header_end, HEADER) != 0 ||
      header_end != sizeof HEADER - 1) {
    return -1;
  }
  History history;
  int skipped = 0;
  std::size_t start = header_end + 1;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // A last line without its line end was cut short.
    if (end == std::string::npos) {
      ++skipped;
      break;
    }
    const std::vector<std::string_view> fields =
        split(std::string_view(text).substr(start, end - start), ' ');
    start = end + 1;
    // Blank lines, whose first field is empty, and lines of any other kind are counted as skipped.
    if (fields[0] == "game") {
      GameRecord game;
      if (parseGame(fields, &game)) {
        history.games.push_back(std::move(game));
        continue;
      }
    } else if (fields[0] == "month") {
      MonthSummary month;
      // Months in order, one line each, before any game.
      if (parseMonth(fields, &month) && history.games.empty() &&
          (history.months.empty() || monthKey(history.months.back()) < monthKey(month))) {
        history.months.push_back(std::move(month));
        continue;
      }
    }
    ++skipped;
  }
  *p_history = std::move(history);
  return skipped;
}

// Months come before games, the order parse requires.
std::string format(const History& history) {
  std::string text = std::string(HEADER) + "\n";
  for (const MonthSummary& month : history.months) {
    text += "month " + monthName(month.year, month.month) + " " +
            MODE_NAMES[static_cast<int>(month.mode)] + " " + std::to_string(month.games) + " " +
            figuresFields(month) + " " + std::to_string(month.best_wpm) + " " +
            accuracyField(month.best_accuracy) + " " + keysField(month.key_counts) + " -\n";
  }
  for (const GameRecord& game : history.games) {
    text += "game " + std::to_string(game.ended) + " " + MODE_NAMES[static_cast<int>(game.mode)] +
            " " + PACE_NAMES[static_cast<int>(game.pace)] + " " + figuresFields(game) + " " +
            std::to_string(game.wpm) + " " + accuracyField(game.accuracy) + " " +
            keysField(game.key_counts) + " " + textsField(game.texts) + "\n";
  }
  return text;
}

// Months are taken in UTC. A time gmtime_r cannot convert, or one past the year 9999, is put in
// 9999-12, since parseMonth reads exactly four year digits.
void monthOf(long long seconds, int* p_year, int* p_month) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (gmtime_r(&time, &parts) == nullptr || parts.tm_year + 1900 > 9999) {
    *p_year = 9999;
    *p_month = 12;
    return;
  }
  *p_year = parts.tm_year + 1900;
  *p_month = parts.tm_mon + 1;
}

// The first fold games are the ones rolled up, since addGames appends new games at the end. The
// map merges them into any existing summary for the same month and mode and yields the months in
// the strictly increasing order parse requires.
History folded(History history) {
  if (history.games.size() <= MAX_GAMES) return history;
  const std::size_t fold = history.games.size() - MAX_GAMES;
  std::map<std::tuple<int, int, int>, MonthSummary> months;
  for (const MonthSummary& month : history.months) months[monthKey(month)] = month;
  for (std::size_t i = 0; i < fold; ++i) {
    const GameRecord& game = history.games[i];
    MonthSummary key;
    monthOf(game.ended, &key.year, &key.month);
    key.mode = game.mode;
    // emplace leaves an existing summary untouched and adds key only when the month and mode are
    // new.
    const auto inserted = months.emplace(monthKey(key), key);
    MonthSummary& month = inserted.first->second;
    month.games = capped(month.games + 1);
    addFigures(game, &month);
    month.best_wpm = std::max(month.best_wpm, game.wpm);
    // An accuracy of -1, for none, loses to any measured accuracy.
    month.best_accuracy = std::max(month.best_accuracy, game.accuracy);
  }
  history.months.clear();
  for (const auto& entry : months) history.months.push_back(entry.second);
  history.games.erase(history.games.begin(), history.games.begin() + static_cast<long>(fold));
  return history;
}

// Whatever load could read, with no word of whether the file was damaged.
History read(const std::string& path) {
  History history;
  load(path, &history);
  return history;
}

int addGames(const std::string& path, const std::vector<GameRecord>& games,
             std::chrono::milliseconds wait, std::string* p_kept_aside) {
  if (p_kept_aside != nullptr) p_kept_aside->clear();
  // The file a link points to is the one replaced, so the link itself stays in place.
  const std::string target = atomic_file::resolveLinks(path);
  if (target.empty()) return -1;
  History history;
  return atomic_file::update(
      target, wait, [&] { return load(target, &history) == Found::DAMAGED; },
      [&] {
        history.games.insert(history.games.end(), games.begin(), games.end());
        return format(folded(history));
      },
      p_kept_aside);
}

int removeStaleTemporaries(const std::string& path) {
  // Every save takes the lock first: without a lock file there was never a
  // save to leave a temporary, and the sweep's own lock would only add a
  // file to the player's data.
  const std::string target = atomic_file::resolveLinks(path);
  struct stat info {};
  if (target.empty() || lstat((target + ".lock").c_str(), &info) != 0) return 0;
  return atomic_file::removeStaleTemporaries(path, static_cast<off_t>(MAX_SIZE));
}

}  // namespace history_file
