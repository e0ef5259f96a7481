#include "ErrorsObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <korvane/EventOut.h>
#include <korvane/EventStep.h>
#include <korvane/EventView.h>
#include <korvane/GraphicsManager.h>
#include <korvane/WorldManager.h>
#include <korvane/utility.h>
#include "Audio.h"
#include "ErrorsObjectList.h"
#include "Explosion.h"
#include "game.h"

namespace {

// The target's marker, pointing at its line from the left, or from the
// right where the left is off screen.
const char TARGET_MARKER = '>';
const char TARGET_MARKER_RIGHT = '<';
// Typed in order: what is typed, the cursor under the next character, and
// a typo over it, each in a colour no block has.
const ko::Color TYPED_COLOR = ko::GREEN;
const char CURSOR_MARK = '^';
const ko::Color CURSOR_COLOR = ko::WHITE;
const ko::Color TYPO_COLOR = ko::CYAN;
// About half a second.
const int TYPO_SHOWN_STEPS = 15;

void removeAll(std::string& line, char ch) {
  line.erase(std::remove(line.begin(), line.end(), ch), line.end());
}

// A line of nothing but spaces would look like an empty block that still
// waits for a key, so those spaces are drawn as underscores.
std::string shownLine(const std::string& line) {
  if (line.find_first_not_of(' ') != std::string::npos) return line;
  return std::string(line.size(), '_');
}

}  // namespace

ErrorsObject::ErrorsObject(ErrorsObjectList* n_list, int max_num)
    : list(n_list),
      hardness(1),
      color{ko::YELLOW, ko::MAGENTA, ko::RED},
      max_number(max_num),
      cleared(false),
      mode(n_list != nullptr ? n_list->getMode() : PlayMode::LETTERS),
      typo(0),
      typo_steps(0) {
  const int r = rand() % 100;
  if (r <= 29) hardness = 2;
  if (r <= 9) hardness = 3;
  loadContent();
  const int k = rand() % 10 + 1;
  const float speed = static_cast<float>(k / 10.0);
  setYVelocity(static_cast<float>(speed * 0.1));
  setSolidness(ko::SOFT);
  moveToStart();
  setType(ERRORS_OBJECT);
  registerInterest(GAMEOVER_EVENT);
}

ErrorsObject::~ErrorsObject() {
  if (list != nullptr && list->getMaxObject() == this) {
    list->setMaxObject(nullptr);
    list->setMaxHeight(LOWEST_HEIGHT);
  }
  audio::playSound("errors");
  (new Explosion)->setPos(getPos());
}

void ErrorsObject::loadContent() {
  text = "hello";
  if (max_number != 0 && list != nullptr)
    text = list->getContents(list->nextContentsIndex(max_number));
  for (int i = 0; i < hardness; ++i) content[i] = text;
  cursor = LineCursor(text);
  updateBox();
}

std::size_t ErrorsObject::textWidth() const {
  if (mode == PlayMode::WORDS) return cursor.getCharacters().size();
  return content[0].size();
}

void ErrorsObject::updateBox() {
  const float width = static_cast<float>(textWidth());
  setBox(ko::Box(ko::Vector(static_cast<float>(0 - width / 2.0), -1.5f), width, 3));
}

void ErrorsObject::moveToStart() {
  ko::WorldManager& world = ko::WorldManager::getInstance();
  const int view_width = static_cast<int>(world.getView().getHorizontal());
  float x = static_cast<float>(rand() % (view_width - 4) + 4);
  float y = -3;
  const float half = getBox().getHorizontal() / 2;
  if (x + half > view_width) x = view_width - half - 1;
  if (x - half < 0) x = half;
  // Stack above blocks still waiting off screen rather than overlap them.
  while (!world.isCollision(this, ko::Vector(x, y)).isEmpty()) y -= 1;
  setPos(ko::Vector(x, y));
}

int ErrorsObject::eventHandler(const ko::Event* p_e) {
  const std::string event_type = p_e->getType();
  if (event_type == ko::OUT_EVENT || event_type == GAMEOVER_EVENT) {
    ko::WorldManager::getInstance().markForDelete(this);
    return 1;
  }
  if (event_type == ko::STEP_EVENT) {
    if (typo_steps > 0) --typo_steps;
    electTarget();
    return 1;
  }
  return 0;
}

// The lowest block becomes the spawner's target, drawn over the block it
// takes over from.
void ErrorsObject::electTarget() {
  if (list == nullptr) return;
  const int record = static_cast<int>(list->getMaxHeight());
  if (getPos().y > record) {
    ErrorsObject* p_previous = list->getMaxObject();
    if (p_previous != nullptr && p_previous != this) p_previous->setAltitude(BLOCK_ALTITUDE);
    list->setMaxHeight(getPos().y);
    list->setMaxObject(this);
    setAltitude(TARGET_ALTITUDE);
  }
}

int ErrorsObject::removeLetter(char ch) {
  if (ch == '\0' || cleared) return 0;
  std::string& line = content[hardness - 1];
  removeAll(line, ch);
  removeAll(line, static_cast<char>(toupper(static_cast<unsigned char>(ch))));
  audio::playSound("fire");
  if (line.empty()) return finishLine();
  updateBox();
  return 1;
}

