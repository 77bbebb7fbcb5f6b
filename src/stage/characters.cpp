// Character portraits in three slots (left, middle, right), each a body with
// an optional expression overlay drawn at the same place.
//
// WaitFlagMotion counts the waited animations still running. A click or the
// skip key finishes every running animation at once and sets it to 0; the
// count never goes below 0, so a hop that ends without having been counted
// cannot hold the script.
#include "stage/characters.h"

#include <stdio.h>

#include "core/story_state.h"
#include "platform/platform.h"
#include "stage/effects.h"
#include "stage/image_cache.h"

Characters characters;

namespace {

constexpr int kSlotCount = 3;
constexpr int kMaxDistance = 1000;
constexpr int kNoTarget = -1;
constexpr int kRestY = 40;
constexpr int kHopBottom = 80;
constexpr float kHopSpeed = 3.5f;
constexpr int kSlideStep = 5;
constexpr int kSlideDistance = 260;
constexpr int kSlideOutRight = 790;
constexpr int kSlideOutLeft = -550;
constexpr int kFadeFrames = 30;
constexpr int kSlideInFadeFrames = 50;
constexpr int kSlideOutFadeFrames = 40;
constexpr float kOverlayStep = 8.0f;
constexpr float kFullLevel = 255.0f;

int HomeX(int slot) {
  return 20 + 250 * slot;
}
bool ValidSlot(int slot) {
  return slot >= 0 && slot < kSlotCount;
}

int& MotionCount() {
  return interp.waitFlags[WaitFlagMotion];
}

void CountDownMotion() {
  if (MotionCount() > 0) MotionCount() -= 1;
}

// One step of a slide the way the character travels; true once it reaches
// right (going right) or left (going left).
bool SlideStep(CharacterRecord& c, int right, int left) {
  if (c.travel > 0) {
    c.x += kSlideStep;
    return c.x >= right;
  }
  c.x -= kSlideStep;
  return c.x <= left;
}

// A slide or a move has ended: the character rests, and a wait for it ends
// unless a hop still runs (the hop ends it when it lands).
void EndMotion(CharacterRecord& c, bool waited) {
  c.state = CharIdle;
  if (c.hop == 0) {
    c.y = kRestY;
    if (waited) CountDownMotion();
  }
}

void Release(int& image) {
  if (image > 0) ReleaseImage(image);
  image = 0;
}

// Completes an overlay cross-fade: the incoming picture becomes the overlay.
void CompleteCrossFade(OverlayRecord& overlay) {
  Release(overlay.image);
  overlay.image = overlay.nextImage;
  overlay.nextImage = 0;
  overlay.alpha = 255;
  overlay.crossFading = 0;
  overlay.visible = 1;
  overlay.level = 0.0f;
}

// Hides the slot's character and gives back both of its pictures.
void HideAndRelease(int slot) {
  CharacterRecord& c = characters.slots[slot];
  OverlayRecord& overlay = characters.overlays[slot];
  c.visible = 0;
  overlay.visible = 0;
  Release(overlay.image);
  Release(c.image);
}

void CompleteFade(int slot) {
  CharacterRecord& c = characters.slots[slot];
  if (c.fadeKind == 1) {
    c.alpha = 255;
  } else {
    c.alpha = 0;
    HideAndRelease(slot);
  }
  if (MotionCount() == 1) MotionCount() = 0;
  if (c.hop == 0 && (c.state == CharFadingIn || c.state == CharFadingOut)) c.state = CharIdle;
  c.fadeKind = 0;
}

// The character moved from slot `from` into slot `to`, with its overlay.
// Pictures the destination still held are given back first, so every
// reference keeps exactly one holder.
void Transfer(CharacterRecord& fromChar, OverlayRecord& fromOverlay, CharacterRecord& toChar,
              OverlayRecord& toOverlay) {
  if (fromOverlay.visible == 1) {
    Release(toOverlay.image);
    Release(toOverlay.nextImage);
    toOverlay.image = fromOverlay.image;
    toOverlay.nextImage = fromOverlay.nextImage;
    toOverlay.crossFading = fromOverlay.crossFading;
    toOverlay.alpha = fromOverlay.alpha;
    toOverlay.level = fromOverlay.level;
    toOverlay.visible = 1;
    fromOverlay.crossFading = 0;
    fromOverlay.alpha = 0;
    fromOverlay.visible = 0;
    fromOverlay.image = 0;
    fromOverlay.nextImage = 0;
    fromOverlay.level = 0.0f;
  }
  Release(toChar.image);
  toChar.visible = fromChar.visible;
  toChar.x = fromChar.x;
  toChar.image = fromChar.image;
  toChar.state = fromChar.state;
  toChar.noWait = fromChar.noWait;
  toChar.fadeKind = fromChar.fadeKind;
  toChar.hop = fromChar.hop;
  toChar.fadeLevel = fromChar.fadeLevel;
  // The remaining travel and the hop go with the character, so a move still
  // under way carries on from its new slot.
  toChar.travel = fromChar.travel;
  toChar.hopVelocity = fromChar.hopVelocity;
  toChar.y = kRestY;
  toChar.alpha = 255;

  fromChar.visible = 0;
  fromChar.x = fromChar.y = 0;
  fromChar.image = 0;
  fromChar.state = CharIdle;
  fromChar.noWait = 0;
  fromChar.fadeKind = 0;
  fromChar.alpha = 0;
  fromChar.hop = 0;
  fromChar.target = kNoTarget;
  fromChar.fadeLevel = 0.0f;
  fromChar.travel = 0;
  fromChar.hopVelocity = 0.0f;
}

bool AnyTarget() {
  for (const CharacterRecord& c : characters.slots)
    if (c.target != kNoTarget) return true;
  return false;
}

// The command's body: the fields every mode sets, then the mode itself.
void ApplyCharacter(const char* path, int slot, int distance, int fadeDigit, int hopDigit, int mode,
                    int noWait) {
  CharacterRecord& c = characters.slots[slot];
  c.noWait = noWait;
  c.fadeLevel = 0.0f;
  c.fadeKind = fadeDigit;
  c.hop = hopDigit;
  c.target = kNoTarget;
  c.alpha = 255;
  const bool waited = noWait == 0;

  if (mode == ModeShow || mode == ModeFadeIn || mode == ModeSlideIn) {
    Release(c.image);
    c.image = AcquireImage(path);
  }
  switch (mode) {
    case ModeShow:
      c.x = HomeX(slot);
      c.y = kRestY;
      c.alpha = 255;
      c.visible = 1;
      break;
    case ModeFadeIn:
      c.x = HomeX(slot);
      c.y = kRestY;
      c.alpha = 0;
      c.fadeLength = kFadeFrames;
      c.visible = 1;
      c.state = CharFadingIn;
      c.fadeKind = 1;
      if (waited) MotionCount() = 1;
      break;
    case ModeSlideIn:
      if (slot == 0) {
        c.x = -240;
        c.travel = kSlideDistance;
      } else {
        c.x = 250 * slot + 280;
        c.travel = -kSlideDistance;
      }
      if (fadeDigit != 0) c.fadeLength = kSlideInFadeFrames;
      c.y = kRestY;
      c.visible = 1;
      c.state = CharSlidingIn;
      if (waited) MotionCount() += 1;
      break;
    case ModeMoveRight:
    case ModeMoveLeft: {
      c.state = CharMoving;
      // The character lands 20 pixels right of the new slot's home either way.
      int target;
      if (mode == ModeMoveRight) {
        c.travel = 250 * distance + 20;
        target = slot + distance;
      } else {
        c.travel = 20 - 250 * distance;
        target = slot - distance;
      }
      // A move that names no other slot ends in place, in its own slot.
      c.target = (ValidSlot(target) && target != slot) ? target : kNoTarget;
      if (waited) MotionCount() += 1;
      break;
    }
    case ModeRemove:
      c.visible = 0;
      Release(c.image);
      characters.overlays[slot].visible = 0;
      break;
    case ModeFadeOut:
      c.state = CharFadingOut;
      c.fadeLength = kFadeFrames;
      c.fadeKind = 2;
      if (waited) MotionCount() = 1;
      break;
    case ModeSlideOut:
      c.alpha = 255;
      c.travel = slot == 0 ? -kSlideDistance : kSlideDistance;
      if (fadeDigit != 0) c.fadeLength = kSlideOutFadeFrames;
      c.y = kRestY;
      c.state = CharSlidingOut;
      if (waited) MotionCount() += 1;
      break;
    default:
      break;
  }
  if (c.hop == 1) c.hopVelocity = kHopSpeed;
  if (c.fadeKind == 1) c.alpha = 0;
}

// A click or skip: every running animation of the slot jumps to its end.
// True when a waited move ended, whose transfer is then due.
bool FinishSlot(int slot) {
  CharacterRecord& c = characters.slots[slot];
  bool moveEnded = false;
  switch (c.state) {
    case CharFadingIn:
    case CharSlidingIn:
      c.x = HomeX(slot);
      c.alpha = 255;
      break;
    case CharFadingOut:
    case CharSlidingOut:
      c.alpha = 0;
      HideAndRelease(slot);
      break;
    case CharMoving:
      c.x += c.travel;
      moveEnded = c.noWait == 0;
      break;
    default:
      break;
  }
  c.hopVelocity = 0.0f;
  c.y = kRestY;
  c.travel = 0;
  c.hop = 0;
  c.fadeLength = 0;
  c.fadeKind = 0;
  c.state = CharIdle;
  c.noWait = 0;
  c.fadeLevel = 0.0f;
  MotionCount() = 0;
  if (characters.overlays[slot].crossFading == 1) CompleteCrossFade(characters.overlays[slot]);
  return moveEnded;
}

// One frame of the slot's animations; false when a fade completed, which
// ends the whole update for this frame.
bool StepSlot(int slot) {
  CharacterRecord& c = characters.slots[slot];
  const int home = HomeX(slot);
  const bool waited = c.noWait == 0;

  if (c.fadeKind != 0) {
    // A fade started without a length of its own runs over one frame.
    int length = c.fadeLength >= 1 ? c.fadeLength : 1;
    c.fadeLevel += (float)(255 / length);
    if (c.fadeLevel >= kFullLevel) {
      CompleteFade(slot);
      return false;
    }
    c.alpha = c.fadeKind == 1 ? (int)c.fadeLevel : 255 - (int)c.fadeLevel;
  }

  if (c.hop == 1) {
    c.y += (int)c.hopVelocity;
    if (c.y >= kHopBottom) c.hopVelocity = -c.hopVelocity;
    if (c.y <= kRestY) {
      c.hopVelocity = -c.hopVelocity;
      if (c.state == CharIdle) {
        c.hopVelocity = 0.0f;
        c.y = kRestY;
        c.hop = 0;
        if (waited) CountDownMotion();
      }
    }
  }

  switch (c.state) {
    case CharSlidingIn:
      if (SlideStep(c, home, home)) {
        c.x = home;
        EndMotion(c, waited);
      }
      break;
    case CharSlidingOut:
      if (SlideStep(c, kSlideOutRight, kSlideOutLeft)) {
        c.hop = 0;
        c.state = CharIdle;
        c.y = kRestY;
        HideAndRelease(slot);
        if (waited) CountDownMotion();
      }
      break;
    case CharMoving: {
      // The last step covers only what is left of the travel.
      const int left = c.travel > 0 ? c.travel : -c.travel;
      const int step = left < kSlideStep ? left : kSlideStep;
      const int direction = c.travel > 0 ? 1 : -1;
      c.travel -= direction * step;
      c.x += direction * step;
      if (c.travel == 0) {
        EndMotion(c, waited);
        if (waited) ResolveMoves();
      }
      break;
    }
    default:
      break;
  }

  OverlayRecord& overlay = characters.overlays[slot];
  if (overlay.crossFading == 1) {
    overlay.level += kOverlayStep;
    overlay.alpha = (int)overlay.level;
    if (overlay.level >= kFullLevel) CompleteCrossFade(overlay);
  }
  return true;
}

}  // namespace

