// The window with huge input, on a real display server (run it on Xvfb):
//   window_huge_input [characters pasted, default 10000000] [--unlimited]
// --unlimited lifts the entry field's limit of 32767 characters, as the
// field was before it had one: the baseline.
// Prints, for a paste of that many characters into the entry field: the
// time until the field holds its text and has been repainted, the number
// of characters it holds, and the resident memory above the idle window;
// then, for Calculate on the text the field holds, the time from the click
// until the error box has been shown and painted, and until its details
// area with the whole message has been opened and painted.
// Ends with status 1, after its figures, when the field holds other than
// the paste's first 32767 characters (all of them with --unlimited) or the
// error box or its details did not appear.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "Unit1.h"
#include "sloperwin/main_routine.h"

namespace {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long statusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ':';
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

double milliseconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char* argv[]) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is known
  const long pasted = argc > 1 ? std::atol(argv[1]) : 10'000'000;
  const bool unlimited = argc > 2 && std::string(argv[2]) == "--unlimited";
  bool failed = false;
  const int status = sloperwin::runApplication(argc, argv, [pasted, unlimited, &failed] {
    using sloperwin::Form1;
    QTimer::singleShot(200, [pasted, unlimited, &failed] {
      if (unlimited) Form1->Edit1->setMaxLength(std::numeric_limits<int>::max());
      QApplication::processEvents();
      const long idle = statusKiB("VmRSS");

      QApplication::clipboard()->setText(QString(pasted, u'7') + u'x');
      const long withClipboard = statusKiB("VmRSS");
      Form1->Edit1->setFocus();
      QElapsedTimer timer;
      timer.start();
      Form1->Edit1->paste();
      Form1->repaint();
      const double pasteMs = milliseconds(timer);
      std::printf("paste of %ld characters: %.1f ms until the field is repainted; it holds %lld\n",
                  pasted + 1, pasteMs, static_cast<long long>(Form1->Edit1->text().size()));
      const long expectedLength = unlimited ? pasted + 1 : std::min(pasted + 1, 32767L);
      if (Form1->Edit1->text() != (QString(pasted, u'7') + u'x').left(expectedLength)) {
        std::fprintf(stderr, "the field does not hold the paste's first %ld characters\n", expectedLength);
        failed = true;
      }
      std::printf("resident memory above the idle window: %ld KiB after the paste "
                  "(%ld KiB of it the clipboard's text), peak %ld KiB\n",
                  statusKiB("VmRSS") - idle, withClipboard - idle, statusKiB("VmHWM") - idle);
      QApplication::clipboard()->clear();

      // The box is modal: its figures are taken from inside its loop.
      QTimer watch;
      bool shown = false;
      bool detailsShown = false;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        if (!shown) {
          box->repaint();
          shown = true;
          std::printf("Calculate to error box shown and painted: %.1f ms (box %dx%d)\n",
                      milliseconds(timer), box->width(), box->height());
          for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::ActionRole) {
              timer.restart();
              button->click();  // "Show Details..."
              QApplication::processEvents();
              box->repaint();
              detailsShown = true;
              std::printf("details area opened and painted: %.1f ms (box %dx%d)\n",
                          milliseconds(timer), box->width(), box->height());
            }
          }
          box->button(QMessageBox::Ok)->click();
        }
      });
      watch.start(0);
      timer.restart();
      Form1->Button1->click();
      watch.stop();
      if (!shown || !detailsShown) {
        std::fprintf(stderr, "the error box or its details did not appear\n");
        failed = true;
      }
      std::printf("peak resident memory above the idle window: %ld KiB\n", statusKiB("VmHWM") - idle);
      Form1->Close();
    });
    return sloperwin::runMainRoutine(Form1);
  });
  return failed ? 1 : status;
}
