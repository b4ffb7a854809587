#include "sloperconsole/buffered_output.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "dialogue_screens.h"
#include "expected_text.h"
#include "held_text.h"
#include "sloperconsole/console_texts.h"
#include "sloperconsole/dialogue.h"
#include "test_streams.h"

namespace sloperconsole {
namespace {

using testkit::HeldTextEq;
using testkit::RecordingSink;
using testkit::ScriptedPlatform;
using testkit::StringSource;

using testkit::withCrLf;

TEST(BufferedOutput, OnATerminalEveryLineEndWrites) {
  RecordingSink sink;
  BufferedOutput out(sink, TranslationTable::heldWithCrLf(), OutputBuffering::AtLineEnds);
  out.write("\xCE\xEC:\t");
  EXPECT_TRUE(sink.writes.empty());  // nothing before a line end or a flush
  out.endLine();
  out.write("a\nb");
  out.writeRaw("\x1b[H\n");  // as it is: no CR added
  out.flush();
  out.flush();  // nothing pending: no write
  EXPECT_EQ(sink.writes, (std::vector<std::string>{"\xCE\xEC:\t\r\n", "a\r\nb\x1b[H\n"}));
}

TEST(BufferedOutput, OnAPipeLinesWaitForAFlush) {
  RecordingSink sink;
  BufferedOutput out(sink, TranslationTable::heldWithCrLf(), OutputBuffering::Full);
  for (int i = 0; i < 100; ++i) {
    out.write("line");
    out.endLine();
  }
  EXPECT_TRUE(sink.writes.empty());
  out.flush();
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += "line\r\n";
  EXPECT_EQ(sink.writes, std::vector<std::string>{expected});
}

TEST(BufferedOutput, HeldBytesStayBoundedAndArriveInOrder) {
  RecordingSink sink;
  sink.mostPerCall = 1000;  // a sink that takes part of each write
  BufferedOutput out(sink, TranslationTable::heldWithCrLf(), OutputBuffering::Full);
  std::string expected;
  for (int i = 0; i < 30000; ++i) {
    const std::string line = "line " + std::to_string(i);
    out.write(line);
    out.endLine();
    expected += line + "\r\n";
    ASSERT_LE(expected.size() - sink.taken(), BufferedOutput::kBufferSize);
  }
  out.flush();
  EXPECT_EQ(sink.all(), expected);
}

TEST(BufferedOutput, AFailedSinkDropsTheRestAndIsNotAskedAgain) {
  for (const OutputBuffering buffering : {OutputBuffering::AtLineEnds, OutputBuffering::Full}) {
    RecordingSink sink;
    sink.capacity = 10;  // then the reader goes away
    BufferedOutput out(sink, TranslationTable::heldWithCrLf(), buffering);
    out.write("0123456");
    out.endLine();
    out.write("789abc");
    out.flush();
    EXPECT_TRUE(out.failed());
    const std::size_t calls = sink.writes.size();
    out.write(std::string(3 * BufferedOutput::kBufferSize, 'x'));
    out.endLine();
    out.writeRaw("raw");
    out.flush();
    EXPECT_EQ(sink.writes.size(), calls);
    EXPECT_EQ(sink.all(), "0123456\r\n7");
  }
}

// A table that changes more than the line feed, as a terminal's does.
TranslationTable markedTable() {
  std::array<std::string, 256> table;
  for (int b = 0; b < 256; ++b) table[b] = std::string(1, static_cast<char>(b));
  table['\n'] = "\n\r";
  table[0xC2] = "<V>";
  table['\t'] = "";
  return TranslationTable::fromTable(table);
}

// Each fixed text, prepared or not, in every buffering and after a change
// of translation: the same writes as its lines written one by one.
TEST(BufferedOutput, FixedTextsAreWrittenAsTheirLines) {
  for (const OutputBuffering buffering : {OutputBuffering::AtLineEnds, OutputBuffering::Full}) {
    RecordingSink preparedSink;
    RecordingSink lineSink;
    BufferedOutput prepared(preparedSink, TranslationTable::heldWithCrLf(), buffering,
                            texts::kFixedTexts);
    BufferedOutput byLines(lineSink, TranslationTable::heldWithCrLf(), buffering);
    const auto writeAll = [&] {
      for (const FixedText& text : texts::kFixedTexts) {
        prepared.writeFixed(text);
        prepared.write("7.05");
        byLines.writeFixed(text);  // not prepared: line by line
        byLines.write("7.05");
      }
      const FixedText unlisted{0, "\xC2" "a\n\nb"};  // not the text at its index
      prepared.writeFixed(unlisted);
      byLines.writeFixed(unlisted);
      prepared.flush();
      byLines.flush();
    };
    writeAll();
    prepared.setTranslation(markedTable());
    byLines.setTranslation(markedTable());
    writeAll();
    EXPECT_EQ(preparedSink.writes, lineSink.writes);
    EXPECT_NE(preparedSink.all().find("<V>"), std::string::npos);
    if (buffering == OutputBuffering::AtLineEnds) {
      // The opening screen alone has 11 line ends, each written at once.
      EXPECT_GT(preparedSink.writes.size(), 2 * 11u);
    }
  }
}

// Fixed texts of every shape (empty, ending with a line end or not, several
// lines), written with the buffer nearly full and to a sink that fails
// part way: the prepared copy gives the same writes as the same texts
// written unprepared, and nothing reaches a sink after it failed.
TEST(BufferedOutput, FixedTextsAtTheEdgesAreWrittenAsTheirLines) {
  static const FixedText kEdgeTexts[] = {
      {0, ""}, {1, "one\n"}, {2, "a\nb"}, {3, "\xC2\n\nlast\n"}, {4, "x"}};
  const struct {
    const char* name;
    std::size_t prefill;   // raw bytes held before the texts
    std::size_t capacity;  // bytes the sink takes before it fails
  } cases[] = {
      {"empty buffer", 0, std::numeric_limits<std::size_t>::max()},
      {"buffer nearly full", BufferedOutput::kBufferSize - 3, std::numeric_limits<std::size_t>::max()},
      {"sink fails inside a text", 0, 9},
      {"sink fails at the first flush", BufferedOutput::kBufferSize - 3, 100},
  };
  for (const OutputBuffering buffering : {OutputBuffering::AtLineEnds, OutputBuffering::Full}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (buffering == OutputBuffering::Full ? ", pipe" : ", terminal"));
      RecordingSink preparedSink;
      RecordingSink lineSink;
      preparedSink.capacity = lineSink.capacity = c.capacity;
      BufferedOutput prepared(preparedSink, markedTable(), buffering, kEdgeTexts);
      BufferedOutput byLines(lineSink, markedTable(), buffering);
      const std::string fill(c.prefill, '.');
      std::string expected = fill;
      prepared.writeRaw(fill);
      byLines.writeRaw(fill);
      for (const FixedText& text : kEdgeTexts) {
        prepared.writeFixed(text);
        byLines.writeFixed(text);
      }
      // The start of a prepared text, at its index: not that text.
      const FixedText start{3, kEdgeTexts[3].held.substr(0, 2)};
      prepared.writeFixed(start);
      byLines.writeFixed(start);
      prepared.flush();
      byLines.flush();
      EXPECT_EQ(preparedSink.writes, lineSink.writes);
      expected += std::string("one\n\r") + "a\n\rb" + "<V>\n\r\n\rlast\n\r" + "x" + "<V>\n\r";
      EXPECT_EQ(preparedSink.all(), expected.substr(0, c.capacity));
      EXPECT_EQ(prepared.failed(), expected.size() > c.capacity);
    }
  }
}

