// Text input events from the input manager: one character the person
// typed, as the keyboard layout, dead keys and any input method made it
// ("é" from a dead accent and e, "Q" from Shift and q). A key press that
// types something also arrives as a keyboard event; a game that reads
// text takes its characters from here and its commands from the keys.
#pragma once

#include <string>

#include <korvane/Event.h>

namespace ko {

const std::string TEXT_EVENT = "ko::text";

class EventText : public Event {
 public:
  EventText();

  // A Unicode code point. Control characters come too, as the window
  // reports them (Backspace as U+0008, Return as U+000D, Ctrl+A as
  // U+0001): a game that wants printable text leaves out those below
  // U+0020 and U+007F.
  void setCodePoint(char32_t new_code_point);
  char32_t getCodePoint() const;
  // The character as UTF-8.
  std::string getText() const;

 private:
  char32_t code_point;
};

}  // namespace ko