void CharacterPicturePath(const char* name, char* path, size_t size) {
  snprintf(path, size, "resource/img/chara/ch%s.png", name ? name : "");
}

void OverlayPicturePath(const char* name, char* path, size_t size) {
  snprintf(path, size, "resource/img/chara2/ch%s.png", name ? name : "");
}

void SetCharacter(const char* name, int positionCode, int modeNumber, int noWait) {
  const int slot = positionCode % 10;
  if (!ValidSlot(slot)) return;
  // Any distance past the screen's width travels off it; the bound keeps the
  // travel in range.
  const int distance = positionCode / 10 < kMaxDistance ? positionCode / 10 : kMaxDistance;
  const int mode = modeNumber % 1000 % 100;
  const int hopDigit = modeNumber % 1000 / 100;
  const int fadeDigit = modeNumber / 1000;
  char path[256];
  CharacterPicturePath(name, path, sizeof path);
  ApplyCharacter(path, slot, distance, fadeDigit, hopDigit, mode, noWait);
}

void SetOverlay(const char* name, int slot, int mode) {
  if (!ValidSlot(slot)) return;
  char path[256];
  OverlayPicturePath(name, path, sizeof path);
  OverlayRecord& overlay = characters.overlays[slot];
  if (mode == 0 || mode == 2) {
    overlay.visible = 1;
    Release(overlay.image);
    overlay.image = AcquireImage(path);
  } else if (mode == 1) {
    overlay.level = 0.0f;
    overlay.crossFading = 1;
    overlay.alpha = 0;
    Release(overlay.nextImage);
    overlay.nextImage = AcquireImage(path);
  }
}

