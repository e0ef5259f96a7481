#pragma once

// Needs the engine started with the game's resources in ../.
void benchProcessorUse();
// The share of one processor a game in play takes, measured in a child on
// the copy path and in one on the swap path, alternately.
void benchProcessorUseByPath();
// The child's side: starts a game and returns its processor use.
double gameProcessorUse();
