// The background: the picture on screen and the one cross-fading in over it.
// The incoming record's reference moves to the current record when the swap
// completes, so each picture is released exactly once.
#include "stage/background.h"

#include <stdio.h>

#include "core/story_state.h"
#include "platform/platform.h"
#include "stage/effects.h"
#include "stage/image_cache.h"

Backgrounds backgrounds;

namespace {

constexpr float kFullLevel = 255.0f;
// The picture's top-left corner at rest, relative to the window.
constexpr int kOriginX = -10;
constexpr int kOriginY = -20;

// The mode field as a decimal number: blanks, a sign, digits; anything else
// ends the number, and text without digits reads as 0.
int ModeNumber(const char* text) {
  if (text == nullptr) return 0;
  int i = 0;
  while (i < 100 && (text[i] == ' ' || text[i] == '\t')) i++;
  int sign = 1;
  if (i < 100 && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') sign = -1;
    i++;
  }
  int value = 0;
  for (; i < 100 && text[i] >= '0' && text[i] <= '9'; i++)
    if (value < 100000000) value = value * 10 + (text[i] - '0');
  return sign * value;
}

void ReleaseRecordImage(BackgroundRecord& record) {
  if (record.image > 0) ReleaseImage(record.image);
  record.image = 0;
}

// Puts the picture at path into the record, shown at (0, 0) with the opacity.
void PlacePicture(BackgroundRecord& record, const char* path, int alpha) {
  record.alpha = alpha;
  record.x = record.y = 0;
  ReleaseRecordImage(record);
  record.image = AcquireImage(path);
  record.visible = 1;
}

void ShowAtOnce(const char* path) {
  PlacePicture(backgrounds.current, path, 255);
  backgrounds.fading = 0;
}

void CompleteSwap() {
  BackgroundRecord& current = backgrounds.current;
  BackgroundRecord& incoming = backgrounds.incoming;
  current.x = current.y = 0;
  current.alpha = 255;
  ReleaseRecordImage(current);
  current.image = incoming.image;
  interp.waitFlags[WaitFlagBackground] = 0;
  backgrounds.fading = 0;
  incoming.visible = 0;
  incoming.alpha = 0;
  current.visible = 1;
  incoming.image = 0;
}

void DrawRecord(const BackgroundRecord& record) {
  if (record.visible != 1) return;
  SetBlend(1, record.alpha);
  DrawImage(record.x + kOriginX + ShakeDrawX(), record.y + kOriginY + ShakeDrawY(), record.image,
            1);
  SetBlend(0, 0);
}

}  // namespace

void BackgroundPicturePath(const char* name, char* path, size_t size) {
  snprintf(path, size, "resource/img/bg/bg%s.png", name ? name : "");
}

void SetBackground(const char* name, const char* modeText, int frames) {
  // Built in a roomy buffer; the cache refuses a path that does not fit its rows.
  char path[256];
  BackgroundPicturePath(name, path, sizeof path);
  if (ModeNumber(modeText) == 0) {
    ShowAtOnce(path);
    return;
  }
  // A length of 0 starts at full opacity and swaps at the next update without
  // holding the script; a length above 255 makes no progress (step 0) and a
  // negative one never rises, so both end only on a click or skip.
  backgrounds.fadeLevel = frames == 0 ? kFullLevel : 0.0f;
  if (frames > 0) interp.waitFlags[WaitFlagBackground] = 1;
  backgrounds.fading = 1;
  PlacePicture(backgrounds.incoming, path, 0);
  backgrounds.fadeFrames = frames;
}

void ShowBackgroundPath(const char* path) {
  ShowAtOnce(path);
}

void UpdateBackgrounds() {
  if (backgrounds.fading == 0) return;
  if (interp.finishPage != 0 || interp.skipMode != 0) {
    CompleteSwap();
    return;
  }
  if (backgrounds.fadeFrames != 0) {
    backgrounds.fadeLevel += (float)(255 / backgrounds.fadeFrames);
    if (backgrounds.fadeLevel >= kFullLevel) backgrounds.fadeLevel = kFullLevel;
    // A negative length has a negative step: the level stays at 0.
    if (backgrounds.fadeLevel < 0.0f) backgrounds.fadeLevel = 0.0f;
  }
  backgrounds.incoming.alpha = (int)backgrounds.fadeLevel;
  if (backgrounds.incoming.alpha == 255) {
    backgrounds.fadeLevel = 0.0f;
    CompleteSwap();
  }
}

void DrawBackgrounds() {
  DrawRecord(backgrounds.current);
  DrawRecord(backgrounds.incoming);
}

void ClearBackgrounds() {
  BackgroundRecord* records[2] = {&backgrounds.current, &backgrounds.incoming};
  for (BackgroundRecord* record : records) {
    record->x = record->y = record->visible = record->alpha = 0;
    ReleaseRecordImage(*record);
  }
}
