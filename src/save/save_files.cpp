#include "save/save_files.h"

SaveData saveData;

void EncodeSaveRecord(const SaveRecord&, unsigned char out[kSaveRecordBytes]) {
  for (int i = 0; i < kSaveRecordBytes; ++i) out[i] = 0;
}
void DecodeSaveRecord(const unsigned char*, size_t, SaveRecord&) {}
void EncodeSlotIndex(const SlotIndexEntry*, unsigned char out[kIndexBytes]) {
  for (int i = 0; i < kIndexBytes; ++i) out[i] = 0;
}
void DecodeSlotIndex(const unsigned char*, size_t, SlotIndexEntry*) {}
void RecordPath(int, char out[100]) { out[0] = 0; }
void ThumbnailPath(int, char out[100]) { out[0] = 0; }
bool ReadSlotIndex() { return false; }
bool WriteSlotIndex() { return false; }
bool WriteSaveRecord(int) { return false; }
bool ReadSaveRecord(int) { return false; }
void FillSaveRecord() {}
void LoadSlotThumbnails() {}
