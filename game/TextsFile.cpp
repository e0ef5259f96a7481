#include "TextsFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "AtomicFile.h"
#include "game.h"

namespace texts_file {

namespace {

std::string named(const std::string& path) { return "texts file " + path; }

// The file's lines without their line ends: LF, CR LF, or a CR alone (as
// old editors wrote), which would otherwise be drawn inside a text.
std::vector<std::string> linesOf(const std::string& contents) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < contents.size()) {
    std::size_t end = contents.find_first_of("\r\n", at);
    if (end == std::string::npos) end = contents.size();
    lines.push_back(contents.substr(at, end - at));
    if (end + 1 < contents.size() && contents[end] == '\r' && contents[end + 1] == '\n') ++end;
    at = end + 1;
  }
  return lines;
}

// Tabs as spaces, and no spaces at the ends, which nobody sees to type.
std::string tidied(std::string text) {
  for (char& c : text) {
    if (c == '\t') c = ' ';
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The 1-based line of the first byte that is a control character other
// than tab, CR and LF: such a file is no text; 0 when there is none.
int controlCharacterLine(const std::string& contents) {
  int line = 1;
  for (const char c : contents) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') ++line;
    if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F) return line;
  }
  return 0;
}

// The first line that is not valid UTF-8, or 0.
int invalidUtf8Line(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!isValidUtf8(lines[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Adds text, split to fit, to *p_reading; false when the texts are full.
bool add(const std::string& text, const std::string& path, Reading* p_reading) {
  for (const std::string& piece : splitAtSpaces(tidied(text))) {
    if (p_reading->texts.size() == MAX_TEXTS) {
      p_reading->problem =
          named(path) + ": only the first " + std::to_string(MAX_TEXTS) + " texts are read";
      return false;
    }
    p_reading->texts.push_back(piece);
  }
  return true;
}

void readPlain(const std::vector<std::string>& lines, const std::string& path, Reading* p_reading) {
  for (const std::string& line : lines) {
    if (!add(line, path, p_reading)) return;
  }
}

// The contents format, read as the game reads its own: the records before
// a wrong line are kept.
void readRecords(const std::vector<std::string>& lines, const std::string& path,
                 Reading* p_reading) {
  std::istringstream first(lines[0]);
  std::string word;
  long long count = 0;
  if (!(first >> word >> count) || count < 0) {
    p_reading->problem = named(path) + ": line 1 should be \"" + MAX_NUM_TOKEN + " N\"";
    return;
  }
  for (long long i = 1; i <= count; ++i) {
    const std::size_t header = static_cast<std::size_t>(2 * i - 1);
    const std::string expected = "number " + std::to_string(i);
    if (header >= lines.size() || lines[header] != expected) {
      p_reading->problem = named(path) + ": line " + std::to_string(header + 1) + " should be \"" +
                           expected + "\"; only the texts before it are read";
      return;
    }
    if (header + 1 >= lines.size() || tidied(lines[header + 1]).empty()) {
      p_reading->problem = named(path) + ": line " + std::to_string(header + 2) +
                           " should hold a text; only the texts before it are read";
      return;
    }
    if (!add(lines[header + 1], path, p_reading)) return;
  }
}

bool isContentsFormat(const std::string& first_line) {
  std::istringstream words(first_line);
  std::string word;
  return words >> word && word == MAX_NUM_TOKEN;
}

}  // namespace

Reading read(const std::string& path) {
  Reading reading;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    reading.problem = named(path) + " does not exist";
    return reading;
  }
  if (!S_ISREG(info.st_mode)) {
    reading.problem = named(path) + " is not a regular file";
    return reading;
  }
  std::string contents;
  if (!atomic_file::readStart(path, MAX_BYTES, &contents)) {
    reading.problem = named(path) + " cannot be read";
    return reading;
  }
  if (contents.size() > MAX_BYTES) {
    reading.problem = named(path) + " is larger than " + std::to_string(MAX_BYTES) + " bytes";
    return reading;
  }
  return parse(contents, path);
}

Reading parse(const std::string& contents, const std::string& path) {
  Reading reading;
  std::string text = contents;
  if (text.rfind(atomic_file::BYTE_ORDER_MARK, 0) == 0) text.erase(0, 3);
  const int control_line = controlCharacterLine(text);
  if (control_line != 0) {
    reading.problem = named(path) + " is not text: line " + std::to_string(control_line) +
                      " holds a control character";
    return reading;
  }
  const std::vector<std::string> lines = linesOf(text);
  const int bad_line = invalidUtf8Line(lines);
  if (bad_line != 0) {
    reading.problem = named(path) + " is not UTF-8 text: line " + std::to_string(bad_line);
    return reading;
  }
  if (!lines.empty() && isContentsFormat(lines[0])) {
    readRecords(lines, path, &reading);
  } else {
    readPlain(lines, path, &reading);
  }
  if (reading.texts.empty() && reading.problem.empty()) {
    reading.problem = named(path) + " holds no texts";
  }
  return reading;
}

bool isValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int follow = 0;
    unsigned long code = 0;
    unsigned long smallest = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      follow = 1;
      code = lead & 0x1Fu;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      follow = 2;
      code = lead & 0x0Fu;
      smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      follow = 3;
      code = lead & 0x07u;
      smallest = 0x10000;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(follow) >= text.size()) return false;
    for (int k = 1; k <= follow; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((byte & 0xC0) != 0x80) return false;
      code = (code << 6) | (byte & 0x3Fu);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(follow) + 1;
  }
  return true;
}

std::size_t characterCount(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The end of the longest start of text that is at most width bytes and
// ends between characters; a first character wider than that is taken
// whole, so that the text always shortens.
std::size_t pieceEnd(const std::string& text, std::size_t width) {
  std::size_t end = std::min(width, text.size());
  while (end > 0 && end < text.size() && isContinuation(text[end])) --end;
  if (end > 0) return end;
  end = 1;
  while (end < text.size() && isContinuation(text[end])) ++end;
  return end;
}

}  // namespace

// Measured in bytes: today the screen gives each byte a cell, and a block
// that fits in bytes fits however its characters are drawn.
std::vector<std::string> splitAtSpaces(const std::string& text, std::size_t width) {
  std::vector<std::string> pieces;
  std::string rest = text;
  while (rest.size() > width) {
    const std::size_t limit = pieceEnd(rest, width);
    // A space just past the widest piece breaks there too.
    std::size_t space = rest.rfind(' ', limit);
    if (space == std::string::npos || space == 0) {
      pieces.push_back(rest.substr(0, limit));
      rest.erase(0, limit);
    } else {
      pieces.push_back(rest.substr(0, space));
      rest.erase(0, space + 1);
    }
    const std::size_t next = rest.find_first_not_of(' ');
    rest.erase(0, next == std::string::npos ? rest.size() : next);
    // Spaces before the break go with it; a piece of nothing but spaces
    // goes too.
    const std::size_t last = pieces.back().find_last_not_of(' ');
    if (last == std::string::npos) {
      pieces.pop_back();
    } else {
      pieces.back().erase(last + 1);
    }
  }
  if (!rest.empty()) pieces.push_back(rest);
  return pieces;
}

std::string lettersOnly(const std::string& text) {
  std::string kept;
  for (const char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'';
    if (letter) {
      kept.push_back(c);
    } else if (c == ' ' && !kept.empty() && kept.back() != ' ') {
      kept.push_back(' ');
    }
  }
  if (!kept.empty() && kept.back() == ' ') kept.pop_back();
  return kept;
}

}  // namespace texts_file
