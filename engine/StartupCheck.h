// Checks, before the window library and the graphics driver are asked for
// anything, that the process limits leave room to run: enough stack and
// address space, free file descriptors and threads. Under tight limits those libraries crash or
// wait for ever instead of failing; a start-up that knows can fail cleanly
// and say why. Used by the game manager's start-up.
#pragma once

#include <string>

namespace ko {

// Stack the main thread and new threads need: the font rasteriser alone
// took between 64 and 128 KB on the title screen.
const long STARTUP_STACK_KB = 1024;
// Address space the process may map: the window library, sound and a
// graphics driver rendering in software reserve close to this on a small
// machine, and under less they crash in their own code, out of the
// engine's reach.
const long STARTUP_ADDRESS_SPACE_MB = 1024;
// Descriptors the engine needs free beyond those already open: the window's
// display connection, streamed music, and a save's file, lock and
// temporary, with room to spare.
const int STARTUP_FREE_DESCRIPTORS = 16;
// Threads that must be able to run beside the main one: a graphics driver
// that renders in software waits for ever for workers it could not start.
const int STARTUP_THREADS = 2;

// Raises a soft limit that is too low where the hard limit allows it; then
// empty when there is room, otherwise a line for the log saying what is
// short.
std::string startupProblem();

}  // namespace ko
