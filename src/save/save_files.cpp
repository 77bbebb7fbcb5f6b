// Save slot files: byte layouts, validation of what is read back, and
// crash-safe writing (temporary file, flush, rename).
#include "save/save_files.h"

#include <cstdio>
#include <cstring>

#include "blackjack/table.h"
#include "core/scene.h"
#include "core/story_state.h"
#include "platform/platform.h"
#include "scenario/choice.h"
#include "scenario/name_entry.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/text_window.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"
#include "stage/image_cache.h"

SaveData saveData;

namespace {

// Offsets of the record's fields.
constexpr int kOffScene = 0;
constexpr int kOffMarker = 4;
constexpr int kOffBackground = 8;
constexpr int kOffCharacters = 108;
constexpr int kOffOverlays = 408;
constexpr int kOffCharacterX = 708;
constexpr int kOffCharacterY = 720;
constexpr int kOffMusic = 732;
constexpr int kOffSpeaker = 832;    // the page's speaker name, 20 bytes
constexpr int kOffNameBox = 852;    // 1 while the name box is shown
constexpr int kOffReservedA = 856;  // 94 integers, always 0
// The script's fingerprint takes the reserved blocks' last 4 bytes.
constexpr int kOffScriptFingerprint = 1628;
constexpr int kOffRowSource = 1632;
constexpr int kOffNames = 1696;
constexpr int kOffScriptName = 1796;
constexpr int kOffScriptPosition = 1808;
constexpr int kOffBgmVolume = 1812;
constexpr int kOffWindowState = 1816;
constexpr int kOffLabel = 1820;
constexpr int kOffPlayerChips = 1824;
constexpr int kOffDealerChips = 1828;
constexpr int kOffGaugesVisible = 1832;
constexpr int kOffGauge2 = 1836;
constexpr int kOffGauge1 = 1840;
constexpr int kOffRounds = 1844;
constexpr int kOffSnow = 1848;

// Offsets inside an index entry.
constexpr int kOffUsed = 0;
constexpr int kOffComment = 4;
constexpr int kOffThumbnail = 44;
constexpr int kOffYear = 48;
constexpr int kOffMonth = 52;
constexpr int kOffDay = 56;
constexpr int kOffHour = 60;
constexpr int kOffMinute = 64;

constexpr int kPathBytes = 100;
constexpr int kMaxChips = 20;
constexpr int kMaxCharacterOffset = 4000;

void Put32(unsigned char* out, int offset, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  out[offset] = static_cast<unsigned char>(v & 0xFF);
  out[offset + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
  out[offset + 2] = static_cast<unsigned char>((v >> 16) & 0xFF);
  out[offset + 3] = static_cast<unsigned char>((v >> 24) & 0xFF);
}

int32_t Get32(const unsigned char* in, int offset) {
  const uint32_t v =
      static_cast<uint32_t>(in[offset]) | (static_cast<uint32_t>(in[offset + 1]) << 8) |
      (static_cast<uint32_t>(in[offset + 2]) << 16) | (static_cast<uint32_t>(in[offset + 3]) << 24);
  return static_cast<int32_t>(v);
}

void PutBytes(unsigned char* out, int offset, const char* field, int size) {
  std::memcpy(out + offset, field, static_cast<size_t>(size));
}

void GetBytes(const unsigned char* in, int offset, char* field, int size) {
  std::memcpy(field, in + offset, static_cast<size_t>(size));
}

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

bool Terminated(const char* text, size_t size) {
  return std::memchr(text, 0, size) != nullptr;
}

void ClearField(char* field, size_t size) {
  std::memset(field, 0, size);
}

// Copies a zero-terminated source into a fixed field, zero-filling the rest;
// a source that does not fit leaves the field empty rather than cut.
void CopyPathField(char* field, size_t size, const char* source) {
  ClearField(field, size);
  if (source == nullptr) return;
  const size_t n = strnlen(source, size);
  if (n >= size) return;
  std::memcpy(field, source, n);
}

// A picture or music path field read from a file, made safe in place.
void SanitizePathField(char* field, size_t size) {
  if (!IsSafeResourcePath(field, size)) ClearField(field, size);
}

void MakeSlotPath(int slot, const char* prefix, const char* suffix, char out[100]) {
  out[0] = 0;
  if (slot < 0 || slot >= kIndexEntries) return;
  std::snprintf(out, kPathBytes, "%s%d%s", prefix, slot, suffix);
}

}  // namespace

// --- Validation ---------------------------------------------------------------

bool IsSafeResourcePath(const char* path, size_t size) {
  if (!Terminated(path, size)) return false;
  if (path[0] == 0) return true;  // empty: nothing to load
  if (std::strncmp(path, "resource/", 9) != 0) return false;
  if (std::strstr(path, "..") != nullptr) return false;
  return true;
}

bool IsSafeScriptName(const char* name, size_t size) {
  if (!Terminated(name, size)) return false;
  if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr) return false;
  if (std::strstr(name, "..") != nullptr) return false;
  return true;
}

