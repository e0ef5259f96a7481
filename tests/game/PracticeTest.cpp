// Practice of the player's weak keys, played headless from the title: K
// chooses it, the history's most-missed keys choose the blocks' lines from
// the texts in use, the game is typed in order whatever the mode, and the
// game-over screen says how those keys went; without rated keys it is an
// ordinary game typed in order, and K again gives the ordinary game back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <korvane/GameManager.h>
#include "ErrorsObject.h"
#include "ErrorsObjectList.h"
#include "GameDriver.h"
#include "GameOver.h"
#include "GameStart.h"
#include "Hero.h"
#include "HistoryFile.h"
#include "PlayChoices.h"
#include "PlayerTexts.h"
#include "game.h"

using namespace ko_test;

namespace {

const std::vector<std::string> TEXTS = {"hello world", "quiz", "lazy fox!", "quartz", "plain text"};
const std::string PLAYERS_FILE = "../data/mine.txt";

// A game of the history with its keys' typed and missed counts.
history_file::GameRecord pastGame(
    const std::vector<std::pair<char32_t, history_file::KeyCount>>& keys) {
  history_file::GameRecord game;
  game.ended = static_cast<long long>(std::time(nullptr)) - 3600;
  game.mode = PlayMode::WORDS;
  game.milliseconds = 60000;
  for (const auto& key : keys) {
    game.key_counts[key.first] = key.second;
    game.keys += key.second.typed;
    game.typos += key.second.missed;
  }
  game.hits = game.keys - game.typos;
  return game;
}

void writeHistory(const history_file::History& history) {
  std::ofstream(HISTORY_FILE, std::ios::trunc) << history_file::format(history);
}

class Practice : public ::testing::Test {
 protected:
  void SetUp() override {
    playChoices() = PlayChoices();
    std::remove(HISTORY_FILE.c_str());
    std::remove(STATS_FILE.c_str());
    writeContents(TEXTS);
    ASSERT_TRUE(startGameHeadless(7));
    kit().runSteps(1);
  }
  void TearDown() override { ko::GameManager::getInstance().shutDown(); }

  void tap(ko::Keyboard::Key key) {
    kit().tapKey(key);
    kit().runSteps(1);
  }

  // Starts the game with P and waits for its first block, which is then
  // held in place as the target; the spawner makes no more.
  ErrorsObject* startAndHoldFirstBlock() {
    srand(seedForHardness(1));
    tap(ko::Keyboard::P);
    EXPECT_NE(spawner(), nullptr);
    if (spawner() == nullptr) return nullptr;
    spawner()->setHighestGap(1 << 30);
    for (int i = 0; i < 5 && blocks().empty(); i++) kit().runSteps(1);
    EXPECT_EQ(blocks().size(), 1u);
    if (blocks().empty()) return nullptr;
    EXPECT_EQ(blocks().front()->getHardness(), 1);
    return hold(blocks().front());
  }

  // A block that stays where it is put, made the target.
  ErrorsObject* hold(ErrorsObject* p_block) {
    p_block->setVelocity(ko::Vector());
    p_block->setPos(ko::Vector(40, 8));
    kit().runSteps(1);
    EXPECT_EQ(spawner()->getMaxObject(), p_block);
    return p_block;
  }

  ErrorsObject* placeBlock() {
    srand(seedForHardness(1));
    return hold(new ErrorsObject(spawner(), spawner()->getContentsCount()));
  }

