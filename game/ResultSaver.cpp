/*
 * Queues results whose file lock is busy and keeps trying to save them. Each save call queues its
 * item, then tries once without waiting. The try helpers empty a queue on any result but 1 (busy),
 * so an item leaves the queue once it is saved or has failed. retry makes the same attempt at each
 * step, and finish makes a last attempt bounded by the shared exitWait deadline. Once the world is
 * not started, a busy save goes straight to finish, because no steps will come to retry it.
 */
#include "ResultSaver.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <korvane/LogManager.h>
#include <korvane/WorldManager.h>
#include "ScoreFile.h"
#include "game.h"

namespace {

const std::chrono::milliseconds NO_WAIT(0);

// aside is empty unless the record could not be read and was moved away.
void logKeptAside(const std::string& aside) {
  if (aside.empty()) return;
  ko::LogManager::getInstance().writeLog(
      "ResultSaver: Warning! The typing record %s could not be read; it is kept as %s and a new "
      "one is begun",
      STATS_FILE.c_str(), aside.c_str());
}

}  // namespace

ResultSaver::ResultSaver()
    : score_waiting(false), waiting_score(0), best_saved(0), deadline_set(false) {}

ResultSaver& ResultSaver::getInstance() {
  static ResultSaver saver;
  return saver;
}

bool ResultSaver::isRunning() { return ko::WorldManager::getInstance().isStarted(); }

