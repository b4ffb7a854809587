// Runs the built sloperconsole as a real process: through pipes with no
// controlling terminal, or on a fresh pseudo-terminal.
#pragma once

#include <string>
#include <vector>

namespace sloperconsole::testkit {

struct ProcessResult {
  std::string output;
  int exitStatus = -1;   // the status the process exited with, or -1
  int signal = 0;        // the signal that ended it, or 0
  long maxRssKiB = 0;    // its peak resident memory
};

struct PipeOptions {
  bool closeStdin = false;   // start with the standard input closed
  bool closeStdout = false;  // start with the standard output closed
  bool readerGoesAway = false;  // close the pipe's reading end at once
  std::size_t repeat = 1;       // feed the input this many times...
  std::string trailer;          // ...then this once
};

// Feeds `input` to the program's standard input and collects its standard
// output. The program runs in a session of its own, without a terminal.
ProcessResult runPiped(const std::string& input, PipeOptions options = {});

// Runs the program with pipes for its streams and a pseudo-terminal as its
// controlling terminal, feeds `input`, waits until `marker` has been
// written, then closes the terminal's master side: the terminal goes away.
// With `ignoreHangup` the program starts with SIGHUP ignored, as under nohup.
ProcessResult runWhileTerminalGoesAway(const std::string& input, const std::string& marker,
                                       bool ignoreHangup);

// A program on the slave side of a pseudo-terminal, driven from the master.
// When the program ends, the harness reports how many typed bytes it left
// unread on the terminal, as "\n[exit=S left=N]".
class PtySession {
 public:
  explicit PtySession(const std::vector<std::string>& environment);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads until `marker` has appeared in the output after `from`; returns
  // its position, or std::string::npos after a few seconds without it.
  std::size_t waitFor(const std::string& marker, std::size_t from = 0);
  void type(const std::string& bytes);
  // Waits for the end report; false when it never came.
  bool waitForEnd(int& exitStatus, int& leftBytes);

  const std::string& output() const { return output_; }

 private:
  bool readSome(int timeoutMs);

  int master_ = -1;
  int pid_ = -1;
  std::string output_;
};

}  // namespace sloperconsole::testkit
