#include "scenario/dev_reload.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "scenario/choice.h"
#include "scenario/interpreter.h"
#include "scenario/name_entry.h"
#include "scenario/rollback.h"
#include "scenario/script_store.h"
#include "scenario/story_place.h"
#include "scenario/text_window.h"

DevReload devReload;

namespace {

constexpr int kCheckEveryFrames = 15;
constexpr int kNameBytes = static_cast<int>(sizeof(DevReload::watchedName));

// Reloading in the middle of a choice, a name entry or the menu would leave them reading
// lines that moved; the reload waits until the story stands in plain text.
bool SafeToReload() {
  return choice.open == 0 && interp.waitFlags[WaitFlagChoice] == 0 &&
         interp.waitFlags[WaitFlagNameEntry] == 0 && interp.waitFlags[WaitFlagMenu] == 0 &&
         interp.waitFlags[WaitFlagMenuPage] == 0 && page.nameRefSlot == 0;
}

void Watch() {
  memcpy(devReload.watchedName, script.currentScriptName, kNameBytes);
  devReload.watchedFingerprint = LoadedScriptFingerprint();
}

}  // namespace

namespace {
bool devModeAsked = false;  // the game's --dev, kept across resets of the record
}  // namespace

void AskForDevMode() {
  devModeAsked = true;
}

void SetupDevReload() {
  devReload = DevReload{};
  const char* value = getenv("HOLLOWMERE_DEV");
  devReload.enabled = devModeAsked || (value != nullptr && strcmp(value, "1") == 0) ? 1 : 0;
  if (devReload.enabled) fprintf(stderr, "hollowmere: dev mode: scripts reload when rebuilt\n");
}

void ReloadCurrentScript() {
  // Where the reader is: the first line of the page on screen, else the cursor's line.
  int line = -1;
  for (int r = 0; r < kPageRows; ++r) {
    const int source = page.rowSource[r];
    if (source >= 0 && (line < 0 || source < line)) line = source;
  }
  if (line < 0) line = interp.line;
  char name[kNameBytes + 1] = {};
  memcpy(name, script.currentScriptName, kNameBytes);
  StoryPlace place;
  place.scriptName = name;
  place.line = line;
  place.withinScript = true;
  const PlacedStory placed = PutStoryAt(place);
  if (!placed.placed) return;  // gone again between the look and the load: looked at later
  line = placed.line;
  NoteRollbackBarrier();  // the pages read belong to the script as it was
  Watch();
  fprintf(stderr, "hollowmere: dev mode: reloaded %s at line %d\n", name, line + 1);
}

void DevReloadStep() {
  if (!devReload.enabled) return;
  if (memcmp(devReload.watchedName, script.currentScriptName, kNameBytes) != 0) {
    // Another script was loaded (by the story, a table or a save): watch that one.
    Watch();
    devReload.framesToCheck = kCheckEveryFrames;
    return;
  }
  if (--devReload.framesToCheck > 0) return;
  devReload.framesToCheck = kCheckEveryFrames;
  char name[kNameBytes + 1] = {};
  memcpy(name, script.currentScriptName, kNameBytes);
  bool whole = false;
  const unsigned now = ScriptFileFingerprint(name, &whole);
  // A file being written (missing for a moment) is looked at again later.
  if (now == 0 || now == devReload.watchedFingerprint || !SafeToReload()) return;
  // So is one caught half-written: empty, or stopping inside a line (the
  // compiler ends every line with CR LF). The story stays where it is.
  if (!whole) {
    if (devReload.partialFingerprint != now)
      fprintf(stderr, "hollowmere: dev mode: %s reads as half-written; waiting for the rest\n",
              name);
    devReload.partialFingerprint = now;
    return;
  }
  devReload.partialFingerprint = 0;
  ReloadCurrentScript();
}
