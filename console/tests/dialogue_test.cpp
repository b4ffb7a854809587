#include "sloperconsole/dialogue.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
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

// The platform must be given this output's text, or the tags would not be interleaved with the
// dialogue. With no keys scripted, the dialogue ends at the first question.
DialogueRun runWith(const std::string& typed, std::deque<int> keys = {}) {
  StringSource source(typed);
  RecordingOutput output;
  ConsoleInput input(source, &output);
  ScriptedPlatform platform(output.text, std::move(keys));
  const int status = runDialogue(input, output, platform);
  return {output.text, status};
}

// Expected once per run, ahead of the first opening; a second cycle begins at kOpening.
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
    // The second frequency and the 'y' are bait: a key wrongly taken as yes would start another
    // cycle and put a second <key> in the text.
    const DialogueRun run = runWith("7050\n7050\n", {key, 'y'});
    EXPECT_EQ(run.status, 0);
    const std::string tail = "<key><cls>";
    ASSERT_GE(run.text.size(), tail.size());
    EXPECT_EQ(run.text.substr(run.text.size() - tail.size()), tail);
    // The first <key> is also the one in the tail, so the question was asked exactly once.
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

#ifndef _WIN32
// The README's transcript of `printf '7050\n' | setsid -w sloperconsole |
// iconv -f cp1251 -t utf-8` is the test kit's screens: the opening, the
// prompt, the report for 7050 kHz and the question, as a terminal shows
// them (tab stops every 8 columns, no blanks at a line's end), indented by
// four spaces.
TEST(Dialogue, TheReadmesTranscriptIsTheScreens) {
  const testkit::DialogueScreens& screens = testkit::screensUtf8();
  const std::string shown =
      screens.opening + screens.prompt + screens.report("7.05", "40.49", "10.12", "30.37");
  std::vector<std::string> expected;
  std::string line = "    ";
  std::size_t column = 0;
  const auto endLine = [&] {
    while (line.size() > 4 && line.back() == ' ') line.pop_back();
    expected.push_back(line.size() == 4 ? std::string() : line);
    line = "    ";
    column = 0;
  };
  for (const char c : shown) {
    if (c == '\n') {
      endLine();
    } else if (c == '\t') {
      do {
        line += ' ';
      } while (++column % 8 != 0);
    } else {
      line += c;
      // A UTF-8 character takes one column, counted at its first byte.
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    }
  }
  endLine();

  std::ifstream readme(SLOPER_README);
  ASSERT_TRUE(readme) << SLOPER_README;
  std::vector<std::string> transcript;
  bool in = false;
  for (std::string text; std::getline(readme, text);) {
    if (!in) {
      in = text.find("$ printf '7050\\n' | setsid -w sloperconsole") != std::string::npos;
    } else if (text.empty() || text.rfind("    ", 0) == 0) {
      transcript.push_back(text);
    } else {
      break;
    }
  }
  ASSERT_TRUE(in) << "the README has no transcript of the piped console program";
  while (!transcript.empty() && transcript.back().empty()) transcript.pop_back();
  EXPECT_EQ(transcript, expected);
}
#endif

}  // namespace
}  // namespace sloperconsole
