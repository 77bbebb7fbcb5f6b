#include "scenario/dev_reload.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/platform.h"
#include "scenario/choice.h"
#include "scenario/interpreter.h"
#include "scenario/name_entry.h"
#include "scenario/rollback.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/story_place.h"
#include "scenario/text_window.h"
#include "stage/image_cache.h"

DevReload devReload;

namespace {

constexpr int kCheckEveryFrames = 15;
// Pictures and sounds loaded again at one look; the rest wait for the next. Looking costs
// one file status each (no reading); loading decodes the file.
constexpr int kMaxReloadsPerLook = 4;
constexpr int kNameBytes = static_cast<int>(sizeof(DevReload::watchedName));
// How far back from a page's first line its speaker's name line is looked for.
constexpr int kSpeakerLookBack = 16;

// Reloading in the middle of a choice, a name entry or the menu would leave them reading
// lines that moved; the reload waits until the story stands in plain text.
bool SafeToReloadUnderMenu() {
  return choice.open == 0 && interp.waitFlags[WaitFlagChoice] == 0 &&
         interp.waitFlags[WaitFlagNameEntry] == 0 && page.nameRefSlot == 0;
}
bool SafeToReload() {
  return SafeToReloadUnderMenu() && interp.waitFlags[WaitFlagMenu] == 0 &&
         interp.waitFlags[WaitFlagMenuPage] == 0;
}

void Watch() {
  memcpy(devReload.watchedName, script.currentScriptName, kNameBytes);
  devReload.watchedFingerprint = LoadedScriptFingerprint();
}

// Says what a look at one picture's or sound's file did; true when it loaded or refused.
bool Said(int result, const char* path, const char* what) {
  if (result == FileReloaded) fprintf(stderr, "hollowmere: dev mode: reloaded %s\n", path);
  if (result == FileRefused)
    fprintf(stderr,
            "hollowmere: dev mode: %s does not read as a whole %s (half-written?); "
            "keeping the old one until it does\n",
            path, what);
  return result != FileUnchanged;
}

// The files of the pictures the stage holds and of the cached effects and music, looked at
// for changes. The voice is read from its file at each line that plays it, so a new
// recording is heard at its next play without this.
void ReloadChangedMedia() {
  int done = 0;
  for (const ImageCacheEntry& row : imageCache.rows) {
    if (done >= kMaxReloadsPerLook) return;
    if (row.path[0] != 0 && row.handle > 0 &&
        Said(ReloadImageIfChanged(row.handle), row.path, "picture"))
      ++done;
  }
  for (const SoundSlot& slot : sounds.slots) {
    if (done >= kMaxReloadsPerLook) return;
    if (slot.path[0] != 0 && slot.handle > 0 &&
        Said(ReloadSoundIfChanged(slot.handle), slot.path, "sound"))
      ++done;
  }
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
  if (devReload.enabled)
    fprintf(stderr,
            "hollowmere: dev mode: scripts reload when rebuilt, pictures and sounds when "
            "saved\n");
}

namespace {

// The first line of the page on screen, else the cursor's line.
int PageFirstLine() {
  int line = -1;
  for (int r = 0; r < kPageRows; ++r) {
    const int source = page.rowSource[r];
    if (source >= 0 && (line < 0 || source < line)) line = source;
  }
  return line < 0 ? interp.line : line;
}

// Loads the current script again and puts the story at `line` (clamped to
// the script's last line) with an empty page; false when it cannot be loaded.
bool ReloadAt(int line) {
  char name[kNameBytes + 1] = {};
  memcpy(name, script.currentScriptName, kNameBytes);
  StoryPlace place;
  place.scriptName = name;
  place.line = line;
  place.withinScript = true;
  return PutStoryAt(place).placed;  // false: gone again between the look and the load
}

bool IsSpeakerLine(int line) {
  return ScriptByte(line, 0) == '#' && ScriptByte(line, 1) == 'N';
}

}  // namespace

void ReloadCurrentScript() {
  if (!ReloadAt(PageFirstLine())) return;  // looked at later
  NoteRollbackBarrier();                   // the pages read belong to the script as it was
  Watch();
  char name[kNameBytes + 1] = {};
  memcpy(name, script.currentScriptName, kNameBytes);
  fprintf(stderr, "hollowmere: dev mode: reloaded %s at line %d\n", name, interp.line + 1);
}

bool ShowPageAgain() {
  if (!SafeToReloadUnderMenu()) return false;
  const int reached = interp.line;
  int line = PageFirstLine();
  // The speaker's name line just before the page's text (with the commands
  // between them) runs again too, so the name box follows the language.
  for (int l = line - 1, n = 0; l >= 0 && n < kSpeakerLookBack; --l, ++n) {
    if (ScriptByte(l, 0) != '#' || (ScriptByte(l, 1) == 'e' && ScriptByte(l, 2) == 0)) break;
    if (IsSpeakerLine(l)) {
      line = l;
      break;
    }
  }
  if (!ReloadAt(line)) return false;
  // The pages read were in the other language and encoding: not returned to.
  NoteRollbackBarrier();
  interp.catchUpLine = reached;
  if (devReload.enabled) Watch();
  return true;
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
  ReloadChangedMedia();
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
