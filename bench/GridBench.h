#pragma once

void benchGrid();
// Needs the engine started, with its window.
void benchTileLayer();
