#include "SpriteFileReader.h"

#include <map>
#include <sstream>
#include <utility>

#include <korvane/LogManager.h>
#include <korvane/ResourceManager.h>
#include <korvane/utility.h>
#include "CellText.h"

namespace ko {

namespace {

// Limits beyond which a sprite file is taken to be malformed rather than
// risk exhausting memory on a typo: no screen shows anything near them.
const int MAX_SPRITE_FRAMES = 100000;
const int MAX_FRAME_SIDE = 1000;
const long long MAX_SPRITE_CELLS = 10000000;

// A read is complete only if the stream is still good afterwards, so a
// last line without a line break does not count.
bool readCompleteLine(std::ifstream* p_file, std::string* p_line) {
  std::getline(*p_file, *p_line);
  return p_file->good();
}

std::string firstWord(std::istringstream* p_words) {
  std::string word;
  *p_words >> word;
  return word;
}

void logBadHeader(const std::string& tag, int line_number, const std::string& filename) {
  LogManager::getInstance().writeLog("%s is sad, wrong on line %d in file %s", tag.c_str(),
                                     line_number, filename.c_str());
}

// The number of the header line "tag N", or -1 (logged) unless 0 <= N <= max.
int readHeaderNumber(std::ifstream* p_file, int* p_line_number, const std::string& tag, int max,
                     const std::string& filename) {
  const int number = readLineInt(p_file, p_line_number, tag);
  if (number < 0 || number > max) {
    logBadHeader(tag, *p_line_number, filename);
    return -1;
  }
  return number;
}

}  // namespace

std::unique_ptr<Sprite> readSpriteFile(const std::string& filename) {
  const LogManager& log_manager = LogManager::getInstance();
  if (!isRegularFile(filename)) {
    log_manager.writeLog("unable to open file %s", filename.c_str());
    return nullptr;
  }
  std::ifstream file(filename);
  if (!file.is_open()) {
    log_manager.writeLog("unable to open file %s", filename.c_str());
    return nullptr;
  }
  int line_number = 0;

  // A negative or absurd count would make the sprite's frame table
  // impossible to allocate; a negative size describes no frame at all, and
  // letting one through would also overflow the size check below.
  const int frames =
      readHeaderNumber(&file, &line_number, FRAMES_TOKEN, MAX_SPRITE_FRAMES, filename);
  if (frames < 0) return nullptr;
  const int width = readHeaderNumber(&file, &line_number, WIDTH_TOKEN, MAX_FRAME_SIDE, filename);
  if (width < 0) return nullptr;
  const int height = readHeaderNumber(&file, &line_number, HEIGHT_TOKEN, MAX_FRAME_SIDE, filename);
  if (height < 0) return nullptr;
  if (static_cast<long long>(frames) * width * height > MAX_SPRITE_CELLS) {
    logBadHeader(HEIGHT_TOKEN, line_number, filename);
    return nullptr;
  }
  const Color color = stringToKoColor(readLineStr(&file, &line_number, COLOR_TOKEN));
  if (color == UNDEFINED_COLOR) {
    logBadHeader(COLOR_TOKEN, line_number, filename);
    return nullptr;
  }
  auto p_sprite = std::make_unique<Sprite>(frames);
  p_sprite->setWidth(width);
  p_sprite->setHeight(height);
  p_sprite->setColor(color);

  ColorKeys keys;
  bool bad_text_logged = false;
  for (int i = 0; i < frames; i++) {
    Frame frame = readFrame(&file, &line_number, width, height, filename, &keys, &bad_text_logged);
    if (frame.getHeight() == 0) {
      log_manager.writeLog("frame wrong at line %d in file %s", line_number, filename.c_str());
      return nullptr;
    }
    p_sprite->addFrame(std::move(frame));
  }

  std::string line;
  std::getline(file, line);
  line_number++;
  if (line != END_SPRITE_TOKEN) {
    log_manager.writeLog("end of sprite not detected %d in file %s", line_number, filename.c_str());
  }

  return p_sprite;
}

int readLineInt(std::ifstream* p_file, int* line_number, std::string tag) {
  std::string line;
  std::getline(*p_file, line);
  std::istringstream words(line);
  if (firstWord(&words) != tag) {
    return -1;
  }
  (*line_number)++;
  int number = 0;
  if (!(words >> number)) {
    return -1;
  }
  return number;
}

std::string readLineStr(std::ifstream* p_file, int* line_number, std::string tag) {
  std::string line;
  std::getline(*p_file, line);
  (*line_number)++;
  std::istringstream words(line);
  if (firstWord(&words) != tag) {
    return "";
  }
  std::string result;
  std::string word;
  while (words >> word) {
    if (!result.empty()) {
      result += ' ';
    }
    result += word;
  }
  return result;
}

namespace {

// The most of a file's line that a log message quotes; a frame line of
// megabytes would otherwise become a log line of megabytes.
const std::size_t MAX_QUOTED_LENGTH = 80;

std::string quoted(const std::string& line) {
  if (line.size() <= MAX_QUOTED_LENGTH) return line;
  return line.substr(0, MAX_QUOTED_LENGTH) + "...";
}

}  // namespace

namespace {

const std::string COLORS_TOKEN = "colors";
const std::string KEY_TOKEN = "key";

// The colour a word names: one of the eight names, or #rrggbb.
bool parseColorWord(const std::string& word, sf::Color* p_color, Color* p_named) {
  *p_named = stringToKoColor(word);
  if (*p_named != UNDEFINED_COLOR) {
    *p_color = namedRgb(*p_named);
    return true;
  }
  if (word.size() != 7 || word[0] != '#') return false;
  unsigned int channels[3];
  for (int c = 0; c < 3; ++c) {
    channels[c] = 0;
    for (int k = 1; k <= 2; ++k) {
      const char h = word[static_cast<std::size_t>(2 * c + k)];
      int digit = -1;
      if (h >= '0' && h <= '9') digit = h - '0';
      if (h >= 'a' && h <= 'f') digit = h - 'a' + 10;
      if (h >= 'A' && h <= 'F') digit = h - 'A' + 10;
      if (digit < 0) return false;
      channels[c] = channels[c] * 16 + static_cast<unsigned int>(digit);
    }
  }
  *p_color = sf::Color(static_cast<sf::Uint8>(channels[0]), static_cast<sf::Uint8>(channels[1]),
                       static_cast<sf::Uint8>(channels[2]));
  return true;
}

// "key K INK [on BOX]": the colours cells marked K are drawn in.
bool parseKeyLine(const std::string& line, char* p_key, Ink* p_ink) {
  std::istringstream words(line);
  std::string tag, key, ink_word, on, box_word, rest;
  words >> tag >> key >> ink_word;
  if (tag != KEY_TOKEN || key.size() != 1 || key[0] == ' ' ||
      static_cast<unsigned char>(key[0]) >= 0x80) {
    return false;
  }
  sf::Color ink_rgb;
  Color ink_named;
  if (!parseColorWord(ink_word, &ink_rgb, &ink_named)) return false;
  if (words >> on) {
    sf::Color box;
    Color unused;
    if (on != "on" || !(words >> box_word) || !parseColorWord(box_word, &box, &unused) ||
        (words >> rest)) {
      return false;
    }
    *p_ink = ink_named != UNDEFINED_COLOR ? Ink(ink_named, box) : Ink(ink_rgb, box);
  } else {
    *p_ink = ink_named != UNDEFINED_COLOR ? Ink(ink_named) : Ink(ink_rgb);
  }
  *p_key = key[0];
  return true;
}

bool isEndLine(const std::string& line) {
  return line == END_FRAME_TOKEN || line == END_FRAME_TOKEN + "\r" ||
         line == END_FRAME_TOKEN + "\n";
}

void dropLineEnd(std::string* p_line) {
  if (!p_line->empty() && (p_line->back() == '\r' || p_line->back() == '\n')) {
    p_line->pop_back();
  }
}

}  // namespace

namespace {

// The colour layer after a frame's "colors" line: height lines of keys
// (a space: the sprite's colour), then "key" lines, then "end". Returns
// false (logged) if it breaks these rules.
bool readColorLayer(std::ifstream* p_file, int* line_number, int width, int height,
                    const std::string& filename, ColorKeys* p_keys, std::vector<Ink>* p_colors) {
  const LogManager& log_manager = LogManager::getInstance();
  std::string key_rows, line;
  for (int i = 0; i < height; i++) {
    if (!readCompleteLine(p_file, &line)) return false;
    (*line_number)++;
    dropLineEnd(&line);
    if (static_cast<int>(line.size()) > width || !isAscii(line)) {
      log_manager.writeLog("colors line %d is not %d keys in file %s", *line_number, width,
                           filename.c_str());
      return false;
    }
    line.resize(static_cast<std::size_t>(width), ' ');
    key_rows += line;
  }
  while (true) {
    if (!readCompleteLine(p_file, &line)) return false;
    (*line_number)++;
    dropLineEnd(&line);
    if (isEndLine(line)) break;
    char key = 0;
    Ink ink;
    if (!parseKeyLine(line, &key, &ink)) {
      log_manager.writeLog("bad color key on line %d in file %s", *line_number, filename.c_str());
      return false;
    }
    (*p_keys)[key] = ink;
  }
  p_colors->assign(key_rows.size(), Ink());
  for (std::size_t i = 0; i < key_rows.size(); ++i) {
    if (key_rows[i] == ' ') continue;
    const auto found = p_keys->find(key_rows[i]);
    if (found == p_keys->end()) {
      log_manager.writeLog("color key %c not defined in file %s", key_rows[i], filename.c_str());
      return false;
    }
    (*p_colors)[i] = found->second;
  }
  return true;
}

}  // namespace

Frame readFrame(std::ifstream* p_file, int* line_number, int width, int height,
                const std::string& filename) {
  ColorKeys keys;
  bool bad_text_logged = false;
  return readFrame(p_file, line_number, width, height, filename, &keys, &bad_text_logged);
}

Frame readFrame(std::ifstream* p_file, int* line_number, int width, int height,
                const std::string& filename, ColorKeys* p_keys, bool* p_bad_text_logged) {
  std::string frame_str;
  std::string line;
  for (int i = 0; i < height; i++) {
    if (!readCompleteLine(p_file, &line)) {
      return Frame();
    }
    (*line_number)++;
    dropLineEnd(&line);
    // UTF-8, a cell per code point; bytes that are not UTF-8 are drawn as
    // U+FFFD, said once per file.
    const bool ascii = isAscii(line);
    if (!ascii) {
      const std::string repaired = repairUtf8(line);
      if (repaired != line && !*p_bad_text_logged) {
        *p_bad_text_logged = true;
        LogManager::getInstance().writeLog("line %d is not UTF-8 in file %s; drawn with U+FFFD",
                                           *line_number, filename.c_str());
      }
      line = repaired;
    }
    const int cells =
        ascii ? static_cast<int>(line.size()) : static_cast<int>(utf8ToCodePoints(line).size());
    if (cells > width) {
      LogManager::getInstance().writeLog("%s %d and %d in file %s", quoted(line).c_str(), cells,
                                         width, filename.c_str());
      return Frame();
    }
    // Short lines are padded so that every cell of the frame exists.
    line.append(static_cast<std::size_t>(width - cells), ' ');
    frame_str += line;
  }
  const bool complete = readCompleteLine(p_file, &line);
  (*line_number)++;
  std::vector<Ink> colors;
  if (complete && (line == COLORS_TOKEN || line == COLORS_TOKEN + "\r")) {
    if (!readColorLayer(p_file, line_number, width, height, filename, p_keys, &colors)) {
      return Frame();
    }
    line = END_FRAME_TOKEN;
  }
  if (!complete || !isEndLine(line)) {
    return Frame();
  }
  Frame frame(width, height, frame_str);
  frame.setColors(std::move(colors));
  return frame;
}

Color stringToKoColor(std::string name) {
  static const struct {
    const char* lower;
    const char* upper;
    Color color;
  } names[] = {
      {"green", "GREEN", GREEN}, {"black", "BLACK", BLACK},       {"red", "RED", RED},
      {"blue", "BLUE", BLUE},    {"magenta", "MAGENTA", MAGENTA}, {"yellow", "YELLOW", YELLOW},
      {"cyan", "CYAN", CYAN},    {"white", "WHITE", WHITE},
  };
  for (const auto& entry : names) {
    if (name == entry.lower || name == entry.upper) {
      return entry.color;
    }
  }
  return UNDEFINED_COLOR;
}

}  // namespace ko
