// The screen between a game and the title: it records the game's score in
// the high-score file and its typing in the typing record, shows this
// game's points and typing beside the bests, and after a second's grace
// waits for R, or Enter to play again. The ship's destructor creates it with
// new; the world owns it. Its destructor clears the rest of the game away
// and wakes the title screen, which starts the next game at once after
// Enter.
#pragma once

#include <string>
#include <vector>

#include <korvane/ViewObject.h>
#include "StatsFile.h"
#include "TypingTally.h"

// The keys of the screen, shown once they work.
const std::string KEYS_LINE = "Enter plays again   R returns to the title";
// After a practice game when the history rated no key yet.
const std::string NO_WEAK_KEYS_LINE = "No weak keys yet: this practice was a words game in order";

class GameOver : public ko::ViewObject {
 public:
  GameOver();
  ~GameOver() override;

  int eventHandler(const ko::Event* p_e) override;
  void draw() override;
  void step();
  // Writes score to the high-score file if it beats the stored value.
  void setHighScore(int score);
  int getHighScore() const;
  // This game's points, marked when they set a new high score. It and the
  // two lines below are drawn under the picture, in this order.
  std::string getPointsLine() const;
  // This game's speed, accuracy and the characters missed most.
  std::string getTypingLine() const;
  // The personal bests with this game counted, each marked when it is new;
  // after a game too short for the best accuracy, a note says which count.
  std::string getBestsLine() const;
  // After a practice game, how its weak keys went, drawn above the
  // high score; empty after any other game.
  std::string getPracticeLine() const;

 private:
  int highscore;
  int points;
  bool new_best;
  // Steps left in which keys are ignored.
  int key_grace;
  TypingTally tally;
  // The texts file the game's blocks came from; empty for the built-in ones.
  std::string texts_played;
  bool practice;
  // The keys a practice game practised, worst first.
  std::vector<char32_t> weak_keys;
  stats_file::TypingRecord record;
  bool new_best_wpm;
  bool new_best_accuracy;
  // The high score waits for another process's lock: until it is saved,
  // a better score saved meanwhile by another game may still take the best.
  bool score_waiting;
  // Left by Enter: the next game starts as the screen goes.
  bool play_again;

  // Adds this game to the typing record file and keeps the bests to show.
  void saveTypingRecord();
  // Adds this game to the history of games.
  void saveHistory();
  // Shows best, which the file holds, as the high score when it beats this
  // game's points: then this game's is no new best.
  void takeBest(int best);
};
