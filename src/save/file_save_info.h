// The quick save's and the autosave's date and picture. Their record files
// ("savedata/quick.dat", "savedata/auto.dat") have no entry in the slot
// index, so what the load screen shows of them lives beside them:
//   "savedata/NAME.inf": one line "date YEAR MONTH DAY HOUR MINUTE" (local time
//     of the save), written after the record; a missing or damaged file shows
//     no date;
//   "resource/img/save/NAME.png": the 200x150 picture, beside the slots' ones.
// A save written by an older game has neither, and loads as before.
#pragma once

struct SaveDate {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The side files' names for a record path "savedata/NAME.dat"; empty names
// for any other path.
void FileSaveInfoPath(const char* recordPath, char out[100]);
void FileSavePicturePath(const char* recordPath, char out[100]);
// Writes the present local date beside the record; false when not written.
bool WriteFileSaveDate(const char* recordPath);
// The present local date, and the same write with a date taken before.
SaveDate PresentSaveDate();
bool WriteFileSaveDateOf(const char* recordPath, const SaveDate& date);
// The date beside the record; false (and out untouched) when there is none
// or it is damaged.
bool ReadFileSaveDate(const char* recordPath, SaveDate* out);
// The date's text in a form the game parses back; exposed for tests.
bool ParseFileSaveDate(const char* text, SaveDate* out);