// The first call fixes the deadline at now + EXIT_WAIT, and later calls get what is left of it,
// never below zero. So all three tries in one finish share a single EXIT_WAIT in total.
std::chrono::milliseconds ResultSaver::exitWait() {
  const auto now = std::chrono::steady_clock::now();
  if (!deadline_set) {
    deadline_set = true;
    deadline = now + EXIT_WAIT;
  }
  return std::max(NO_WAIT, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
}

int ResultSaver::saveScore(int score, int* p_best) {
  // A score still waiting is merged with the new one, keeping the higher of the two.
  waiting_score = score_waiting ? std::max(waiting_score, score) : score;
  score_waiting = true;
  const int result = trySaveScore(NO_WAIT);
  // best_saved is fresh only when the save went through.
  if (result == 0) *p_best = best_saved;
  if (result != 1) return result;
  ko::LogManager::getInstance().writeLog(
      "ResultSaver::saveScore(): %s.lock is held by another process; the high score %d is saved "
      "when it is free",
      SCORE_FILE.c_str(), waiting_score);
  if (!isRunning()) finish();
  return 1;
}

int ResultSaver::saveGame(const TypingTally& game, stats_file::TypingRecord* p_before) {
  // A full queue takes no more; the caller still gets the record as it reads now.
  if (waiting_games.size() >= MAX_WAITING_GAMES) {
    *p_before = stats_file::read(STATS_FILE);
    return -1;
  }
  // The games queued before this one are copied first, because trySaveGames empties the queue on
  // any result but busy.
  const std::vector<TypingTally> earlier = waiting_games;
  waiting_games.push_back(game);
  const int result = trySaveGames(NO_WAIT, p_before);
  // Games still waiting when this one ended come before it, saved or not.
  for (const TypingTally& waited : earlier) *p_before = stats_file::withGame(*p_before, waited);
  if (result != 1) return result;
  ko::LogManager::getInstance().writeLog(
      "ResultSaver::saveGame(): %s.lock is held by another process; the game is added to the "
      "typing record when it is free",
      STATS_FILE.c_str());
  if (!isRunning()) finish();
  return 1;
}

int ResultSaver::saveHistory(const history_file::GameRecord& game) {
  if (waiting_history.size() >= MAX_WAITING_GAMES) return -1;
  waiting_history.push_back(game);
  const int result = trySaveHistory(NO_WAIT);
  if (result != 1) return result;
  ko::LogManager::getInstance().writeLog(
      "ResultSaver::saveHistory(): %s.lock is held by another process; the game is added to "
      "the history when it is free",
      HISTORY_FILE.c_str());
  if (!isRunning()) finish();
  return 1;
}

void ResultSaver::retry() {
  // A retry step clears the deadline, so a finish after it gets a full EXIT_WAIT again.
  deadline_set = false;
  const ko::LogManager& log = ko::LogManager::getInstance();
  if (score_waiting) {
    const int score = waiting_score;
    const int result = trySaveScore(NO_WAIT);
    if (result == 0) log.writeLog("ResultSaver::retry(): the high score %d is saved", score);
    if (result == -1) {
      log.writeLog("ResultSaver::retry(): Warning! Could not save the high score %d to %s", score,
                   SCORE_FILE.c_str());
    }
  }
  if (!waiting_games.empty()) {
    const std::size_t games = waiting_games.size();
    stats_file::TypingRecord before;
    const int result = trySaveGames(NO_WAIT, &before);
    if (result == 0) {
      log.writeLog("ResultSaver::retry(): %zu game(s) added to the typing record", games);
    }
    if (result == -1) {
      log.writeLog("ResultSaver::retry(): Warning! Could not save the typing record to %s",
                   STATS_FILE.c_str());
    }
  }
  if (!waiting_history.empty()) {
    const std::size_t games = waiting_history.size();
    const int result = trySaveHistory(NO_WAIT);
    if (result == 0) log.writeLog("ResultSaver::retry(): %zu game(s) added to the history", games);
    if (result == -1) {
      log.writeLog("ResultSaver::retry(): Warning! Could not save the history to %s",
                   HISTORY_FILE.c_str());
    }
  }
}

void ResultSaver::finish() {
  // Returns before exitWait when nothing waits, so no deadline is started.
  if (!score_waiting && waiting_games.empty() && waiting_history.empty()) return;
  const ko::LogManager& log = ko::LogManager::getInstance();
  if (score_waiting) {
    const int score = waiting_score;
    // Any result but 0 gives up: on -1 trySaveScore has already cleared the flag, and on busy it
    // is cleared here.
    if (trySaveScore(exitWait()) != 0) {
      score_waiting = false;
      log.writeLog("ResultSaver::finish(): Warning! Could not save the high score %d to %s", score,
                   SCORE_FILE.c_str());
    }
  }
  if (!waiting_games.empty()) {
    const std::size_t games = waiting_games.size();
    stats_file::TypingRecord before;
    if (trySaveGames(exitWait(), &before) != 0) {
      waiting_games.clear();
      log.writeLog(
          "ResultSaver::finish(): Warning! Could not add %zu game(s) to the typing record %s",
          games, STATS_FILE.c_str());
    }
  }
  if (!waiting_history.empty()) {
    const std::size_t games = waiting_history.size();
    if (trySaveHistory(exitWait()) != 0) {
      waiting_history.clear();
      log.writeLog("ResultSaver::finish(): Warning! Could not add %zu game(s) to the history %s",
                   games, HISTORY_FILE.c_str());
    }
  }
}

int ResultSaver::trySaveScore(std::chrono::milliseconds wait) {
  int best = waiting_score;
  const int result = score_file::saveIfHigher(SCORE_FILE, waiting_score, wait, &best);
  if (result == 1) return 1;
  // Reached on 0 and -1 alike, and only busy keeps the score waiting.
  score_waiting = false;
  if (result == 0) best_saved = best;
  return result;
}

int ResultSaver::trySaveGames(std::chrono::milliseconds wait, stats_file::TypingRecord* p_before) {
  std::string aside;
  const int result = stats_file::addGames(STATS_FILE, waiting_games, wait, p_before, &aside);
  logKeptAside(aside);
  // Only busy (1) keeps the games; success and failure both drop them.
  if (result != 1) waiting_games.clear();
  return result;
}

int ResultSaver::trySaveHistory(std::chrono::milliseconds wait) {
  std::string aside;
  const int result = history_file::addGames(HISTORY_FILE, waiting_history, wait, &aside);
  if (!aside.empty()) {
    ko::LogManager::getInstance().writeLog(
        "ResultSaver: Warning! The history %s could not be read whole; it is kept as %s and "
        "what could be read goes on",
        HISTORY_FILE.c_str(), aside.c_str());
  }
  // As with the games, only busy keeps the history queue.
  if (result != 1) waiting_history.clear();
  return result;
}

bool ResultSaver::isHistoryWaiting() const { return !waiting_history.empty(); }

bool ResultSaver::isScoreWaiting() const { return score_waiting; }

int ResultSaver::getBestSaved() const { return best_saved; }

bool ResultSaver::isGameWaiting() const { return !waiting_games.empty(); }
