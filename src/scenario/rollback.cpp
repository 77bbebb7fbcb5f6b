// Rollback points and the return to one.
//
// A point copies the story's records whole. Its picture handles are kept with
// their paths: on return the paths are acquired again from the image cache
// (usually finding the pictures still loaded) before the present ones are
// released, so the stage comes back exactly as it was drawn, positions,
// opacities and fades included. The music is brought back to the tracks
// that played then, and the page's voice speaks again.
#include "scenario/rollback.h"

#include <cstdio>
#include <cstring>

#include "core/preferences.h"
#include "platform/platform.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "stage/image_cache.h"

Rollback rollback;

namespace {

// The stage's picture fields, in one fixed order.
void ForImageFields(Backgrounds& bg, Characters& ch, Effects& fx, int* (&out)[kRollbackImages]) {
  int i = 0;
  out[i++] = &bg.current.image;
  out[i++] = &bg.incoming.image;
  for (int k = 0; k < 3; ++k) out[i++] = &ch.slots[k].image;
  for (int k = 0; k < 3; ++k) out[i++] = &ch.overlays[k].image;
  for (int k = 0; k < 3; ++k) out[i++] = &ch.overlays[k].nextImage;
  out[i++] = &fx.screen.image;
  out[i++] = &fx.snowImage;
}

void CopyPath(char* out, const char* path) {
  std::snprintf(out, kRollbackPathBytes, "%s", path != nullptr ? path : "");
}

const char* CachedPath(int handle) {
  for (const SoundSlot& slot : sounds.slots)
    if (slot.handle == handle) return slot.path;
  return "";
}

bool Kept(const RollbackPoint& p, const char* path) {
  for (const char(&kept)[kRollbackPathBytes] : p.musicPaths)
    if (kept[0] != 0 && std::strcmp(kept, path) == 0) return true;
  return false;
}

// The music as the point heard it: tracks it did not have stop, tracks it
// had that are not playing start again from their beginning; the rest play on.
void RestoreMusic(const RollbackPoint& p) {
  for (int i = 0; i < kSoundSlots; ++i) {
    const int handle = sounds.musicList[i];
    if (handle > 0 && IsSoundPlaying(handle) == 1 && !Kept(p, CachedPath(handle)))
      StopSound(handle);
  }
  for (const char(&path)[kRollbackPathBytes] : p.musicPaths) {
    if (path[0] == 0) continue;
    bool playing = false;
    for (int i = 0; i < kSoundSlots && !playing; ++i) {
      const int handle = sounds.musicList[i];
      playing =
          handle > 0 && std::strcmp(CachedPath(handle), path) == 0 && IsSoundPlaying(handle) == 1;
    }
    if (!playing) PlaySound(GetSound(path, SoundMusic), PlayLoop, 1);
  }
}

}  // namespace

void TakeRollbackPoint(int ring) {
  if (ring < 0 || ring >= kBacklogPages) return;
  RollbackPoint& p = rollback.points[ring];
  p.valid = 1;
  p.stretch = rollback.stretch;
  CopyPlayRecords(p.records);
  memcpy(p.scriptName, script.currentScriptName, sizeof p.scriptName);
  int* fields[kRollbackImages];
  ForImageFields(p.records.backgrounds, p.records.characters, p.records.effects, fields);
  for (int i = 0; i < kRollbackImages; ++i)
    CopyPath(p.imagePaths[i], *fields[i] > 0 ? FindImagePath(*fields[i]) : nullptr);
  int kept = 0;
  for (int i = 0; i < kSoundSlots; ++i) {
    const int handle = sounds.musicList[i];
    if (kept < kRollbackMusic && handle > 0 && IsSoundPlaying(handle) == 1)
      CopyPath(p.musicPaths[kept++], CachedPath(handle));
  }
  for (int i = kept; i < kRollbackMusic; ++i) p.musicPaths[i][0] = 0;
  CopyPath(p.voicePath, sounds.voicePath);
  // As the page stood waiting: the wait on, no click or skip pending.
  p.records.interp.waitFlags[WaitFlagPage] = 1;
  p.records.interp.waitFlags[WaitFlagHidden] = 0;
  p.records.interp.finishPage = 0;
  p.records.interp.skipMode = 0;
  p.records.page.endCursorVisible = 0;
  p.records.page.blinkCounter = 0;
}

bool RollbackAvailable(int ring) {
  if (ring < 0 || ring >= kBacklogPages) return false;
  const RollbackPoint& p = rollback.points[ring];
  return p.valid != 0 && p.stretch == rollback.stretch;
}

void NoteRollbackBarrier() {
  rollback.stretch += 1;
}

void ForgetRollbackPoint(int ring) {
  if (ring >= 0 && ring < kBacklogPages) rollback.points[ring].valid = 0;
}

bool CanRollBackTo(int ring) {
  if (!RollbackAvailable(ring)) return false;
  const RollbackPoint& p = rollback.points[ring];
  if (memcmp(p.scriptName, script.currentScriptName, sizeof p.scriptName) == 0) return true;
  char name[sizeof p.scriptName + 1] = {};
  memcpy(name, p.scriptName, sizeof p.scriptName);
  return CountScriptLines(name) >= 0;
}

bool RestoreRollbackPoint(int ring) {
  if (!CanRollBackTo(ring)) return false;
  const RollbackPoint& p = rollback.points[ring];

  // A page of an earlier script of the same stretch: that script is loaded again.
  if (memcmp(p.scriptName, script.currentScriptName, sizeof p.scriptName) != 0) {
    char name[sizeof p.scriptName + 1] = {};
    memcpy(name, p.scriptName, sizeof p.scriptName);
    LoadScript(name);
  }

  // Pictures: the point's acquired first, then the present ones let go.
  int handles[kRollbackImages];
  for (int i = 0; i < kRollbackImages; ++i) handles[i] = 0;
  {
    Backgrounds bg = p.records.backgrounds;
    Characters ch = p.records.characters;
    Effects fx = p.records.effects;
    int* fields[kRollbackImages];
    ForImageFields(bg, ch, fx, fields);
    for (int i = 0; i < kRollbackImages; ++i)
      handles[i] = p.imagePaths[i][0] != 0 ? AcquireImage(p.imagePaths[i]) : *fields[i];
  }
  int* present[kRollbackImages];
  ForImageFields(backgrounds, characters, effects, present);
  for (int i = 0; i < kRollbackImages; ++i)
    if (*present[i] > 0) ReleaseImage(*present[i]);

  RestoreMusic(p);
  StopVoice();
  if (p.voicePath[0] != 0) PlaySound(GetSound(p.voicePath, SoundVoice), PlayOnce, 1);

  // The records as they were, holding the pictures acquired above.
  PutBackPlayRecords(p.records);
  ForImageFields(backgrounds, characters, effects, present);
  for (int i = 0; i < kRollbackImages; ++i) *present[i] = handles[i];
  interp.framesPerChar = NormalFramesPerChar();
  return true;
}

void ResetRollback() {
  for (RollbackPoint& p : rollback.points) p = RollbackPoint{};
  rollback.stretch = 0;
}