void ShowCharacterPath(int slot, const char* path) {
  if (!ValidSlot(slot)) return;
  ApplyCharacter(path, slot, 0, 0, 0, ModeShow, 1);
}

void ShowOverlayPath(int slot, const char* path) {
  if (!ValidSlot(slot)) return;
  OverlayRecord& overlay = characters.overlays[slot];
  overlay.visible = 1;
  Release(overlay.image);
  overlay.image = AcquireImage(path);
}

void UpdateCharacters() {
  if (interp.finishPage != 0 || interp.skipMode != 0) {
    // Every slot is settled first, so the transfers move characters that are
    // all at rest, whichever side their new slots lie on.
    bool resolve = false;
    for (int slot = 0; slot < kSlotCount; slot++)
      if (FinishSlot(slot)) resolve = true;
    if (resolve) ResolveMoves();
    return;
  }
  for (int slot = 0; slot < kSlotCount; slot++)
    if (!StepSlot(slot)) return;
}

void DrawCharacters() {
  for (int slot = 0; slot < kSlotCount; slot++) {
    const CharacterRecord& c = characters.slots[slot];
    const OverlayRecord& overlay = characters.overlays[slot];
    if (c.visible != 1) continue;
    const int x = c.x + ShakeDrawX();
    const int y = c.y + ShakeDrawY();
    SetBlend(1, c.alpha);
    DrawImage(x, y, c.image, 1);
    if (overlay.visible == 1) DrawImage(x, y, overlay.image, 1);
    SetBlend(0, 0);
    if (overlay.crossFading == 1) {
      SetBlend(1, overlay.alpha);
      DrawImage(x, y, overlay.nextImage, 1);
      SetBlend(0, 0);
    }
  }
}

