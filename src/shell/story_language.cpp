// Choosing the language the story is shown in, and what goes with it: the
// scripts' folder and encoding, and the fonts.
#include "shell/story_language.h"

#include "core/speech_text.h"
#include "core/story_settings.h"
#include "core/system_text.h"
#include "platform/platform.h"
#include "scenario/script_store.h"

namespace {

// The fonts the game carries, in the game folder.
constexpr const char* kJapaneseFont = "resource/font/ipaexg.ttf";
constexpr const char* kLatinFont = "resource/font/GenBkBasR.ttf";
constexpr const char* kHangulFont = "resource/font/NanumSquareR.ttf";

// Languages a translation is looked for in (a story's own may be any).
const char* const kTranslationLanguages[] = {"ja", "en", "ko", "zh", "fr", "de",
                                             "es", "it", "pt", "ru", "nl", "pl"};

std::string shown = "ja";

bool HasTranslation(const std::string& language) {
  if (!IsLanguageTag(language)) return false;
  const std::string path = ScriptFolderFor(language) + "text0.txt";
  const int file = FileOpen(path.c_str());
  if (file == -1) return false;
  FileClose(file);
  return true;
}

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

}  // namespace

std::string ScriptFolderFor(const std::string& language) {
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
  for (const std::string& tag : {language, PrimaryLanguage(language)}) {
    if (tag.empty()) continue;
    if (tag == storySettings.language || tag == own) break;
    if (HasTranslation(tag)) {
      chosen = tag;
      break;
    }
  }
  const bool isOwn = chosen == storySettings.language;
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
  std::vector<std::string> out = {storySettings.language};
  for (const char* tag : kTranslationLanguages)
    if (tag != storySettings.language && HasTranslation(tag)) out.push_back(tag);
  return out;
}