void SanitizeSaveRecord(SaveRecord& r) {
  // Only the story and the table between rounds can be saved (the menu opens
  // nowhere else), so a record naming any other scene was not written by the
  // game.
  if (r.scene != SceneStory && r.scene != SceneBlackjack) r.scene = SceneStory;
  SanitizePathField(r.backgroundPath, sizeof r.backgroundPath);
  for (int k = 0; k < 3; ++k) {
    SanitizePathField(r.characterPaths[k], sizeof r.characterPaths[k]);
    SanitizePathField(r.characterOverlayPaths[k], sizeof r.characterOverlayPaths[k]);
  }
  SanitizePathField(r.musicName, sizeof r.musicName);
  if (!IsSafeScriptName(r.currentScriptName, sizeof r.currentScriptName)) {
    ClearField(r.currentScriptName, sizeof r.currentScriptName);
  }
  for (int i = 0; i < kPageRows; ++i) {
    if (r.rowSource[i] < -1 || r.rowSource[i] >= kScriptLines) r.rowSource[i] = -1;
  }
  // Names are at most 8 bytes; a slot that fills all 10 gets its last byte
  // cut so every reader finds a terminator inside the slot.
  for (int s = 0; s < 10; ++s) {
    char* slot = r.nameSlots + 10 * s;
    if (!Terminated(slot, 10)) slot[9] = 0;
  }
  // The speaker name is shown up to 19 bytes.
  r.speakerName[sizeof r.speakerName - 1] = 0;
  r.nameBoxShown = r.nameBoxShown != 0 ? 1 : 0;
  r.scriptPosition = Clamp(r.scriptPosition, 0, kScriptLines - 1);
  r.bgmVolume = Clamp(r.bgmVolume, 0, 255);
  r.playerChips = Clamp(r.playerChips, 0, kMaxChips);
  r.dealerChips = Clamp(r.dealerChips, 0, kMaxChips);
  r.gaugesVisible = r.gaugesVisible != 0 ? 1 : 0;
  r.gauge1 = Clamp(r.gauge1, 0, 4);
  r.gauge2 = Clamp(r.gauge2, 0, 3);
  r.blackjackRounds = Clamp(r.blackjackRounds, 0, kMaxBlackjackRounds);
  // Characters stand on or near the screen; the bound keeps their motion's
  // arithmetic far from overflow.
  for (int k = 0; k < 3; ++k) {
    r.characterX[k] = Clamp(r.characterX[k], -kMaxCharacterOffset, kMaxCharacterOffset);
    r.characterY[k] = Clamp(r.characterY[k], -kMaxCharacterOffset, kMaxCharacterOffset);
  }
  r.snowOn = r.snowOn == 1 ? 1 : 0;
}

// --- Byte layouts ---------------------------------------------------------------

