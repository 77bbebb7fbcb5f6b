// The zip writer: local headers, data and the central directory, little-endian, as the
// format's application note lays them out.
#include "script/zip_writer.h"

#include <zlib.h>

#include <ctime>

namespace {

// Sizes and offsets go into 32-bit fields with no zip64 records, so the whole archive must stay
// within this many bytes; Write refuses any write that would pass it.
constexpr uint64_t kMaxArchiveBytes = 0xFFFFFFFFull;
// The end record counts entries in 16 bits, so AddEntry refuses a 65536th entry.
constexpr size_t kMaxEntries = 0xFFFF;

// Little-endian: the low byte goes first, so Put32 of 0x12345678 writes 78 56 34 12.
void Put16(std::string* out, uint32_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Raw deflate of data; false when zlib fails.
bool Deflate(const std::string& data, std::string* out) {
  z_stream z{};
  // A window of -15 makes raw deflate with no zlib header or checksum, which is what a zip entry
  // holds; level 9 is the strongest compression.
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // Sizing the output to deflateBound lets a single Z_FINISH call finish the stream; Z_STREAM_END
  // at the end shows it did.
  out->resize(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(&(*out)[0]);
  z.avail_out = static_cast<uInt>(out->size());
  const int rc = deflate(&z, Z_FINISH);
  out->resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END;
}

}  // namespace

// Takes UTC, not local time, and keeps seconds halved, so 13:45:31 packs to (13<<11)|(45<<5)|15 =
// 28079; a year before 1980 cannot be stored, so it falls back to the earliest date.
void DosDateTime(long long unixSeconds, uint16_t* dosTime, uint16_t* dosDate) {
  const time_t t = static_cast<time_t>(unixSeconds);
  struct tm parts {};
#ifdef _WIN32
  const bool ok = gmtime_s(&parts, &t) == 0;
#else
  const bool ok = gmtime_r(&t, &parts) != nullptr;
#endif
  if (!ok || parts.tm_year < 80) {
    *dosTime = 0;
    *dosDate = (1 << 5) | 1;  // 1980-01-01
    return;
  }
  *dosTime =
      static_cast<uint16_t>((parts.tm_hour << 11) | (parts.tm_min << 5) | (parts.tm_sec / 2));
  *dosDate = static_cast<uint16_t>(((parts.tm_year - 80) << 9) | ((parts.tm_mon + 1) << 5) |
                                   parts.tm_mday);
}

ZipWriter::~ZipWriter() {
  if (file_) fclose(file_);
}

// Keeps only the first reason and always returns false, so callers can return Fail(...) directly.
bool ZipWriter::Fail(const std::string& why) {
  if (error_.empty()) error_ = why;
  return false;
}

// Must come before any Add, AddFolder or Close; the time and date given here are stamped on every
// entry.
bool ZipWriter::Open(const std::string& path, uint16_t dosTime, uint16_t dosDate) {
  file_ = fopen(path.c_str(), "wb");
  if (!file_) return Fail("cannot write " + path);
  dosTime_ = dosTime;
  dosDate_ = dosDate;
  return true;
}

bool ZipWriter::Write(const std::string& bytes) {
  // After any failure every later write is refused, so a broken archive is never continued.
  if (!file_ || !error_.empty()) return false;
  if (written_ + bytes.size() > kMaxArchiveBytes) return Fail("the archive would pass 4 GiB");
  if (fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return Fail("a write failed");
  written_ += bytes.size();
  return true;
}

bool ZipWriter::AddEntry(const std::string& name, const std::string& data, uint32_t attributes) {
  if (entries_.size() >= kMaxEntries) return Fail("more than 65535 entries");
  if (name.empty() || name.size() > 0xFFFF || data.size() >= kMaxArchiveBytes)
    return Fail("an entry's name or size does not fit a zip: " + name);
  Entry e;
  e.name = name;
  e.size = static_cast<uint32_t>(data.size());
  e.crc = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  // Taken before this entry's header is written, so it is the local header's offset that the
  // central directory needs.
  e.offset = static_cast<uint32_t>(written_);
  e.externalAttributes = attributes;
  std::string packed;
  const std::string* body = &data;
  // Empty data, as in folders, skips deflate and is stored; other data is deflated and kept only
  // when that comes out smaller.
  if (!data.empty()) {
    if (!Deflate(data, &packed)) return Fail("zlib could not deflate " + name);
    if (packed.size() < data.size()) {
      e.method = 8;
      body = &packed;
    }
  }
  e.compressed = static_cast<uint32_t>(body->size());
  std::string header;
  Put32(&header, 0x04034b50);
  Put16(&header, 20);        // version needed: 2.0 (deflate, folders)
  Put16(&header, 1u << 11);  // names are UTF-8
  Put16(&header, e.method);
  Put16(&header, dosTime_);
  Put16(&header, dosDate_);
  Put32(&header, e.crc);
  Put32(&header, e.compressed);
  Put32(&header, e.size);
  Put16(&header, static_cast<uint32_t>(name.size()));
  Put16(&header, 0);
  header += name;
  if (!Write(header) || !Write(*body)) return false;
  entries_.push_back(e);
  return true;
}

bool ZipWriter::Add(const std::string& name, const std::string& data, bool executable) {
  // Unix permissions in the high half (a regular file, rw-r--r-- or rwxr-xr-x).
  const uint32_t mode = executable ? 0100755 : 0100644;
  return AddEntry(name, data, mode << 16);
}

bool ZipWriter::AddFolder(const std::string& name) {
  // "art" and "art/" both become "art/".
  const std::string folder = !name.empty() && name.back() == '/' ? name : name + "/";
  return AddEntry(folder, std::string(), (040755u << 16) | 0x10);  // and the DOS folder bit
}

// Call it once: file_ is cleared afterwards, so a second Close fails and the destructor does not
// close the file again.
bool ZipWriter::Close() {
  if (!file_) return Fail("the archive was not opened");
  const uint64_t start = written_;
  std::string central;
  for (const Entry& e : entries_) {
    Put32(&central, 0x02014b50);
    Put16(&central, (3u << 8) | 20);  // made by: Unix, 2.0 (so the permissions count)
    Put16(&central, 20);
    Put16(&central, 1u << 11);
    Put16(&central, e.method);
    Put16(&central, dosTime_);
    Put16(&central, dosDate_);
    Put32(&central, e.crc);
    Put32(&central, e.compressed);
    Put32(&central, e.size);
    Put16(&central, static_cast<uint32_t>(e.name.size()));
    Put16(&central, 0);  // extra
    Put16(&central, 0);  // comment
    Put16(&central, 0);  // disk
    Put16(&central, 0);  // internal attributes
    Put32(&central, e.externalAttributes);
    Put32(&central, e.offset);
    central += e.name;
  }
  // If the central directory cannot be written, ok is false and the end record is skipped.
  bool ok = Write(central);
  std::string end;
  Put32(&end, 0x06054b50);
  // Disk numbers are zero for a single-file archive, and the entry count is written twice, for
  // this disk and in all.
  Put16(&end, 0);
  Put16(&end, 0);
  Put16(&end, static_cast<uint32_t>(entries_.size()));
  Put16(&end, static_cast<uint32_t>(entries_.size()));
  Put32(&end, static_cast<uint32_t>(central.size()));
  Put32(&end, static_cast<uint32_t>(start));
  Put16(&end, 0);
  ok = ok && Write(end);
  if (fclose(file_) != 0) ok = Fail("closing the archive failed");
  file_ = nullptr;
  return ok && error_.empty();
}
