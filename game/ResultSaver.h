// Saves what a finished game leaves behind (the high score, the game's
// typing) without ever making the game wait for another process: a save
// whose lock is held elsewhere is kept, tried again at every step (by
// SaveRetry) and, when the world shuts down, once more with a short bounded
// wait, after which the log says what could not be saved. One per process,
// reached through getInstance(); it holds only figures.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "HistoryFile.h"
#include "StatsFile.h"
#include "TypingTally.h"

class ResultSaver {
 public:
  static ResultSaver& getInstance();
  ResultSaver(const ResultSaver&) = delete;
  ResultSaver& operator=(const ResultSaver&) = delete;

  // Saves score to the high-score file if it beats what the file holds.
  // Returns 0 when the file holds score or better afterwards (*p_best gets
  // that), 1 when the save was left to this saver (saved later, or said in
  // the log to have failed), -1 when it failed now.
  int saveScore(int score, int* p_best);
  // Adds game to the typing record; *p_before gets the record as it was
  // (as it reads now, when the save has to wait). Returns as saveScore.
  int saveGame(const TypingTally& game, stats_file::TypingRecord* p_before);
  // Adds game to the history of games; returns as saveScore.
  int saveHistory(const history_file::GameRecord& game);
  // Tries the waiting saves again, without waiting for a lock.
  void retry();
  // Tries the waiting saves a last time, waiting for the locks until
  // EXIT_WAIT after the first call of a shut-down, then gives up on them
  // with a line in the log each.
  void finish();
  bool isScoreWaiting() const;
  // What the high-score file held after the last save that went through.
  int getBestSaved() const;
  bool isGameWaiting() const;
  bool isHistoryWaiting() const;

  // How long the end of the run may wait for another process's lock.
  static constexpr std::chrono::milliseconds EXIT_WAIT{1000};
  // Games kept while the typing record stays locked; hours of play.
  static const std::size_t MAX_WAITING_GAMES = 1000;

 private:
  ResultSaver();

  bool score_waiting;
  int waiting_score;
  int best_saved;
  std::vector<TypingTally> waiting_games;
  std::vector<history_file::GameRecord> waiting_history;
  bool deadline_set;
  std::chrono::steady_clock::time_point deadline;

  // Whether steps will come to retry: not once the world shuts down.
  static bool isRunning();
  std::chrono::milliseconds exitWait();
  // One attempt at each kind of waiting save; results as saveScore's.
  int trySaveScore(std::chrono::milliseconds wait);
  int trySaveGames(std::chrono::milliseconds wait, stats_file::TypingRecord* p_before);
  int trySaveHistory(std::chrono::milliseconds wait);
};
