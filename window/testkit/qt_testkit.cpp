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

#include "ui_Unit1.h"

namespace sloperwin::testkit {

namespace {

char programName[] = "sloperwin_ui_tests";
char* arguments[] = {programName, nullptr};
int argumentCount = 1;

void handleMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  const bool bindingFailed = message.contains(QLatin1String("connectSlotsByName")) ||
                             message.contains(QLatin1String("QObject::connect"));
  if (type != QtDebugMsg && type != QtInfoMsg && bindingFailed) {
    ADD_FAILURE() << "Qt could not bind a signal: " << message.toStdString();
  }
}

}  // namespace

int& testArgc() { return argumentCount; }
char** testArgv() { return arguments; }

void installMessageHandler() { qInstallMessageHandler(handleMessage); }

namespace {
std::atomic<const ::testing::TestInfo*> checkedTest{nullptr};
}  // namespace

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
  ASSERT_TRUE(maskFloatingPointExceptions());
  FormatSettings = readRegionalFormatSettings();
  application_ = std::make_unique<TApplication>(testArgc(), testArgv());
}

void ApplicationTest::TearDown() { application_.reset(); }

BoxWatcher::BoxWatcher(std::function<void(QMessageBox&)> whileOpen)
    : whileOpen_(std::move(whileOpen)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
  timer_.start(10);
}

BoxWatcher::~BoxWatcher() { timer_.stop(); }

void BoxWatcher::poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  boxes_.push_back(BoxRecord{box->windowTitle(), box->text(), box->icon(),
                             box->standardButtons(), box->textFormat(), box->detailedText(),
                             box->parentWidget(), box->windowIcon()});
  if (whileOpen_) whileOpen_(*box);
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  if (ok != nullptr) {
    QTest::mouseClick(ok, Qt::LeftButton);
  } else {
    ADD_FAILURE() << "the box has no OK button";
    box->done(0);
  }
}

void whenLoopRuns(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

DescribedWindow describedWindow() {
  QWidget widget;
  Ui::TForm1 form;
  form.setupUi(&widget);
  return {widget.windowTitle(), widget.size(),
          QPoint(widget.property("Left").toInt(), widget.property("Top").toInt())};
}

QImage paintedForScreen(QWidget& window) {
  window.repaint();
  const QPaintDevice* device = window.backingStore()->paintDevice();
  if (device->devType() != QInternal::Image) return {};
  const auto& store = *static_cast<const QImage*>(device);
  if (store.depth() != 32) return store.convertToFormat(QImage::Format_RGB32);
  return QImage(store.constBits(), store.width(), store.height(), store.bytesPerLine(), QImage::Format_RGB32).copy();
}

double meanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
  }
  return sum / (a.width() * a.height());
}

}  // namespace sloperwin::testkit
