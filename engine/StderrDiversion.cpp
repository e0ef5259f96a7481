/*
 * Redirects descriptor 2 into a temporary file with dup and dup2 and reads at most MAX_KEPT bytes
 * back when it is put back; ErrStreamCapture instead swaps the window library's error stream
 * buffer for a string stream. Both undo themselves in their destructors, so calling end() is
 * optional, and a second end() restores nothing.
 */
#include "StderrDiversion.h"

#include <unistd.h>

#include <iostream>
#include <sstream>

#include <SFML/System/Err.hpp>

#include <korvane/LogManager.h>

namespace ko {

StderrDiversion::StderrDiversion() {
  // Flushed first so that text buffered before the diversion still reaches the terminal rather
  // than the file.
  flushAll();
  p_file = std::tmpfile();
  if (p_file == nullptr) return;
  saved_fd = dup(STDERR_FILENO);
  // If either dup fails, restore() closes the file and leaves standard error untouched, so end()
  // returns an empty text.
  if (saved_fd < 0 || dup2(fileno(p_file), STDERR_FILENO) < 0) restore();
}

StderrDiversion::~StderrDiversion() { restore(); }

std::string StderrDiversion::end() {
  if (saved_fd < 0) return "";
  flushAll();
  restore();
  return kept;
}

void StderrDiversion::logEachLine(const char* prefix, const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty()) LogManager::getInstance().writeLog("%s%s", prefix, line.c_str());
  }
}

void StderrDiversion::flushAll() {
  sf::err().flush();
  std::cerr.flush();
  std::fflush(stderr);
}

void StderrDiversion::restore() {
  if (saved_fd >= 0) {
    dup2(saved_fd, STDERR_FILENO);
    close(saved_fd);
    saved_fd = -1;
    std::rewind(p_file);
    // Sized to MAX_KEPT, then cut to what fread read, so output past 8192 bytes is dropped and a
    // failed read leaves an empty text.
    kept.resize(MAX_KEPT);
    kept.resize(std::fread(&kept[0], 1, MAX_KEPT, p_file));
  }
  if (p_file != nullptr) std::fclose(p_file);
  p_file = nullptr;
}

// The stream's previous buffer is kept as it is replaced; end() puts it back.
ErrStreamCapture::ErrStreamCapture() : p_saved(sf::err().rdbuf(captured.rdbuf())) {}

ErrStreamCapture::~ErrStreamCapture() { end(); }

std::string ErrStreamCapture::end() {
  if (p_saved != nullptr) {
    sf::err().rdbuf(p_saved);
    p_saved = nullptr;
  }
  return captured.str();
}

}  // namespace ko
