/*
 * Runs the typing game inside the test process, either on a window or headless through a test kit,
 * with play timed by the loop's step count instead of wall time. One process-wide kit pointer
 * backs kit(): startGameHeadless replaces it, and kit() makes an unstarted kit when none exists.
 * The lookups scan the world's object list on each call and cast by the type string. The
 * end-of-game helpers drive the loop through that same kit.
 */
#include "GameDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <korvane/GameManager.h>
#include <korvane/InputManager.h>
#include <korvane/LogManager.h>
#include <korvane/ObjectListIterator.h>
#include <korvane/ResourceManager.h>
#include <korvane/ViewObject.h>
#include <korvane/WorldManager.h>
#include "ErrorsObject.h"
#include "ErrorsObjectList.h"
#include "GameOver.h"
#include "GameSetup.h"
#include "GameStart.h"
#include "Hero.h"
#include "PlayChoices.h"
#include "PlayClock.h"
#include "TestSupport.h"
#include "TypingTally.h"
#include "WindowTestSupport.h"
#include "game.h"

namespace ko_test {

namespace {

// Iterations run back to back, so play is timed by them: the same figures
// on every run, however busy the machine.
int64_t stepClock() {
  return static_cast<int64_t>(ko::GameManager::getInstance().getStepCount()) * STEP_MILLISECONDS;
}

}  // namespace

bool startGame(bool load_resources) {
  // The clock source is set before the engine starts, so the first step is already timed in steps.
  // If the start fails, resources and the title screen are skipped.
  play_clock::setSource(stepClock);
  if (!startEngine()) return false;
  if (load_resources) loadResources();
  populateWorld();
  return true;
}

namespace {

// Never destroyed at exit: the managers it would shut down may already be
// gone by then. The test's process ends the engine itself.
ko::TestKit* p_current_kit = nullptr;

}  // namespace

ko::TestKit& kit() {
  // Made on first use when no headless start has made one. This kit is never started here.
  if (p_current_kit == nullptr) p_current_kit = new ko::TestKit;
  return *p_current_kit;
}

bool startGameHeadless(unsigned seed, bool load_resources) {
  play_clock::setSource(stepClock);
  // The previous kit is deleted first, so any reference taken from an earlier kit() call must be
  // fetched again after this one.
  delete p_current_kit;
  p_current_kit = new ko::TestKit(seed);
  ko::TestKit* p_kit = p_current_kit;
  if (p_kit->startUp() != 0) {
    ADD_FAILURE() << "the engine did not start headless";
    return false;
  }
  if (load_resources) loadResources();
  populateWorld();
  return true;
}

void runSteps(int n) {
  for (int i = 0; i < n; i++) ko::GameManager::getInstance().runIteration();
}

void sendKey(ko::Keyboard::Key key, ko::EventKeyboardAction action) {
  ko::EventKeyboard event;
  event.setKey(key);
  event.setKeyboardAction(action);
  ko::InputManager::getInstance().onEvent(&event);
}

void releaseKey(ko::Keyboard::Key key) { sendKey(key, ko::KEY_RELEASED); }

// Letters are counted from Keyboard::A, so both cases give the same key: 'c' and 'C' both give A +
// 2. This needs the letter keys to follow one another in the enum. Any other character adds a
// failure and gives UNDEFINED_KEY.
ko::Keyboard::Key keyFor(char ch) {
  if (ch == ' ') return ko::Keyboard::SPACE;
  if (ch == '\'') return ko::Keyboard::QUOTE;
  if (ch >= 'a' && ch <= 'z') return static_cast<ko::Keyboard::Key>(ko::Keyboard::A + (ch - 'a'));
  if (ch >= 'A' && ch <= 'Z') return static_cast<ko::Keyboard::Key>(ko::Keyboard::A + (ch - 'A'));
  ADD_FAILURE() << "no key types '" << ch << "'";
  return ko::Keyboard::UNDEFINED_KEY;
}

void typeText(const std::string& text) {
  for (char ch : text) releaseKey(keyFor(ch));
}

std::vector<ko::Object*> objectsOfType(const std::string& type, bool inactive) {
  std::vector<ko::Object*> found;
  const ko::ObjectList all = ko::WorldManager::getInstance().getAllObjects(inactive);
  for (ko::ObjectListIterator it(&all); !it.isDone(); it.next()) {
    if (it.currentObject()->getType() == type) found.push_back(it.currentObject());
  }
  return found;
}

int countOfType(const std::string& type) { return static_cast<int>(objectsOfType(type).size()); }

namespace {

// The only object of the type, or null when there is none; more than one
// is a failure.
template <typename T>
T* single(const std::string& type) {
  const std::vector<ko::Object*> found = objectsOfType(type);
  EXPECT_LE(found.size(), 1u) << "objects of type " << type;
  return found.empty() ? nullptr : static_cast<T*>(found.front());
}

}  // namespace

GameStart* titleScreen() { return single<GameStart>(GAME_START); }
Hero* ship() { return single<Hero>(HERO); }
ErrorsObjectList* spawner() { return single<ErrorsObjectList>(ELIST); }
GameOver* gameOverScreen() { return single<GameOver>(GAME_OVER); }

std::vector<ErrorsObject*> blocks() {
  std::vector<ErrorsObject*> found;
  for (ko::Object* p_o : objectsOfType(ERRORS_OBJECT)) {
    found.push_back(static_cast<ErrorsObject*>(p_o));
  }
  return found;
}

unsigned seedForHardness(int hardness) {
  // Tries rand()'s first draw for seeds 1, 2, ... until it falls in the wanted band: r = 5 gives
  // 3, r = 20 gives 2, r = 50 gives 1. The hardness must be 1 to 3, since no other value can
  // match. rand() is left seeded with the returned seed.
  for (unsigned seed = 1;; seed++) {
    srand(seed);
    const int r = rand() % 100;
    // As a block draws its hardness: 10 % three, 20 % two, the rest one.
    const int drawn = r <= 9 ? 3 : (r <= 29 ? 2 : 1);
    if (drawn == hardness) return seed;
  }
}

ko::ViewObject* display(const std::string& label) {
  ko::ViewObject* p_found = nullptr;
  for (ko::Object* p_o : objectsOfType(ko::VIEW_OBJECT)) {
    auto* p_view = static_cast<ko::ViewObject*>(p_o);
    // Labels must match exactly. With duplicates a failure is added and the last match is
    // returned.
    if (p_view->getViewString() != label) continue;
    EXPECT_EQ(p_found, nullptr) << "more than one display labelled " << label;
    p_found = p_view;
  }
  return p_found;
}

ko::ViewObject* pointsDisplay() { return display("Points"); }

void dropBlockOnShip() {
  // A failed ASSERT here returns from this helper only, which is why loseGame wraps the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_NE(ship(), nullptr);
  (new ErrorsObject(spawner(), spawner()->getContentsCount()))->setPos(ship()->getPos());
}

void loseGame() {
  ASSERT_NO_FATAL_FAILURE(dropBlockOnShip());
  // One step lets the world find the block on the ship and place the game-over screen.
  // KEY_GRACE_STEPS more steps let its grace period pass.
  kit().runSteps(1);
  ASSERT_NE(gameOverScreen(), nullptr);
  kit().runSteps(KEY_GRACE_STEPS);
}

void writeContents(const std::vector<std::string>& texts) {
  // The file is truncated first. For {"ab", "cd"} it writes the MAX_NUM_TOKEN line with count 2,
  // then "number 1", "ab", "number 2" and "cd", each on its own line.
  std::ofstream file(CONTENTS_FILE, std::ios::trunc);
  file << MAX_NUM_TOKEN << " " << texts.size() << "\n";
  for (std::size_t i = 0; i < texts.size(); i++) {
    file << "number " << i + 1 << "\n" << texts[i] << "\n";
  }
}

std::string musicState(const std::string& label) {
  ko::Music* p_music = ko::ResourceManager::getInstance().getMusic(label);
  if (p_music == nullptr) return "missing";
  switch (p_music->getMusic()->getStatus()) {
    case sf::SoundSource::Playing:
      return "playing";
    case sf::SoundSource::Paused:
      return "paused";
    default:
      return "stopped";
  }
}

void HeadlessTitle::SetUp() {
  // The choices are reset to a default-constructed value before the start, so no suite inherits
  // another's. The kit is seeded with 5.
  playChoices() = PlayChoices();
  ASSERT_TRUE(startGameHeadless(5));
  kit().runSteps(1);
}

// Only the game manager is shut down. The kit lives on until the next headless start.
void HeadlessTitle::TearDown() { ko::GameManager::getInstance().shutDown(); }

}  // namespace ko_test
