// Input logs that the fuzzer found to trip the replay's log parser.
#include <gtest/gtest.h>

#include <string>

#include "platform/replay_driver.h"

namespace {

// Finding: a line made only of white space other than blanks and tabs (a
// form feed, a vertical tab) is neither skipped as blank nor split into any
// word, and the parser reads the first word of an empty list (undefined
// behaviour; a crash under the sanitizers). Such a line must be skipped or
// refused with its line number.
TEST(RobustInputLog, LinesOfOtherWhiteSpaceAreSkippedOrRefused) {
  const char* const cases[] = {"\f", "\v", " \f ", "\t\v\n1 close", "1 close\n\f\n", "\r\f\r"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    InputLog log;
    int errorLine = 0;
    std::string error;
    if (!ParseInputLog(text, &log, &errorLine, &error)) {
      EXPECT_GE(errorLine, 1);
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
