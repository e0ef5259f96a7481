#include "render/platform/FrameMemory.h"

// Any C library header says which library it is.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ko {

void keepFreedMemoryForFrames() {
#if defined(__GLIBC__)
  static const bool done = mallopt(M_TRIM_THRESHOLD, 64 << 20) != 0;
  (void)done;
#endif
}

}  // namespace ko
