// The language the story is shown in: its own (story.ini's language), or a
// translation the game folder holds for the language the player chose (or,
// without a choice, the system's). A translation's scripts are UTF-8 files in
// resource/lang/TAG/text/, beside the story's own in resource/text/.
#pragma once
#include <string>
#include <vector>

// Chooses the language for `wanted` (a tag; "" follows the system's
// language): a translation for it when the game folder holds one, else the
// story's own. Sets the text encoding, the fonts and the folder scripts are
// read from. Returns the tag of the language shown.
std::string UseStoryLanguage(const std::string& wanted);
// The language the story is shown in now.
const std::string& ShownLanguage();
// The languages the story can be shown in: its own first, then those of the
// translations it holds.
std::vector<std::string> StoryLanguages();
// The folder a language's scripts are read from ("resource/text/" for the
// story's own).
std::string ScriptFolderFor(const std::string& language);
// Shows the story in another language from now on, as the player chose it
// on the preferences screen: what UseStoryLanguage sets, with the texts kept
// in the game's encoding (the names, the backlog, the page) converted to the
// new one, the title's pictures drawn again and the page on screen shown
// again from the translated script. Returns the tag of the language shown.
std::string SwitchStoryLanguage(const std::string& wanted);
// A language's name in that language ("English", "日本語"; the tag itself
// for one the game does not name), UTF-8.
std::string LanguageName(const std::string& tag);
