// The save files byte for byte: every field of the record and of the index
// at its offset, short buffers, slot file names, and what a save writes.
#include "save/save_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "blackjack/table.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "platform/trace.h"
#include "save_test_folder.h"
#include "scenario/interpreter.h"
#include "scenario/name_entry.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario/text_window.h"
#include "shell/main_loop.h"
#include "shell/save_screen.h"
#include "shell/system_menu.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"

namespace {

// Zero-fills the whole field before copying at most `size` bytes, so a text as long as the field
// ends up with no terminator. For example, "text12345" (9 bytes) in the 10-byte script-name field
// keeps one zero at the end.
void SetText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::memcpy(field, text, std::min(size, std::strlen(text)));
}

// Slices `size` raw bytes out of the encoded image, embedded zeros included, so padding after a
// terminator takes part in the comparison.
std::string Field(const unsigned char* bytes, int offset, int size) {
  return std::string(reinterpret_cast<const char*>(bytes) + offset, static_cast<size_t>(size));
}

// Builds the expected image of a text field: the text followed by zeros up to the field's size.
std::string Padded(const char* text, int size) {
  std::string s(text);
  s.resize(static_cast<size_t>(size), '\0');
  return s;
}

// A record whose every field holds a value that no other field holds.
SaveRecord DistinctRecord() {
  SaveRecord r;
  r.scene = SceneStory;
  r.marker = 1;
  SetText(r.backgroundPath, 100, "resource/img/bg/bg01.png");
  for (int k = 0; k < 3; ++k) {
    char path[100];
    std::snprintf(path, sizeof path, "resource/img/chara/ch%d.png", k + 1);
    SetText(r.characterPaths[k], 100, path);
    std::snprintf(path, sizeof path, "resource/img/chara/ch%d_f.png", k + 1);
    SetText(r.characterOverlayPaths[k], 100, path);
    // The Y values are negative, so a sign lost or byte order swapped in the encoding shows up as
    // a different number.
    r.characterX[k] = 1000 + k;
    r.characterY[k] = -2000 - k;
  }
  SetText(r.musicName, 100, "resource/bgm/BGM03.mp3");
  SetText(r.speakerName, 20, "speaker");
  r.nameBoxShown = 1;
  // Only rows 0-2 get a source (900, 901, 902); the other rows hold -1.
  for (int i = 0; i < 16; ++i) r.rowSource[i] = i < 3 ? 900 + i : -1;
  // Only the first byte of each 10-byte name slot is set, 'a' for slot 0 through 'j' for slot 9.
  for (int s = 0; s < 10; ++s) r.nameSlots[10 * s] = static_cast<char>('a' + s);
  SetText(r.currentScriptName, 10, "text12345");
  r.scriptPosition = 777;
  r.bgmVolume = 255;
  r.windowState = -3;
  // A value above 0x7F, checked below as the single byte at offset 1820.
  r.labelRegister = 0xE5;
  r.playerChips = 17;
  r.dealerChips = 3;
  r.gaugesVisible = 1;
  r.gauge2 = 2;
  r.gauge1 = 4;
  r.blackjackRounds = 9;
  r.snowOn = 1;
  // Sits at 1628, between reservedB and rowSource, in the table below.
  r.scriptFingerprint = 0x12345678u;
  return r;
}

