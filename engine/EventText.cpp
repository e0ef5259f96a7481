/*
 * Carries one typed character as a Unicode code point, starting at 0 with the TEXT_EVENT type.
 */
#include <korvane/EventText.h>

#include <korvane/utility.h>

namespace ko {

EventText::EventText() : code_point(0) { setType(TEXT_EVENT); }

void EventText::setCodePoint(char32_t new_code_point) { code_point = new_code_point; }
char32_t EventText::getCodePoint() const { return code_point; }
// Converted to UTF-8 on each call; nothing is cached.
std::string EventText::getText() const { return codePointToUtf8(code_point); }

}  // namespace ko
