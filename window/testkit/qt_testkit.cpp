/*
 * Turns the tab-separated expectation texts into the values that the window tests compare with,
 * and gives those tests an application, a way through modal message boxes and a way out of a hung
 * clean-up. A malformed or ambiguous expectation throws instead of yielding a default.
 * ApplicationTest makes a new application for each test, and BoxWatcher answers boxes from a timer
 * while the test is blocked in them. checksDone and endStuckTest share one marker, which decides
 * whether a process stuck in Qt may still end as passed.
 */
#include "qt_testkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "expected_files.h"
#include "ui_Unit1.h"

namespace sloperwin::testkit {

namespace {

// Static storage, because Qt's application object keeps referring to argc and argv for as long as
// it lives.
char programName[] = "sloperwin_ui_tests";
char* arguments[] = {programName, nullptr};
int argumentCount = 1;

// Qt reports a failed connection only as a message and carries on, so a warning that names one of
// the connecting functions fails the running test. Debug and info messages are only printed.
void handleMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  const bool bindingFailed = message.contains(QLatin1String("connectSlotsByName")) ||
                             message.contains(QLatin1String("QObject::connect"));
  if (type != QtDebugMsg && type != QtInfoMsg && bindingFailed) {
    ADD_FAILURE() << "Qt could not bind a signal: " << message.toStdString();
  }
}

// The lines of an expectation file that are no comment, as TAB-separated fields.
std::vector<QStringList> fieldsOf(const char* text) {
  std::vector<QStringList> lines;
  for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
    // A comment has its '#' in the first column; an indented one would be read as data.
    if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
    lines.push_back(line.split(u'\t'));
  }
  return lines;
}

[[noreturn]] void missing(const QString& what) {
  throw std::runtime_error("window/tests/expected_*.txt: " + what.toStdString());
}

// The fields after `key` of the one line that starts with it.
QStringList one(const char* text, const QString& key) {
  std::vector<QStringList> found;
  for (const QStringList& fields : fieldsOf(text)) {
    if (fields.front() == key) found.push_back(fields.mid(1));
  }
  // A key given twice is refused like a missing one, so no line silently wins over another.
  if (found.size() != 1) missing(QStringLiteral("not one line \"%1\"").arg(key));
  return found.front();
}

// Reads an optional text: "*" and "-" give no value, "=" repeats `same`, and anything else stands
// for itself.
std::optional<QString> textField(const QString& field, std::optional<QString> same) {
  if (field == u"*" || field == u"-") return std::nullopt;
  if (field == u"=") return same;
  return field;
}

ExpectedWindow readExpectedWindow() {
  ExpectedWindow window;
  window.title = one(kExpectedWindow, QStringLiteral("title")).value(0);
  const QStringList size = one(kExpectedWindow, QStringLiteral("size"));
  const QStringList place = one(kExpectedWindow, QStringLiteral("place"));
  if (size.size() != 2 || place.size() != 2) missing(QStringLiteral("size or place not two numbers"));
  window.size = QSize(size[0].toInt(), size[1].toInt());
  window.place = QPoint(place[0].toInt(), place[1].toInt());
  for (const QStringList& fields : fieldsOf(kExpectedWindow)) {
    if (fields.front() != u"control") continue;
    if (fields.size() != 5) missing(QStringLiteral("a control line without its four fields: ") + fields.join(u' '));
    ExpectedControl control;
    control.name = fields[1];
    const QStringList box = fields[2].split(u' ');
    if (box.size() != 4) missing(QStringLiteral("a box not of four fields: ") + fields[2]);
    // A "-" as the width marks a control sized by its text: "10 20 - 13" gives fitsText and the
    // box (10, 20, 0, 13), whose zero width is only a placeholder.
    control.fitsText = box[2] == u"-";
    control.box = QRect(box[0].toInt(), box[1].toInt(), control.fitsText ? 0 : box[2].toInt(), box[3].toInt());
    control.text = textField(fields[3], std::nullopt);
    // The accessible name is read after the text, since "=" here means the text just read.
    control.accessibleName = textField(fields[4], control.text);
    window.controls.push_back(control);
  }
  return window;
}

}  // namespace

std::vector<QString> expectedResults(const QString& frequency, QChar separator) {
  std::vector<std::vector<QString>> found;
  for (const QStringList& fields : fieldsOf(kExpectedResults)) {
    // The frequency is compared as text, not as a number: "7.0" does not find a line written "7".
    if (fields.size() == 7 && fields[0] == u"results" && fields[1] == frequency && fields[2] == QString(separator)) {
      found.push_back({fields[3], fields[4], fields[5], fields[6]});
    }
  }
  if (found.size() != 1) missing(QStringLiteral("not one line of results for %1 kHz with '%2'").arg(frequency, separator));
  return found.front();
}

QString expectedAnnouncement(const QString& frequency, QChar separator, const QString& typed) {
  const std::vector<QString> results = expectedResults(frequency, separator);
  QStringList joined(results.begin(), results.end());
  QString text = one(kExpectedResults, QStringLiteral("announcement")).value(0);
  // An empty `typed` means that the frequency was typed just as the expectation file writes it.
  text.replace(QLatin1String("{typed}"), typed.isEmpty() ? frequency : typed);
  text.replace(QLatin1String("{results}"), joined.join(u' '));
  return text;
}

