// Millisecond clock, local date and time, and the seedable random generator.
// Under the virtual clock (the replay program, unit tests) time is a function
// of the frame number, so a run is the same every time.
#include <time.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/trace.h"

// splitmix64: small, fast, and the same on every machine.
static unsigned long long randomState = 1;

void SeedRandom(unsigned long long seed) {
  randomState = seed;
}

static unsigned long long NextRandom() {
  randomState += 0x9E3779B97F4A7C15ULL;
  unsigned long long z = randomState;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int RandomInt(int max) {
  if (max <= 0) return 0;
  return (int)(NextRandom() % ((unsigned long long)max + 1));
}

int NowMillis() {
  if (platformConfig.virtualClock) {
    long long ms = (long long)platform.frame * 1000 / 60;
    return (int)(ms & 0x7FFFFFFF);
  }
  return (int)(SDL_GetTicks() & 0x7FFFFFFF);
}

void SleepMillis(int ms) {
  if (platformConfig.virtualClock || ms <= 0) return;
  SDL_Delay((Uint32)ms);
}

void GetLocalDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second) {
  struct tm local = {};
  if (platformConfig.virtualClock) {
    // A fixed date plus the virtual time, so saved dates replay identically.
    struct tm base = {};
    base.tm_year = 2025 - 1900;
    base.tm_mon = 0;
    base.tm_mday = 1;
    base.tm_hour = 12;
    base.tm_sec = platform.frame / 60;
    time_t t = timegm(&base);
    gmtime_r(&t, &local);
  } else {
    time_t now = time(nullptr);
    localtime_r(&now, &local);
  }
  if (year) *year = local.tm_year + 1900;
  if (month) *month = local.tm_mon + 1;
  if (day) *day = local.tm_mday;
  if (hour) *hour = local.tm_hour;
  if (minute) *minute = local.tm_min;
  if (second) *second = local.tm_sec;
}