TEST(SaveRecordLayout, EveryFieldSitsAtItsOffset) {
  const SaveRecord r = DistinctRecord();
  unsigned char bytes[kSaveRecordBytes];
  // Pre-filling with 0xCC means any byte the encoder leaves unwritten is nonzero and fails the
  // reserved and padding checks further down.
  std::memset(bytes, 0xCC, sizeof bytes);
  EncodeSaveRecord(r, bytes);

  const struct {
    const char* name;
    int offset;
    int value;
  } ints[] = {
      {"scene", 0, SceneStory},
      {"marker", 4, 1},
      {"characterX[0]", 708, 1000},
      {"characterX[2]", 716, 1002},
      {"characterY[0]", 720, -2000},
      {"characterY[2]", 728, -2002},
      {"nameBoxShown", 852, 1},
      {"rowSource[0]", 1632, 900},
      {"rowSource[2]", 1640, 902},
      {"rowSource[15]", 1692, -1},
      {"scriptPosition", 1808, 777},
      {"bgmVolume", 1812, 255},
      {"windowState", 1816, -3},
      {"playerChips", 1824, 17},
      {"dealerChips", 1828, 3},
      {"gaugesVisible", 1832, 1},
      {"Gauge2", 1836, 2},
      {"Gauge1", 1840, 4},
      {"blackjackRounds", 1844, 9},
      {"snowOn", 1848, 1},
      {"scriptFingerprint", 1628, 0x12345678},
  };
  const std::string image(reinterpret_cast<const char*>(bytes), sizeof bytes);
  for (const auto& c : ints) EXPECT_EQ(Le32(image, c.offset), c.value) << c.name;

  const struct {
    const char* name;
    int offset, size;
    const char* text;
  } texts[] = {
      {"backgroundPath", 8, 100, "resource/img/bg/bg01.png"},
      {"characterPaths[0]", 108, 100, "resource/img/chara/ch1.png"},
      {"characterPaths[2]", 308, 100, "resource/img/chara/ch3.png"},
      {"characterOverlayPaths[0]", 408, 100, "resource/img/chara/ch1_f.png"},
      {"characterOverlayPaths[2]", 608, 100, "resource/img/chara/ch3_f.png"},
      {"musicName", 732, 100, "resource/bgm/BGM03.mp3"},
      {"speakerName", 832, 20, "speaker"},
      {"currentScriptName", 1796, 10, "text12345"},
  };
  // Each text is compared together with its zero padding to the full field size, so stray bytes
  // after the terminator fail too.
  for (const auto& c : texts) {
    EXPECT_EQ(Field(bytes, c.offset, c.size), Padded(c.text, c.size)) << c.name;
  }
  for (int s = 0; s < 10; ++s) {
    // The name slots start at 1696 and are 10 bytes apart, so slot 9 ends at 1796, where
    // currentScriptName begins.
    EXPECT_EQ(bytes[1696 + 10 * s], 'a' + s) << "name slot " << s;
  }
  EXPECT_EQ(bytes[1820], 0xE5) << "labelRegister";

  // The zero regions fill the gaps between fields: 856+376 = 1232 and 1232+396 = 1628 (the
  // fingerprint). 1796+10 = 1806 leaves 2 bytes before scriptPosition at 1808. 1821 leaves 3 bytes
  // after labelRegister before playerChips at 1824.
  const struct {
    const char* name;
    int offset, size;
  } zeros[] = {{"reservedA", 856, 376},
               {"reservedB", 1232, 396},
               {"padding", 1806, 2},
               {"padding", 1821, 3}};
  for (const auto& z : zeros) {
    EXPECT_EQ(Field(bytes, z.offset, z.size), std::string(static_cast<size_t>(z.size), '\0'))
        << z.name;
  }

  // Decoding a full valid image and encoding it again must give identical bytes, so decode does
  // not alter any valid field.
  SaveRecord back;
  DecodeSaveRecord(bytes, sizeof bytes, back);
  unsigned char again[kSaveRecordBytes];
  EncodeSaveRecord(back, again);
  EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0) << "a valid record reads back unchanged";
}

