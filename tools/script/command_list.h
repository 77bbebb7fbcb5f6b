// The language reference's list of commands, written from the command table: one
// Markdown table row per command with its fields and what it does to the flow.
#pragma once
#include <string>

// The list as docs/script-language.md holds it, header row included, each line ended
// by "\n".
std::string CommandListMarkdown();
