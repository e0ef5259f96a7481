// A line typed character by character in order: how far the typist has
// come, and whether a character typed is the one the line asks for next.
// A plain value; a block typed in order keeps one for the line being
// typed.
#pragma once

#include <cstddef>
#include <string>

// Whether a key types ch: no control character, and not U+FFFD.
bool isTypable(char32_t ch);

class LineCursor {
 public:
  LineCursor() = default;
  // line is UTF-8. Characters that no key types (control characters, and
  // U+FFFD where a byte was not UTF-8) are passed over as if typed: a line
  // holding one could otherwise never be finished.
  explicit LineCursor(const std::string& line);

  // Whether ch is the character the line asks for next; if so the cursor
  // moves past it. Nothing matches a line typed to its end.
  bool type(char32_t ch);
  bool isDone() const;
  // The character asked for next; 0 at the end.
  char32_t getNext() const;
  std::size_t getTypedCount() const;
  const std::u32string& getCharacters() const;

 private:
  void passOverUntypable();

  std::u32string characters;
  std::size_t typed = 0;
};
