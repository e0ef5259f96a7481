// UTF-8 as the drawing calls and the sprite reader take it, on top of the
// decoding in utility.h: each code point is one cell, and each byte that
// is not UTF-8 one U+FFFD, so a string in a single-byte encoding keeps its
// length in cells.
#pragma once

#include <string>

namespace ko {

const char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Whether every byte is below 0x80, where bytes and code points agree.
bool isAscii(const std::string& text);
// Sets *p_out to text's code points; false if some bytes were not UTF-8
// (each drawn as U+FFFD).
bool decodeUtf8(const std::string& text, std::u32string* p_out);
// The text with every byte that is not UTF-8 replaced by U+FFFD.
std::string repairUtf8(const std::string& text);

// Text as cells, one code point each: ASCII bytes read in place, or code
// points decoded beforehand. Non-owning: the text must outlive it.
class CellText {
 public:
  explicit CellText(const std::string& ascii) : p_ascii(&ascii), p_decoded(nullptr) {}
  explicit CellText(const std::u32string& decoded) : p_ascii(nullptr), p_decoded(&decoded) {}

  std::size_t size() const { return p_ascii != nullptr ? p_ascii->size() : p_decoded->size(); }
  char32_t operator[](std::size_t i) const {
    return p_ascii != nullptr ? static_cast<unsigned char>((*p_ascii)[i]) : (*p_decoded)[i];
  }

 private:
  const std::string* p_ascii;
  const std::u32string* p_decoded;
};

}  // namespace ko
