// The typing game's window icon: the K of the title over the ship, as on
// the desktop, built into the program.
#pragma once

// Gives the graphics manager the icon, before or after it starts; a log
// line if it cannot be made, which the game starts without.
void setGameWindowIcon();
