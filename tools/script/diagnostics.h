// Compiler-style diagnostics of the script tools: FILE:LINE:COL: error|warning: message.
#pragma once
#include <string>
#include <vector>

enum class Severity { Error, Warning };

struct Diagnostic {
  std::string file;
  int line = 0;    // 1-based
  int column = 0;  // 1-based, in characters of the source line
  Severity severity = Severity::Error;
  std::string message;
};

using Diagnostics = std::vector<Diagnostic>;

void AddError(Diagnostics& out, const std::string& file, int line, int column,
              const std::string& message);
void AddWarning(Diagnostics& out, const std::string& file, int line, int column,
                const std::string& message);
std::string FormatDiagnostic(const Diagnostic& d);
bool HasErrors(const Diagnostics& all);
