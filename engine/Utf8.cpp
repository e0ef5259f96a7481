/*
 * Decodes and encodes UTF-8 around one validator, sequenceAt, that decodeUtf8 and countCodePoints
 * both step with: a valid sequence advances by its length, any other byte by one and counts as one
 * U+FFFD. That shared stepping keeps countCodePoints equal to the number of code points decodeUtf8
 * appends. repairUtf8 decodes and re-encodes, so each bad byte becomes the three bytes of U+FFFD.
 */
#include "Utf8.h"

namespace ko {

namespace {

// The length of the well-formed sequence starting at text[i], or 0 if it
// is not one: overlong forms, surrogates and code points beyond U+10FFFF
// are refused, as UTF-8 requires.
std::size_t sequenceAt(const std::string& text, std::size_t i, sf::Uint32* p_code_point) {
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  sf::Uint32 code_point = 0, least = 0;
  if (lead < 0x80) {
    *p_code_point = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    // The lead's high bits give the length and its low bits the first payload bits; least is the
    // smallest value that needs this length, which rules out overlong forms.
    length = 2, code_point = lead & 0x1Fu, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code_point = lead & 0x0Fu, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code_point = lead & 0x07u, least = 0x10000;
  } else {
    // Continuation bytes (10xxxxxx) and leads from 0xF8 up cannot start a sequence.
    return 0;
  }
  // Callers keep i below text.size(), so this cannot wrap; a 3-byte lead two bytes from the end
  // returns 0.
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Six payload bits per continuation byte; E2 82 AC builds 0x2, then 0x82, then 0x20AC.
    code_point = (code_point << 6) | (byte(i + k) & 0x3Fu);
  }
  // C0 80 decodes to 0, below least 0x80, and is refused as overlong; ED A0 80 gives 0xD800 and is
  // refused as a surrogate.
  if (code_point < least || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
    return 0;
  *p_code_point = code_point;
  return length;
}

}  // namespace

bool isAscii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool decodeUtf8(const std::string& text, std::u32string* p_out) {
  bool valid = true;
  std::size_t i = 0;
  while (i < text.size()) {
    sf::Uint32 code_point = 0;
    const std::size_t length = sequenceAt(text, i, &code_point);
    if (length == 0) {
      valid = false;
      // Only the lead byte is skipped, so its continuation bytes are examined again and each
      // becomes its own U+FFFD.
      p_out->push_back(REPLACEMENT_CHARACTER);
      ++i;
    } else {
      p_out->push_back(code_point);
      i += length;
    }
  }
  return valid;
}

std::size_t countCodePoints(const std::string& text) {
  std::size_t count = 0, i = 0;
  while (i < text.size()) {
    sf::Uint32 code_point = 0;
    const std::size_t length = sequenceAt(text, i, &code_point);
    i += length == 0 ? 1 : length;
    ++count;
  }
  return count;
}

void appendUtf8(sf::Uint32 code_point, std::string* p_out) {
  // Surrogates and values past U+10FFFF have no UTF-8 form and are written as U+FFFD.
  if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    code_point = REPLACEMENT_CHARACTER;
  }
  if (code_point < 0x80) {
    p_out->push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    // U+00E9 gives C3 A9.
    p_out->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    p_out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    p_out->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    p_out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    p_out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    p_out->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    p_out->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    p_out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    p_out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

std::string repairUtf8(const std::string& text) {
  std::u32string code_points;
  // The result is ignored: bad bytes already stand in code_points as U+FFFD.
  decodeUtf8(text, &code_points);
  std::string repaired;
  for (const char32_t code_point : code_points) appendUtf8(code_point, &repaired);
  return repaired;
}

}  // namespace ko
