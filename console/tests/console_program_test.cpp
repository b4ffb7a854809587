// The built program as a user meets it: through pipes and on a terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <stdexcept>
#include <string>
#include <vector>

#include "dialogue_screens.h"
#include "expected_text.h"
#include "process_harness.h"

namespace sloperconsole {
namespace {

using testkit::JobResult;
using testkit::PipeOptions;
using testkit::PipeSession;
using testkit::ProcessResult;
using testkit::PtySession;
using testkit::runAsBackgroundJob;
using testkit::runPiped;
using testkit::runWhileTerminalGoesAway;

// Piped output: Windows-1251 bytes, every line end CR LF.
std::string piped(const std::string& utf8) { return testkit::withCrLf(testkit::encode(utf8, "CP1251")); }

const testkit::DialogueScreens& kScreens = testkit::screensUtf8();
const std::string& kOpening = kScreens.opening;
const std::string& kPrompt = kScreens.prompt;
const std::string& kError = kScreens.errorLine;
const std::string& kQuestion = kScreens.question;
const std::string kReport7050 = kScreens.report("7.05", "40.49", "10.12", "30.37");

TEST(PipedDialogue, BytesAreExactlyTheDialogue) {
  const struct {
    const char* name;
    std::string input;
    std::string expected;
  } cases[] = {
      {"accepted", "7050\n", kOpening + kPrompt + kReport7050},
      {"crlf line ends", "7050\r\n", kOpening + kPrompt + kReport7050},
      {"rejections and blank lines", "999\n\n  \nabc\n7050,5 kHz\n",
       kOpening + kPrompt + kError + kPrompt + kError + kPrompt + kReport7050},
      {"no last line end", "7050", kOpening + kPrompt + kReport7050},
      {"end of input", "", kOpening + kPrompt + "\n"},
      {"end after rejections", "1\n2\n", kOpening + kPrompt + kError + kPrompt + kError + kPrompt + "\n"},
      {"nul and high bytes", std::string("\0\xff\xd0\xa7\n7050\n", 10),
       kOpening + kPrompt + kError + kPrompt + kReport7050},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult r = runPiped(c.input);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.output, piped(c.expected));
  }
}

TEST(PipedDialogue, ClosedOrVanishingStreamsStillEndWithStatusZero) {
  PipeOptions closeStdin;
  closeStdin.closeStdin = true;
  const ProcessResult closedIn = runPiped("", closeStdin);
  EXPECT_EQ(closedIn.exitStatus, 0);
  EXPECT_EQ(closedIn.output, piped(kOpening + kPrompt + "\n"));

  PipeOptions closeStdout;
  closeStdout.closeStdout = true;
  const ProcessResult closedOut = runPiped("7050\n", closeStdout);
  EXPECT_EQ(closedOut.exitStatus, 0);
  EXPECT_EQ(closedOut.output, "");

  PipeOptions readerGoesAway;
  readerGoesAway.readerGoesAway = true;
  const ProcessResult brokenPipe = runPiped("x\nx\nx\n7050\n", readerGoesAway);
  EXPECT_EQ(brokenPipe.signal, 0);
  EXPECT_EQ(brokenPipe.exitStatus, 0);
}

// A program that drives the dialogue through pipes waits for each prompt
// before it answers: everything up to the prompt, and nothing after it, has
// arrived by then, though a pipe's output is buffered.
TEST(PipedDialogue, EachPromptArrivesBeforeItsAnswerIsNeeded) {
  PipeSession session;
  std::string expected = piped(kOpening + kPrompt);
  const auto answer = [&](const std::string& line, const std::string& reply) {
    session.type(line);
    const std::size_t from = expected.size();
    expected += piped(reply);
    ASSERT_NE(session.waitFor(piped(reply), from), std::string::npos)
        << "after " << line << ": " << session.output().substr(from);
    EXPECT_EQ(session.output(), expected);
  };
  ASSERT_NE(session.waitFor(expected), std::string::npos) << session.output();
  EXPECT_EQ(session.output(), expected);
  answer("abc\n", kError + kPrompt);
  answer("\n   \n999.5\n", kError + kPrompt);  // blank lines are no answer
  answer("7050\n", kReport7050);
  const ProcessResult end = session.finish();  // no terminal: no key, the end
  EXPECT_EQ(end.exitStatus, 0);
  EXPECT_EQ(end.output, expected);
}

// The reader leaves while output is held: the rest is dropped, the input is
// still read to its end, and the status stays 0.
TEST(PipedDialogue, AReaderLeavingMidBufferEndsWithStatusZero) {
  std::string input;
  for (int i = 0; i < 100000; ++i) input += "x\n";
  PipeOptions leaves;
  leaves.readerLeavesAfter = 100000;
  const ProcessResult r = runPiped(input, leaves);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitStatus, 0);
  ASSERT_GE(r.output.size(), leaves.readerLeavesAfter);
  std::string expected = piped(kOpening + kPrompt);
  const std::string rejected = piped(kError + kPrompt);
  while (expected.size() < r.output.size()) expected += rejected;
  EXPECT_EQ(r.output, expected.substr(0, r.output.size()));
}