void EncodeSaveRecord(const SaveRecord& r, unsigned char out[kSaveRecordBytes]) {
  std::memset(out, 0, kSaveRecordBytes);  // padding and the reserved blocks
  Put32(out, kOffScene, r.scene);
  Put32(out, kOffMarker, r.marker);
  PutBytes(out, kOffBackground, r.backgroundPath, kPathBytes);
  for (int k = 0; k < 3; ++k) {
    PutBytes(out, kOffCharacters + kPathBytes * k, r.characterPaths[k], kPathBytes);
    PutBytes(out, kOffOverlays + kPathBytes * k, r.characterOverlayPaths[k], kPathBytes);
    Put32(out, kOffCharacterX + 4 * k, r.characterX[k]);
    Put32(out, kOffCharacterY + 4 * k, r.characterY[k]);
  }
  PutBytes(out, kOffMusic, r.musicName, kPathBytes);
  PutBytes(out, kOffSpeaker, r.speakerName, sizeof r.speakerName);
  Put32(out, kOffNameBox, r.nameBoxShown);
  static_assert(kOffReservedA + 776 == kOffRowSource, "reserved blocks precede the row sources");
  for (int i = 0; i < kPageRows; ++i) Put32(out, kOffRowSource + 4 * i, r.rowSource[i]);
  PutBytes(out, kOffNames, r.nameSlots, 100);
  PutBytes(out, kOffScriptName, r.currentScriptName, 10);
  Put32(out, kOffScriptPosition, r.scriptPosition);
  Put32(out, kOffBgmVolume, r.bgmVolume);
  Put32(out, kOffWindowState, r.windowState);
  out[kOffLabel] = r.labelRegister;
  Put32(out, kOffPlayerChips, r.playerChips);
  Put32(out, kOffDealerChips, r.dealerChips);
  Put32(out, kOffGaugesVisible, r.gaugesVisible);
  Put32(out, kOffGauge2, r.gauge2);
  Put32(out, kOffGauge1, r.gauge1);
  Put32(out, kOffRounds, r.blackjackRounds);
  Put32(out, kOffSnow, r.snowOn);
  Put32(out, kOffScriptFingerprint, static_cast<int32_t>(r.scriptFingerprint));
}

void DecodeSaveRecord(const unsigned char* bytes, size_t size, SaveRecord& r) {
  // A short buffer replaces only the bytes it has: start from the record's own
  // image and lay the given bytes over it.
  unsigned char image[kSaveRecordBytes];
  EncodeSaveRecord(r, image);
  if (bytes != nullptr) {
    std::memcpy(image, bytes, size < sizeof image ? size : sizeof image);
  }
  r.scene = Get32(image, kOffScene);
  r.marker = Get32(image, kOffMarker);
  GetBytes(image, kOffBackground, r.backgroundPath, kPathBytes);
  for (int k = 0; k < 3; ++k) {
    GetBytes(image, kOffCharacters + kPathBytes * k, r.characterPaths[k], kPathBytes);
    GetBytes(image, kOffOverlays + kPathBytes * k, r.characterOverlayPaths[k], kPathBytes);
    r.characterX[k] = Get32(image, kOffCharacterX + 4 * k);
    r.characterY[k] = Get32(image, kOffCharacterY + 4 * k);
  }
  GetBytes(image, kOffMusic, r.musicName, kPathBytes);
  GetBytes(image, kOffSpeaker, r.speakerName, sizeof r.speakerName);
  r.nameBoxShown = Get32(image, kOffNameBox);
  for (int i = 0; i < kPageRows; ++i) r.rowSource[i] = Get32(image, kOffRowSource + 4 * i);
  GetBytes(image, kOffNames, r.nameSlots, 100);
  GetBytes(image, kOffScriptName, r.currentScriptName, 10);
  r.scriptPosition = Get32(image, kOffScriptPosition);
  r.bgmVolume = Get32(image, kOffBgmVolume);
  r.windowState = Get32(image, kOffWindowState);
  r.labelRegister = image[kOffLabel];
  r.playerChips = Get32(image, kOffPlayerChips);
  r.dealerChips = Get32(image, kOffDealerChips);
  r.gaugesVisible = Get32(image, kOffGaugesVisible);
  r.gauge2 = Get32(image, kOffGauge2);
  r.gauge1 = Get32(image, kOffGauge1);
  r.blackjackRounds = Get32(image, kOffRounds);
  r.snowOn = Get32(image, kOffSnow);
  r.scriptFingerprint = static_cast<uint32_t>(Get32(image, kOffScriptFingerprint));
  SanitizeSaveRecord(r);
}

void EncodeSlotIndex(const SlotIndexEntry* entries, unsigned char out[kIndexBytes]) {
  for (int i = 0; i < kIndexEntries; ++i) {
    const SlotIndexEntry& e = entries[i];
    unsigned char* o = out + kIndexEntryBytes * i;
    Put32(o, kOffUsed, e.used);
    PutBytes(o, kOffComment, e.comment, 40);
    Put32(o, kOffThumbnail, e.fileThumbnail);
    Put32(o, kOffYear, e.year);
    Put32(o, kOffMonth, e.month);
    Put32(o, kOffDay, e.day);
    Put32(o, kOffHour, e.hour);
    Put32(o, kOffMinute, e.minute);
  }
}

