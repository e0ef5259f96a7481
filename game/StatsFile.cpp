#include "StatsFile.h"

#include <algorithm>

#include "AtomicFile.h"

namespace stats_file {

namespace {

// The figures in the order they are written. A good file has every one
// but those added later, which files of older versions lack; older
// versions ignore them and still find all of theirs.
struct Field {
  const char* name;
  long long ModeRecord::*p_value;
  bool added_later;
};

const Field FIELDS[] = {
    {"games_played", &TypingRecord::games, false},
    {"typed_keys", &TypingRecord::typed_keys, false},
    {"hits", &TypingRecord::hits, false},
    {"chars_removed", &TypingRecord::chars_removed, false},
    {"steps_in_play", &TypingRecord::steps_in_play, false},
    {"best_wpm", &TypingRecord::best_wpm, false},
    {"accuracy_games", &TypingRecord::accuracy_games, false},
    {"best_accuracy", &TypingRecord::best_accuracy, false},
    {"repeats", &TypingRecord::repeats, true},
    {"milliseconds_in_play", &TypingRecord::milliseconds_in_play, true},
};
const std::size_t FIELD_COUNT = sizeof FIELDS / sizeof FIELDS[0];
// Before each name of the figures of games typed in order.
const std::string WORDS_PREFIX = "words_";

// Digits only, no sign, at most MAX_COUNT; -1 otherwise.
long long parseCount(const std::string& digits) {
  if (digits.empty() || digits.size() > 13) return -1;
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value <= MAX_COUNT ? value : -1;
}

bool isPossible(const ModeRecord& r) {
  return r.hits + r.repeats <= r.typed_keys && r.accuracy_games <= r.games &&
         r.best_wpm <= MAX_WPM && r.best_accuracy <= 100 &&
         (r.accuracy_games > 0 || r.best_accuracy == 0);
}

long long capped(long long sum) { return std::min(sum, MAX_COUNT); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A line without the blanks an editor may leave at its end (a CR LF file's
// carriage return among them).
std::string withoutTrailingBlanks(std::string line) {
  while (!line.empty() && isBlank(line.back())) line.pop_back();
  return line;
}

// Text without a byte-order mark before it.
std::string withoutMark(const std::string& text) {
  const std::string mark = atomic_file::BYTE_ORDER_MARK;
  return text.compare(0, mark.size(), mark) == 0 ? text.substr(mark.size()) : text;
}

// Whether text holds nothing but blanks, line ends and a byte-order mark:
// no history to keep.
bool holdsNothing(const std::string& text) {
  const std::string body = withoutMark(text);
  return std::all_of(body.begin(), body.end(), [](char c) { return isBlank(c) || c == '\n'; });
}

// The field a line's name gives, and in *p_words whether it is one of the
// games typed in order.
const Field* fieldNamed(const std::string& name, bool* p_words) {
  *p_words = name.compare(0, WORDS_PREFIX.size(), WORDS_PREFIX) == 0;
  const std::string field_name = *p_words ? name.substr(WORDS_PREFIX.size()) : name;
  for (const Field& field : FIELDS) {
    if (field_name == field.name) return &field;
  }
  return nullptr;
}

// Whether a set of figures has every field but those added later.
bool hasAll(const bool (&seen)[FIELD_COUNT]) {
  for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
    if (!seen[i] && !FIELDS[i].added_later) return false;
  }
  return true;
}

// Older files timed play by steps only.
void timeByStepsWhereUntimed(ModeRecord* p_figures) {
  if (p_figures->milliseconds_in_play >= 0) return;
  p_figures->milliseconds_in_play = capped(p_figures->steps_in_play * STEP_MILLISECONDS);
}

// Whether a set of figures holds anything but zeros: one that does not
// says nothing a file without it would not.
bool hasAny(const ModeRecord& figures) {
  for (const Field& field : FIELDS) {
    if (figures.*field.p_value != 0) return true;
  }
  return false;
}

void writeFigures(const ModeRecord& figures, const std::string& prefix, std::string* p_text) {
  for (const Field& field : FIELDS) {
    *p_text += prefix + field.name + " " + std::to_string(figures.*field.p_value) + "\n";
  }
}

enum class Found { NOTHING, RECORD, UNREADABLE };

// What path holds, the record in *p_record when it is one. A plain file
// that cannot be opened (its permissions taken away, say) is unreadable,
// not absent: it may still hold history.
Found load(const std::string& path, TypingRecord* p_record) {
  *p_record = TypingRecord();
  std::string text;
  if (!atomic_file::readStart(path, MAX_SIZE, &text)) {
    return atomic_file::isPlainFile(path) ? Found::UNREADABLE : Found::NOTHING;
  }
  if (text.size() <= MAX_SIZE && holdsNothing(text)) return Found::NOTHING;
  return parse(text, p_record) == 0 ? Found::RECORD : Found::UNREADABLE;
}

// A temporary holds one record: a few hundred bytes at most.
const off_t MAX_TEMP_SIZE = static_cast<off_t>(MAX_SIZE);

}  // namespace

int parse(const std::string& text, TypingRecord* p_record) {
  if (text.size() > MAX_SIZE) return -1;
  const std::string body = withoutMark(text);
  // Whatever follows the last line end is a line cut short, unless blank.
  const std::size_t last_end = body.rfind('\n');
  if (last_end == std::string::npos || !withoutTrailingBlanks(body.substr(last_end + 1)).empty()) {
    return -1;
  }
  TypingRecord record;
  // Until the file gives it.
  record.milliseconds_in_play = -1;
  record.words.milliseconds_in_play = -1;
  bool seen[FIELD_COUNT] = {};
  bool seen_words[FIELD_COUNT] = {};
  bool any_words = false;
  std::size_t start = 0;
  while (start <= last_end) {
    const std::size_t end = body.find('\n', start);
    const std::string line = withoutTrailingBlanks(body.substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || space == 0) return -1;
    const std::string name = line.substr(0, space);
    const long long value = parseCount(line.substr(space + 1));
    if (value < 0) return -1;
    bool words = false;
    const Field* p_field = fieldNamed(name, &words);
    if (p_field == nullptr) {
      record.others += line + "\n";
      continue;
    }
    const std::size_t i = static_cast<std::size_t>(p_field - FIELDS);
    bool& seen_field = words ? seen_words[i] : seen[i];
    if (seen_field) return -1;
    seen_field = true;
    any_words = any_words || words;
    record.of(words ? PlayMode::WORDS : PlayMode::LETTERS).*p_field->p_value = value;
  }
  if (!hasAll(seen) || (any_words && !hasAll(seen_words))) return -1;
  timeByStepsWhereUntimed(&record);
  timeByStepsWhereUntimed(&record.words);
  if (!isPossible(record) || !isPossible(record.words)) return -1;
  *p_record = record;
  return 0;
}

std::string format(const TypingRecord& record) {
  std::string text;
  writeFigures(record, "", &text);
  if (hasAny(record.words)) writeFigures(record.words, WORDS_PREFIX, &text);
  // Counts grow a digit now and then; a file full of others' figures would
  // then outgrow what is read, and all of it would count as no record.
  std::size_t start = 0;
  while (start < record.others.size()) {
    const std::size_t end = record.others.find('\n', start);
    const std::size_t length = (end == std::string::npos ? record.others.size() : end + 1) - start;
    if (text.size() + length > MAX_SIZE) break;
    text.append(record.others, start, length);
    start += length;
  }
  return text;
}

// Cast, since a conditional between a class and its base would copy.
ModeRecord& TypingRecord::of(PlayMode mode) {
  return mode == PlayMode::WORDS ? words : static_cast<ModeRecord&>(*this);
}
const ModeRecord& TypingRecord::of(PlayMode mode) const {
  return mode == PlayMode::WORDS ? words : static_cast<const ModeRecord&>(*this);
}

TypingRecord withGame(const TypingRecord& whole_record, const TypingTally& game) {
  TypingRecord whole_after = whole_record;
  const ModeRecord& record = whole_record.of(game.getMode());
  ModeRecord& after = whole_after.of(game.getMode());
  after.games = capped(record.games + 1);
  after.typed_keys = capped(record.typed_keys + game.getTypedKeys());
  after.hits = capped(record.hits + game.getHits());
  after.repeats = capped(record.repeats + game.getRepeats());
  // Saturating at different points could leave more hits and repeats than
  // keys.
  after.hits = std::min(after.hits, after.typed_keys);
  after.repeats = std::min(after.repeats, after.typed_keys - after.hits);
  after.chars_removed = capped(record.chars_removed + game.getCharsRemoved());
  after.steps_in_play = capped(record.steps_in_play + game.getSteps());
  after.milliseconds_in_play = capped(record.milliseconds_in_play + game.getTimeInPlay());
  after.best_wpm = std::max(record.best_wpm, std::min<long long>(game.getWpm(), MAX_WPM));
  if (game.getAccuracyKeys() >= MIN_KEYS_FOR_ACCURACY) {
    after.best_accuracy = record.accuracy_games == 0
                              ? game.getAccuracy()
                              : std::max<long long>(record.best_accuracy, game.getAccuracy());
    after.accuracy_games = std::min(record.accuracy_games + 1, after.games);
  }
  return whole_after;
}

TypingRecord read(const std::string& path) {
  TypingRecord record;
  load(path, &record);
  return record;
}

int addGames(const std::string& path, const std::vector<TypingTally>& games,
             std::chrono::milliseconds wait, TypingRecord* p_before, std::string* p_kept_aside) {
  if (p_kept_aside != nullptr) p_kept_aside->clear();
  const std::string target = atomic_file::resolveLinks(path);
  *p_before = read(target.empty() ? path : target);
  if (target.empty()) return -1;
  return atomic_file::update(
      target, wait, [&] { return load(target, p_before) == Found::UNREADABLE; },
      [&] {
        TypingRecord after = *p_before;
        for (const TypingTally& game : games) after = withGame(after, game);
        return format(after);
      },
      p_kept_aside);
}

int addGame(const std::string& path, const TypingTally& game, TypingRecord* p_before,
            std::string* p_kept_aside) {
  return addGames(path, {game}, atomic_file::LOCK_WAIT, p_before, p_kept_aside);
}

int removeStaleTemporaries(const std::string& path) {
  return atomic_file::removeStaleTemporaries(path, MAX_TEMP_SIZE);
}

}  // namespace stats_file
