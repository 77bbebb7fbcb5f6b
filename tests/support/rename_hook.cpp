// The rename hook of rename_hook.h.
#include "rename_hook.h"

#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

// While this count is above zero, each rename lowers it by one.
int renamesBeforeKill = 0;
int renamesBeforeFailure = 0;

extern "C" int rename(const char* from, const char* to) {
  using RenameFn = int (*)(const char*, const char*);
  // Looked up once: the next rename in lookup order after this one.
  static RenameFn real = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
  // _exit skips atexit handlers and stdio flushing, so the disk keeps only what earlier calls
  // wrote, as after a kill.
  if (renamesBeforeKill > 0 && --renamesBeforeKill == 0) _exit(0);
  if (renamesBeforeFailure > 0 && --renamesBeforeFailure == 0) {
    errno = EIO;
    return -1;
  }
  return real(from, to);
}