void DecodeSlotIndex(const unsigned char* bytes, size_t size, SlotIndexEntry* entries) {
  static unsigned char image[kIndexBytes];  // 3 KB: kept off the stack
  EncodeSlotIndex(entries, image);
  if (bytes != nullptr) {
    std::memcpy(image, bytes, size < sizeof image ? size : sizeof image);
  }
  for (int i = 0; i < kIndexEntries; ++i) {
    SlotIndexEntry& e = entries[i];
    const unsigned char* in = image + kIndexEntryBytes * i;
    e.used = Get32(in, kOffUsed);
    GetBytes(in, kOffComment, e.comment, 40);
    e.fileThumbnail = Get32(in, kOffThumbnail);  // the live handle is kept
    e.year = Get32(in, kOffYear);
    e.month = Get32(in, kOffMonth);
    e.day = Get32(in, kOffDay);
    e.hour = Get32(in, kOffHour);
    e.minute = Get32(in, kOffMinute);
  }
}

// --- Files -------------------------------------------------------------------------

void RecordPath(int slot, char out[100]) {
  MakeSlotPath(slot, "savedata/data", ".dat", out);
}

void ThumbnailPath(int slot, char out[100]) {
  MakeSlotPath(slot, "resource/img/save/SS", ".png", out);
}

bool EnsureFolder(const char* folder) {
  return MakeFolders(folder);
}

namespace {

// Puts back a file's previous bytes (none: removes it), saying so when even
// that fails.
void PutBackFile(const char* path, const unsigned char* previous, long previousBytes) {
  const bool restored =
      previousBytes > 0 ? WriteFileAtomically(path, previous, static_cast<size_t>(previousBytes))
                        : RemoveFileName(path);
  if (!restored)
    std::fprintf(stderr, "hollowmere: %s: the previous save could not be put back\n", path);
}

// The save itself, with the save folder's lock held. A slot below 0 (the
// quick save) has no entry in the index, which is then left alone.
bool WriteLockedRecordAndIndex(int slot, const char* recordPath,
                               const unsigned char record[kSaveRecordBytes],
                               const SavedVariables& savedVariables) {
  const bool withIndex = slot >= 0 && slot < kIndexEntries;
  // Another copy of the game may have saved since this screen read the
  // index: the index is read again now and only this slot's entry changes,
  // so no other slot's entry is lost.
  static SlotIndexEntry merged[kIndexEntries];
  for (int i = 0; i < kIndexEntries; ++i) merged[i] = saveData.index[i];
  static unsigned char onDisk[kIndexBytes];
  const long n = ReadFileBounded(kIndexPath, onDisk, sizeof onDisk);
  if (n > 0) DecodeSlotIndex(onDisk, static_cast<size_t>(n), merged);
  if (withIndex) merged[slot] = saveData.index[slot];
  static unsigned char index[kIndexBytes];
  EncodeSlotIndex(merged, index);
  char variablePath[kPathBytes];
  VariablePathFor(recordPath, variablePath);
  if (variablePath[0] == 0) return false;
  static unsigned char variables[kVariableFileMaxBytes];
  const size_t variableSize = EncodeSavedVariables(savedVariables, variables);
  // What a crash of an earlier save left goes first.
  RemoveLeftTemporaries(variablePath);
  RemoveLeftTemporaries(recordPath);
  RemoveLeftTemporaries(kIndexPath);
  // The three files are complete on the disk before any takes its real name.
  PendingWrite variableWrite;
  PendingWrite recordWrite;
  PendingWrite indexWrite;
  if (!StageFileWrite(variablePath, variables, variableSize, &variableWrite)) return false;
  if (!StageFileWrite(recordPath, record, kSaveRecordBytes, &recordWrite)) {
    DropFileWrite(&variableWrite);
    return false;
  }
  if (withIndex && !StageFileWrite(kIndexPath, index, sizeof index, &indexWrite)) {
    DropFileWrite(&variableWrite);
    DropFileWrite(&recordWrite);
    return false;
  }
  // The files as they are now, to put back should a later one not follow:
  // a save that fails leaves the slot as it was.
  static unsigned char previousVariables[kVariableFileMaxBytes];
  const long previousVariableBytes =
      ReadFileBounded(variablePath, previousVariables, sizeof previousVariables);
  static unsigned char previousRecord[kSaveRecordBytes];
  const long previousRecordBytes =
      ReadFileBounded(recordPath, previousRecord, sizeof previousRecord);
  if (!CommitFileWrite(&variableWrite)) {
    DropFileWrite(&recordWrite);
    if (withIndex) DropFileWrite(&indexWrite);
    return false;
  }
  if (!CommitFileWrite(&recordWrite)) {
    if (withIndex) DropFileWrite(&indexWrite);
    PutBackFile(variablePath, previousVariables, previousVariableBytes);
    return false;
  }
  if (!withIndex) return true;
  if (!CommitFileWrite(&indexWrite)) {
    PutBackFile(recordPath, previousRecord, previousRecordBytes);
    PutBackFile(variablePath, previousVariables, previousVariableBytes);
    return false;
  }
  // The screen shows the index as it now is on the disk; live thumbnail
  // handles stay with their slots.
  for (int i = 0; i < kIndexEntries; ++i) {
    const int thumbnail = saveData.index[i].thumbnail;
    saveData.index[i] = merged[i];
    saveData.index[i].thumbnail = thumbnail;
  }
  return true;
}

}  // namespace

