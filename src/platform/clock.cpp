// Millisecond clock, local date and time, the seedable random generator.
#include "platform/platform.h"
#include "platform/trace.h"

int NowMillis() { return 0; }
void SleepMillis(int) {}
void GetLocalDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second) {
  *year = 2025;
  *month = 1;
  *day = 1;
  *hour = *minute = *second = 0;
}
int RandomInt(int) { return 0; }
void SeedRandom(unsigned long long) {}