TEST(BufferedOutput, AFixedTextIsOneCopyOfItsLines) {
  RecordingSink sink;
  BufferedOutput out(sink, TranslationTable::heldWithCrLf(), OutputBuffering::Full,
                     texts::kFixedTexts);
  out.writeFixed(texts::kRejection);
  out.flush();
  const testkit::DialogueScreens& held = testkit::screensHeld();
  ASSERT_EQ(sink.writes.size(), 1u);
  EXPECT_PRED_FORMAT2(HeldTextEq, sink.writes.front(), withCrLf(held.errorLine + held.prompt));
}

// The dialogue's writes on a pipe: each one ends where the program is about
// to wait (for a typed line or a key) or to end; nothing is written between.
TEST(BufferedOutput, TheDialogueOnAPipeWritesOnlyBeforeItWaits) {
  const testkit::DialogueScreens& held = testkit::screensHeld();
  const std::string opening = withCrLf(held.opening + held.prompt);
  const std::string rejected = withCrLf(held.errorLine + held.prompt);
  const std::string report = withCrLf(held.report("7.05", "40.49", "10.12", "30.37"));
  const struct {
    const char* name;
    std::size_t chunk;  // bytes the input gives at a time
    std::vector<std::string> writes;
  } cases[] = {
      // All lines at hand at once: one write before the first read, one
      // before the key.
      {"lines at hand", 100, {opening, rejected + rejected + rejected + report}},
      // A line at a time: every prompt goes out before its line is read.
      {"line by line", 1, {opening, rejected, rejected, rejected, report}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSink sink;
    BufferedOutput out(sink, TranslationTable::heldWithCrLf(), OutputBuffering::Full);
    struct LineSource final : ByteSource {
      StringSource lines;
      std::size_t chunk;
      explicit LineSource(std::size_t c) : lines("a\nb\nc\n7050\n", 100), chunk(c) {}
      // With chunk 1, one line per read, as a terminal gives them.
      std::size_t read(char* buffer, std::size_t capacity) override {
        if (chunk > 1) return lines.read(buffer, capacity);
        std::size_t n = 0;
        while (n < capacity && lines.read(buffer + n, 1) == 1 && buffer[n++] != '\n') {
        }
        return n;
      }
    } source(c.chunk);
    ConsoleInput input(source, &out);
    std::string effects;
    ScriptedPlatform platform(effects, {'n'});
    EXPECT_EQ(runDialogue(input, out, platform), 0);
    ASSERT_EQ(sink.writes.size(), c.writes.size());
    for (std::size_t i = 0; i < c.writes.size(); ++i) {
      EXPECT_PRED_FORMAT2(HeldTextEq, sink.writes[i], c.writes[i]) << "write " << i;
    }
  }
}

TEST(BufferedOutput, TheDialogueFlushesAtTheEndOfInput) {
  const testkit::DialogueScreens& held = testkit::screensHeld();
  RecordingSink sink;
  BufferedOutput out(sink, TranslationTable::heldWithCrLf(), OutputBuffering::Full);
  StringSource source("x\n", 100);
  ConsoleInput input(source, &out);
  std::string effects;
  ScriptedPlatform platform(effects, {});
  EXPECT_EQ(runDialogue(input, out, platform), 0);
  EXPECT_EQ(sink.all(), withCrLf(held.opening + held.prompt + held.errorLine + held.prompt + "\n"));
}

}  // namespace
}  // namespace sloperconsole