bool WriteSaveFolderFile(const char* path, const unsigned char* bytes, size_t size) {
  FinishFileWork();  // an autosave still being written comes first
  if (!EnsureFolder(kSaveFolder)) return false;
  const int lock = LockFolder(kSaveFolder);
  if (lock < 0) return false;
  RemoveLeftTemporaries(path);
  const bool ok = WriteFileAtomically(path, bytes, size);
  UnlockFolder(lock);
  return ok;
}

bool ReadSlotIndex() {
  FinishFileWork();  // an autosave still being written comes first
  static unsigned char bytes[kIndexBytes];
  const long n = ReadFileBounded(kIndexPath, bytes, sizeof bytes);
  if (n <= 0) return false;
  DecodeSlotIndex(bytes, static_cast<size_t>(n), saveData.index);
  return true;
}

bool WriteSlotIndex() {
  static unsigned char bytes[kIndexBytes];
  EncodeSlotIndex(saveData.index, bytes);
  return WriteSaveFolderFile(kIndexPath, bytes, sizeof bytes);
}

bool WriteSaveRecord(int slot) {
  FinishFileWork();  // an autosave still being written comes first
  char path[kPathBytes];
  RecordPath(slot, path);
  if (path[0] == 0) return false;
  unsigned char bytes[kSaveRecordBytes];
  EncodeSaveRecord(saveData.record, bytes);
  return WriteSaveFolderFile(path, bytes, sizeof bytes);
}

bool WriteRecordWithVariables(const char* recordPath,
                              const unsigned char record[kSaveRecordBytes]) {
  return WriteRecordWithVariablesOf(recordPath, record, saveData.variables);
}

bool WriteRecordWithVariablesOf(const char* recordPath,
                                const unsigned char record[kSaveRecordBytes],
                                const SavedVariables& variables) {
  FinishFileWork();  // an autosave still being written comes first
  if (!EnsureFolder(kSaveFolder)) return false;
  const int lock = LockFolder(kSaveFolder);
  if (lock < 0) return false;
  const bool ok = WriteLockedRecordAndIndex(-1, recordPath, record, variables);
  UnlockFolder(lock);
  return ok;
}

bool WriteSaveRecordAndIndex(int slot) {
  FinishFileWork();  // an autosave still being written comes first
  char recordPath[kPathBytes];
  RecordPath(slot, recordPath);
  if (recordPath[0] == 0) return false;
  unsigned char record[kSaveRecordBytes];
  EncodeSaveRecord(saveData.record, record);
  if (!EnsureFolder(kSaveFolder)) return false;
  // Another copy of the game may save into the same folder: the folder's lock
  // is held from reading the index to replacing it, so that copy waits and
  // neither loses the other's entry.
  const int lock = LockFolder(kSaveFolder);
  if (lock < 0) return false;
  const bool ok = WriteLockedRecordAndIndex(slot, recordPath, record, saveData.variables);
  UnlockFolder(lock);
  return ok;
}

bool ReadSaveRecord(int slot) {
  FinishFileWork();  // an autosave still being written comes first
  char path[kPathBytes];
  RecordPath(slot, path);
  if (path[0] == 0) return false;
  unsigned char bytes[kSaveRecordBytes];
  const long n = ReadFileBounded(path, bytes, sizeof bytes);
  if (n <= 0) return false;
  DecodeSaveRecord(bytes, static_cast<size_t>(n), saveData.record);
  ReadSavedVariables(path, &saveData.variables);
  return true;
}

// --- Filling the record from the running game --------------------------------------

