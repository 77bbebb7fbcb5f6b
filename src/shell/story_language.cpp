// Choosing the language the story is shown in, and what goes with it: the
// scripts' folder and encoding, and the fonts.
#include "shell/story_language.h"

#include <cstring>

#include "core/scene.h"
#include "core/speech_text.h"
#include "core/story_settings.h"
#include "core/system_text.h"
#include "platform/cp932.h"
#include "platform/platform.h"
#include "scenario/backlog.h"
#include "scenario/dev_reload.h"
#include "scenario/name_entry.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"
#include "shell/title_screen.h"
#include "stage/image_cache.h"

namespace {

// The fonts the game carries, in the game folder.
constexpr const char* kJapaneseFont = "resource/font/ipaexg.ttf";
constexpr const char* kLatinFont = "resource/font/GenBkBasR.ttf";
constexpr const char* kHangulFont = "resource/font/NanumSquareR.ttf";

// Languages a translation is looked for in (a story's own may be any).
const char* const kTranslationLanguages[] = {"ja", "en", "ko", "zh", "fr", "de",
                                             "es", "it", "pt", "ru", "nl", "pl"};

// Holds the tag UseStoryLanguage last chose. SwitchStoryLanguage compares it with the new choice
// to decide whether the pictures and the page must be redrawn.
std::string shown = "ja";

// A translation counts as held when the tag is well formed and its folder's text0.txt opens. The
// file is closed at once, since only its presence matters.
bool HasTranslation(const std::string& language) {
  if (!IsLanguageTag(language)) return false;
  const std::string path = ScriptFolderFor(language) + "text0.txt";
  const int file = FileOpen(path.c_str());
  if (file == -1) return false;
  FileClose(file);
  return true;
}

// Fonts are listed in priority order: the story's own font and fallback first, but only for its
// own language, then the three carried fonts led by the one for the language's script. For
// example, "ko-KR" gives Hangul, Latin, Japanese, and Chinese puts the Japanese font first.
void UseFonts(const std::string& language, bool own) {
  std::vector<std::string> fonts;
  if (own && !storySettings.font.empty()) fonts.push_back(storySettings.font);
  if (own && !storySettings.fallbackFont.empty()) fonts.push_back(storySettings.fallbackFont);
  const std::string primary = PrimaryLanguage(language);
  if (primary == "ja" || primary == "zh") {
    fonts.insert(fonts.end(), {kJapaneseFont, kLatinFont, kHangulFont});
  } else if (primary == "ko") {
    fonts.insert(fonts.end(), {kHangulFont, kLatinFont, kJapaneseFont});
  } else {
    fonts.insert(fonts.end(), {kLatinFont, kJapaneseFont, kHangulFont});
  }
  std::vector<const char*> paths;
  for (const std::string& f : fonts) paths.push_back(f.c_str());
  SetTextFonts(paths.data(), static_cast<int>(paths.size()));
}

struct LanguageNameEntry {
  const char* tag;
  const char* name;
};
const LanguageNameEntry kLanguageNames[] = {
    {"ja", "日本語"},    {"en", "English"}, {"ko", "한국어"},     {"zh", "中文"},
    {"fr", "Français"},  {"de", "Deutsch"}, {"es", "Español"},    {"it", "Italiano"},
    {"pt", "Português"}, {"ru", "Русский"}, {"nl", "Nederlands"}, {"pl", "Polski"},
};

// What the game holds in its text encoding, in the other one.
void ConvertHeldTexts(int from, int to) {
  // Converts each backlog page's rows and speaker, then the current page's rows, speaker and
  // notice, in place within their fixed buffers. The message buffer is cleared, not converted.
  const bool toUtf8 = to == TextUtf8;
  ConvertNames(from, to);
  for (BacklogPage& entry : backlog.pages) {
    for (auto& row : entry.rows) ConvertTextField(row, sizeof row, toUtf8);
    ConvertTextField(entry.speaker, sizeof entry.speaker, toUtf8);
  }
  for (auto& row : page.rows) ConvertTextField(row, sizeof row, toUtf8);
  ConvertTextField(page.speakerName, sizeof page.speakerName, toUtf8);
  ConvertTextField(page.notice, sizeof page.notice, toUtf8);
  ClearMessageBuffer();
}

}  // namespace

std::string LanguageName(const std::string& tag) {
  const std::string primary = PrimaryLanguage(tag);
  for (const LanguageNameEntry& e : kLanguageNames)
    if (primary == e.tag) return e.name;
  // A tag missing from the table comes back unchanged, so "sv" gives "sv".
  return tag;
}

std::string SwitchStoryLanguage(const std::string& wanted) {
  const int before = GetTextEncoding();
  const std::string was = shown;
  const std::string chosen = UseStoryLanguage(wanted);
  // Converts only when the encoding really changed, for example when a Shift JIS story switches to
  // a translation, which is UTF-8.
  if (GetTextEncoding() != before) ConvertHeldTexts(before, GetTextEncoding());
  // Choosing the language already shown stops here and skips the reloads.
  if (chosen == was) return chosen;
  ReloadTitlePictures();
  ReloadHeldImages();  // the stage's pictures with words drawn in
  if (shell.currentScene == SceneStory && script.currentScriptName[0] != 0) ShowPageAgain();
  return chosen;
}

std::string ScriptFolderFor(const std::string& language) {
  // An empty tag and the story's own tag both read from the story's own folder.
  if (language.empty() || language == storySettings.language) return "resource/text/";
  return "resource/lang/" + language + "/text/";
}

std::string UseStoryLanguage(const std::string& wanted) {
  std::string language = wanted;
  if (language.empty()) {
    char system[32] = {};
    GetSystemLanguage(system, sizeof system);
    language = system;
  }
  // A translation for the tag as it is, else for its language alone ("en" for "en-GB").
  std::string chosen = storySettings.language;
  const std::string own = PrimaryLanguage(storySettings.language);
  // Tries the full tag, then its primary language. Meeting the story's own language in either form
  // ends the search and keeps it. For example, "en-GB" with only an "en" folder chooses "en".
  for (const std::string& tag : {language, PrimaryLanguage(language)}) {
    if (tag.empty()) continue;
    if (tag == storySettings.language || tag == own) break;
    if (HasTranslation(tag)) {
      chosen = tag;
      break;
    }
  }
  const bool isOwn = chosen == storySettings.language;
  // Only the story's own scripts follow story.ini's encoding and may be Shift JIS, while
  // translations are read as UTF-8.
  SetTextEncoding(isOwn ? (storySettings.encoding == StoryUtf8 ? TextUtf8 : TextShiftJis)
                        : TextUtf8);
  SetScriptFolder(ScriptFolderFor(chosen).c_str());
  UseFonts(chosen, isOwn);
  SetLocalizedResources(isOwn ? "" : ("resource/lang/" + chosen + "/").c_str());
  SetSpeechTextLanguage(PrimaryLanguage(chosen).c_str());
  SetSystemTextLanguage(chosen.c_str());
  shown = chosen;
  return chosen;
}

const std::string& ShownLanguage() {
  return shown;
}

std::vector<std::string> StoryLanguages() {
  // The story's own tag comes first, and any listed tag equal to it is skipped.
  std::vector<std::string> out = {storySettings.language};
  for (const char* tag : kTranslationLanguages)
    if (tag != storySettings.language && HasTranslation(tag)) out.push_back(tag);
  return out;
}
