// Save slot files: the 1852-byte record, the 3264-byte index of 48 entries,
// and the 200x150 thumbnails. Serialised field by field, little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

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
};

struct SlotIndexEntry {
  int32_t used = 0;
  char comment[40] = {};
  int32_t thumbnail = 0;
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

struct SaveData {
  SaveRecord record;
  SlotIndexEntry index[kIndexEntries];
  int shown[kIndexEntries] = {};  // slot list lines shown
};
extern SaveData saveData;

// Byte images. Encode writes exactly the sizes above; Decode reads what it is
// given (a short buffer fills only the bytes it has).
void EncodeSaveRecord(const SaveRecord& r, unsigned char out[kSaveRecordBytes]);
void DecodeSaveRecord(const unsigned char* bytes, size_t size, SaveRecord& r);
void EncodeSlotIndex(const SlotIndexEntry* entries, unsigned char out[kIndexBytes]);
void DecodeSlotIndex(const unsigned char* bytes, size_t size, SlotIndexEntry* entries);

void RecordPath(int slot, char out[100]);     // "savedata/data" + N + ".dat"
void ThumbnailPath(int slot, char out[100]);  // "resource/img/save/SS" + N + ".png"
bool ReadSlotIndex();                          // false when the file is missing
bool WriteSlotIndex();
bool WriteSaveRecord(int slot);
bool ReadSaveRecord(int slot);
// Fills saveData.record from the running game.
void FillSaveRecord();
void LoadSlotThumbnails();
