/*
 * Collects file-position diagnostics, formats each one as "file:line:column: error: message" or
 * with "warning: ", and reports whether any errors are present.
 */
#include "script/diagnostics.h"

void AddError(Diagnostics& out, const std::string& file, int line, int column,
              const std::string& message) {
  out.push_back(Diagnostic{file, line, column, Severity::Error, message});
}

void AddWarning(Diagnostics& out, const std::string& file, int line, int column,
                const std::string& message) {
  out.push_back(Diagnostic{file, line, column, Severity::Warning, message});
}

std::string FormatDiagnostic(const Diagnostic& d) {
  std::string s = d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": ";
  s += d.severity == Severity::Error ? "error: " : "warning: ";
  return s + d.message;
}

// Warnings alone never make this true.
bool HasErrors(const Diagnostics& all) {
  for (const Diagnostic& d : all) {
    if (d.severity == Severity::Error) return true;
  }
  return false;
}