int ErrorsObject::typeInOrder(char32_t ch) {
  if (cleared) return -1;
  if (!cursor.type(ch)) {
    typo = ch;
    typo_steps = TYPO_SHOWN_STEPS;
    return 0;
  }
  typo_steps = 0;
  audio::playSound("fire");
  if (cursor.isDone()) return finishLine();
  return 1;
}

int ErrorsObject::finishLine() {
  if (hardness == 1) {
    cleared = true;
    ko::WorldManager::getInstance().markForDelete(this);
    const ko::EventView point("Points", 1, true);
    ko::WorldManager::getInstance().onEvent(&point);
    return 1;
  }
  --hardness;
  cursor = LineCursor(text);
  // At the explosion's own altitude, above the block it marks.
  auto* p_explosion = new Explosion;
  p_explosion->setPos(getPos());
  updateBox();
  return 1;
}

void ErrorsObject::draw() {
  const ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  const std::string dashes(textWidth() + 2, '-');
  const ko::Color col = color[hardness - 1];
  const ko::Vector at = getPos();
  graphics.drawString(ko::Vector(at.x, at.y + 1), dashes, ko::CENTER_JUSTIFIED, col, 0);
  graphics.drawString(ko::Vector(at.x, at.y - 1), dashes, ko::CENTER_JUSTIFIED, col, 0);
  if (list == nullptr || list->getMaxObject() != this) {
    if (mode == PlayMode::WORDS) {
      drawInOrder(at, col, false);
      return;
    }
    graphics.drawString(at, shownLine(content[hardness - 1]), ko::CENTER_JUSTIFIED, col, 0);
    return;
  }
  // Keys go to the target even while it is above the screen (or sinking
  // out below it), so its line is kept on the nearest row in view.
  const ko::Box view = ko::WorldManager::getInstance().getView();
  const float top = view.getCorner().y;
  const ko::Vector line_at(at.x, std::min(std::max(at.y, top), top + view.getVertical() - 1));
  if (mode == PlayMode::WORDS) {
    drawInOrder(line_at, col, true);
  } else {
    graphics.drawString(line_at, shownLine(content[hardness - 1]), ko::CENTER_JUSTIFIED, col, 0);
  }
  drawMarker(line_at, dashes.size(), col);
}

// One cell per character, centred as a string of them would be. What is
// left to type follows the underscore rule of a shrinking line. The target
// shows the cursor on the dash row below the next character and the last
// typo on the row above it.
void ErrorsObject::drawInOrder(ko::Vector line_at, ko::Color col, bool is_target) const {
  const ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  const std::u32string& characters = cursor.getCharacters();
  const std::size_t typed = cursor.getTypedCount();
  const bool rest_blank = characters.find_first_not_of(U' ', typed) == std::u32string::npos;
  const float left = line_at.x - static_cast<float>(characters.size() / 2);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const bool done = i < typed;
    const char32_t ch = !done && rest_blank ? U'_' : characters[i];
    graphics.drawString(ko::Vector(left + static_cast<float>(i), line_at.y),
                        ko::codePointToUtf8(ch), ko::LEFT_JUSTIFIED, done ? TYPED_COLOR : col, 0);
  }
  if (!is_target || cursor.isDone()) return;
  const float cursor_x = left + static_cast<float>(typed);
  graphics.drawCh(ko::Vector(cursor_x, line_at.y + 1), CURSOR_MARK, CURSOR_COLOR);
  if (typo_steps == 0) return;
  const std::string shown_typo = typo == U' ' ? "_" : ko::codePointToUtf8(typo);
  graphics.drawString(ko::Vector(cursor_x, line_at.y - 1), shown_typo, ko::LEFT_JUSTIFIED,
                      TYPO_COLOR, 0);
}

// The marker sits at the dash rows' left end, so it stays put while the
// line shrinks. A block flush with the screen's left edge has that end off
// screen (or half off, for an odd width): the marker then points back from
// the right end. A block wider than the screen has neither, and gets it
// over its first character in view.
void ErrorsObject::drawMarker(ko::Vector line_at, std::size_t dash_count, ko::Color col) const {
  const ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  const ko::Box view = ko::WorldManager::getInstance().getView();
  const float view_left = view.getCorner().x;
  const float view_right = view_left + view.getHorizontal() - 1;
  const float left = line_at.x - static_cast<float>(dash_count / 2);
  const float right = left + static_cast<float>(dash_count - 1);
  if (left >= view_left) {
    graphics.drawCh(ko::Vector(left, line_at.y), TARGET_MARKER, col);
  } else if (right <= view_right) {
    graphics.drawCh(ko::Vector(right, line_at.y), TARGET_MARKER_RIGHT, col);
  } else {
    graphics.drawCh(ko::Vector(view_left, line_at.y), TARGET_MARKER, col);
  }
}

ko::Color ErrorsObject::getColor(int i) const {
  if (i < 0 || i > 2) return color[0];
  return color[i];
}

int ErrorsObject::getHardness() const { return hardness; }
void ErrorsObject::setHardness(int new_hardness) {
  if (new_hardness >= 1 && new_hardness <= 3) hardness = new_hardness;
}
void ErrorsObject::setMaxNumber(int new_max_number) { max_number = new_max_number; }
std::string ErrorsObject::getCurrentLine() const { return content[hardness - 1]; }
std::string ErrorsObject::getText() const { return text; }
const LineCursor& ErrorsObject::getCursor() const { return cursor; }
void ErrorsObject::detachFromList() { list = nullptr; }
