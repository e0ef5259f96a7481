/*
 * Follows a line decoded to code points. type moves on only when the character matches exactly,
 * and both the constructor and each match then pass over untypable characters, so getNext never
 * returns one.
 */
#include "LineCursor.h"

#include <korvane/utility.h>

bool isTypable(char32_t ch) {
  // C0 controls below space, DEL, and the C1 range.
  const bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
  return !control && ch != 0xFFFD;
}

LineCursor::LineCursor(const std::string& line) : characters(ko::utf8ToCodePoints(line)) {
  passOverUntypable();
}

bool LineCursor::type(char32_t ch) {
  // isDone is checked first, so characters is never indexed past its end.
  if (isDone() || ch != characters[typed]) return false;
  ++typed;
  passOverUntypable();
  return true;
}

void LineCursor::passOverUntypable() {
  while (!isDone() && !isTypable(characters[typed])) ++typed;
}

bool LineCursor::isDone() const { return typed >= characters.size(); }
char32_t LineCursor::getNext() const { return isDone() ? 0 : characters[typed]; }
std::size_t LineCursor::getTypedCount() const { return typed; }
const std::u32string& LineCursor::getCharacters() const { return characters; }
