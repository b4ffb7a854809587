// Runs on a real X server (Xvfb): the window as the screen shows it after
// a calculation, saved as sloperwin-screenshot.png (with the screen around
// it) and sloperwin-window.png in the working folder.
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "Unit1.h"
#include "qt_testkit.h"
#include "sloperwin/main_routine.h"

namespace sloperwin {
namespace {

constexpr int kMargin = 20;  // screen around the window in the screenshot

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& wanted) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += wanted(image.pixelColor(x, y)) ? 1 : 0;
  }
  return count;
}

bool near(QColor a, QColor b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(RealScreen, WindowAfterACalculation) {
  QImage shot;
  testkit::DescribedWindow described;
  const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [&] {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      ADD_FAILURE() << "needs an X server, runs on " << QGuiApplication::platformName().toStdString();
      return 0;
    }
    described = testkit::describedWindow();
    testkit::whenLoopRuns([&] {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(Form1));
      QTest::mouseClick(Form1->Edit1, Qt::LeftButton);
      QTest::keyClicks(Form1->Edit1, QStringLiteral("7050"));
      QTest::mouseClick(Form1->Button1, Qt::LeftButton);
      // The screen shows the repainted results once its result rows are
      // as the window itself renders them.
      const QImage rendered = Form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QRect resultRows(24, 272, 240, 64);
      const bool resultsOnScreen = QTest::qWaitFor([&] {
        // Where the description puts the window, with the margin around it.
        const QRect around(described.place - QPoint(kMargin, kMargin),
                           described.size + QSize(2 * kMargin, 2 * kMargin));
        shot = Form1->screen()
                   ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                   .toImage()
                   .convertToFormat(QImage::Format_RGB32);
        return shot.copy(resultRows.translated(kMargin, kMargin)) == rendered.copy(resultRows);
      }, 10000);
      EXPECT_TRUE(resultsOnScreen) << "the X server did not show the results within 10 s";
      QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
    return runMainRoutine(Form1);
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(shot.size(), described.size + QSize(2 * kMargin, 2 * kMargin));
  ASSERT_TRUE(shot.save(QStringLiteral("sloperwin-screenshot.png")));
  // The window alone, for the picture in the README (DEVELOPMENT.md).
  ASSERT_TRUE(shot.copy(QRect(QPoint(kMargin, kMargin), described.size)).save(QStringLiteral("sloperwin-window.png")));

  // Window coordinates in the screenshot.
  const auto at = [&](int x, int y) { return shot.pixelColor(x + kMargin, y + kMargin); };
  const auto area = [](int left, int top, int right, int bottom) {
    return QRect(QPoint(left + kMargin, top + kMargin), QPoint(right + kMargin, bottom + kMargin));
  };
  const QColor background = at(5, 215);
  // The window stands where its description puts it: the screen's root
  // shows just outside.
  EXPECT_NE(shot.pixelColor(kMargin - 1, kMargin + 200), background);
  EXPECT_NE(shot.pixelColor(kMargin + 200, kMargin - 1), background);
  EXPECT_EQ(at(0, 0), background);

  // The picture: x 22 to 250 and y 40 to 200, white ground, black drawing;
  // the 6-pixel margins of its box stay background.
  for (int y = 41; y < 200; ++y) {
    EXPECT_EQ(at(21, y), background) << y;
    EXPECT_EQ(at(251, y), background) << y;
  }
  EXPECT_EQ(at(100, 201), background);
  EXPECT_EQ(at(23, 60), QColor(Qt::white));
  const int white = countPixels(shot, area(22, 40, 250, 200), [](QColor c) { return c == Qt::white; });
  const int dark = countPixels(shot, area(22, 40, 250, 200), [](QColor c) { return qGray(c.rgb()) < 100; });
  EXPECT_GT(white, 229 * 161 / 2);
  EXPECT_GT(dark, 800);

  // The results in their colours.
  const QColor crimson(0xDC, 0x14, 0x3C);
  const QColor cadetBlue(0x5F, 0x9E, 0xA0);
  EXPECT_GT(countPixels(shot, area(24, 288, 264, 336), [&](QColor c) { return near(c, crimson, 20); }), 20);
  EXPECT_GT(countPixels(shot, area(24, 272, 264, 287), [&](QColor c) { return near(c, cadetBlue, 20); }), 10);
  EXPECT_GT(countPixels(shot, area(24, 0, 256, 39), [&](QColor c) { return near(c, crimson, 20); }), 20);
}

}  // namespace
}  // namespace sloperwin
