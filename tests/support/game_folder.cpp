// Test support: throw-away game folders with Shift-JIS scripts, small PNG and
// WAV fixtures, and runs of hollowmere-replay whose trace is read back.
#include "game_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#ifndef HOLLOWMERE_REPLAY
// Used as argv[0] by execv, which does no PATH search; the child changes into the game folder
// first, so a relative name resolves there.
#define HOLLOWMERE_REPLAY "hollowmere-replay"
#endif

namespace {

// Replay kills a run still going after this many seconds.
constexpr int kReplayTimeoutSeconds = 120;

// If iconv cannot open the pair, the text comes back unchanged; output is gathered through a
// 4096-byte buffer, so E2BIG only means the buffer filled and the loop continues.
std::string Convert(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return text;
  std::string out;
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buf[4096];
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, (size_t)(o - buf));
    if (r == (size_t)-1 && errno != E2BIG) {
      // Skip one whole UTF-8 character (or one byte of Shift-JIS) and mark it.
      size_t skip = 1;
      // For UTF-8 input the continuation bytes after the failing lead byte are skipped too, so a
      // three-byte character becomes one '?', not three.
      if (strcmp(from, "UTF-8") == 0)
        while (skip < inLeft && ((unsigned char)in[skip] & 0xC0) == 0x80) skip++;
      out += '?';
      in += skip;
      inLeft -= skip;
    }
  }
  iconv_close(cd);
  return out;
}

// Creates each parent folder, one prefix per '/', ignoring errors such as an existing folder; for
// "a/b/c.png" it makes "a" and "a/b". Starting at 1 skips a leading '/'.
void MakeFolders(const std::string& path) {
  for (size_t i = 1; i < path.size(); i++)
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

// Parent folders are made first; false only when fopen fails.
bool WriteBytes(const std::string& path, const std::string& bytes) {
  MakeFolders(path);
  FILE* fp = fopen(path.c_str(), "wb");
  if (!fp) return false;
  fwrite(bytes.data(), 1, bytes.size(), fp);
  fclose(fp);
  return true;
}

// A file that cannot be opened reads as empty, so a missing trace gives an empty string.
std::string ReadBytes(const std::string& path) {
  std::string out;
  FILE* fp = fopen(path.c_str(), "rb");
  if (!fp) return out;
  char chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, fp)) > 0) out.append(chunk, n);
  fclose(fp);
  return out;
}

// Big-endian for PNG fields; the little-endian helpers serve WAV fields and deflate block lengths.
void Put32BE(std::string* s, unsigned v) {
  for (int shift = 24; shift >= 0; shift -= 8) *s += (char)((v >> shift) & 255);
}
void Put32LE(std::string* s, unsigned v) {
  for (int shift = 0; shift <= 24; shift += 8) *s += (char)((v >> shift) & 255);
}
void Put16LE(std::string* s, unsigned v) {
  *s += (char)(v & 255);
  *s += (char)((v >> 8) & 255);
}

