// Says in the log which text handed to the drawing calls was not UTF-8.
// A string drawn every frame would otherwise write a line per frame: each
// distinct string is logged once, and only the first few of them in a
// run, so the log stays bounded however much bad text a game draws.
// Owned by the graphics manager.
#pragma once

#include <set>
#include <string>

namespace ko {

class BadTextLog {
 public:
  // Distinct strings logged per run; one more line says the rest are not.
  static const int MAX_LOGGED = 8;

  void report(const char* caller, const std::string& text);

 private:
  std::set<std::string> logged;
  bool told_of_limit = false;
};

}  // namespace ko
