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
