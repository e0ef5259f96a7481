// The C library's heap, tuned for drawing frames. The software OpenGL
// renderer allocates and frees a few megabytes for every frame it draws;
// freed at the top of the heap, that memory went back to the system each
// time, and every frame faulted its pages in and cleared them again: a
// fifth of a frame of 5 % of the cells changing. Process-wide, as the heap
// is; done once, when the graphics manager opens its first window.
#pragma once

namespace ko {

// Keeps up to 64 MB freed at the top of the heap for reuse instead of
// giving it back. Does nothing where the C library offers no such setting.
void keepFreedMemoryForFrames();

}  // namespace ko
