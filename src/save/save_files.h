// Save slot files: the 1852-byte record, the 3264-byte index of 48 entries,
// and the 200x150 thumbnails. Serialised field by field, little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

#include "save/variable_file.h"

constexpr int kSaveRecordBytes = 1852;
constexpr int kIndexEntries = 48;
constexpr int kIndexEntryBytes = 68;
constexpr int kIndexBytes = kIndexEntries * kIndexEntryBytes;

struct SaveRecord {
  int32_t scene = 0;
  int32_t marker = 0;
  char backgroundPath[100] = {};
  char characterPaths[3][100] = {};
  char characterOverlayPaths[3][100] = {};
  int32_t characterX[3] = {};
  int32_t characterY[3] = {};
  char musicName[100] = {};
  char speakerName[20] = {};  // as shown: names already in it
  int32_t nameBoxShown = 0;
  int32_t rowSource[16] = {};
  char nameSlots[100] = {};
  char currentScriptName[10] = {};
  int32_t scriptPosition = 0;
  int32_t bgmVolume = 0;
  int32_t windowState = 0;
  uint8_t labelRegister = 0;
  int32_t playerChips = 0;
  int32_t dealerChips = 0;
  int32_t gaugesVisible = 0;
  int32_t gauge2 = 0;
  int32_t gauge1 = 0;
  int32_t blackjackRounds = 0;
  int32_t snowOn = 0;
  // The fingerprint of the script the save points into (in the last bytes of the reserved
  // blocks, which older saves leave 0: no fingerprint, no check).
  uint32_t scriptFingerprint = 0;
};

struct SlotIndexEntry {
  int32_t used = 0;
  char comment[40] = {};  // not terminated when all 40 bytes are used
  int32_t thumbnail = 0;  // live image handle; never taken from the file
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
  // The thumbnail field as the file holds it. It is meaningless, but kept so
  // that entries the screen never touches are written back byte for byte.
  int32_t fileThumbnail = 0;
};
// The thumbnail field's mark for a slot saved without its picture: the
// picture file under its name, if any, is an older save's and is not shown.
constexpr int32_t kNoThumbnailWritten = -2;

struct SaveData {
  SaveRecord record;
  SavedVariables variables;  // the record's side file
  SlotIndexEntry index[kIndexEntries];
  int shown[kIndexEntries] = {};  // slot list lines shown
};
extern SaveData saveData;

// Byte images. Encode writes exactly the sizes above; Decode reads what it is
// given (a short buffer fills only the bytes it has, a longer one is read up
// to the layout's size) and then makes the result safe to use (below).
void EncodeSaveRecord(const SaveRecord& r, unsigned char out[kSaveRecordBytes]);
void DecodeSaveRecord(const unsigned char* bytes, size_t size, SaveRecord& r);
void EncodeSlotIndex(const SlotIndexEntry* entries, unsigned char out[kIndexBytes]);
void DecodeSlotIndex(const unsigned char* bytes, size_t size, SlotIndexEntry* entries);

// A save file is never trusted: paths that leave the resource folder, script
// names that name a folder, unterminated texts and out-of-range numbers are
// turned into safe values (empty texts, -1 row sources, clamped numbers).
// Index entries need no such pass: their texts are read within their sizes
// and their handle field is never taken from the file.
void SanitizeSaveRecord(SaveRecord& r);
// A picture or music path a save may name: under "resource/", without "..".
bool IsSafeResourcePath(const char* path, size_t size);
// A script name a save may name: terminated, no folder separator, no "..".
bool IsSafeScriptName(const char* name, size_t size);

// Slots 0..47 (the index's entries); any other number gives an empty name.
void RecordPath(int slot, char out[100]);     // "savedata/data" + N + ".dat"
void ThumbnailPath(int slot, char out[100]);  // "resource/img/save/SS" + N + ".png"
constexpr const char* kSaveFolder = "savedata";
constexpr const char* kThumbnailFolder = "resource/img/save";
constexpr int kThumbnailWidth = 200;
constexpr int kThumbnailHeight = 150;
constexpr const char* kIndexPath = "savedata/indexdata.dat";
// The quick save's record (F5 / F9), in the same layout as a slot's.
constexpr const char* kQuickSavePath = "savedata/quick.dat";
// The autosave's record, written by the game itself where the story changes
// scene; never one of the player's slots.
constexpr const char* kAutosavePath = "savedata/auto.dat";

// Reads fail (and change nothing) when the file is missing or empty. A
// record is read with its variables' side file.
bool ReadSlotIndex();
bool ReadSaveRecord(int slot);
// Writes replace their file atomically (WriteFileAtomically) while holding the
// save folder's lock, which another copy of the game saving at the same time
// waits for. The folder is created when missing. False when nothing was
// replaced.
bool WriteSlotIndex();
bool WriteSaveRecord(int slot);
// A save: the record, its variables' side file and the index are all written
// out in full before any replaces its old file, so a full disk loses none;
// should a later file not replace its old one after an earlier did, the
// earlier ones are put back. So a false return always means the slot is as it
// was.
bool WriteSaveRecordAndIndex(int slot);
// A record and its variables' side file (the quick save's, which has no
// index entry), written and put back in the same way.
bool WriteRecordWithVariables(const char* recordPath, const unsigned char record[kSaveRecordBytes]);
// The same with variables taken before (by work done off the frame).
bool WriteRecordWithVariablesOf(const char* recordPath,
                                const unsigned char record[kSaveRecordBytes],
                                const SavedVariables& variables);
bool EnsureFolder(const char* folder);
// Replaces a file of the save folder as the writes above do.
bool WriteSaveFolderFile(const char* path, const unsigned char* bytes, size_t size);
// Fills saveData.record and saveData.variables from the running game.
void FillSaveRecord();
// Loads the thumbnail of every used entry (deleting any it held before) and
// marks the entry as shown on the slot list; unused entries, and entries
// saved without their picture, get no handle.
void LoadSlotThumbnails();
