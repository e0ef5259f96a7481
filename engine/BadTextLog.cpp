/*
 * Logs each distinct string that is not UTF-8 once, quoted with escapes, up to MAX_LOGGED strings.
 * After that, one line says the rest go unlogged, and later calls write nothing.
 */
#include "BadTextLog.h"

#include <korvane/LogManager.h>

namespace ko {

namespace {

// The most of a string a log line quotes, and its bytes escaped so the log
// itself stays text.
std::string escaped(const std::string& text) {
  const std::size_t MAX_QUOTED = 60;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < MAX_QUOTED; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    // Backslash is escaped along with non-printing bytes, so a \x in the log always marks an
    // escape. For example, byte 0xE9 is written as \xe9.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += static_cast<char>(byte);
    } else {
      static const char HEX[] = "0123456789abcdef";
      out += "\\x";
      out += HEX[byte >> 4];
      out += HEX[byte & 0xF];
    }
  }
  if (text.size() > MAX_QUOTED) out += "...";
  return out;
}

}  // namespace

void BadTextLog::report(const char* caller, const std::string& text) {
  // The duplicate check comes before the limit, so a string already logged never counts toward the
  // limit line.
  if (logged.count(text) != 0) return;
  if (static_cast<int>(logged.size()) >= MAX_LOGGED) {
    if (!told_of_limit) {
      told_of_limit = true;
      LogManager::getInstance().writeLog(
          "%s: more text that is not UTF-8; not logged again this run", caller);
    }
    return;
  }
  logged.insert(text);
  LogManager::getInstance().writeLog("%s: text is not UTF-8, drawn with U+FFFD: \"%s\"", caller,
                                     escaped(text).c_str());
}

}  // namespace ko
