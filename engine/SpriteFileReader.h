// Private to the engine: the reader of sprite files, which the resource
// manager keeps under labels. The line readers it is built from are
// declared in ResourceManager.h, where games and tests find them.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <korvane/Sprite.h>

namespace ko {

// The sprite the file describes, or null when it cannot be used; what is
// wrong, and on which line, goes to the log.
std::unique_ptr<Sprite> readSpriteFile(const std::string& filename);

// Keys defined in one frame's colour layer stay defined for the frames
// after it, so a sprite's frames need not repeat them.
using ColorKeys = std::map<char, Ink>;

// readFrame, reading a sprite's frames in turn: the keys so far, and
// whether text that is not UTF-8 has been logged for this file yet.
Frame readFrame(std::ifstream* p_file, int* line_number, int width, int height,
                const std::string& filename, ColorKeys* p_keys, bool* p_bad_text_logged);

}  // namespace ko
