// Private to the engine: standard error diverted into a temporary file for
// a while, so that what libraries print there while the engine asks them
// for a device (a sound card, a window) reaches the log instead of the
// person at the terminal. Each library writes in its own way (its own
// handler, log level or stream), so only the descriptor catches them all.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

namespace ko {

class StderrDiversion {
 public:
  // Diverts standard error from here on; where it cannot, nothing is
  // diverted and end() returns an empty text.
  StderrDiversion();
  ~StderrDiversion();
  StderrDiversion(const StderrDiversion&) = delete;
  StderrDiversion& operator=(const StderrDiversion&) = delete;

  // Puts standard error back and returns what was written meanwhile, at
  // most MAX_KEPT bytes of it.
  std::string end();

  // Writes each non-empty line of text to the log, after prefix.
  static void logEachLine(const char* prefix, const std::string& text);

 private:
  static const std::size_t MAX_KEPT = 8192;

  static void flushAll();
  void restore();

  std::FILE* p_file = nullptr;
  int saved_fd = -1;
  std::string kept;
};

// The window library's own error stream captured for a while, for remarks
// it makes on every window it opens. Unlike StderrDiversion it leaves
// standard error alone, so that what the X library prints before it ends
// the process still reaches the terminal. Main thread only: the stream is
// shared with the library's audio thread, which writes to it only when
// there is no sound device, and then nothing is played.
class ErrStreamCapture {
 public:
  ErrStreamCapture();
  ~ErrStreamCapture();
  ErrStreamCapture(const ErrStreamCapture&) = delete;
  ErrStreamCapture& operator=(const ErrStreamCapture&) = delete;

  // Puts the stream back and returns what was written meanwhile.
  std::string end();

 private:
  std::ostringstream captured;
  std::streambuf* p_saved = nullptr;
};

}  // namespace ko