TEST(PipedDialogue, ManyRejectedLinesThenOneAccepted) {
  std::string input;
  std::string expected = kOpening + kPrompt;
  for (int i = 0; i < 2000; ++i) {
    input += i % 2 ? "999.99\n" : "not a number at all\n";
    expected += kError + kPrompt;
  }
  input += "1e3\n";
  expected += kScreens.report("1", "285.48", "71.37", "214.11");
  const ProcessResult r = runPiped(input);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.output, piped(expected));
}

// One line of 1 GiB of digits, then the end of the input: the line is
// rejected (the number is far too large) without ever being held.
TEST(PipedDialogue, AGibibyteLineIsReadInBoundedMemory) {
  const std::string mebibyte(1 << 20, '7');
  PipeOptions gibibyte;
  gibibyte.repeat = 1024;
  gibibyte.trailer = "\n";
  const ProcessResult r = runPiped(mebibyte, gibibyte);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.output, piped(kOpening + kPrompt + kError + kPrompt + "\n"));
  EXPECT_LT(r.maxRssKiB, 64 * 1024) << "peak resident memory, KiB";
}

TEST(PipedDialogue, ATerminalThatGoesAwayAtTheQuestion) {
  const std::string question = testkit::encode(kQuestion, "CP1251");
  // Under nohup the key read fails and the program ends as after any
  // other key: the screen cleared (nothing to clear in a pipe), status 0.
  const ProcessResult ignored = runWhileTerminalGoesAway("7050\n", question, true);
  EXPECT_EQ(ignored.exitStatus, 0);
  EXPECT_EQ(ignored.output, piped(kOpening + kPrompt + kReport7050));
  // Otherwise the hangup signal ends it, the system's default.
  const ProcessResult hungUp = runWhileTerminalGoesAway("7050\n", question, false);
  EXPECT_EQ(hungUp.signal, SIGHUP) << "status " << hungUp.exitStatus;
  EXPECT_EQ(hungUp.output, piped(kOpening + kPrompt + kReport7050));
}

// A job in the background whose terminal reads fail (its stop signals
// ignored): the key cannot be read, and the program ends as after any
// other key, with status 0, the key left on the terminal and the terminal's
// settings given back.
TEST(PipedDialogue, ABackgroundJobThatCannotReadTheKey) {
  const JobResult job = runAsBackgroundJob("7050\n", testkit::encode(kQuestion, "CP1251"), "y");
  EXPECT_EQ(job.process.signal, 0);
  EXPECT_EQ(job.process.exitStatus, 0);
  EXPECT_EQ(job.process.output, piped(kOpening + kPrompt + kReport7050));
  EXPECT_EQ(job.unread, "y");
  EXPECT_EQ(job.after.c_lflag, job.before.c_lflag);
  EXPECT_EQ(job.after.c_iflag, job.before.c_iflag);
  EXPECT_EQ(job.after.c_cc[VMIN], job.before.c_cc[VMIN]);
  EXPECT_EQ(job.after.c_cc[VTIME], job.before.c_cc[VTIME]);
}

// On a terminal: the locale's charset, the console effects as escape
// sequences, the answer read as one key without echo.
const std::string kColours = "\x1b[34;107m";
const std::string kSize = "\x1b[8;17;70t";
const std::string kClear = "\x1b[H\x1b[2J\x1b[3J";
// The terminal's own colours, and the screen below the cursor erased in them.
const std::string kGiveBack = "\x1b[0m\x1b[J";
// Before the opening screen: the colours, the size, and the screen cleared
// in the colours.
const std::string kStart = kColours + kSize + kClear;

// Terminal output: the terminal turns each line feed into CR LF.
std::string onTerminal(const std::string& utf8, const char* charset = "UTF-8") {
  return testkit::withCrLf(testkit::encode(utf8, charset));
}

