// Runs the built sloperconsole as a real process: through pipes with no
// controlling terminal, or on a fresh pseudo-terminal.
#pragma once

#include <termios.h>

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
  std::size_t readerLeavesAfter = 0;  // ...or once this many bytes came (0: never)
  std::size_t repeat = 1;       // feed the input this many times...
  std::string trailer;          // ...then this once
};

// Feeds `input` to the program's standard input and collects its standard
// output. The program runs in a session of its own, without a terminal.
ProcessResult runPiped(const std::string& input, PipeOptions options = {});

// Runs the program with pipes for its streams and a pseudo-terminal as its
// controlling terminal, feeds `input`, waits until `marker` has been
// written, then closes the terminal's master side: the terminal goes away.
// The program is stopped while it goes, so that it finds the terminal gone
// for good when it goes on (the hangup continues it), never half gone.
// With `ignoreHangup` the program starts with SIGHUP ignored, as under nohup.
ProcessResult runWhileTerminalGoesAway(const std::string& input, const std::string& marker,
                                       bool ignoreHangup);

struct JobResult {
  ProcessResult process;
  termios before{};    // the terminal's settings when the job started...
  termios after{};     // ...and after it ended
  std::string unread;  // typed on the terminal and never read
};

// Runs the program as a job in the background of a terminal's session:
// pipes for its streams, a pseudo-terminal as its controlling terminal, a
// process group other than the terminal's foreground one, and the terminal's
// stop signals (SIGTTIN, SIGTTOU) ignored, so that a read of the terminal
// fails instead of stopping it. Feeds `input`; once `marker` has been
// written, types `key` on the terminal.
JobResult runAsBackgroundJob(const std::string& input, const std::string& marker, const std::string& key);

// A running program driven through its streams: typed bytes go in, its
// output is collected as it comes. The program is killed, if still
// running, when the session ends.
class ProgramSession {
 public:
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // Reads until `marker` has appeared in the output after `from`; returns
  // its position, or std::string::npos after a few seconds without it.
  std::size_t waitFor(const std::string& marker, std::size_t from = 0);
  void type(const std::string& bytes);

  const std::string& output() const { return output_; }

 protected:
  ProgramSession() = default;
  ~ProgramSession();
  bool readSome(int timeoutMs);

  int typedFd_ = -1;  // where typed bytes go
  int outputFd_ = -1;  // where the output comes from (may be typedFd_)
  int pid_ = -1;
  std::string output_;
};

// A program on the slave side of a pseudo-terminal, driven from the master.
// When the program ends, the harness reports how many typed bytes it left
// unread on the terminal and whether the terminal's settings are those it
// had before the program, as "\n[exit=S left=N settings=kept|changed]"; S
// is 128 + the signal's number when a signal ended the program. The
// program's session leader ignores SIGHUP, SIGINT, SIGQUIT and SIGTERM,
// which the program itself does not.
class PtySession final : public ProgramSession {
 public:
  // A terminal of `lines` and `columns` (0: a size unknown, as the kernel
  // makes it); the program starts with the signals `ignored` ignored, as
  // nohup starts a program with SIGHUP.
  explicit PtySession(const std::vector<std::string>& environment, int lines = 0, int columns = 0,
                      const std::vector<int>& ignored = {});
  // Waits for the end report; false when it never came.
  bool waitForEnd(int& exitStatus, int& leftBytes);
  // The same, and whether the settings were kept.
  bool waitForEnd(int& exitStatus, int& leftBytes, bool& settingsKept);
  // The terminal takes a new size, as an emulator does (SIGWINCH).
  void resize(int lines, int columns);
  // Sends `signal` to the terminal's foreground process group.
  void signalForeground(int signal);
};

// The program with pipes for its standard input and output and no
// controlling terminal, as another program drives it.
class PipeSession final : public ProgramSession {
 public:
  PipeSession();
  // Closes the standard input, collects the rest of the output and waits
  // for the end (a few seconds at most, then the program is killed).
  ProcessResult finish();
};

}  // namespace sloperconsole::testkit
