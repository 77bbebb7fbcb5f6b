// Packages of an author's story: its game folder with the engine's game program, as a
// Debian package or a Windows zip, named and described by the story's own settings
// (story.ini's id, title, version, author, summary, licence and icon), never the demo's.
//
// The Debian package installs
//   /usr/games/NAME                        the game (a link to the program below)
//   /usr/lib/games/NAME/NAME               the engine's game program, stripped
//   /usr/lib/games/NAME/game               a link to the story's data, which the program
//                                          finds as the game/ folder beside itself
//   /usr/share/games/NAME/                 the game folder: story.ini and resource/
//   /usr/share/applications/ID.desktop, /usr/share/metainfo/ID.metainfo.xml, the icon
//                                          ID.png, where ID is the story's id in lower case
//                                          (as AppStream asks; the player's folders keep the id),
//   /usr/share/man/man6/NAME.6.gz, /usr/share/doc/NAME/{copyright,changelog.gz}
//                                          (changelog.Debian.gz for a version "1.2-1")
// where NAME is the last part of the id in lower case ("snowstory" for
// org.example.SnowStory). The Windows zip holds NAME/ with NAME.exe (the engine's
// hollowmere.exe), its DLLs, the game folder and the licences.
#pragma once
#include <string>
#include <vector>

#include "core/story_settings.h"

struct PackageIdentity {
  std::string id;         // org.example.SnowStory
  std::string desktopId;  // org.example.snowstory: the desktop entry's, metainfo's and icon's
  std::string name;       // snowstory: the package's and the program's name
  std::string title;
  std::string version;
  std::string summary;
  std::string license;  // SPDX; empty when the story does not say
  std::string authorName;
  std::string authorMail;  // empty when not given (a zip needs none)
};

// The package name of an id: its last part in lower case, '_' read as '-'.
std::string PackageNameOf(const std::string& id);
// "Ann Author <ann@example.org>" into its name and address (either may be empty).
void SplitAuthor(const std::string& author, std::string* name, std::string* mail);
// An address a maintainer can be reached at: user@host.domain, without spaces, and not a
// local host name (localhost, localdomain, a host without a dot).
bool IsReachableMail(const std::string& mail);

// The package's identity from the story's settings. A Debian package needs a version
// starting with a digit and a maintainer's address: the author's, else fallbackAuthor
// ("Name <mail>", from DEBFULLNAME and DEBEMAIL). False with every problem in *problems,
// each saying which story.ini line to write.
bool MakePackageIdentity(const StorySettings& settings, bool debian,
                         const std::string& fallbackAuthor, PackageIdentity* out,
                         std::vector<std::string>* problems);

// The files the packages carry, as text.
std::string DesktopEntryText(const PackageIdentity& p);
std::string MetainfoText(const PackageIdentity& p, const std::string& isoDate);
std::string DebianControlText(const PackageIdentity& p, const std::string& architecture,
                              const std::string& depends, unsigned long installedKib);
std::string DebianChangelogText(const PackageIdentity& p, const std::string& rfc2822Date);
std::string DebianCopyrightText(const PackageIdentity& p, const std::string& engineLicence);
std::string ManPageText(const PackageIdentity& p, const std::string& gameHelp,
                        const std::string& isoDate);

struct PackageRequest {
  std::string story;   // the story's folder (with game/ in it) or its game folder
  std::string outDir;  // where the package is written
  // --deb: the game program (empty: hollowmere beside this tool); --zip: the engine's
  // Windows folder, holding hollowmere.exe and its DLLs.
  std::string engine;
  std::string engineLicence;  // the engine's licence text (its path), found by the caller
};

// Each writes the package into r.outDir and prints its path; the exit code (0, or 1 with
// the reasons on standard error).
int PackageDeb(const PackageRequest& r);
int PackageZip(const PackageRequest& r);