TEST(TerminalDialogue, ReadableRussianEffectsAndASecondCycle) {
  PtySession session({"LANG=C.UTF-8", "TERM=xterm"});
  const std::string prompt = onTerminal(kPrompt);
  ASSERT_NE(session.waitFor(prompt), std::string::npos) << session.output();
  EXPECT_EQ(session.output(), kStart + onTerminal(kOpening + kPrompt));

  session.type("7050\r");
  const std::string question = onTerminal(kQuestion);
  const std::size_t firstQuestion = session.waitFor(question);
  ASSERT_NE(firstQuestion, std::string::npos) << session.output();
  // The typed line is echoed by the terminal, then the screen is cleared.
  EXPECT_EQ(session.output(),
            kStart + onTerminal(kOpening + kPrompt) + "7050\r\n" + kClear + onTerminal(kReport7050));

  session.type("y");
  const std::size_t afterFirst = firstQuestion + question.size();
  ASSERT_NE(session.waitFor(prompt, afterFirst), std::string::npos) << session.output();
  // No echo of the key; colours and size are not set again.
  EXPECT_EQ(session.output().substr(afterFirst), kClear + onTerminal(kOpening + kPrompt));

  session.type("14100\r");
  ASSERT_NE(session.waitFor(question, afterFirst), std::string::npos);
  session.type("\x1b[A");  // an arrow key ends it, and none of it is left over
  int status = -1;
  int left = -1;
  ASSERT_TRUE(session.waitForEnd(status, left)) << session.output();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(left, 0);
  const std::string& out = session.output();
  EXPECT_NE(out.find(onTerminal(kScreens.report("14.1", "20.25", "5.06", "15.19"))), std::string::npos);
  EXPECT_EQ(out.find(kColours, 1), std::string::npos);
  EXPECT_EQ(out.find(kSize, kColours.size() + 1), std::string::npos);
  // Cleared after the answer, nothing of the key shown, the terminal's own
  // colours given back; no size was known, so none is asked for.
  const std::size_t lastQuestion = out.rfind(question);
  EXPECT_EQ(out.substr(lastQuestion + question.size()), kClear + kGiveBack + "\r\n[exit=0 left=0 settings=kept]\r\n");
}

TEST(TerminalDialogue, EveryOtherKeyEndsWithStatusZeroAndLeavesNothing) {
  const struct {
    const char* name;
    std::string key;
  } keys[] = {
      {"n", "n"},
      {"Enter", "\r"},
      {"Ctrl+C", "\x03"},
      {"Escape", "\x1b"},
      {"F5", "\x1b[15~"},
      {"cursor key in application mode", "\x1bOB"},
      {"Cyrillic letter on the Y key", "\xd0\xbd"},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    PtySession session({"LANG=C.UTF-8", "TERM=xterm"});
    ASSERT_NE(session.waitFor(onTerminal(kPrompt)), std::string::npos);
    session.type("7050\r");
    ASSERT_NE(session.waitFor(onTerminal(kQuestion)), std::string::npos);
    session.type(k.key);
    int status = -1;
    int left = -1;
    ASSERT_TRUE(session.waitForEnd(status, left)) << session.output();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(left, 0);
  }
}

