// The history of games at its heaviest: reading 10,000 games as the game
// does when it starts, summing them for the trend, and the save that adds
// one more and folds the oldest away.
#pragma once

void benchHistory();
