// Millisecond clock, local date and time, and the seedable random generator.
// Under the virtual clock (the replay program, unit tests) time is a function
// of the frame number, so a run is the same every time.
#include <errno.h>
#include <time.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/frame_list.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/trace.h"

// The clock's and the random generator's state, for the whole run.
static struct ClockState {
  // splitmix64: small, fast, and the same on every machine.
  unsigned long long randomState = 1;
  // The real clock counts from its first reading, on the performance counter,
  // so that a sleep can end exactly where the millisecond counter turns.
  Uint64 clockOrigin = 0;
  int framesAhead = 0;  // frames run ahead in a row (kMaxFramesAhead)
  // -1 while no frame runs ahead of its time (see RealMillis).
  long long aheadUntilMillis = -1;
  // The clock runs ahead because the sleep woke early to draw the next frame
  // (input is still read), not because a still frame skipped its sleep.
  bool aheadIsLead = false;
  bool browserHadTurn = false;  // in the browser: the page had its turn this frame
  // When the last sleep ended and the frame number then (the frame after it
  // is the one composed in the lead), and the longest recent time from there
  // to the picture's present, fading.
  Uint64 wokeAt = 0;
  int wokeFrame = -1;
  double composeMillis = 0.0;
} clockState;

void SeedRandom(unsigned long long seed) {
  clockState.randomState = seed;
}

static unsigned long long NextRandom() {
  clockState.randomState += 0x9E3779B97F4A7C15ULL;
  unsigned long long z = clockState.randomState;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int RandomInt(int max) {
  if (max <= 0) return 0;
  return (int)(NextRandom() % ((unsigned long long)max + 1));
}

static constexpr int kMaxAheadMillis = 20;  // a wait longer than a frame is never skipped
static constexpr int kMaxFramesAhead = 2;   // frames run ahead in a row, each after a still one
// A frame's drawing is done before its due tick: this long at least, longer
// while recent frames took longer (the first frame of a new page types a
// whole page of text), at most kMaxComposeLeadMillis.
static constexpr int kComposeLeadMillis = 8;
static constexpr int kMaxComposeLeadMillis = 16;
static constexpr double kComposeFade = 0.99;  // a frame's weight in the longest, per frame

static Uint64 CounterNow() {
  Uint64 now = SDL_GetPerformanceCounter();
  if (clockState.clockOrigin == 0) clockState.clockOrigin = now;
  return now;
}

static long long CounterToMillis(Uint64 counter) {
  return (long long)((counter - clockState.clockOrigin) * 1000 / SDL_GetPerformanceFrequency());
}

// While the picture stands still, three frames share one wake-up: after a
// frame that presented nothing new, the next frame runs at once instead of
// sleeping, and the clock reads the moment that frame was due, so the game
// paces it exactly as if it had slept. The picture did not change, so nobody
// sees it; input is read at most two frames early, and the process wakes a
// third as often while idle.

static long long RealMillis() {
  long long ms = CounterToMillis(CounterNow());
  if (clockState.aheadUntilMillis >= 0 && ms < clockState.aheadUntilMillis)
    return clockState.aheadUntilMillis;
  clockState.aheadUntilMillis = -1;
  return ms;
}

bool FrameRunsAhead() {
  if (platformConfig.virtualClock || clockState.aheadUntilMillis < 0 || clockState.aheadIsLead)
    return false;
  return CounterToMillis(CounterNow()) < clockState.aheadUntilMillis;
}

int NowMillis() {
  if (platformConfig.virtualClock) {
    long long ms = (long long)platform.frame * 1000 / 60;
    return (int)(ms & 0x7FFFFFFF);
  }
  return (int)(RealMillis() & 0x7FFFFFFF);
}

// Sleeps until the millisecond counter reads its present value plus ms: the
// frame pacing computes its waits from NowMillis, and waking on the very
// tick it aimed at keeps 60 frames at 1000 ms instead of drifting by the
// part of a millisecond each sleep would otherwise add.
static Uint64 MillisToCounter(long long ms) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  return clockState.clockOrigin + (Uint64)((ms * (long long)frequency + 999) / 1000);
}

#ifdef __EMSCRIPTEN__
// In the browser a sleep hands the page its turn (drawing the canvas, input,
// sound) on the browser's timer, and the program resumes where it slept.
static constexpr int kVirtualFramesPerTurn = 60;

