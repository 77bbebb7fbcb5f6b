// The kit-call trace: one line per traced operation, "<frame> <Operation> ...".
// Lines go to the string sink of a test, to the replay program's trace file,
// or nowhere.
#include "platform/trace.h"

#include <stdarg.h>
#include <stdio.h>

#include "platform/platform_internal.h"

// Where trace lines go: a test's string, the replay program's file, or neither.
static struct TraceOutput {
  std::string* traceSink = nullptr;
  FILE* traceFile = nullptr;
} traceOut;

void SetTraceSink(std::string* sink) {
  traceOut.traceSink = sink;
}
void SetTraceFrame(int frame) {
  platform.frame = frame;
}
int TraceFrame() {
  return platform.frame;
}

bool OpenTraceFile(const char* path) {
  CloseTraceFile();
  traceOut.traceFile = fopen(path, "wb");
  return traceOut.traceFile != nullptr;
}

void CloseTraceFile() {
  if (traceOut.traceFile) fclose(traceOut.traceFile);
  traceOut.traceFile = nullptr;
}

bool TraceActive() {
  return (traceOut.traceSink != nullptr || traceOut.traceFile != nullptr) &&
         platform.traceSuppressed == 0;
}

void TraceLine(const char* format, ...) {
  if (!TraceActive()) return;
  char body[1024];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(body, sizeof body, format, args);
  va_end(args);
  std::string line = std::to_string(platform.frame);
  line += ' ';
  if (n >= (int)sizeof body) {
    // Long texts: format again into a buffer of the exact size.
    std::string big((size_t)n + 1, '\0');
    va_start(args, format);
    vsnprintf(&big[0], big.size(), format, args);
    va_end(args);
    big.resize((size_t)n);
    line += big;
  } else if (n > 0) {
    line += body;
  }
  line += '\n';
  if (traceOut.traceSink) *traceOut.traceSink += line;
  if (traceOut.traceFile) fwrite(line.data(), 1, line.size(), traceOut.traceFile);
}

std::string TraceQuote(const char* sjis) {
  std::string utf8 = TextToUtf8(sjis ? sjis : "");
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

void TraceVariable(const char* name, int value) {
  TraceLine("SetVariable %s %d", name != nullptr ? name : "", value);
}
