#include "ContentsFile.h"

#include <fstream>
#include <sstream>

#include <korvane/GraphicsManager.h>
#include <korvane/LogManager.h>
#include <korvane/ResourceManager.h>
#include <korvane/utility.h>
#include "game.h"

namespace {

// The longest text a block can show whole: its dash rows are two columns
// wider than the text, and they must fit across the screen.
const int MAX_TEXT_LENGTH = ko::WINDOW_HORIZONTAL_CHARS_DEFAULT - 2;

struct Line {
  std::string text;  // at most as much of it as was asked to be kept
  std::size_t length = 0;
  // False when the bytes to read ran out in it: only part of it was seen.
  bool whole = true;
};

// Reads one line, keeping only its first `kept` characters, so that a huge
// line costs no memory, and taking at most *p_budget bytes, which it counts
// down. A trailing carriage return (a CR LF file) is not part of the line.
// A read past the end of the file gives an empty line.
Line nextLine(std::ifstream* p_file, long* p_budget,
              std::size_t kept = static_cast<std::size_t>(MAX_TEXT_LENGTH) + 1) {
  Line line;
  std::streambuf* p_buffer = p_file->rdbuf();
  int last = 0;
  for (;;) {
    // A file that ends just there was read whole.
    if (*p_budget <= 0 && p_buffer->sgetc() != std::char_traits<char>::eof()) {
      line.whole = false;
      return line;
    }
    const int c = p_buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) break;
    --*p_budget;
    if (c == '\n') break;
    if (line.text.size() < kept) line.text.push_back(static_cast<char>(c));
    ++line.length;
    last = c;
  }
  if (last == '\r') {
    --line.length;
    if (line.text.size() > line.length) line.text.pop_back();
  }
  return line;
}

// The count of the first line, "numbers N", or -1 when its first word or
// its number is wrong. The line counter moves on once the word is right,
// as the engine's header reader counts.
int readCount(const std::string& first_line, int* p_line_number) {
  std::istringstream words(first_line);
  std::string word;
  words >> word;
  if (word != MAX_NUM_TOKEN) return -1;
  ++*p_line_number;
  int count = 0;
  if (!(words >> count)) return -1;
  return count;
}

// A file saved with a byte-order mark would otherwise fail on its first word.
void skipByteOrderMark(std::ifstream* p_file) {
  const std::string mark = "\xEF\xBB\xBF";
  std::string head(mark.size(), '\0');
  p_file->read(&head[0], static_cast<std::streamsize>(head.size()));
  if (p_file->gcount() == static_cast<std::streamsize>(mark.size()) && head == mark) return;
  p_file->clear();
  p_file->seekg(0);
}

// What koKeyboardToChar can produce.
bool isTypable(const std::string& text) {
  for (const char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '\'')) {
      return false;
    }
  }
  return true;
}

void logBytesCapped(const std::string& path) {
  ko::LogManager::getInstance().writeLog("only the first %ld bytes of file %s are read",
                                         MAX_CONTENTS_BYTES, path.c_str());
}

}  // namespace

std::vector<std::string> readContentsFile(const std::string& path) {
  std::vector<std::string> texts;
  if (!ko::isRegularFile(path)) return texts;
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) return texts;
  skipByteOrderMark(&file);
  const ko::LogManager& log = ko::LogManager::getInstance();
  long budget = MAX_CONTENTS_BYTES;
  int line_number = 0;
  // Room for any first word and count; the rest of the line is ignored.
  const Line first = nextLine(&file, &budget, 4096);
  if (!first.whole) {
    logBytesCapped(path);
    return texts;
  }
  const int count = readCount(first.text, &line_number);
  if (count == -1) {
    log.writeLog("max numbers is wrong, wrong on line %d in file %s", line_number, path.c_str());
    return texts;
  }
  for (int i = 1; i <= count; ++i) {
    if (i > MAX_CONTENTS_RECORDS) {
      log.writeLog("only the first %d records of file %s are read", MAX_CONTENTS_RECORDS,
                   path.c_str());
      break;
    }
    const Line header = nextLine(&file, &budget);
    ++line_number;
    if (!header.whole) {
      logBytesCapped(path);
      break;
    }
    if (header.text != "number " + ko::intToString(i)) {
      log.writeLog("something missing, wrong on line %d in file %s", line_number, path.c_str());
      break;
    }
    Line line = nextLine(&file, &budget);
    ++line_number;
    if (!line.whole) {
      logBytesCapped(path);
      break;
    }
    if (line.length == 0) {
      log.writeLog("somethign is wrong, wrong on line %d in file %s", line_number, path.c_str());
      break;
    }
    if (line.length > static_cast<std::size_t>(MAX_TEXT_LENGTH)) {
      line.text.resize(MAX_TEXT_LENGTH);
      log.writeLog("text of record %d on line %d in file %s is longer than %d characters, cut", i,
                   line_number, path.c_str(), MAX_TEXT_LENGTH);
    }
    // Kept as it is: such a block can still be dodged or outlasted.
    if (!isTypable(line.text)) {
      log.writeLog("text of record %d on line %d in file %s holds characters that cannot be typed",
                   i, line_number, path.c_str());
    }
    texts.push_back(line.text);
  }
  return texts;
}