const ExpectedWindow& expectedWindow() {
  // Parsed on the first call; if that throws, the next call parses again.
  static const ExpectedWindow window = readExpectedWindow();
  return window;
}

int& testArgc() { return argumentCount; }
char** testArgv() { return arguments; }

void installMessageHandler() { qInstallMessageHandler(handleMessage); }

namespace {
std::atomic<const ::testing::TestInfo*> checkedTest{nullptr};
}  // namespace

// Remembers which test finished its checks, not just that one did, so a mark left by an earlier
// test does not count for a later one.
void checksDone() { checkedTest = ::testing::UnitTest::GetInstance()->current_test_info(); }

namespace {
// Whether `test` is the last test that this run runs (in the order they
// are declared: a shuffled run never has a last one here).
bool isLastToRun(const ::testing::UnitTest& unit, const ::testing::TestInfo* test) {
  if (GTEST_FLAG_GET(shuffle)) return false;
  const ::testing::TestInfo* last = nullptr;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      // Tests left out by a filter are passed over, so the last one here is the last that really
      // runs.
      if (suite.GetTestInfo(j)->should_run()) last = suite.GetTestInfo(j);
    }
  }
  return test != nullptr && test == last;
}
}  // namespace

// The main thread is held inside Qt, so the test results read here stay
// as they are while this reads them. A result counts a test that has not
// run yet as passed: whether all have run is told by the running one's
// place.
void endStuckTest(int) {
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  const ::testing::TestInfo* current = unit.current_test_info();
  // Exit code 0 needs all of this: the running test called checksDone, nothing has failed in the
  // run, and no later test would be lost by ending now.
  const bool passed = current != nullptr && checkedTest.load() == current && unit.failed_test_count() == 0 &&
                      !current->result()->Failed() && isLastToRun(unit, current);
  std::fprintf(stderr, "%s: Qt's clean-up is stuck; the test program ends %s\n",
               current != nullptr ? current->name() : "(no test)",
               passed ? "with its checks passed" : "as failed: not every check was made or passed");
  endStuckProcess(passed ? 0 : 1);
}

QChar expectedSeparator() {
  const QString value = qEnvironmentVariable("SLOPERWIN_TEST_EXPECTED_SEPARATOR");
  return value.size() == 1 ? value.front() : QChar(u'.');
}

void ApplicationTest::SetUp() {
  // A failure here leaves SetUp before the application is made, and the test body is then skipped.
  ASSERT_TRUE(maskFloatingPointExceptions());
  // Read again for each test, so a separator changed by one test does not reach the next.
  FormatSettings = readRegionalFormatSettings();
  application_ = std::make_unique<TApplication>(testArgc(), testArgv());
}

// Qt allows one application object at a time, so this one must go before the next SetUp.
void ApplicationTest::TearDown() { application_.reset(); }

BoxWatcher::BoxWatcher(std::function<void(QMessageBox&)> whileOpen)
    : whileOpen_(std::move(whileOpen)) {
  // A message box's exec() runs an event loop of its own, in which this timer still fires. The
  // lambda holds `this`, so the watcher must stay where it was built.
  QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
  timer_.start(10);
}

BoxWatcher::~BoxWatcher() { timer_.stop(); }

void BoxWatcher::poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  // Recorded before the callback and the click, either of which may change or close the box.
  boxes_.push_back(BoxRecord{box->windowTitle(), box->text(), box->icon(),
                             box->standardButtons(), box->textFormat(), box->detailedText(),
                             box->parentWidget(), box->windowIcon()});
  if (whileOpen_) whileOpen_(*box);
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  if (ok != nullptr) {
    QTest::mouseClick(ok, Qt::LeftButton);
  } else {
    ADD_FAILURE() << "the box has no OK button";
    // Without this the box would stay open and its exec() would never return.
    box->done(0);
  }
}

// A zero timer waits for the event loop, so the step can be queued before the blocking call that
// starts the loop.
void whenLoopRuns(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

// Builds the form on a plain widget that is never shown, to read the values as designed. A missing
// Left or Top property reads as 0.
DescribedWindow describedWindow() {
  QWidget widget;
  Ui::TForm1 form;
  form.setupUi(&widget);
  return {widget.windowTitle(), widget.size(),
          QPoint(widget.property("Left").toInt(), widget.property("Top").toInt())};
}

QImage paintedForScreen(QWidget& window) {
  // Paints at once rather than through a queued event; a hidden window would not be painted, so it
  // must be shown first.
  window.repaint();
  const QPaintDevice* device = window.backingStore()->paintDevice();
  if (device->devType() != QInternal::Image) return {};
  const auto& store = *static_cast<const QImage*>(device);
  if (store.depth() != 32) return store.convertToFormat(QImage::Format_RGB32);
  // Views the store's pixels as RGB32, which ignores their alpha byte. The copy() is needed
  // because this QImage only borrows memory that the next paint overwrites.
  return QImage(store.constBits(), store.width(), store.height(), store.bytesPerLine(), QImage::Format_RGB32).copy();
}

// Mean difference in grey level per pixel: greys 10 and 20 against 13 and 20 give 3 / 2 = 1.5. `a`
// must not be empty, and `b` must be at least as large.
double meanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
  }
  return sum / (a.width() * a.height());
}

}  // namespace sloperwin::testkit