void ClearCharacters() {
  for (int slot = 0; slot < kSlotCount; slot++) {
    CharacterRecord& c = characters.slots[slot];
    OverlayRecord& overlay = characters.overlays[slot];
    Release(c.image);
    Release(overlay.image);
    Release(overlay.nextImage);
    c = CharacterRecord{};
    c.target = kNoTarget;
    overlay = OverlayRecord{};
  }
}

// Moves every character with a pending target into its slot. Slots are
// visited 0, 1, 2, 0, ...; a character waits while its target slot's own
// occupant still has to move on, so chains resolve in order. Targets that
// wait on each other in a ring (two characters swapping slots, or three in
// a circle) are broken by parking one character aside until its slot's
// ring has moved on. Every visit either transfers or counts towards the
// bound, so the pass always ends.
void ResolveMoves() {
  CharacterRecord parkedChar;
  OverlayRecord parkedOverlay;
  int parkedTarget = kNoTarget;

  // A target that names no other slot is dropped: that character stays put.
  for (int slot = 0; slot < kSlotCount; slot++) {
    int& target = characters.slots[slot].target;
    if (target != kNoTarget && (!ValidSlot(target) || target == slot)) target = kNoTarget;
  }

  int idleVisits = 0;
  for (int visit = 0; visit < 64 && (AnyTarget() || parkedTarget != kNoTarget); visit++) {
    const int slot = visit % kSlotCount;
    CharacterRecord& c = characters.slots[slot];
    bool moved = false;
    if (parkedTarget == slot && c.target == kNoTarget) {
      Transfer(parkedChar, parkedOverlay, c, characters.overlays[slot]);
      parkedTarget = kNoTarget;
      moved = true;
    } else if (c.target != kNoTarget && characters.slots[c.target].target == kNoTarget &&
               parkedTarget != c.target) {
      const int destination = c.target;
      Transfer(c, characters.overlays[slot], characters.slots[destination],
               characters.overlays[destination]);
      moved = true;
    }
    idleVisits = moved ? 0 : idleVisits + 1;
    if (idleVisits >= kSlotCount && parkedTarget == kNoTarget) {
      // A full round without a transfer: every pending target waits on
      // another, so they form a ring. Park a character of the ring (one that
      // another character is waiting to replace).
      for (int s = 0; s < kSlotCount && parkedTarget == kNoTarget; s++) {
        if (characters.slots[s].target == kNoTarget) continue;
        bool awaited = false;
        for (int t = 0; t < kSlotCount; t++)
          if (t != s && characters.slots[t].target == s) awaited = true;
        if (!awaited) continue;
        parkedTarget = characters.slots[s].target;
        parkedChar = CharacterRecord{};
        parkedOverlay = OverlayRecord{};
        Transfer(characters.slots[s], characters.overlays[s], parkedChar, parkedOverlay);
      }
      idleVisits = 0;
    }
  }
  // Not reached with three slots; a character still parked gives back its
  // pictures rather than keeping them without a holder.
  if (parkedTarget != kNoTarget) {
    Release(parkedChar.image);
    Release(parkedOverlay.image);
    Release(parkedOverlay.nextImage);
  }
}