namespace {

int SavedPosition() {
  // At a choice: its S line, which runs again on loading and reopens it.
  if (choice.open != 0) return choice.commandLine;
  // Within a line still typing: the rows hold the line whole once loaded,
  // so the story goes on after it, as it would after the line's click wait.
  if (interp.column > 0 && interp.line < kScriptLines) return interp.line + 1;
  return interp.line;
}

}  // namespace

void FillSaveRecord() {
  SaveRecord& r = saveData.record;
  r.scriptFingerprint = LoadedScriptFingerprint();
  r.windowState = 0;
  r.scene = shell.currentScene;
  r.marker = 1;

  const int bg = backgrounds.current.image;
  CopyPathField(r.backgroundPath, sizeof r.backgroundPath, bg != 0 ? FindImagePath(bg) : nullptr);

  for (int k = 0; k < 3; ++k) {
    const CharacterRecord& c = characters.slots[k];
    const OverlayRecord& o = characters.overlays[k];
    if (c.visible) {
      r.characterX[k] = c.x;
      r.characterY[k] = c.y;
      CopyPathField(r.characterPaths[k], kPathBytes, FindImagePath(c.image));
      CopyPathField(r.characterOverlayPaths[k], kPathBytes,
                    o.visible ? FindImagePath(o.image) : nullptr);
    } else {
      r.characterX[k] = 0;
      r.characterY[k] = 0;
      ClearField(r.characterPaths[k], kPathBytes);
      ClearField(r.characterOverlayPaths[k], kPathBytes);
    }
  }

  // The first cache slot still playing, effect or music, becomes the music.
  ClearField(r.musicName, sizeof r.musicName);
  for (int i = 0; i < kSoundSlots; ++i) {
    const SoundSlot& s = sounds.slots[i];
    if (s.handle > 0 && IsSoundPlaying(s.handle) == 1) {
      CopyPathField(r.musicName, sizeof r.musicName, s.path);
      break;
    }
  }

  static_assert(sizeof page.speakerName == sizeof r.speakerName, "20 bytes of speaker name");
  std::memcpy(r.speakerName, page.speakerName, sizeof r.speakerName);
  r.nameBoxShown = page.nameBoxShown != 0 ? 1 : 0;
  CopyPathField(r.currentScriptName, sizeof r.currentScriptName, script.currentScriptName);
  for (int i = 0; i < kPageRows; ++i) r.rowSource[i] = page.rowSource[i];
  r.scriptPosition = SavedPosition();
  r.bgmVolume = sounds.bgmVolume;
  r.labelRegister = interp.labelRegister;
  static_assert(sizeof names.slots == sizeof r.nameSlots, "ten name slots of ten bytes");
  std::memcpy(r.nameSlots, names.slots, sizeof r.nameSlots);
  r.playerChips = purses.playerChips;
  r.dealerChips = purses.dealerChips;
  r.gaugesVisible = gauges.gaugesVisible;
  r.gauge2 = gauges.gauge2;
  r.gauge1 = gauges.gauge1;
  r.blackjackRounds = purses.blackjackRounds;
  r.snowOn = effects.snowOn;
  CaptureSavedVariables(&saveData.variables);
}

void LoadSlotThumbnails() {
  FinishFileWork();  // an autosave still being written comes first
  for (int i = 0; i < kIndexEntries; ++i) {
    SlotIndexEntry& e = saveData.index[i];
    if (e.thumbnail != 0) DeleteHandle(e.thumbnail);
    e.thumbnail = 0;
    if (e.used == 1 && e.fileThumbnail == kNoThumbnailWritten) {
      saveData.shown[i] = 1;
    } else if (e.used == 1) {
      char path[kPathBytes];
      ThumbnailPath(i, path);
      e.thumbnail = LoadImage(path);
      // The game writes 200x150 thumbnails; any other picture under that
      // name did not come from a save and is not shown.
      int w = 0, h = 0;
      if (e.thumbnail > 0 && (GetImageSize(e.thumbnail, &w, &h) != 0 || w != kThumbnailWidth ||
                              h != kThumbnailHeight)) {
        std::fprintf(stderr, "hollowmere: %s: thumbnail is %dx%d, not %dx%d; not shown\n", path, w,
                     h, kThumbnailWidth, kThumbnailHeight);
        DeleteHandle(e.thumbnail);
        e.thumbnail = 0;
      }
      saveData.shown[i] = 1;
    }
  }
}