// CRC-32 as PNG requires, bit by bit; 0u - (crc & 1) is all ones when the low bit is set, applying
// the polynomial without a branch.
unsigned Crc32(const std::string& data) {
  unsigned crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The length counts only the data; the CRC covers type and data, not the length.
void PngChunk(std::string* png, const char* type, const std::string& data) {
  Put32BE(png, (unsigned)data.size());
  std::string body = std::string(type, 4) + data;
  *png += body;
  Put32BE(png, Crc32(body));
}

// A PNG of one colour: RGBA, 8 bits, the image data in stored (uncompressed)
// deflate blocks.
std::string SolidPng(int w, int h, unsigned rgba) {
  // Each row is one filter byte then w pixels of 4 bytes, so raw holds h*(1+4w) bytes; 1x1 gives
  // 5.
  std::string raw;
  for (int y = 0; y < h; y++) {
    raw += '\0';  // filter: none
    for (int x = 0; x < w; x++) Put32BE(&raw, rgba);
  }
  std::string z = "\x78\x01";
  size_t pos = 0;
  // Stored blocks hold at most 65535 bytes, each with LEN and its complement; the flag 1 marks the
  // last. An 800x640 picture has 2,048,640 raw bytes, so 31 full blocks plus one of 17,055.
  do {
    size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
    z += (char)(pos + n == raw.size() ? 1 : 0);
    Put16LE(&z, (unsigned)n);
    Put16LE(&z, (unsigned)(~n & 0xFFFF));
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  // Adler-32 of the raw bytes, appended big-endian after the blocks.
  unsigned a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32BE(&z, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32BE(&header, (unsigned)w);
  Put32BE(&header, (unsigned)h);
  header +=
      std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  // IHDR comes first and IEND last; one IDAT holds the whole stream.
  PngChunk(&png, "IHDR", header);
  PngChunk(&png, "IDAT", z);
  PngChunk(&png, "IEND", "");
  return png;
}

// Mono 16-bit 22050 Hz silence.
std::string SilentWav(int millis) {
  // Negative lengths become 0, and the product is taken in long long before dividing; 300 ms gives
  // 6615 samples, 13230 data bytes.
  const unsigned rate = 22050;
  unsigned samples = (unsigned)((long long)(millis < 0 ? 0 : millis) * rate / 1000);
  std::string wav = "RIFF";
  // The RIFF size excludes the first 8 bytes: 36 header bytes plus the data.
  Put32LE(&wav, 36 + samples * 2);
  wav += "WAVEfmt ";
  Put32LE(&wav, 16);
  Put16LE(&wav, 1);  // PCM
  Put16LE(&wav, 1);  // mono
  Put32LE(&wav, rate);
  // Byte rate is rate times 2 because each mono sample takes 2 bytes; the block align below is 2
  // for the same reason.
  Put32LE(&wav, rate * 2);
  Put16LE(&wav, 2);
  Put16LE(&wav, 16);
  wav += "data";
  Put32LE(&wav, samples * 2);
  wav.append((size_t)samples * 2, '\0');
  return wav;
}

// A trailing '\n' adds no empty last line, but blank lines inside are kept: "a\n\nb" gives "a",
// "", "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string ToSjis(const std::string& utf8) {
  return Convert("CP932", "UTF-8", utf8);
}
std::string ToUtf8(const std::string& sjis) {
  return Convert("UTF-8", "CP932", sjis);
}

// Splits the whole trace on each call; frame and grep call it every time.
std::vector<std::string> ReplayResult::lines() const {
  return SplitLines(trace);
}

// The prefix includes the space, so frame 1 does not match lines of frame 12.
std::vector<std::string> ReplayResult::frame(int k) const {
  std::string prefix = std::to_string(k) + " ";
  std::vector<std::string> out;
  for (const std::string& line : lines())
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  return out;
}

std::vector<std::string> ReplayResult::grep(const std::string& needle) const {
  std::vector<std::string> out;
  for (const std::string& line : lines())
    if (line.find(needle) != std::string::npos) out.push_back(line);
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& needle) {
  for (const std::string& line : lines)
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

bool FrameHas(const ReplayResult& run, int frame, const std::string& needle) {
  return Has(run.frame(frame), needle);
}

// atoi reads the leading digits, so "37 DrawImage ..." gives 37; a line without a leading number
// gives 0.
int FrameOf(const std::string& line) {
  return atoi(line.c_str());
}

// Trace order is frame order here, so the first matching line gives the earliest frame.
int FirstFrameWith(const ReplayResult& run, const std::string& needle) {
  for (const std::string& line : run.lines())
    if (line.find(needle) != std::string::npos) return FrameOf(line);
  return -1;
}

// Each line is converted on its own and ended by CR LF.
void GameFolder::WriteScript(const std::string& name, const std::vector<std::string>& utf8Lines) {
  std::string bytes;
  for (const std::string& line : utf8Lines) bytes += ToSjis(line) + "\r\n";
  WriteFile("resource/text/" + name + ".txt", bytes);
}

void GameFolder::WriteFile(const std::string& relPath, const std::string& bytes) {
  WriteBytes(folder_.path() + "/" + relPath, bytes);
}

void GameFolder::WritePng(const std::string& relPath, int w, int h, unsigned rgba) {
  // Sizes below 1 are raised to 1, so SolidPng always has at least one row and pixel.
  WriteFile(relPath, SolidPng(w < 1 ? 1 : w, h < 1 ? 1 : h, rgba));
}

void GameFolder::WriteSound(const std::string& relPath, int millis) {
  WriteFile(relPath, SilentWav(millis));
}

void GameFolder::WriteShippedFonts() {
  // A font missing from the built folder reads as empty and is written as an empty file.
  const std::string shipped = std::string(HOLLOWMERE_BINARY_DIR) + "/game/resource/font/";
  for (const char* font : {"GenBkBasR.ttf", "ipaexg.ttf", "NanumSquareR.ttf"})
    WriteFile(std::string("resource/font/") + font, ReadBytes(shipped + font));
}

std::string GameFolder::ReadFile(const std::string& relPath) const {
  return ReadBytes(folder_.path() + "/" + relPath);
}

bool GameFolder::Exists(const std::string& relPath) const {
  struct stat st;
  return stat((folder_.path() + "/" + relPath).c_str(), &st) == 0;
}

// std::remove results are ignored, so absent saves are fine.
void GameFolder::RemoveSaves() {
  for (const char* name :
       {"auto.dat", "auto.var", "auto.inf", "quick.dat", "quick.var", "quick.inf", "latest"})
    std::remove((folder_.path() + "/savedata/" + name).c_str());
  for (const char* name : {"auto.png", "quick.png"})
    std::remove((folder_.path() + "/resource/img/save/" + name).c_str());
}

// The counter is shared by every GameFolder in the process, so each run gets its own log, trace,
// out and err files.
ReplayResult GameFolder::Replay(const std::string& log, const std::vector<std::string>& extraArgs) {
  static int runNumber = 0;
  runNumber++;
  const std::string stem = folder_.path() + "/.replay" + std::to_string(runNumber);
  const std::string logPath = stem + ".log", tracePath = stem + ".trace";
  const std::string outPath = stem + ".out", errPath = stem + ".err";
  WriteBytes(logPath, log);
  // Removing the trace first means a run that writes none reads back empty, not stale.
  remove(tracePath.c_str());

  std::vector<std::string> args = {HOLLOWMERE_REPLAY, "--trace", tracePath};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  args.push_back(logPath);

  ReplayResult result;
  // Flushing before fork stops buffered output from being written by both processes.
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // Exit codes 126 and 127 tell a failed chdir from a failed exec; _exit skips the copied stdio
    // buffers and exit handlers.
    if (chdir(folder_.path().c_str()) != 0) _exit(126);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, 1);
    if (err >= 0) dup2(err, 2);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    // &a[0] gives the mutable char* that execv takes; args lives until the exec.
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // A failed fork returns exitCode -1 and empty texts.
  if (pid < 0) return result;
  // A run that hangs is killed, so a test fails instead of waiting forever.
  int status = 0;
  time_t deadline = time(nullptr) + kReplayTimeoutSeconds;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    // A waitpid error returns without reading any output files.
    if (done < 0) return result;
    if (time(nullptr) > deadline) {
      // After the kill the blocking waitpid reaps the child, so status reports the signal.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    usleep(2000);
  }
  // Death by signal is reported as 128 plus its number, so a timed-out run shows 137 (SIGKILL is
  // 9).
  if (WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.exitCode = 128 + WTERMSIG(status);
  result.trace = ReadBytes(tracePath);
  result.stdoutText = ReadBytes(outPath);
  result.stderrText = ReadBytes(errPath);
  return result;
}

// System pictures are 4x4 and white by default; the sounds are WAV bytes under .mp3 names, the
// form WriteSound gives.
void GameFolder::WriteSystemResources() {
  for (const char* name : {"titlebg", "graydown", "test1", "test2", "system_base", "menu", "menu2",
                           "menu3", "cursor", "type_cursor", "save", "load", "roll1", "roll2"}) {
    WritePng(std::string("resource/img/system/") + name + ".png", 4, 4);
  }
  WritePng("resource/img/bg/bg_black.png", 4, 4, 0x000000FF);
  WriteSound("resource/bgm/system.mp3", 3000);
  WriteSound("resource/se/system.mp3", 300);
  WriteSound("resource/se/alert.mp3", 300);
}
