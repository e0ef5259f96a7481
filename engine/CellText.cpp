#include "CellText.h"

#include <algorithm>

#include <korvane/utility.h>

namespace ko {

bool isAscii(const std::string& text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool decodeUtf8(const std::string& text, std::u32string* p_out) {
  *p_out = utf8ToCodePoints(text);
  const std::u32string& decoded = *p_out;
  // Every U+FFFD decoded that the text does not spell out itself stands
  // for bytes that were not UTF-8.
  const std::string spelt = codePointToUtf8(REPLACEMENT_CHARACTER);
  std::size_t in_text = 0;
  for (std::size_t at = text.find(spelt); at != std::string::npos;
       at = text.find(spelt, at + spelt.size())) {
    ++in_text;
  }
  return static_cast<std::size_t>(
             std::count(decoded.begin(), decoded.end(), REPLACEMENT_CHARACTER)) == in_text;
}

std::string repairUtf8(const std::string& text) {
  std::string repaired;
  for (const char32_t code_point : utf8ToCodePoints(text)) repaired += codePointToUtf8(code_point);
  return repaired;
}

}  // namespace ko
