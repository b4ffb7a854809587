// Helpers for the tests that run Qt: a fresh application object per test,
// Qt's connection warnings as test failures, and a watcher that answers
// the modal error boxes.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sloperwin/application.h"
#include "sloperwin/format_settings.h"

#include <ostream>

// Readable values in the tests' failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(QChar c, std::ostream* out) { PrintTo(QString(c), out); }
inline void PrintTo(const QColor& colour, std::ostream* out) { *out << colour.name().toStdString(); }
inline void PrintTo(const QRect& r, std::ostream* out) {
  *out << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QPoint& p, std::ostream* out) { *out << p.x() << ',' << p.y(); }

namespace sloperwin::testkit {

// argc/argv for the Qt application of each test.
int& testArgc();
char** testArgv();

// Routes Qt's messages to the standard error stream and fails the running
// test on the warnings Qt gives for signals and slots that cannot be bound.
void installMessageHandler();

// A test whose Qt clean-up in runApplication is stuck (Qt's Wayland client
// at times never ends its threads) ends the test program with the tests'
// result: 0 when the running test is the last one to run, called
// checksDone() and failed nothing, and no test before it failed; else 1. A test on a
// platform where this can happen makes its checks inside its main routine,
// then calls checksDone(). The test programs' main sets it.
void endStuckTest(int status);
// Marks the running test's checks as complete (see endStuckTest).
void checksDone();

// The separator the tests expect from the regional settings they run under
// (SLOPERWIN_TEST_EXPECTED_SEPARATOR, "." when unset).
QChar expectedSeparator();

// Each test gets its own Qt application and global Application.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<TApplication> application_;
};

// What an error box showed.
struct BoxRecord {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::TextFormat textFormat = Qt::AutoText;
  QString detailedText;
  const QWidget* parent = nullptr;
  QIcon windowIcon;
};

// While it lives, answers every modal message box with a click on its OK
// button and records it; `whileOpen` runs first, with the box still open.
class BoxWatcher {
 public:
  explicit BoxWatcher(std::function<void(QMessageBox&)> whileOpen = {});
  ~BoxWatcher();
  BoxWatcher(const BoxWatcher&) = delete;
  BoxWatcher& operator=(const BoxWatcher&) = delete;

  const std::vector<BoxRecord>& boxes() const { return boxes_; }

 private:
  void poll();

  QTimer timer_;
  std::function<void(QMessageBox&)> whileOpen_;
  std::vector<BoxRecord> boxes_;
};

// Runs `step` once the event loop has started (a zero-time timer).
void whenLoopRuns(std::function<void()> step);

// The window as its description (Unit1.ui) gives it, read through the form
// uic makes of it, set up on a widget of its own that is never shown.
struct DescribedWindow {
  QString title;
  QSize size;    // in window pixels at scale 1
  QPoint place;  // the frame's top-left corner on the screen ("Left", "Top")
};
// Needs the test's QApplication. Example: a description with the geometry
// 0, 0, 200 x 100, Left 10 and Top 20 gives size 200 x 100 and place 10, 20.
DescribedWindow describedWindow();

// The tests' hand-written expectations of the window, from their one home,
// window/tests/expected_results.txt and expected_window.txt (read by the
// Python tests too, window/testkit/expected.py), built into the kit, so that
// a test under Wine reads them as well. A key the files lack, or hold twice,
// throws std::runtime_error, which fails the test.

// The texts of Label3, Label4, Label6 and Label7 after Calculate of
// `frequency` (kHz, as typed) under the decimal `separator`.
// Example: ("7050", ',') -> {"L: 40,49 m.", "A: 30,37 m.", "B: 10,12 m.", "R = 75 Om."}.
std::vector<QString> expectedResults(const QString& frequency, QChar separator);
// What assistive technology is told after Calculate of `frequency` under
// `separator`; `typed`, the frequency as typed without its blanks, where it
// differs from `frequency`. Example: ("7050", '.') -> "Частота 7050 кГц:
// L: 40.49 m. A: 30.37 m. B: 10.12 m. R = 75 Om.".
QString expectedAnnouncement(const QString& frequency, QChar separator, const QString& typed = {});

// A control as expected_window.txt gives it.
struct ExpectedControl {
  QString name;
  QRect box;
  bool fitsText = false;          // the label fits its width to its text: box's width 0
  std::optional<QString> text;    // none: any text, or the control has none
  std::optional<QString> accessibleName;  // none: its text, whatever it is
};
struct ExpectedWindow {
  QString title;
  QSize size;    // in window pixels at scale 1
  QPoint place;  // the frame's top-left corner on the screen
  std::vector<ExpectedControl> controls;  // in the order of the window's children
};
const ExpectedWindow& expectedWindow();

// The shown window as painted for the screen, in device pixels: its
// backing store brought up to date, each 32-bit pixel taken as opaque, as
// the screen takes it (GDI's drawing under the Windows styles leaves the
// alpha byte at 0). For QWidget::grab() the Windows style composes its
// themed parts in a buffer of its own, where Wine's transparent edges of an
// entry field's border leave its frame as its corners only (docs/wine-entry-frame/README.md).
// Example: a 276 x 408 window at ratio 2 gives 552 x 816.
QImage paintedForScreen(QWidget& window);

// The mean absolute difference of the grey levels of two images of one
// size, 0 to 255. Example: all black against all white gives 255.
double meanDifference(const QImage& a, const QImage& b);

// `image` with premultiplied colours, in which two images that show the
// same pixels compare equal whatever their formats (fully transparent
// pixels all become 0). Example: an ARGB32 pixel 0x00ffffff gives 0.
inline QImage premultiplied(const QImage& image) {
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace sloperwin::testkit