TEST(TerminalDialogue, TextsFollowTheLocaleCharset) {
  const struct {
    std::vector<std::string> locale;  // the locale variables set
    const char* charset;
  } cases[] = {
      {{"LANG=ru_RU.KOI8-R"}, "KOI8-R"},
      {{"LANG=ru_RU.UTF-8"}, "UTF-8"},
      {{"LANG=C"}, "UTF-8"},
      {{}, "UTF-8"},  // no locale named at all
      // The first variable that is set and not empty names it.
      {{"LC_ALL=", "LC_CTYPE=ru_RU.KOI8-R", "LANG=ru_RU.UTF-8"}, "KOI8-R"},
      {{"LC_ALL=ru_RU.KOI8-R", "LANG=ru_RU.UTF-8"}, "KOI8-R"},
      // No such locale: the charset its name carries.
      {{"LANG=xx_YY.CP1251"}, "CP1251"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> environment = c.locale;
    environment.push_back("TERM=xterm");
    SCOPED_TRACE(::testing::PrintToString(environment));
    PtySession session(environment);
    const std::string prompt = onTerminal(kPrompt, c.charset);
    ASSERT_NE(session.waitFor(prompt), std::string::npos) << session.output();
    EXPECT_EQ(session.output(), kStart + onTerminal(kOpening + kPrompt, c.charset));
    session.type("\x04");  // end of input at the start of a line
    int status = -1;
    int left = -1;
    ASSERT_TRUE(session.waitForEnd(status, left)) << session.output();
    EXPECT_EQ(status, 0);
  }
}

// However the program ends on a terminal of 24 lines and 80 columns, it
// gives the terminal back: its own colours and, where the terminal took
// the program's size, its size before.
TEST(TerminalDialogue, TheTerminalIsGivenBackAtTheEnd) {
  const std::string oldSize = "\x1b[8;24;80t";
  const struct {
    const char* name;
    bool takesSize;     // the terminal takes the size asked for
    bool atQuestion;    // the end comes at the question, else at the prompt
    std::function<void(PtySession&)> end;
    int status;
    std::string after;  // the output after the question or the prompt, to the report
  } cases[] = {
      {"n, the size taken", true, true, [](PtySession& s) { s.type("n"); }, 0, kClear + kGiveBack + oldSize},
      {"n, the size refused", false, true, [](PtySession& s) { s.type("n"); }, 0, kClear + kGiveBack},
      {"end of input", true, false, [](PtySession& s) { s.type("\x04"); }, 0, "\r\n" + kGiveBack + oldSize},
      {"Ctrl+C at the prompt", true, false, [](PtySession& s) { s.type("\x03"); }, 128 + SIGINT,
       "^C" + kGiveBack + oldSize},
      {"Ctrl+C at the prompt, the size refused", false, false, [](PtySession& s) { s.type("\x03"); },
       128 + SIGINT, "^C" + kGiveBack},
      {"SIGTERM at the question", true, true, [](PtySession& s) { s.signalForeground(SIGTERM); },
       128 + SIGTERM, kGiveBack + oldSize},
      {"SIGHUP at the prompt", true, false, [](PtySession& s) { s.signalForeground(SIGHUP); },
       128 + SIGHUP, kGiveBack + oldSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession session({"LANG=C.UTF-8", "TERM=xterm"}, 24, 80);
    const std::string prompt = onTerminal(kPrompt);
    ASSERT_NE(session.waitFor(prompt), std::string::npos) << session.output();
    if (c.takesSize) session.resize(17, 70);
    std::string mark = prompt;
    if (c.atQuestion) {
      session.type("7050\r");
      mark = onTerminal(kQuestion);
      ASSERT_NE(session.waitFor(mark), std::string::npos) << session.output();
    }
    c.end(session);
    int status = -1;
    int left = -1;
    bool kept = false;
    ASSERT_TRUE(session.waitForEnd(status, left, kept)) << session.output();
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(kept) << "the terminal's settings changed";
    const std::string& out = session.output();
    const std::size_t from = out.rfind(mark) + mark.size();
    EXPECT_EQ(out.substr(from, out.find("\r\n[exit=", from) - from), c.after);
  }
}

// Started as nohup starts it, with SIGHUP ignored, the program leaves the
// signal ignored: a hang-up signal does not end it, and it still gives
// the terminal back when it ends.
TEST(TerminalDialogue, UnderNohupAHangUpSignalIsStillIgnored) {
  PtySession session({"LANG=C.UTF-8", "TERM=xterm"}, 24, 80, {SIGHUP});
  const std::string prompt = onTerminal(kPrompt);
  ASSERT_NE(session.waitFor(prompt), std::string::npos) << session.output();
  session.signalForeground(SIGHUP);
  session.type("7050\r");
  const std::string question = onTerminal(kQuestion);
  ASSERT_NE(session.waitFor(question), std::string::npos) << session.output();
  session.type("n");
  int status = -1;
  int left = -1;
  ASSERT_TRUE(session.waitForEnd(status, left)) << session.output();
  EXPECT_EQ(status, 0);
  const std::string& out = session.output();
  const std::size_t from = out.rfind(question) + question.size();
  EXPECT_EQ(out.substr(from, out.find("\r\n[exit=", from) - from), kClear + kGiveBack);
}

// The program asks the terminal nothing before its first screen: a line
// typed ahead, before the program has even started, is its first answer.
TEST(TerminalDialogue, ALineTypedAheadIsTheFirstAnswer) {
  PtySession session({"LANG=C.UTF-8", "TERM=xterm"}, 24, 80);
  session.type("7050\r");
  ASSERT_NE(session.waitFor(onTerminal(kQuestion)), std::string::npos) << session.output();
  EXPECT_NE(session.output().find(onTerminal(kReport7050)), std::string::npos) << session.output();
  session.type("n");
  int status = -1;
  int left = -1;
  ASSERT_TRUE(session.waitForEnd(status, left)) << session.output();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace sloperconsole
