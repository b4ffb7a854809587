#include "sloperconsole/dialogue.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "dialogue_screens.h"
#include "held_text.h"
#include "test_streams.h"

namespace sloperconsole {
namespace {

using testkit::RecordingOutput;
using testkit::ScriptedPlatform;
using testkit::HeldTextEq;
using testkit::StringSource;

const testkit::DialogueScreens& kHeld = testkit::screensHeld();
const std::string& kOpening = kHeld.opening;
const std::string& kPrompt = kHeld.prompt;
const std::string& kError = kHeld.errorLine;

std::string report(const char* mhz, const char* l, const char* b, const char* a) {
  return kHeld.report(mhz, l, b, a);
}

struct DialogueRun {
  std::string text;
  int status;
};

DialogueRun runWith(const std::string& typed, std::deque<int> keys = {}) {
  StringSource source(typed);
  RecordingOutput output;
  ConsoleInput input(source, &output);
  ScriptedPlatform platform(output.text, std::move(keys));
  const int status = runDialogue(input, output, platform);
  return {output.text, status};
}

const std::string kStart = "<locale><colours><size>";

TEST(Dialogue, AcceptedFrequencyGivesTheReport) {
  const DialogueRun run = runWith("7050\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_PRED_FORMAT2(HeldTextEq, run.text, kStart + kOpening + kPrompt + "<cls>" +
                          report("7.05", "40.49", "10.12", "30.37") + "<key><cls>");
}

TEST(Dialogue, RejectionsRepeatThePromptOnTheNextLine) {
  // Below 1000, no number, a negative, a blank line (no answer at all),
  // then exactly 1000 with text after it.
  const DialogueRun run = runWith("999.999\nabc\n-7050\n\n   \n1000 kHz\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_PRED_FORMAT2(HeldTextEq, run.text, kStart + kOpening + kPrompt + kError + kPrompt + kError + kPrompt +
                          kError + kPrompt + "<cls>" +
                          report("1", "285.48", "71.37", "214.11") + "<key><cls>");
}

TEST(Dialogue, YesStartsAnotherCycleWithoutTheStartUpCommands) {
  for (int yes : std::initializer_list<int>{'Y', 'y'}) {
    const DialogueRun run = runWith("7050\n14100\n", {yes, 'n'});
    EXPECT_PRED_FORMAT2(HeldTextEq, run.text, kStart + kOpening + kPrompt + "<cls>" +
                            report("7.05", "40.49", "10.12", "30.37") + "<key><cls>" +
                            kOpening + kPrompt + "<cls>" +
                            report("14.1", "20.25", "5.06", "15.19") + "<key><cls>");
    EXPECT_EQ(run.status, 0);
  }
}

TEST(Dialogue, AnyOtherKeyEnds) {
  // N, Enter, Esc, a digit, a cursor key's lead code, the Cyrillic letter
  // on the Y key (Windows-1251 and UTF-8 lead byte), Ctrl+C, no console.
  for (int key : std::initializer_list<int>{'N', 'n', '\r', 27, '1', 224, 0, 0xED, 0xD0, 3, -1}) {
    SCOPED_TRACE(key);
    const DialogueRun run = runWith("7050\n7050\n", {key, 'y'});
    EXPECT_EQ(run.status, 0);
    const std::string tail = "<key><cls>";
    ASSERT_GE(run.text.size(), tail.size());
    EXPECT_EQ(run.text.substr(run.text.size() - tail.size()), tail);
    EXPECT_EQ(run.text.find("<key>"), run.text.size() - tail.size());
  }
}

TEST(Dialogue, EndOfInputFinishesThePromptLineAndEnds) {
  const struct {
    const char* typed;
    std::string expected;
  } cases[] = {
      {"", kStart + kOpening + kPrompt + "\n"},
      {"\n  \n", kStart + kOpening + kPrompt + "\n"},
      {"500\nxyz", kStart + kOpening + kPrompt + kError + kPrompt + kError + kPrompt + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const DialogueRun run = runWith(c.typed);
    EXPECT_EQ(run.status, 0);
    EXPECT_PRED_FORMAT2(HeldTextEq, run.text, c.expected);
  }
}

// With tab stops every 8 columns, every value of the report starts in the
// 41st column.
TEST(Dialogue, ReportValuesLineUpAtColumn41) {
  const DialogueRun run = runWith("1850\n");
  const std::size_t reportStart = run.text.find("<cls>");
  ASSERT_NE(reportStart, std::string::npos);
  std::vector<std::string> lines;
  std::string line;
  for (char c : run.text.substr(reportStart)) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  int valueLines = 0;
  for (const std::string& l : lines) {
    std::size_t column = 0;
    std::size_t i = 0;
    bool sawTab = false;
    // Expand the label (everything up to the last TAB before the value).
    for (; i < l.size(); ++i) {
      if (l[i] == '\t') {
        column = column / 8 * 8 + 8;
        sawTab = true;
      } else if (sawTab && (l[i] >= '0' && l[i] <= '9') && l[i - 1] == '\t') {
        break;
      } else {
        ++column;
      }
    }
    if (i < l.size()) {
      EXPECT_EQ(column, 40u) << l;
      ++valueLines;
    }
  }
  EXPECT_EQ(valueLines, 4);
}

}  // namespace
}  // namespace sloperconsole
