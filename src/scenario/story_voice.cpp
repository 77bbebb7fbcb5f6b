// The story read aloud: one comparison a frame between the page and what was
// last said.
#include "scenario/story_voice.h"

#include <string.h>

#include "core/preferences.h"
#include "core/self_voicing.h"
#include "core/text_markup.h"
#include "platform/platform.h"
#include "scenario/choice.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/text_window.h"

StoryVoice storyVoice;

namespace {

bool VoiceLinePlaying() {
  return sounds.voiceHandle > 0 && IsSoundPlaying(sounds.voiceHandle) == 1;
}

// The whole row that the typewriter is typing, as it will read when typed:
// its words, without markup or ruby (a reading said after its word would
// say the word twice).
void FullRowText(int row, char* out, size_t size) {
  char shown[sizeof page.rows[0]];
  memcpy(shown, page.rows[row], sizeof shown);
  RebuildRowFromSource(row);
  snprintf(
      out, size, "%s",
      ShownWords(page.rows[row], sizeof page.rows[row], GetTextEncoding() != TextUtf8).c_str());
  memcpy(page.rows[row], shown, sizeof shown);
}

void VoicePage() {
  const int row = page.currentRow;
  if (row < 0 || row >= kPageRows) return;
  const int source = page.rowSource[row];
  if (source < 0 || source >= kScriptLines) return;
  const bool newPage = row == 0 && storyVoice.lastRow != 0;
  if (source == storyVoice.lastSource && !newPage) return;
  storyVoice.lastSource = source;
  storyVoice.lastRow = row;
  if (VoiceLinePlaying()) return;
  char text[sizeof page.rows[0] + 1];
  FullRowText(row, text, sizeof text);
  if (text[0] == 0) return;
  const bool named = SpeakerNamed();
  const bool newSpeaker = named && strcmp(page.speakerName, storyVoice.lastSpeaker) != 0;
  if (newPage || newSpeaker) {
    if (named) {
      SayAloudNow(page.speakerName);
      SayAloud(text);
    } else {
      SayAloudNow(text);
    }
  } else {
    SayAloud(text);
  }
  snprintf(storyVoice.lastSpeaker, sizeof storyVoice.lastSpeaker, "%s",
           named ? page.speakerName : "");
}

void VoiceChoice() {
  if (!choice.open || choice.selection < 0 || choice.selection >= choice.count ||
      choice.selection >= 5)
    return;
  // An option may take several rows: they are said as one text.
  const int first = choice.firstTextRow[choice.selection];
  const int rows = choice.rows[choice.selection];
  char text[512] = {};
  size_t used = 0;
  for (int r = first; r < first + rows && r >= 0 && r < 10; ++r) {
    const size_t n = strnlen(choice.texts[r], sizeof choice.texts[r]);
    if (used + n + 1 >= sizeof text) break;
    memcpy(text + used, choice.texts[r], n);
    used += n;
  }
  SayFocus(FocusChoice, choice.selection, text);
}

}  // namespace

void VoiceStoryChanges() {
  if (!prefs.selfVoicing) return;
  VoicePage();
  VoiceChoice();
}
