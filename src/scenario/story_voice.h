// The story read aloud for self-voicing: each script line of text as the
// typewriter starts it (a new page cuts off the last one; the speaker's name
// is said first), and the choice under the cursor. Lines with a recorded
// voice playing are left to the voice. Found by comparing the page and the
// choice window with what was last said.
#pragma once

struct StoryVoice {
  int lastSource = -1;  // the script line last said
  int lastRow = -1;     // the row it started on
  char lastSpeaker[20] = {};
};
extern StoryVoice storyVoice;

// Says what appeared in the story since the last frame (self-voicing only).
void VoiceStoryChanges();