  // Types a block's whole line (and any typos on the way) as text.
  void typeAway(const std::string& text) {
    kit().enterText(text);
    kit().runSteps(1);
    EXPECT_TRUE(blocks().empty()) << "typed away: " << text;
  }
};

// The texts in use: the built-in ones, or a player's file chosen in the
// letters mode, whose punctuation a practice game keeps as any game typed
// in order does.
struct TextsInUse {
  const char* name;
  bool players_file;
};

void PrintTo(const TextsInUse& c, std::ostream* os) { *os << c.name; }

class PracticeOfKnownKeys : public Practice, public ::testing::WithParamInterface<TextsInUse> {};

TEST_P(PracticeOfKnownKeys, TheBlocksHoldTheWeakKeysAndGameOverSaysHowTheyWent) {
  if (GetParam().players_file) {
    std::ofstream file(PLAYERS_FILE, std::ios::trunc);
    for (const std::string& text : TEXTS) file << text << "\n";
    file.close();
    writeContents({"built in"});
    playChoices().texts_file = PLAYERS_FILE;
  }
  // q is missed most, then z; e is never missed and t too seldom typed to
  // be rated.
  history_file::History history;
  history.games.push_back(pastGame({{'e', {50, 0}}, {'q', {10, 5}}, {'t', {3, 3}}}));
  history.games.push_back(pastGame({{'z', {10, 3}}}));
  writeHistory(history);

  tap(ko::Keyboard::K);
  EXPECT_EQ(titleScreen()->getChoicesLine().substr(0, 32), "K practice: weak keys in order  ");
  ErrorsObject* p_first = startAndHoldFirstBlock();
  ASSERT_NE(p_first, nullptr);
  EXPECT_TRUE(spawner()->isPractice());
  EXPECT_EQ(spawner()->getMode(), PlayMode::WORDS) << "typed in order whatever M says";
  EXPECT_EQ(spawner()->getWeakKeys(), (std::vector<char32_t>{'q', 'z'}));
  EXPECT_EQ(spawner()->getTextsPlayed(), GetParam().players_file ? PLAYERS_FILE : "");

  // The lines with the most q and z per character, best first: the one
  // that holds neither never comes.
  EXPECT_EQ(p_first->getText(), "quiz");
  typeAway("wquiz");  // a typo where q is asked
  ErrorsObject* p_block = placeBlock();
  EXPECT_EQ(p_block->getText(), "quartz");
  typeAway("quartsz");  // s where z is asked
  p_block = placeBlock();
  EXPECT_EQ(p_block->getText(), "lazy fox!");
  typeAway("lazy fox!");
  EXPECT_EQ(placeBlock()->getText(), "quiz") << "round again";

  ASSERT_NO_FATAL_FAILURE(loseGame());
  // q: two typed right and one typo; z: three right and one typo.
  const std::string line = "Your weak keys this game: q 1/3  z 1/4 missed";
  EXPECT_EQ(gameOverScreen()->getPracticeLine(), line);
  EXPECT_NE(kit().getRow(1).find(line), std::string::npos) << kit().getRow(1);
  EXPECT_NE(kit().getRow(23).find(KEYS_LINE), std::string::npos) << "the keys stay where they are";
  // Recorded as any game typed in order.
  const history_file::History after = history_file::read(HISTORY_FILE);
  ASSERT_EQ(after.games.size(), 3u);
  EXPECT_EQ(after.games.back().mode, PlayMode::WORDS);
  EXPECT_EQ(after.games.back().key_counts.at('q').missed, 1);
  EXPECT_EQ(after.games.back().texts, GetParam().players_file ? "mine.txt" : "");
}

const TextsInUse TEXTS_IN_USE[] = {{"BuiltInTexts", false}, {"PlayersFile", true}};

INSTANTIATE_TEST_SUITE_P(Texts, PracticeOfKnownKeys, ::testing::ValuesIn(TEXTS_IN_USE),
                         [](const ::testing::TestParamInfo<TextsInUse>& case_info) {
                           return std::string(case_info.param.name);
                         });

TEST_F(Practice, WithoutRatedKeysItIsAnOrdinaryGameTypedInOrder) {
  // One key missed, but typed too seldom to be rated.
  history_file::History history;
  history.games.push_back(pastGame({{'q', {2, 2}}}));
  writeHistory(history);
  tap(ko::Keyboard::K);
  ASSERT_NE(startAndHoldFirstBlock(), nullptr);
  EXPECT_TRUE(spawner()->isPractice());
  EXPECT_EQ(spawner()->getMode(), PlayMode::WORDS);
  EXPECT_TRUE(spawner()->getWeakKeys().empty());
  // The built-in texts at random, as in any game: "hello world" comes too.
  bool plain_line_came = false;
  for (int i = 0; i < 40; i++) {
    const std::string text = spawner()->getContents(spawner()->nextContentsIndex(5));
    plain_line_came = plain_line_came || text == "hello world";
  }
  EXPECT_TRUE(plain_line_came);
  ASSERT_NO_FATAL_FAILURE(loseGame());
  EXPECT_EQ(gameOverScreen()->getPracticeLine(), NO_WEAK_KEYS_LINE);
  EXPECT_NE(kit().getRow(1).find(NO_WEAK_KEYS_LINE), std::string::npos) << kit().getRow(1);
}

TEST_F(Practice, KTogglesBackAndTheNextGameIsTheOrdinaryOne) {
  history_file::History history;
  history.games.push_back(pastGame({{'q', {10, 5}}}));
  writeHistory(history);
  const std::string ordinary = titleScreen()->getChoicesLine();
  EXPECT_EQ(ordinary,
            "M mode: letters  K practice  S pace: normal  T texts: built-in  F9 sound: on");
  tap(ko::Keyboard::K);
  EXPECT_EQ(titleScreen()->getChoicesLine(),
            "K practice: weak keys in order  S pace: normal  T texts: built-in  F9 sound: on");
  tap(ko::Keyboard::K);
  EXPECT_EQ(titleScreen()->getChoicesLine(), ordinary);
  // M ends practice too, giving back the mode as it was.
  tap(ko::Keyboard::K);
  tap(ko::Keyboard::M);
  EXPECT_FALSE(playChoices().practice);
  EXPECT_EQ(titleScreen()->getChoicesLine(), ordinary);

  ASSERT_NE(startAndHoldFirstBlock(), nullptr);
  EXPECT_FALSE(spawner()->isPractice());
  EXPECT_EQ(spawner()->getMode(), PlayMode::LETTERS);
  EXPECT_TRUE(spawner()->getWeakKeys().empty()) << "the history is not read";
  ASSERT_NO_FATAL_FAILURE(loseGame());
  EXPECT_EQ(gameOverScreen()->getPracticeLine(), "");
  EXPECT_EQ(kit().getRow(1).find_first_not_of(' '), std::string::npos) << kit().getRow(1);
}

// Every choice's widest state, with a file name too long for the line.
TEST_F(Practice, TheChoicesLineStaysWithinTheScreen) {
  playChoices().texts_file = "/somewhere/" + std::string(60, 'x') + ".txt";
  playChoices().muted = true;
  for (bool practice : {false, true}) {
    SCOPED_TRACE(practice ? "practice" : "no practice");
    playChoices().practice = practice;
    const std::string line = titleScreen()->getChoicesLine();
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(line.size() - 18), "...  F9 sound: off");
    EXPECT_EQ(line.find("K practice") == 0, practice);
  }
}

}  // namespace