TEST(SaveRecordLayout, AShortBufferFillsOnlyTheBytesItHas) {
  const SaveRecord fresh = DistinctRecord();
  unsigned char bytes[kSaveRecordBytes];
  EncodeSaveRecord(fresh, bytes);

  // A record from an earlier load. A field the short buffer does not cover must keep these values
  // rather than being cleared.
  SaveRecord old;
  SetText(old.backgroundPath, 100, "resource/img/bg/old.png");
  SetText(old.musicName, 100, "resource/bgm/old.mp3");
  old.scriptPosition = 5;
  old.snowOn = 0;
  old.gauge1 = 1;

  // Each size ends exactly where a field ends. For example, 108 covers backgroundPath (8..107) but
  // not musicName (732..831). 1848 covers gauge1 (1840..1843) but not snowOn (1848..1851).
  const struct {
    size_t size;
    bool background, music, position, gauge1, snow;  // taken from the buffer?
  } cases[] = {
      {0, false, false, false, false, false}, {108, true, false, false, false, false},
      {832, true, true, false, false, false}, {1812, true, true, true, false, false},
      {1848, true, true, true, true, false},  {1852, true, true, true, true, true},
  };
  for (const auto& c : cases) {
    // A fresh copy of `old` for each case, so fields a case does not cover can be checked against
    // `old`.
    SaveRecord r = old;
    DecodeSaveRecord(bytes, c.size, r);
    EXPECT_EQ(std::string(r.backgroundPath),
              c.background ? fresh.backgroundPath : old.backgroundPath)
        << c.size;
    EXPECT_EQ(std::string(r.musicName), c.music ? fresh.musicName : old.musicName) << c.size;
    EXPECT_EQ(r.scriptPosition, c.position ? fresh.scriptPosition : old.scriptPosition) << c.size;
    EXPECT_EQ(r.gauge1, c.gauge1 ? fresh.gauge1 : old.gauge1) << c.size;
    EXPECT_EQ(r.snowOn, c.snow ? fresh.snowOn : old.snowOn) << c.size;
  }
}

TEST(SlotIndexLayout, EveryEntryFieldSitsAtItsOffset) {
  static SlotIndexEntry entries[kIndexEntries];
  // Every entry is reset, so only entries 5 and 47 hold values.
  for (int i = 0; i < kIndexEntries; ++i) entries[i] = SlotIndexEntry{};
  SlotIndexEntry& e = entries[5];
  e.used = 1;
  // All 40 comment bytes are filled, so the encoder must not rely on a terminator or write one
  // past the field.
  std::memset(e.comment, 'C', 40);  // all 40 bytes: no terminator
  // The encoded thumbnail field is expected to hold fileThumbnail (99) rather than this in-memory
  // handle.
  e.thumbnail = 1234;               // a live handle: never written
  e.fileThumbnail = 99;
  e.year = 2024;
  e.month = 12;
  e.day = 31;
  e.hour = 23;
  e.minute = 59;
  entries[47].used = 1;
  entries[47].minute = 7;

  static unsigned char bytes[kIndexBytes];
  EncodeSlotIndex(entries, bytes);
  const std::string image(reinterpret_cast<const char*>(bytes), sizeof bytes);
  // Entries are 68 bytes each, 48 of them making 3264 bytes. Entry 5 starts at 340, with used at
  // +0, the comment at +4..+43, the thumbnail at +44, then year, month, day, hour and minute every
  // 4 bytes up to +64.
  const size_t base = 68 * 5;
  const struct {
    const char* name;
    size_t offset;
    int value;
  } ints[] = {{"used", base + 0, 1},         {"thumbnail", base + 44, 99},
              {"year", base + 48, 2024},     {"month", base + 52, 12},
              {"day", base + 56, 31},        {"hour", base + 60, 23},
              {"minute", base + 64, 59},     {"entry 4 untouched", base - 68, 0},
              {"entry 47 used", 68 * 47, 1}, {"entry 47 minute", 68 * 47 + 64, 7}};
  for (const auto& c : ints) EXPECT_EQ(Le32(image, c.offset), c.value) << c.name;
  EXPECT_EQ(image.substr(base + 4, 40), std::string(40, 'C'));
  // The next entry's used field must still be 0, so the unterminated comment did not spill past
  // its 40 bytes.
  EXPECT_EQ(Le32(image, base + 68), 0) << "the comment ran into the next entry";

  static SlotIndexEntry back[kIndexEntries];
  for (auto& b : back) b = SlotIndexEntry{};
  // Preset to 77 so the check below shows that decoding leaves the in-memory handle as it was.
  back[5].thumbnail = 77;
  DecodeSlotIndex(bytes, sizeof bytes, back);
  EXPECT_EQ(back[5].thumbnail, 77) << "a handle is never taken from the file";
  EXPECT_EQ(std::memcmp(back[5].comment, e.comment, 40), 0);
  EXPECT_EQ(back[47].minute, 7);
}

