// Hostile files under the names the game reads and writes: pictures that
// claim huge sizes or are not PNGs, sounds that are not what their names say
// or decode without end, named pipes and devices in place of files, and links
// planted where a save writes. Each fixture is small; the bounds show by the
// refusal (and its message), never by running out of memory or time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/sound_check.h"
#include "platform/trace.h"
#include "support/game_folder.h"
#include "support/headless_kit.h"

namespace {

void PutBE32(std::string* s, unsigned v) {
  for (int i = 3; i >= 0; --i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutLE32(std::string* s, unsigned v) {
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutLE16(std::string* s, unsigned v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The first 33 bytes of a PNG whose header declares w x h (no pixels follow:
// the size must be judged from the header alone).
std::string PngHeader(unsigned w, unsigned h) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  PutBE32(&s, 13);
  s += "IHDR";
  PutBE32(&s, w);
  PutBE32(&s, h);
  s += std::string("\x08\x06\x00\x00\x00", 5);
  PutBE32(&s, 0);  // the CRC is not what is judged
  return s;
}

// An 8-bit mono PCM WAV of `millis` at `rate`.
std::string Wav(int millis, int rate) {
  const unsigned frames = static_cast<unsigned>(static_cast<long long>(rate) * millis / 1000);
  std::string s = "RIFF";
  PutLE32(&s, 36 + frames);
  s += "WAVEfmt ";
  PutLE32(&s, 16);
  PutLE16(&s, 1);
  PutLE16(&s, 1);
  PutLE32(&s, static_cast<unsigned>(rate));
  PutLE32(&s, static_cast<unsigned>(rate));
  PutLE16(&s, 1);
  PutLE16(&s, 8);
  s += "data";
  PutLE32(&s, frames);
  s.append(frames, '\x80');
  return s;
}

class HostileFiles : public HeadlessKitTest {
 protected:
  void SetUp() override {
    HeadlessKitTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(SetDrawTargetBack(-2), 0);
  }
  std::string Fifo(const std::string& rel) {
    folder.WriteFile(rel, "");
    unlink(Path(rel).c_str());
    EXPECT_EQ(mkfifo(Path(rel).c_str(), 0600), 0);
    return Path(rel);
  }
};

TEST_F(HostileFiles, PicturesArePngsOfASaneSizeJudgedByTheirHeader) {
  const struct {
    const char* what;
    std::string bytes;
    const char* message;  // on standard error; nullptr: loads
  } cases[] = {
      {"16384x16384 PNG header", PngHeader(16384, 16384), "larger than 4096x4096"},
      {"30000 wide, 1 high", PngHeader(30000, 1), "larger than 4096x4096"},
      {"4294967295 square", PngHeader(0xFFFFFFFFu, 0xFFFFFFFFu), "larger than 4096x4096"},
      {"BMP header of 30000x30000",
       std::string("BM") + std::string(16, '\0') + std::string("\x30\x75\0\0\x30\x75\0\0", 8) +
           std::string(40, '\0'),
       "not a PNG"},
      {"GIF header", std::string("GIF89a\x30\x75\x30\x75", 10) + std::string(20, '\0'),
       "not a PNG"},
      {"PNM header", "P6\n30000 30000\n255\n", "not a PNG"},
      {"SVG of 30000x30000", "<svg width='30000' height='30000'/>", "not a PNG"},
      {"TIFF header", std::string("II*\0\x08\0\0\0", 8) + std::string(40, '\0'), "not a PNG"},
      {"empty file", "", "not a PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.WriteFile("resource/img/bg/bg01.png", c.bytes);
    testing::internal::CaptureStderr();
    const int image = LoadImage(Path("resource/img/bg/bg01.png").c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(image, -1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    int cells[4];
    EXPECT_EQ(LoadImageDivided(Path("resource/img/bg/bg01.png").c_str(), 4, 2, 2, 8, 8, cells), -1);
  }
  // A real PNG at the bound's edge still loads, and reports its size.
  folder.WritePng("resource/img/bg/ok.png", 4096, 3);
  const int image = LoadImage(Path("resource/img/bg/ok.png").c_str());
  ASSERT_GT(image, 0);
  int w = 0, h = 0;
  EXPECT_EQ(GetImageSize(image, &w, &h), 0);
  EXPECT_EQ(w, 4096);
  EXPECT_EQ(h, 3);
}

TEST_F(HostileFiles, SoundsArePlayableByContentAndBounded) {
  const std::string notPlayable = std::string("not an ") + kPlayableSoundFormats + " sound";
  const char* const unknown = notPlayable.c_str();
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      // A ProTracker module: its mark sits at byte 1080; the game never hands
      // it to a tracker decoder.
      {"tracker module", std::string(1080, '\0') + "M.K." + std::string(1024, '\x01'), unknown},
      {"extended module", "Extended Module: loop" + std::string(400, '\x02'), unknown},
      {"Ogg stream", "OggS" + std::string(200, '\0'), unknown},
      {"MIDI", "MThd" + std::string(100, '\0'), unknown},
      // 61 s of 8 kHz 8-bit mono is 488 KB on the disk and 10.8 MB decoded:
      // refused before it is converted.
      {"WAV longer than a minute", Wav(61000, 8000), "longer than 60 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.WriteFile("resource/bgm/BGM01.mp3", c.bytes);
    testing::internal::CaptureStderr();
    const int sound = LoadSound(Path("resource/bgm/BGM01.mp3").c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound, -1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  // A short WAV under an MP3's name is recognised by its content and plays.
  folder.WriteFile("resource/se/SE01.mp3", Wav(200, 8000));
  const int sound = LoadSound(Path("resource/se/SE01.mp3").c_str());
  ASSERT_GT(sound, 0);
  EXPECT_EQ(PlaySound(sound, PlayOnce), 0);
  EXPECT_EQ(IsSoundPlaying(sound), 1);
}

TEST_F(HostileFiles, SniffingTellsSoundsApartByTheirFirstBytes) {
  const struct {
    std::string head;
    SoundFormat kind;
  } cases[] = {
      {"ID3\x03", SoundFormatMp3},
      {std::string("\xFF\xFB\x90\x64", 4), SoundFormatMp3},      // MPEG-1 layer III
      {std::string("\xFF\xFF\xFF\xFF", 4), SoundFormatUnknown},  // bad rate and bit rate
      {std::string("\xFF\xE0\x00\x00", 4), SoundFormatUnknown},  // layer 0
      {std::string("RIFF\0\0\0\0WAVE", 12), SoundFormatWav},
      {std::string("RIFF\0\0\0\0AVI ", 12), SoundFormatUnknown},
      {"OggS", SoundFormatUnknown},
#ifdef HOLLOWMERE_OGG
      {"OggS" + std::string(24, '\0') + "\x01vorbis" + std::string(8, '\0'), SoundFormatVorbis},
      {"OggS" + std::string(24, '\0') + "OpusHead" + std::string(8, '\0'), SoundFormatOpus},
      {"OggS" + std::string(24, '\0') + "Speex   " + std::string(8, '\0'), SoundFormatUnknown},
#endif
      {"", SoundFormatUnknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SniffSound(reinterpret_cast<const unsigned char*>(c.head.data()), c.head.size()),
              c.kind)
        << c.head;
  }
}

// A WAV's declared lengths, read back after trimming: the RIFF length, then
// each chunk's.
std::vector<unsigned> DeclaredLengths(const std::string& wav) {
  std::vector<unsigned> lengths;
  auto get = [&wav](size_t at) {
    unsigned v = 0;
    for (int i = 3; i >= 0; i--) v = v << 8 | static_cast<unsigned char>(wav[at + i]);
    return v;
  };
  lengths.push_back(get(4));
  for (size_t at = 12; at + 8 <= wav.size(); at += 8 + get(at + 4) + (get(at + 4) & 1))
    lengths.push_back(get(at + 4));
  return lengths;
}

TEST(WavChunks, DeclaredLengthsAreCutToTheBytesTheFileHolds) {
  const std::string wav = Wav(10, 8000);  // 80 samples: RIFF 116, fmt 16, data 80
  auto with = [&wav](size_t at, unsigned value) {
    std::string s = wav;
    for (int i = 0; i < 4; i++) s[at + i] = static_cast<char>(value >> (8 * i));
    return s;
  };
  std::string oddChunk = wav.substr(0, 36) + "LIST";
  PutLE32(&oddChunk, 3);
  oddChunk += "abc";
  oddChunk += '\0';  // the pad byte after an odd length
  oddChunk += wav.substr(36);
  const struct {
    const char* what;
    std::string bytes;
    std::vector<unsigned> lengths;
  } cases[] = {
      {"a sound file as made", wav, {116, 16, 80}},
      {"a data chunk declaring 4 GiB", with(40, 0xFFFE1A2Cu), {116, 16, 80}},
      {"a RIFF length past the end", with(4, 0xFFFFFFFFu), {116, 16, 80}},
      {"a format chunk past the end", with(16, 0x7FFFFFFFu), {116, 104}},
      {"an odd chunk with its pad byte", oddChunk, {116, 16, 3, 80}},
      {"cut inside the data", wav.substr(0, 60), {52, 16, 16}},
  };
  for (const auto& c : cases) {
    std::string trimmed = c.bytes;
    TrimWavChunks(&trimmed);
    EXPECT_EQ(trimmed.size(), c.bytes.size()) << c.what;
    EXPECT_EQ(DeclaredLengths(trimmed), c.lengths) << c.what;
  }
  std::string tiny = "RIFF";
  TrimWavChunks(&tiny);  // too short to hold a header: left as it is
  EXPECT_EQ(tiny, "RIFF");
}

TEST_F(HostileFiles, PipesDevicesAndFoldersAreRefusedWithoutWaiting) {
  // Each would block in open() or read without end if it were opened as a
  // file; the test's time limit catches a hang.
  const std::string pipes[] = {Fifo("resource/img/bg/bg01.png"), Fifo("resource/bgm/BGM01.mp3"),
                               Fifo("resource/text/text0.txt"), Fifo("savedata/data0.dat")};
  EXPECT_EQ(LoadImage(pipes[0].c_str()), -1);
  EXPECT_EQ(LoadSound(pipes[1].c_str()), -1);
  EXPECT_EQ(FileOpen(pipes[2].c_str()), -1);
  unsigned char buffer[64];
  EXPECT_EQ(ReadFileBounded(pipes[3].c_str(), buffer, sizeof buffer), -1);

  // A music name linking to an endless device.
  folder.WriteFile("resource/bgm/x", "");
  unlink(Path("resource/bgm/BGM02.mp3").c_str());
  ASSERT_EQ(symlink("/dev/zero", Path("resource/bgm/BGM02.mp3").c_str()), 0);
  EXPECT_EQ(LoadSound(Path("resource/bgm/BGM02.mp3").c_str()), -1);
  EXPECT_EQ(FileOpen(Path("resource/bgm/BGM02.mp3").c_str()), -1);
  EXPECT_EQ(ReadFileBounded("/dev/zero", buffer, sizeof buffer), -1);
  EXPECT_EQ(LoadImage(Path("resource").c_str()), -1);  // a folder
}

TEST_F(HostileFiles, TextFilesAreReadOnlyUpToTheirBound) {
  // 200 KB of one line: FileOpen keeps 128 KiB and says the file went on.
  folder.WriteFile("long.txt", std::string(200 * 1024, 'x'));
  const int file = FileOpen(Path("long.txt").c_str());
  ASSERT_GT(file, 0);
  EXPECT_EQ(FileTruncated(file), 1);
  long bytes = 0;
  char line[100];
  for (int i = 0; i < 5000 && FileAtEnd(file) == 0; ++i) {
    FileReadLine(line, sizeof line, file);
    bytes += static_cast<long>(strlen(line));
  }
  EXPECT_EQ(bytes, 128 * 1024);
  FileClose(file);
  folder.WriteFile("short.txt", "a\r\nb\r\n");
  const int small = FileOpen(Path("short.txt").c_str());
  EXPECT_EQ(FileTruncated(small), 0);
  FileClose(small);
}

TEST_F(HostileFiles, WritesNeverGoThroughALink) {
  // A stale temporary file, and links at the temporary and the final names
  // pointing at a file outside: the write makes new regular files and leaves
  // the outside file as it was.
  folder.WriteFile("outside.txt", "precious");
  const std::string outside = Path("outside.txt");
  const struct {
    const char* what;
    const char* temporaryName;  // planted at the temporary name, or nullptr
    bool linkAtTarget;
  } cases[] = {
      {"link at the temporary name", "savedata/data0.dat.tmp", false},
      {"stale file at the temporary name", nullptr, false},
      {"link at the record itself", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = Path("savedata/data0.dat");
    const std::string temporary = target + ".tmp";
    folder.WriteFile("savedata/data0.dat.tmp", "stale");
    unlink(target.c_str());
    if (c.temporaryName != nullptr) {
      unlink(temporary.c_str());
      ASSERT_EQ(symlink(outside.c_str(), temporary.c_str()), 0);
    }
    if (c.linkAtTarget) {
      ASSERT_EQ(symlink(outside.c_str(), target.c_str()), 0);
    }
    const unsigned char bytes[] = {'n', 'e', 'w'};
    ASSERT_TRUE(WriteNewFile(temporary.c_str(), bytes, sizeof bytes));
    ASSERT_TRUE(RenameReplacing(temporary.c_str(), target.c_str()));
    EXPECT_EQ(folder.ReadFile("outside.txt"), "precious");
    EXPECT_EQ(folder.ReadFile("savedata/data0.dat"), "new");
    EXPECT_TRUE(IsRegularFile(target.c_str()));
    EXPECT_FALSE(folder.Exists("savedata/data0.dat.tmp"));
  }

  // A screenshot or thumbnail written at a link's name replaces the link.
  unlink(Path("shot.png").c_str());
  ASSERT_EQ(symlink(outside.c_str(), Path("shot.png").c_str()), 0);
  EXPECT_EQ(SaveScreenPng(0, 0, 200, 150, Path("shot.png").c_str()), 0);
  EXPECT_EQ(folder.ReadFile("outside.txt"), "precious");
  EXPECT_TRUE(IsRegularFile(Path("shot.png").c_str()));
  const int thumbnail = LoadImage(Path("shot.png").c_str());
  int w = 0, h = 0;
  EXPECT_EQ(GetImageSize(thumbnail, &w, &h), 0);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 150);
}

TEST(DataPaths, NamesFromScriptsAndSavesStayInsideTheDataFolder) {
  const struct {
    const char* path;
    bool dataPath;
    bool plainName;
  } cases[] = {
      {"text1", true, true},
      {"resource/img/bg/bg01.png", true, false},
      {"..", false, false},
      {"resource/text/..\\..\\..\\..\\outside.txt", false, false},
      {"resource/img/bg/bg../../x.png", false, false},
      {"/etc/passwd", false, false},
      {"a\\b", false, false},
      {"C:x", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDataPath(c.path), c.dataPath) << c.path;
    EXPECT_EQ(IsPlainFileName(c.path), c.plainName) << c.path;
  }
}

}  // namespace
