/*
 * Defines the shared story records and tests whether any wait flag is set.
 */
#include "core/story_state.h"

Interpreter interp;
StoryGauges gauges;
Purses purses;

bool AnyWaitFlag() {
  for (int i = 0; i < WaitFlagCount; ++i)
    if (interp.waitFlags[i] != 0) return true;
  return false;
}
