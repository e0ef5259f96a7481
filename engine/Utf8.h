// UTF-8 as the engine reads and writes it: text to draw, sprite files,
// frames read back. Each code point is one cell. Bytes that are not UTF-8
// become U+FFFD, one per byte, so a string in a single-byte encoding keeps
// its length in cells.
#pragma once

#include <SFML/Config.hpp>
#include <string>

namespace ko {

const sf::Uint32 REPLACEMENT_CHARACTER = 0xFFFD;

// Whether every byte is below 0x80, where bytes and code points agree.
bool isAscii(const std::string& text);
// Appends text's code points to *p_out; false if some bytes were not
// UTF-8 (each drawn as U+FFFD).
bool decodeUtf8(const std::string& text, std::u32string* p_out);
// The number of code points decodeUtf8 yields.
std::size_t countCodePoints(const std::string& text);
void appendUtf8(sf::Uint32 code_point, std::string* p_out);
// The text with every byte that is not UTF-8 replaced by U+FFFD.
std::string repairUtf8(const std::string& text);

}  // namespace ko