static void SleepUntilCounter(Uint64 wake) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 at = SDL_GetPerformanceCounter();
  emscripten_sleep(at < wake ? (unsigned)((wake - at) * 1000 / frequency) : 0);
  clockState.browserHadTurn = true;
}

void GiveBrowserTurn() {
  // A frame that did not sleep (a late one, or every frame of a headless
  // replay, which never sleeps) still lets the page breathe: each real frame,
  // and every 60th frame on the virtual clock.
  const bool due = platformConfig.virtualClock ? platform.frame % kVirtualFramesPerTurn == 0
                                               : !clockState.browserHadTurn;
  if (due) emscripten_sleep(0);
  clockState.browserHadTurn = false;
}
#else
// Sleeps until the performance counter reaches wake (bounded retries).
static void SleepUntilCounter(Uint64 wake) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  for (int tries = 0; tries < 1000; tries++) {
    const Uint64 at = SDL_GetPerformanceCounter();
    if (at >= wake) return;
    const Uint64 left = wake - at;
#ifdef _WIN32
    // Whole milliseconds (the system's sleep has no finer grain), then
    // yields for the rest.
    SDL_Delay((Uint32)(left * 1000 / frequency));
#else
    struct timespec span;
    span.tv_sec = (time_t)(left / frequency);
    span.tv_nsec = (long)((left % frequency) * 1000000000ULL / frequency);
    if (nanosleep(&span, nullptr) != 0 && errno != EINTR) return;
#endif
  }
}

void GiveBrowserTurn() {}
#endif

void SleepMillis(int ms) {
  if (platformConfig.virtualClock || ms <= 0) return;
#ifdef __linux__
  static bool slackSet = false;
  if (!slackSet) {
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);  // wake within microseconds, not 50 us late
    slackSet = true;
  }
#endif
  const long long wakeMillis = RealMillis() + ms;
  if (clockState.aheadUntilMillis < 0) clockState.framesAhead = 0;
  if (clockState.framesAhead < kMaxFramesAhead && ms <= kMaxAheadMillis && LastFrameWasStill()) {
    clockState.aheadUntilMillis = wakeMillis;  // the next frame runs now, on its due time
    clockState.aheadIsLead = false;
    clockState.framesAhead++;
    return;
  }
  clockState.framesAhead = 0;
  // Wake a little early: the next frame is composed in that time, with the
  // clock reading the moment it is due, and PresentFrame holds its picture
  // until that moment (HoldUntilDue), so a frame whose drawing takes a few
  // milliseconds is still shown on its tick.
  clockState.aheadUntilMillis = -1;
  int lead = (int)clockState.composeMillis + 2;
  if (lead < kComposeLeadMillis) lead = kComposeLeadMillis;
  if (lead > kMaxComposeLeadMillis) lead = kMaxComposeLeadMillis;
  SleepUntilCounter(MillisToCounter(wakeMillis - lead));
  clockState.wokeAt = CounterNow();
  clockState.wokeFrame = platform.frame;
  clockState.aheadUntilMillis = wakeMillis;
  clockState.aheadIsLead = true;
}

void HoldUntilDue(double leadMillis) {
  if (platformConfig.virtualClock || clockState.aheadUntilMillis < 0) return;
  const double frequency = (double)SDL_GetPerformanceFrequency();
  if (clockState.wokeAt != 0 && platform.frame == clockState.wokeFrame + 1) {
    const double took =
        (double)(CounterNow() - clockState.wokeAt) * 1000.0 / frequency + leadMillis;
    const double faded = clockState.composeMillis * kComposeFade;
    clockState.composeMillis = took > faded ? took : faded;
    clockState.wokeAt = 0;
  }
  const Uint64 lead = (Uint64)(leadMillis * frequency / 1000.0);
  const Uint64 due = MillisToCounter(clockState.aheadUntilMillis);
  SleepUntilCounter(due > lead ? due - lead : due);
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
#ifdef _WIN32
    time_t t = _mkgmtime(&base);
    gmtime_s(&local, &t);
  } else {
    time_t now = time(nullptr);
    localtime_s(&local, &now);
  }
#else
    time_t t = timegm(&base);
    gmtime_r(&t, &local);
  } else {
    time_t now = time(nullptr);
    localtime_r(&now, &local);
  }
#endif
  if (year) *year = local.tm_year + 1900;
  if (month) *month = local.tm_mon + 1;
  if (day) *day = local.tm_mday;
  if (hour) *hour = local.tm_hour;
  if (minute) *minute = local.tm_min;
  if (second) *second = local.tm_sec;
}
