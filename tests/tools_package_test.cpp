// The packages of an author's story: the names and texts made from story.ini, and the zip
// writer read back as an unzip reads it.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/package.h"
#include "script/web_package.h"
#include "script/zip_writer.h"

namespace {

// Parses the text as story.ini; a refusal fails the running test without stopping it, the notes
// are dropped, and the settings are returned either way.
StorySettings Settings(const std::string& text) {
  StorySettings s;
  std::vector<SettingsNote> notes;
  EXPECT_TRUE(ParseStorySettings(text, &s, &notes)) << text;
  return s;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The cases expect the id's last part in lower case with underscores as hyphens; a one-character
// last part is too short, so the whole id is used, dots as hyphens.
TEST(Package, NamesComeFromTheId) {
  const struct {
    const char* id;
    const char* name;
  } cases[] = {
      {"org.example.SnowStory", "snowstory"},
      {"io.github.ann.Snow_Story2", "snow-story2"},
      {"org.example.X", "org-example-x"},  // Debian names have two characters at least
  };
  for (const auto& c : cases) EXPECT_EQ(PackageNameOf(c.id), c.name) << c.id;
}

// The cases expect one @, a non-empty part before it, no space, and a dotted host that is neither
// localhost nor under localdomain.
TEST(Package, AMaintainerMustBeReachable) {
  const struct {
    const char* mail;
    bool reachable;
  } cases[] = {
      {"ann@example.org", true},
      {"ann.author@mail.snow.example", true},
      {"ann@localhost", false},
      {"ann@host.localdomain", false},
      {"ann@snowbox", false},
      {"ann", false},
      {"@example.org", false},
      {"ann@@example.org", false},
      {"ann author@example.org", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsReachableMail(c.mail), c.reachable) << c.mail;

  std::string name, mail;
  // Surrounding spaces go and the address is what the angle brackets hold; without brackets the
  // whole text is the name and the mail comes back empty.
  SplitAuthor("  Ann Author <ann@example.org> ", &name, &mail);
  EXPECT_EQ(name, "Ann Author");
  EXPECT_EQ(mail, "ann@example.org");
  SplitAuthor("Ann Author", &name, &mail);
  EXPECT_EQ(name, "Ann Author");
  EXPECT_EQ(mail, "");
}

TEST(Package, EachMissingSettingIsNamedWithTheLineToWrite) {
  PackageIdentity p;
  std::vector<std::string> problems;
  // Empty settings, a Debian package (true) and nothing from the environment: each of the four
  // required settings is reported, in the order id, title, version, author.
  EXPECT_FALSE(MakePackageIdentity(StorySettings{}, true, "", &p, &problems));
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_TRUE(Contains(problems[0], "id = org.example."));
  EXPECT_TRUE(Contains(problems[1], "title = "));
  EXPECT_TRUE(Contains(problems[2], "version = "));
  EXPECT_TRUE(Contains(problems[3], "author = Your Name <"));

  // A zip needs no maintainer; a Debian version starts with a digit.
  const StorySettings lettered =
      Settings("id = org.example.Snow\ntitle = Snow\nversion = beta1\nauthor = Ann\n");
  EXPECT_TRUE(MakePackageIdentity(lettered, false, "", &p, &problems));
  // The problems list held four entries before these calls, so expecting exactly one here relies
  // on each call starting the list afresh.
  EXPECT_FALSE(MakePackageIdentity(lettered, true, "Ann <ann@example.org>", &p, &problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(Contains(problems[0], "start with a digit"));

  // The author's name stays; the address comes from DEBFULLNAME/DEBEMAIL when story.ini
  // has none, and is refused when it would not reach anyone.
  const StorySettings noMail =
      Settings("id = org.example.Snow\ntitle = Snow\nversion = 1.0\nauthor = Ann Author\n");
  ASSERT_TRUE(MakePackageIdentity(noMail, true, "Packer <packer@example.org>", &p, &problems));
  EXPECT_EQ(p.authorName, "Ann Author");
  EXPECT_EQ(p.authorMail, "packer@example.org");
  EXPECT_FALSE(MakePackageIdentity(noMail, true, "Packer <packer@localhost>", &p, &problems));
}

// The shared settings: the title holds &, < and > so each format's escaping shows, and the summary
// starts with an article and ends with a full stop.
PackageIdentity Snow() {
  PackageIdentity p;
  std::vector<std::string> problems;
  EXPECT_TRUE(MakePackageIdentity(
      Settings("id = org.example.SnowStory\ntitle = Snow & <Lanterns>\nversion = 1.2\n"
               "author = Ann Author <ann@example.org>\nsummary = A walk in the snow.\n"
               "license = CC-BY-4.0\n"),
      true, "", &p, &problems));
  return p;
}

TEST(Package, TheDescriptionsNameTheStoryNotTheDemo) {
  const PackageIdentity p = Snow();
  const std::string desktop = DesktopEntryText(p);
  EXPECT_TRUE(Contains(desktop, "\nName=Snow & <Lanterns>\n"));
  EXPECT_TRUE(Contains(desktop, "\nExec=snowstory\n"));
  // AppStream's ids are lower case; the player's folders keep the story's id as written.
  EXPECT_TRUE(Contains(desktop, "\nIcon=org.example.snowstory\n"));

  const std::string meta = MetainfoText(p, "2026-12-16");
  EXPECT_TRUE(Contains(meta, "<id>org.example.snowstory</id>"));
  EXPECT_TRUE(Contains(meta, "<name>Snow &amp; &lt;Lanterns&gt;</name>"));
  EXPECT_TRUE(Contains(meta, "<project_license>CC-BY-4.0</project_license>"));
  EXPECT_TRUE(Contains(meta, "<launchable type=\"desktop-id\">org.example.snowstory.desktop<"));
  EXPECT_TRUE(Contains(meta, "<release version=\"1.2\" date=\"2026-12-16\"/>"));

  // Architecture, dependencies and installed size are passed in and expected verbatim in their
  // control fields.
  const std::string control = DebianControlText(p, "amd64", "libc6 (>= 2.34)", 1234);
  EXPECT_TRUE(Contains(control,
                       "Package: snowstory\nVersion: 1.2\nArchitecture: amd64\n"
                       "Maintainer: Ann Author <ann@example.org>\n"
                       "Installed-Size: 1234\nDepends: libc6 (>= 2.34)\n"
                       "Section: games\n"));
  // Debian's synopsis: no article or capital to start, no full stop to end.
  EXPECT_TRUE(Contains(control, "\nDescription: walk in the snow\n "));
  // From the Description field to the end, each line, continuation lines included, must fit in 80
  // characters.
  for (std::istringstream lines(control.substr(control.find("Description:")));;) {
    std::string line;
    if (!std::getline(lines, line)) break;
    EXPECT_LE(line.size(), 80u) << line;
  }

  const std::string changelog = DebianChangelogText(p, "Wed, 16 Dec 2026 06:00:00 +0000");
  // The first line is the package, the version in parentheses, the distribution and the urgency;
  // the trailer puts two spaces before the date as given.
  EXPECT_EQ(changelog.substr(0, changelog.find('\n')), "snowstory (1.2) unstable; urgency=medium");
  EXPECT_TRUE(
      Contains(changelog, "\n -- Ann Author <ann@example.org>  Wed, 16 Dec 2026 06:00:00 +0000\n"));
}

TEST(Package, TheManualPageKeepsTheHelpAsText) {
  PackageIdentity p = Snow();
  // A title starting with a dot would be read by roff as a request at a line start, so it is set
  // here to show the guard the page adds.
  p.title = ".Snow";
  const std::string page =
      ManPageText(p, "usage: hollowmere [--dev]\n.not a request\n  a\\b\n", "2026-12-16");
  EXPECT_EQ(page.substr(0, page.find('\n')), ".TH SNOWSTORY 6 \"2026-12-16\" \"1.2\" \"Games\"");
  // The help's program name becomes the package name, each hyphen becomes \-, a line-leading dot
  // gets \& in front and a backslash becomes \e.
  EXPECT_TRUE(Contains(page, "\nusage: snowstory [\\-\\-dev]\n"));
  EXPECT_TRUE(Contains(page, "\n\\&.not a request\n"));
  EXPECT_TRUE(Contains(page, "\n  a\\eb\n"));
  EXPECT_TRUE(Contains(page, "\n\\&.Snow is a visual novel"));
}

// The entries of a zip as an unzip reads them: through the central directory, each
// local header checked against it and its data inflated and checked against its CRC.
struct ZipEntry {
  std::string name, data;
  // The upper 16 bits of the central entry's external attributes, where zip writers on Unix keep
  // the file mode.
  uint32_t unixMode = 0;
};
// Reads a little-endian number of `bytes` bytes at `at`, starting from the last byte so the first
// lands lowest: bytes 0x50 0x4b with bytes = 2 give 0x4b50.
uint32_t Le(const std::string& z, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(z[at + i]);
  return v;
}
std::vector<ZipEntry> ReadZip(const std::string& z) {
  std::vector<ZipEntry> out;
  // The end record is read exactly 22 bytes from the end, which needs an archive without a
  // comment; the entry count is at +10 and the directory's offset is at +16.
  const size_t end = z.size() - 22;
  EXPECT_EQ(Le(z, end, 4), 0x06054b50u);
  const uint32_t count = Le(z, end + 10, 2);
  size_t at = Le(z, end + 16, 4);
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(Le(z, at, 4), 0x02014b50u);
    // Method at +10, CRC at +16, packed and full sizes at +20 and +24, name length at +28,
    // external attributes at +38, local header offset at +42.
    const uint32_t method = Le(z, at + 10, 2), crc = Le(z, at + 16, 4);
    const uint32_t packed = Le(z, at + 20, 4), size = Le(z, at + 24, 4);
    const uint32_t nameLength = Le(z, at + 28, 2), local = Le(z, at + 42, 4);
    ZipEntry e;
    e.name = z.substr(at + 46, nameLength);
    e.unixMode = Le(z, at + 38, 4) >> 16;
    EXPECT_EQ(Le(z, local, 4), 0x04034b50u);
    EXPECT_EQ(z.substr(local + 30, Le(z, local + 26, 2)), e.name);
    // The data follows the 30-byte local header, the name and the local extra field, whose length
    // may differ from the central one; packed gives its length.
    const std::string body = z.substr(local + 30 + nameLength + Le(z, local + 28, 2), packed);
    if (method == 0) {
      e.data = body;
    } else {
      EXPECT_EQ(method, 8u);
      e.data.resize(size);
      z_stream s{};
      // A window of -15 makes zlib read raw deflate data with no zlib header or checksum, the form
      // zip stores.
      inflateInit2(&s, -15);
      s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
      s.avail_in = static_cast<uInt>(body.size());
      s.next_out = reinterpret_cast<Bytef*>(&e.data[0]);
      s.avail_out = size;
      // The output room is exactly the recorded full size, so a stream that inflates to more than
      // that size cannot reach Z_STREAM_END.
      EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END) << e.name;
      inflateEnd(&s);
    }
    EXPECT_EQ(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())),
        crc)
        << e.name;
    out.push_back(e);
    // The next central entry follows the 46 fixed bytes, the name, the extra field (length at +30)
    // and the comment (length at +32).
    at += 46 + nameLength + Le(z, at + 30, 2) + Le(z, at + 32, 2);
  }
  return out;
}

TEST(WebPackage, TheTitlesFilesAndTheStorysTextsComeFirstAndTheRestOnTheirOwn) {
  const std::vector<std::string> files = {
      "resource/",
      "resource/bgm/system.mp3",
      "resource/bgm/BGM01.mp3",
      "resource/font/ipaexg.ttf",
      "resource/font/ipaexg.ttf.subset",
      "resource/font/extra.otf",
      "resource/font/ipaexg-license.txt",
      "resource/img/bg/bgstation.png",
      "resource/img/bg/bgtown.png",
      "resource/img/system/titlebg.png",
      "resource/lang/en/text/text0.txt",
      "resource/lang/en/img/bg/bgtown.png",
      "resource/text/text0.txt",
      "resource/vo/voice one.mp3",
      "story.ini",
  };
  // Arguments: every file of the story, the files the title opens (one of them not in the list),
  // and the files opened at the story's start.
  const WebDownloads plan = PlanWebDownloads(
      files, {"resource/bgm/system.mp3", "resource/img/system/titlebg.png", "resource/missing.png"},
      {"resource/img/bg/bgstation.png", "resource/bgm/BGM01.mp3", "resource/text/text0.txt"});
  const struct {
    const char* name;
    char where;  // f: first download, s: on its own at the story's start, l: later, -: neither
  } kCases[] = {
      {"resource/", '-'},                // a folder
      {"resource/missing.png", '-'},     // opened, but not the story's
      {"resource/bgm/system.mp3", 'f'},  // the title's
      {"resource/img/system/titlebg.png", 'f'},
      {"story.ini", 'f'},  // the settings and scripts, always
      {"resource/text/text0.txt", 'f'},
      {"resource/lang/en/text/text0.txt", 'f'},
      {"resource/vo/voice one.mp3", 'f'},      // a name a page cannot ask for
      {"resource/img/bg/bgstation.png", 's'},  // the story's start
      {"resource/bgm/BGM01.mp3", 's'},
      {"resource/font/ipaexg.ttf.subset", 'f'},  // the fonts: the subset first,
      {"resource/font/ipaexg.ttf", 'l'},         // its whole font later,
      {"resource/font/extra.otf", 'f'},          // a font without a subset first
      {"resource/font/ipaexg-license.txt", 'l'},
      {"resource/img/bg/bgtown.png", 'l'},
      {"resource/lang/en/img/bg/bgtown.png", 'l'},  // a translation's picture
  };
  auto has = [](const std::vector<std::string>& list, const std::string& name) {
    return std::count(list.begin(), list.end(), name);
  };
  for (const auto& c : kCases) {
    const long first = has(plan.first, c.name), later = has(plan.later, c.name);
    const bool start = plan.start.count(c.name) > 0;
    // A name in both lists, twice in one list, or in start while in neither list maps to '?',
    // which no case expects, so the comparison fails.
    const char where = first == 1 && later == 0       ? 'f'
                       : first == 0 && later == 1     ? (start ? 's' : 'l')
                       : first + later == 0 && !start ? '-'
                                                      : '?';
    EXPECT_EQ(c.where, where) << c.name;
  }
  // Every file but the one folder entry lands in exactly one list: 14 of the 15.
  EXPECT_EQ(plan.first.size() + plan.later.size(), files.size() - 1);
}

TEST(WebPackage, TheListAndThePageKeepNamesAndTitlesAsText) {
  WebDownloads plan;
  plan.later = {"resource/img/bg/a.png", "resource/se/b\"</script>.mp3"};
  plan.start = {"resource/se/b\"</script>.mp3"};
  const std::string script =
      WebFilesScript(plan, {{"resource/img/bg/a.png", 7}, {"resource/se/b\"</script>.mp3", 9}},
                     {{"hollowmere.wasm", 1234}});
  EXPECT_TRUE(Contains(script,
                       "Module.webFileList = [[\"resource/img/bg/a.png\",7],"
                       "[\"resource/se/b\\\"\\u003c/script>.mp3\",9,1]];"))
      << script;
  EXPECT_TRUE(Contains(script, "Module.webProgramSizes = {\"hollowmere.wasm\":1234};")) << script;
  EXPECT_EQ("<html><title>Snow &amp; &lt;Lanterns&gt;</title></html>",
            WebPageHtml("<html><title>Hollowmere</title></html>", "Snow & <Lanterns>"));
  EXPECT_EQ("<html>no title</html>", WebPageHtml("<html>no title</html>", "Snow"));
}

TEST(ZipWriter, WhatIsWrittenReadsBack) {
  char folder[] = "/tmp/hollowmere-zip-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/a.zip";
  std::string large;
  // 5000 repeats of a 27-byte line give 135000 bytes of text that deflate shrinks well.
  for (int i = 0; i < 5000; ++i) large += "snow falls on the lantern " + std::to_string(i % 7);
  std::string noise;
  // A linear congruential step that keeps the top byte of each state, giving 3000 bytes with
  // little repetition for deflate to find.
  for (uint32_t x = 1, i = 0; i < 3000; ++i)
    noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  uint16_t t = 0, d = 0;
  DosDateTime(1765843200, &t, &d);  // 2025-12-16 00:00:00 UTC
  // The year since 1980 is in the top seven bits, the month in the next four and the day in the
  // low five: 45 << 9 | 12 << 5 | 16 = 23440; midnight gives a time of 0.
  EXPECT_EQ(d, ((2025 - 1980) << 9) | (12 << 5) | 16);
  EXPECT_EQ(t, 0);
  {
    ZipWriter zip;
    ASSERT_TRUE(zip.Open(path, t, d));
    EXPECT_TRUE(zip.AddFolder("story/"));
    // The third argument marks the entry executable, read back as mode 0100755 rather than the
    // 0100644 of plain files.
    EXPECT_TRUE(zip.Add("story/story.exe", "MZ", true));
    EXPECT_TRUE(zip.Add("story/resource/text/text0.txt", large));
    EXPECT_TRUE(zip.Add("story/noise.bin", noise));
    EXPECT_TRUE(zip.Add("story/empty.txt", ""));
    EXPECT_TRUE(zip.Add("story/雪.txt", "ゆき"));
    EXPECT_TRUE(zip.Close()) << zip.Error();
  }
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_LT(bytes.size(), large.size() / 10);  // the text was deflated
  const std::vector<ZipEntry> entries = ReadZip(bytes);
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0].name, "story/");
  EXPECT_EQ(entries[0].unixMode, 040755u);
  EXPECT_EQ(entries[1].data, "MZ");
  EXPECT_EQ(entries[1].unixMode, 0100755u);
  EXPECT_EQ(entries[2].data, large);
  EXPECT_EQ(entries[2].unixMode, 0100644u);
  EXPECT_EQ(entries[3].data, noise);
  EXPECT_EQ(entries[4].data, "");
  EXPECT_EQ(entries[5].name, "story/雪.txt");
  EXPECT_EQ(entries[5].data, "ゆき");
  std::remove(path.c_str());
  rmdir(folder);
}

}  // namespace
