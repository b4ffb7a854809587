// The whole program on a real display server, whichever Qt platform the
// environment names (xcb on Xvfb, wayland on a headless Wayland
// compositor), at the scale SLOPERWIN_TEST_EXPECTED_SCALE (1 when unset):
// starts, shows every control, calculates, shows the error box, and Close
// ends it with status 0. The window as painted after the calculation is
// saved as sloperwin-<platform>-<scale>x.png in the working folder.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <vector>

#ifndef SLOPERWIN_RENDERED_DRAWING
#include <QSvgRenderer>
#endif

#include "Unit1.h"
#include "qt_testkit.h"
#include "sloperwin/main_routine.h"

namespace sloperwin {
namespace {

int expectedScale() {
  const int scale = qEnvironmentVariableIntValue("SLOPERWIN_TEST_EXPECTED_SCALE");
  return scale > 0 ? scale : 1;
}

// The drawing as sharp as it can be at `size` device pixels: rendered
// straight from its SVG or, in builds that draw it from renderings made
// ahead of time, the rendering made for that size.
QImage renderedDrawing(QSize size) {
#ifdef SLOPERWIN_RENDERED_DRAWING
  return QImage(QStringLiteral(":/sloperwin/antenna@%1.png").arg(100 * size.height() / 161))
      .convertToFormat(QImage::Format_RGB32);
#else
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QSvgRenderer(QStringLiteral(":/sloperwin/antenna.svg")).render(&painter, QRectF(QPointF(0, 0), size));
  return image;
#endif
}

TEST(Platform, DriveThroughAtItsScale) {
  const int scale = expectedScale();
  QImage painted;
  bool controlsShown = false;
  bool boxExposed = false;
  std::vector<testkit::BoxRecord> boxes;
  QString results[4];
  QString platform;
  QImage sharp;     // the drawing rendered from its SVG at the device's pixels
  QImage upscaled;  // the drawing rendered at 1x and enlarged
  const QRect drawing(QPoint(22, 40) * scale, QSize(229, 161) * scale);
  QSize describedSize;
  // What the window showed, checked as the main routine ends.
  const auto check = [&] {
    EXPECT_TRUE(controlsShown);
    const std::vector<QString> expected =
        testkit::expectedResults(QStringLiteral("7050"), testkit::expectedSeparator());
    EXPECT_EQ(std::vector<QString>(std::begin(results), std::end(results)), expected);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front().text, QStringLiteral("'7050 kHz' is not a valid floating point value."));
    EXPECT_TRUE(boxExposed);

    // Twice the described size in device pixels at scale 2, the layout unchanged.
    ASSERT_EQ(painted.size(), describedSize * scale);
    ASSERT_TRUE(painted.save(QStringLiteral("sloperwin-%1-%2x.png").arg(platform).arg(scale)));
    // Uncompressed too, for the test that compares the real program's screen.
    ASSERT_TRUE(painted.save(QStringLiteral("sloperwin-%1-%2x.ppm").arg(platform).arg(scale)));
    const QColor background = painted.pixelColor(QPoint(5, 215) * scale);
    EXPECT_EQ(painted.pixelColor(drawing.left() - 1, drawing.center().y()), background);
    EXPECT_EQ(painted.pixelColor(drawing.right() + 1, drawing.center().y()), background);

    // The drawing is painted from its vectors at the device's pixels: it
    // matches the SVG rendered at that size, and a 1x rendering enlarged
    // (an upscaled bitmap) is visibly blurrier.
    const QImage shown = painted.copy(drawing);
    std::printf("drawing against its SVG: %.3f; an enlarged 1x rendering against it: %.3f\n",
                testkit::meanDifference(shown, sharp), testkit::meanDifference(upscaled, sharp));
    EXPECT_LT(testkit::meanDifference(shown, sharp), 1.0);
    if (scale > 1) {
      EXPECT_GT(testkit::meanDifference(upscaled, sharp), 2 * testkit::meanDifference(shown, sharp) + 1.0);
    }
    // The result labels in their colours at the scaled place.
    int crimson = 0;
    for (int y = 288 * scale; y < 336 * scale; ++y) {
      for (int x = 24 * scale; x < 264 * scale; ++x) {
        const QColor c = painted.pixelColor(x, y);
        crimson += std::abs(c.red() - 0xDC) < 20 && std::abs(c.green() - 0x14) < 20 &&
                   std::abs(c.blue() - 0x3C) < 20;
      }
    }
    EXPECT_GT(crimson, 20 * scale * scale);
  };
  const int exitCode = runApplication(testkit::testArgc(), testkit::testArgv(), [&] {
    platform = QGuiApplication::platformName();
    describedSize = testkit::describedWindow().size;
    testkit::BoxWatcher watcher([&](QMessageBox& box) {
      boxExposed = box.windowHandle() != nullptr && QTest::qWaitForWindowExposed(&box);
    });
    testkit::whenLoopRuns([&] {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
      controlsShown = true;
      for (QObject* child : Form1->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) controlsShown = controlsShown && widget->isVisible();
      }
      QTest::mouseClick(Form1->Edit1, Qt::LeftButton);
      QTest::keyClicks(Form1->Edit1, QStringLiteral("7050"));
      QTest::mouseClick(Form1->Button1, Qt::LeftButton);
      results[0] = Form1->Label3->text();
      results[1] = Form1->Label4->text();
      results[2] = Form1->Label6->text();
      results[3] = Form1->Label7->text();
      painted = testkit::paintedForScreen(*Form1);
      sharp = renderedDrawing(drawing.size());
      upscaled = renderedDrawing(QSize(229, 161))
                     .scaled(drawing.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      QTest::keyClicks(Form1->Edit1, QStringLiteral(" kHz"));
      QTest::mouseClick(Form1->Button1, Qt::LeftButton);  // returns once the box is closed
      QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
    const int result = runMainRoutine(Form1);
    boxes = watcher.boxes();
    EXPECT_EQ(result, 0);
    check();
    // Qt's Wayland client can hang in the clean-up that follows: the
    // checks are made before it.
    testkit::checksDone();
    return result;
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace sloperwin