TEST(SlotFileNames, AreBuiltFromTheSlotNumber) {
  const struct {
    int slot;
    const char* record;
    const char* thumbnail;
  } cases[] = {
      {0, "savedata/data0.dat", "resource/img/save/SS0.png"},
      {3, "savedata/data3.dat", "resource/img/save/SS3.png"},
      {15, "savedata/data15.dat", "resource/img/save/SS15.png"},
      {47, "savedata/data47.dat", "resource/img/save/SS47.png"},
      {-1, "", ""},
      {48, "", ""},
      {2147483647, "", ""},
  };
  for (const auto& c : cases) {
    // The buffers start as "x", so the empty expectation for slots -1, 48 and INT_MAX proves the
    // path functions overwrote them with an empty string.
    char record[100] = "x", thumbnail[100] = "x";
    RecordPath(c.slot, record);
    ThumbnailPath(c.slot, thumbnail);
    EXPECT_STREQ(record, c.record) << c.slot;
    EXPECT_STREQ(thumbnail, c.thumbnail) << c.slot;
  }
}

// Saving through SaveSlot in a throw-away folder.
class SaveWrite : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    if (HasFatalFailure()) return;
    // Gives the record a script name to carry; it is checked at offset 1796 after the save.
    SetText(script.currentScriptName, 10, "text1");
  }
};

TEST_F(SaveWrite, SlotThreeWritesItsRecordTheWholeIndexAndItsThumbnail) {
  std::string trace;
  SetTraceSink(&trace);
  SaveSlot(3);
  SetTraceSink(nullptr);

  const std::string record = ReadBytes("savedata/data3.dat");
  const std::string index = ReadBytes("savedata/indexdata.dat");
  EXPECT_EQ(record.size(), 1852u);
  EXPECT_EQ(index.size(), 3264u);
  // Entry 3 starts at 68 * 3 = 204, and its first field is the used flag.
  EXPECT_EQ(Le32(index, 68 * 3), 1) << "slot 3 is used";
  EXPECT_EQ(Le32(record, 4), 1) << "marker";
  EXPECT_EQ(record.substr(1796, 10), Padded("text1", 10));
  // The comment is asked for at (300, 526), 40 bytes at most.
  EXPECT_NE(trace.find("ReadTextInput 300 526 40"), std::string::npos) << trace;
  // The thumbnail is cut from the menu's capture into the top-left 200x150
  // and written beside its final name, then renamed over it.
  EXPECT_NE(trace.find("DrawImageStretched 0 0 0 200 150 t=0"), std::string::npos) << trace;
  // Only the prefix up to "SS3" is matched, so both the final name and a temporary name beside it
  // pass.
  EXPECT_NE(trace.find("SaveScreenPng 0 0 200 150 resource/img/save/SS3"), std::string::npos)
      << trace;
  EXPECT_TRUE(std::filesystem::is_directory("resource/img/save"));
  // Both temporary files are gone once the renames have run.
  EXPECT_FALSE(std::filesystem::exists("savedata/data3.dat.tmp"));
  EXPECT_FALSE(std::filesystem::exists("savedata/indexdata.dat.tmp"));
}

TEST_F(SaveWrite, AFortyByteCommentIsStoredWithoutTerminator) {
  // The comment entry gets no text here (no window), so the slot's comment
  // as it stands is what is saved.
  std::memset(saveData.index[0].comment, 'x', 40);
  // Marking entry 1 used makes offset 68 read 1, which shows entry 0 takes exactly 68 bytes even
  // with a 40-byte comment.
  saveData.index[1].used = 1;
  SaveSlot(0);
  const std::string index = ReadBytes("savedata/indexdata.dat");
  ASSERT_EQ(index.size(), 3264u);
  EXPECT_EQ(index.substr(4, 40), std::string(40, 'x'));
  EXPECT_EQ(Le32(index, 44), 0) << "the thumbnail field follows the comment directly";
  EXPECT_EQ(Le32(index, 68), 1) << "entry 1 starts right after";
}

