// A zip archive written entry by entry: each file deflated (or stored when deflating does
// not make it smaller), with its CRC-32, in the plain zip format every unzip reads (no
// zip64: the archive and each entry stay under 4 GiB, and at most 65535 entries).
#pragma once
#include <stdint.h>

#include <cstdio>
#include <string>
#include <vector>

class ZipWriter {
 public:
  ZipWriter() = default;
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;
  ~ZipWriter();

  // Starts the archive at path (replacing a file there). dosTime and dosDate are the
  // entries' modification time in the zip's MS-DOS form.
  bool Open(const std::string& path, uint16_t dosTime, uint16_t dosDate);
  // Adds a file (name with '/' between folders) holding data; executable marks it so
  // for an unzip on Unix. A folder is added as its name ending in '/' with no data.
  bool Add(const std::string& name, const std::string& data, bool executable = false);
  bool AddFolder(const std::string& name);
  // Writes the central directory; false when anything failed on the way.
  bool Close();
  const std::string& Error() const { return error_; }

 private:
  struct Entry {
    std::string name;
    uint32_t crc = 0;
    uint32_t compressed = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
    uint16_t method = 0;
    uint32_t externalAttributes = 0;
  };
  bool Fail(const std::string& why);
  bool Write(const std::string& bytes);
  bool AddEntry(const std::string& name, const std::string& data, uint32_t attributes);

  FILE* file_ = nullptr;
  uint16_t dosTime_ = 0;
  uint16_t dosDate_ = 0;
  uint64_t written_ = 0;
  std::vector<Entry> entries_;
  std::string error_;
};

// A time (seconds since 1970, UTC) in the zip's MS-DOS form; times before 1980 are 1980.
void DosDateTime(long long unixSeconds, uint16_t* dosTime, uint16_t* dosDate);
