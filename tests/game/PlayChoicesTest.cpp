// The player's choices in whole games played through the test kit: the
// pace's first block and its climb counted in the game's own steps, the
// title's keys, a player's texts, playing again from the game-over screen
// and the sound switch, kept across a restart.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <korvane/GameManager.h>
#include <korvane/ViewObject.h>
#include "ErrorsObject.h"
#include "ErrorsObjectList.h"
#include "GameDriver.h"
#include "GameOver.h"
#include "GameStart.h"
#include "Hero.h"
#include "PlayChoices.h"
#include "PlayClock.h"
#include "PlayerTexts.h"
#include "SoundSwitch.h"
#include "TestSupport.h"
#include "game.h"

using namespace ko_test;

namespace {

bool screenShows(const std::string& text) {
  for (const std::string& row : kit().getRows()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

bool logHas(const std::string& part) {
  for (const std::string& line : logLines()) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// Blocks held where they come in, so that none is lost and none reaches
// the ship however long the test plays.
void holdBlocks() {
  for (ErrorsObject* p_block : blocks()) p_block->setVelocity(ko::Vector());
}

// Plays steps until the game has made `count` blocks in all; the steps
// played, or -1 after limit.
int stepsUntilBlocks(std::size_t count, int limit) {
  for (int steps = 1; steps <= limit; steps++) {
    kit().runSteps(1);
    holdBlocks();
    if (blocks().size() >= count) return steps;
  }
  return -1;
}

class Choices : public HeadlessTitle {};

struct PaceCase {
  const char* name;
  Pace pace;
  int gap;
  int speed_up_steps;
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class PaceGame : public Choices, public ::testing::WithParamInterface<PaceCase> {};

// Two games, after the title was shown for different times: each has its
// first block within two seconds, its second a whole gap in, and its
// first speed-up when it has played its own steps to it.
TEST_P(PaceGame, FirstBlockWithinTwoSecondsAndTheClimbCountsThisGamesSteps) {
  const PaceCase& c = GetParam();
  playChoices().pace = c.pace;
  for (int title_steps : {437, 1}) {
    SCOPED_TRACE("after " + std::to_string(title_steps) + " steps on the title");
    kit().runSteps(title_steps);
    const int64_t started = play_clock::now();
    kit().tapKey(ko::Keyboard::P);
    kit().runSteps(1);
    ASSERT_NE(spawner(), nullptr);
    EXPECT_EQ(spawner()->getHighestGap(), c.gap);
    // The key's step went to the title; the game's own begin after it.
    ASSERT_EQ(stepsUntilBlocks(1, 60), 1);
    EXPECT_LE(play_clock::now() - started, 2000);
    EXPECT_EQ(stepsUntilBlocks(2, c.gap), c.gap - 1) << "the second block, in game step gap";
    int game_step = c.gap;
    while (spawner()->getAccelerate() == 1.0f && game_step < 5000) {
      kit().runSteps(1);
      holdBlocks();
      game_step++;
    }
    EXPECT_EQ(game_step, c.speed_up_steps);
    ASSERT_NO_FATAL_FAILURE(loseGame());
    kit().tapKey(ko::Keyboard::R);
    kit().runSteps(1);
    ASSERT_TRUE(titleScreen()->isActive());
    kit().runSteps(KEY_GRACE_STEPS);
  }
}

const PaceCase PACE_CASES[] = {
    {"Gentle", Pace::GENTLE, 360, 1200},
    {"Normal", Pace::NORMAL, 240, 600},
    {"Fast", Pace::FAST, 160, 600},
};

INSTANTIATE_TEST_SUITE_P(Paces, PaceGame, ::testing::ValuesIn(PACE_CASES),
                         [](const ::testing::TestParamInfo<PaceCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

TEST_F(Choices, TitleKeysChooseTheModePaceAndTextsOncePerPress) {
  mkdir("../data/texts", 0700);
  std::ofstream("../data/texts/b.txt") << "second file\n";
  std::ofstream("../data/texts/a.txt") << "first file, with punctuation!\n";
  std::ofstream("../data/texts/.hidden") << "an editor's\n";
  mkdir("../data/texts/folder", 0700);
  EXPECT_EQ(titleScreen()->getChoicesLine(),
            "M mode: letters  K practice  S pace: normal  T texts: built-in  F9 sound: on");
  EXPECT_TRUE(
      screenShows("M mode: letters  K practice  S pace: normal  T texts: built-in  F9 sound: on"));
  EXPECT_TRUE(screenShows("after a game: Enter plays again, R back to the title"));
  EXPECT_TRUE(screenShows("P to play")) << "the title's art stays";

  // Held down, a key changes its choice once.
  kit().pressKey(ko::Keyboard::M);
  kit().runSteps(5);
  kit().releaseKey(ko::Keyboard::M);
  kit().tapKey(ko::Keyboard::S);
  kit().runSteps(1);
  EXPECT_EQ(playChoices().mode, PlayMode::WORDS);
  EXPECT_EQ(playChoices().pace, Pace::FAST);
  kit().tapKey(ko::Keyboard::S);
  kit().runSteps(1);
  EXPECT_EQ(playChoices().pace, Pace::GENTLE);

  const std::vector<std::string> texts_seen = {"../data/texts/a.txt", "../data/texts/b.txt", ""};
  for (const std::string& expected : texts_seen) {
    kit().tapKey(ko::Keyboard::T);
    kit().runSteps(1);
    EXPECT_EQ(playChoices().texts_file, expected);
  }
  kit().tapKey(ko::Keyboard::T);
  kit().runSteps(1);
  EXPECT_TRUE(
      screenShows("M mode: words  K practice  S pace: gentle  T texts: a.txt  F9 sound: on"));

  // P plays what the title shows.
  kit().tapKey(ko::Keyboard::P);
  kit().runSteps(1);
  ASSERT_NE(spawner(), nullptr);
  EXPECT_EQ(spawner()->getHighestGap(), 360);
  ASSERT_EQ(spawner()->getContentsCount(), 1);
  EXPECT_EQ(spawner()->getContents(0), "first file, with punctuation!");
}

TEST_F(Choices, ALongFileNameGivesWayOnTheChoicesLine) {
  playChoices().texts_file = "/somewhere/" + std::string(60, 'x') + ".txt";
  const std::string line = titleScreen()->getChoicesLine();
  EXPECT_EQ(line.size(), 80u);
  EXPECT_EQ(line.substr(line.size() - 17), "...  F9 sound: on");
}

// What a game plays of a player's file, by mode, and the built-in texts
// with a line in the log when the file gives nothing.
struct TextsCase {
  const char* name;
  std::string contents;  // empty: no file at all
  PlayMode mode;
  std::vector<std::string> played;  // empty: the built-in texts
  const char* logged;
};

void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.name; }

class PlayerTextsGame : public Choices, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(PlayerTextsGame, PlaysTheFilesTextsOrTheBuiltInOnes) {
  const TextsCase& c = GetParam();
  writeContents({"built in"});
  const std::string path = "../data/mine.txt";
  if (!c.contents.empty()) std::ofstream(path, std::ios::binary) << c.contents;
  playChoices().texts_file = path;
  playChoices().mode = c.mode;
  kit().tapKey(ko::Keyboard::P);
  kit().runSteps(2);
  ASSERT_NE(spawner(), nullptr);
  std::vector<std::string> played;
  for (int i = 0; i < spawner()->getContentsCount(); i++)
    played.push_back(spawner()->getContents(i));
  EXPECT_EQ(played, c.played.empty() ? std::vector<std::string>{"built in"} : c.played);
  // What the history records as the game's texts.
  EXPECT_EQ(spawner()->getTextsPlayed(), c.played.empty() ? "" : path);
  if (c.logged[0] != '\0') {
    EXPECT_TRUE(logHas(c.logged)) << c.logged;
    EXPECT_EQ(logHas("playing the built-in texts"), c.played.empty());
  }
  EXPECT_EQ(blocks().size(), 1u) << "the first block came";
}

// A player's paragraph typed in order comes block by block as written,
// and from its start again after its end.
TEST_F(Choices, APlayersTextsTypedInOrderComeAsTheFileHasThem) {
  writeContents({"built in"});
  const std::string path = "../data/mine.txt";
  std::ofstream(path, std::ios::binary) << "One, two.\nThree: four!\nFive?\n";
  playChoices().texts_file = path;
  playChoices().mode = PlayMode::WORDS;
  kit().tapKey(ko::Keyboard::P);
  kit().runSteps(1);
  ASSERT_NE(spawner(), nullptr);
  spawner()->setFirstBlockStep(0);
  std::vector<std::string> came;
  for (int i = 0; i < 5; i++) {
    came.push_back((new ErrorsObject(spawner(), spawner()->getContentsCount()))->getText());
  }
  EXPECT_EQ(came, (std::vector<std::string>{"One, two.", "Three: four!", "Five?", "One, two.",
                                            "Three: four!"}));
}

const std::string WIDE_LINE =
    "Somewhere in la Mancha, in a place whose name I do not care to remember, a gentleman lived "
    "not long ago.";

const TextsCase TEXTS_CASES[] = {
    {"WordsKeepEveryCharacter",
     "Don't panic: 42!\ncaf\xC3\xA9\n",
     PlayMode::WORDS,
     {"Don't panic: 42!", "caf\xC3\xA9"},
     ""},
    {"LettersLeaveOutWhatNoKeyTypes",
     "Don't panic: 42!\ncaf\xC3\xA9\n1234\n",
     PlayMode::LETTERS,
     {"Don't panic", "caf"},
     ""},
    {"WideLineSplitAtSpaces",
     WIDE_LINE + "\n",
     PlayMode::WORDS,
     {"Somewhere in la Mancha, in a place whose name I do not care to remember, a",
      "gentleman lived not long ago."},
     ""},
    {"Missing", "", PlayMode::WORDS, {}, "texts file ../data/mine.txt does not exist"},
    {"Binary",
     std::string("\x7f"
                 "ELF\x01\x01",
                 6),
     PlayMode::WORDS,
     {},
     "is not text"},
    {"NotUtf8", "caf\xE9\n", PlayMode::WORDS, {}, "is not UTF-8 text: line 1"},
    {"NothingForLetters", "1 + 2 = 3\n", PlayMode::LETTERS, {}, "holds no letters to type"},
};

INSTANTIATE_TEST_SUITE_P(Files, PlayerTextsGame, ::testing::ValuesIn(TEXTS_CASES),
                         [](const ::testing::TestParamInfo<TextsCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

TEST_F(Choices, EnterAfterTheGraceSecondPlaysAgainAtOnce) {
  kit().tapKey(ko::Keyboard::P);
  kit().runSteps(1);
  ASSERT_NE(spawner(), nullptr);
  ASSERT_NE(ship(), nullptr);
  (new ErrorsObject(spawner(), spawner()->getContentsCount()))->setPos(ship()->getPos());
  kit().runSteps(1);
  GameOver* p_over = gameOverScreen();
  ASSERT_NE(p_over, nullptr);

  // A player who dies mid-line is still typing: Enter in the grace second
  // is ignored, and the screen says the keys only once they work.
  for (int i = 0; i < KEY_GRACE_STEPS - 1; i++) {
    EXPECT_FALSE(screenShows(KEYS_LINE));
    kit().tapKey(ko::Keyboard::RETURN);
    kit().runSteps(1);
  }
  kit().runSteps(1);
  EXPECT_EQ(gameOverScreen(), p_over);
  EXPECT_TRUE(screenShows(KEYS_LINE));

  const int64_t pressed = play_clock::now();
  kit().tapKey(ko::Keyboard::RETURN);
  // The title is never shown on the way.
  for (int i = 0; i < 2; i++) {
    kit().runSteps(1);
    EXPECT_FALSE(screenShows("P to play")) << "step " << i;
  }
  EXPECT_EQ(gameOverScreen(), nullptr);
  EXPECT_FALSE(titleScreen()->isActive());
  ASSERT_NE(spawner(), nullptr);
  EXPECT_TRUE(spawner()->isSpawning());
  EXPECT_EQ(countOfType(ELIST), 1);
  EXPECT_EQ(countOfType(HERO), 1);
  ASSERT_NE(pointsDisplay(), nullptr);
  EXPECT_EQ(pointsDisplay()->getValue(), 0);
  EXPECT_EQ(countOfType(ko::VIEW_OBJECT), 2);
  EXPECT_EQ(musicState("spectre"), "playing") << "the last game's end did not stop the new one's";
  EXPECT_EQ(musicState("start music"), "paused");
  EXPECT_EQ(stepsUntilBlocks(1, 60), 1);
  EXPECT_LE(play_clock::now() - pressed, 2000);

  // R still goes back to the title.
  ASSERT_NO_FATAL_FAILURE(loseGame());
  kit().tapKey(ko::Keyboard::R);
  kit().runSteps(1);
  EXPECT_TRUE(titleScreen()->isActive());
  EXPECT_EQ(musicState("start music"), "playing");
}

TEST_F(Choices, F9SwitchesTheSoundOnEveryScreenAndKeepsTheChoice) {
  std::remove(SOUND_FILE.c_str());
  EXPECT_FALSE(sound_switch::isSilent());
  kit().tapKey(ko::Keyboard::F9);
  kit().runSteps(1);
  EXPECT_TRUE(playChoices().muted);
  EXPECT_TRUE(sound_switch::isSilent());
  EXPECT_EQ(readFile(SOUND_FILE), "off\n");
  EXPECT_TRUE(screenShows("F9 sound: off"));

  // Held, it switches once; in a game, F9 types nothing.
  kit().tapKey(ko::Keyboard::P);
  kit().runSteps(1);
  kit().pressKey(ko::Keyboard::F9);
  kit().runSteps(3);
  kit().releaseKey(ko::Keyboard::F9);
  kit().runSteps(1);
  EXPECT_FALSE(sound_switch::isSilent());
  EXPECT_EQ(readFile(SOUND_FILE), "on\n");
  EXPECT_EQ(spawner()->getTally().getTypedKeys(), 0);

  ASSERT_NO_FATAL_FAILURE(loseGame());
  kit().tapKey(ko::Keyboard::F9);
  kit().runSteps(1);
  EXPECT_TRUE(sound_switch::isSilent());
  EXPECT_EQ(readFile(SOUND_FILE), "off\n");
  EXPECT_EQ(musicState("spectre"), "playing") << "silent music plays on, where the game is";
}

// The next start reads the choice the last one left; an option overrides
// it for that run without changing what is kept.
TEST_F(Choices, TheSoundChoiceIsKeptAcrossARestart) {
  kit().tapKey(ko::Keyboard::F9);
  kit().runSteps(1);
  ASSERT_EQ(readFile(SOUND_FILE), "off\n");
  ko::GameManager::getInstance().shutDown();
  sound_switch::apply(false);

  playChoices() = PlayChoices();
  playChoices().muted = sound_switch::startsMuted(SoundOption::REMEMBERED, SOUND_FILE);
  ASSERT_TRUE(startGameHeadless(5));
  kit().runSteps(1);
  EXPECT_TRUE(sound_switch::isSilent());
  EXPECT_TRUE(screenShows("F9 sound: off"));

  EXPECT_FALSE(sound_switch::startsMuted(SoundOption::ON, SOUND_FILE));
  EXPECT_TRUE(sound_switch::startsMuted(SoundOption::OFF, SOUND_FILE));
  EXPECT_EQ(readFile(SOUND_FILE), "off\n");
  // What the player may find in the file by hand.
  const struct {
    const char* contents;
    bool muted;
  } files[] = {{"on\n", false},
               {"off", true},
               {"\xEF\xBB\xBF"
                "off\r\n",
                true},
               {"OFF\n", false},
               {"", false}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.contents);
    std::ofstream(SOUND_FILE, std::ios::trunc) << f.contents;
    EXPECT_EQ(sound_switch::startsMuted(SoundOption::REMEMBERED, SOUND_FILE), f.muted);
  }
  std::remove(SOUND_FILE.c_str());
  EXPECT_FALSE(sound_switch::startsMuted(SoundOption::REMEMBERED, SOUND_FILE));
}

}  // namespace