TEST_F(SaveWrite, NothingOnStageWritesEmptyPathsEvenAfterALoadThatHadThem) {
  // What a previous load left in the record.
  SaveRecord& r = saveData.record;
  // These paths only sit in saveData.record; the save must rebuild the path fields from the stage,
  // which shows nothing, so every byte comes out zero.
  SetText(r.backgroundPath, 100, "resource/img/bg/bg01.png");
  for (int k = 0; k < 3; ++k) {
    SetText(r.characterPaths[k], 100, "resource/img/chara/ch01.png");
    SetText(r.characterOverlayPaths[k], 100, "resource/img/chara/ch01_1.png");
  }
  SetText(r.musicName, 100, "resource/bgm/BGM01.mp3");

  SaveSlot(2);
  const std::string record = ReadBytes("savedata/data2.dat");
  ASSERT_EQ(record.size(), 1852u);
  // Character paths and overlays are checked as 300-byte runs, covering all three 100-byte paths
  // of each kind.
  const struct {
    const char* name;
    size_t offset, size;
  } fields[] = {{"backgroundPath", 8, 100},
                {"characterPaths", 108, 300},
                {"characterOverlayPaths", 408, 300},
                {"musicName", 732, 100}};
  for (const auto& f : fields) {
    EXPECT_EQ(record.substr(f.offset, f.size), std::string(f.size, '\0')) << f.name;
  }
}

TEST_F(SaveWrite, TheRunningGameGoesIntoTheRecord) {
  page.rowSource[0] = 12;
  page.rowSource[1] = 13;
  interp.line = 14;
  // Stored as the single byte at 1820, checked below with record[1820].
  interp.labelRegister = '3';
  SetText(names.slots[0], 10, "\x82\xa0\x82\xa2");  // あい
  purses.playerChips = 12;
  purses.dealerChips = 8;
  purses.blackjackRounds = 4;
  gauges.gauge1 = 3;
  gauges.gauge2 = 1;
  gauges.gaugesVisible = 1;
  effects.snowOn = 1;
  sounds.bgmVolume = 255;

  SaveSlot(1);
  const std::string record = ReadBytes("savedata/data1.dat");
  ASSERT_EQ(record.size(), 1852u);
  const struct {
    const char* name;
    size_t offset;
    int value;
  } ints[] = {
      {"scene", 0, SceneStory},     {"rowSource[0]", 1632, 12},   {"rowSource[1]", 1636, 13},
      {"rowSource[2]", 1640, -1},   {"scriptPosition", 1808, 14}, {"bgmVolume", 1812, 255},
      {"windowState", 1816, 0},     {"playerChips", 1824, 12},    {"dealerChips", 1828, 8},
      {"gaugesVisible", 1832, 1},   {"Gauge2", 1836, 1},          {"Gauge1", 1840, 3},
      {"blackjackRounds", 1844, 4}, {"snowOn", 1848, 1}};
  for (const auto& c : ints) EXPECT_EQ(Le32(record, c.offset), c.value) << c.name;
  EXPECT_EQ(record[1820], '3');
  // The name bytes are stored as they are, padded with zeros to the 10-byte slot.
  EXPECT_EQ(record.substr(1696, 10), Padded("\x82\xa0\x82\xa2", 10));
}

TEST_F(SaveWrite, EntriesBeyondTheScreenSurviveASaveByteForByte) {
  // An index from an earlier run: entries 16-47 hold arbitrary bytes.
  std::string index(3264, '\0');
  // Entries 16-47 start at byte 68 * 16 = 1088. Their bytes come from `i * 37 + 11` cut to a char,
  // so nearly every byte differs from its neighbours.
  for (size_t i = 68 * 16; i < index.size(); ++i) index[i] = static_cast<char>(i * 37 + 11);
  // Every third entry from 16 gets a used field whose low bytes read 1 and 0; the upper bytes keep
  // the pattern's values.
  for (int e = 16; e < 48; e += 3) index[68 * e] = 1, index[68 * e + 1] = 0;
  WriteBytes("savedata/indexdata.dat", index);

  // Reading the index first puts the arbitrary entries into memory, so a save that writes the
  // whole index from memory has to carry them through unchanged.
  ASSERT_TRUE(ReadSlotIndex());
  // Slots 3 and 15 both lie in entries 0-15. Two saves show the tail survives more than one full
  // rewrite of the index.
  SaveSlot(3);
  SaveSlot(15);
  const std::string after = ReadBytes("savedata/indexdata.dat");
  ASSERT_EQ(after.size(), 3264u);
  EXPECT_EQ(after.substr(68 * 16), index.substr(68 * 16));
}

}  // namespace
