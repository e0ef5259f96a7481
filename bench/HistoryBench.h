// The history of games at its heaviest: reading 10,000 games as the game
// does when it starts, summing them for the trend, and the save that adds
// one more and folds the oldest away.
#pragma once

#include "HistoryFile.h"

void benchHistory();
// The i-th of the bench's games: a few minutes of typing over most letters.
history_file::GameRecord benchGame(int i);
