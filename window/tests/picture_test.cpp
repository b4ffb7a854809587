// The drawing from its renderings made ahead of time (the Windows build's
// Picture), on Qt's offscreen platform.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>

#include "sloperwin/picture.h"

namespace sloperwin {
namespace {

TEST(RenderedPicture, ScaleServingEachPixelRatio) {
  const struct {
    double ratio;
    int scale;
  } cases[] = {{0.5, 100}, {1.0, 100}, {1.25, 125}, {1.3, 150}, {1.5, 150}, {1.75, 175},
               {2.0, 200}, {2.25, 250}, {2.5, 250}, {3.0, 300}, {4.0, 300},
               // 96 DPI times 1.75 is 168 DPI, whose ratio Qt computes as 168 / 96.
               {168.0 / 96.0, 175}};
  for (const auto& c : cases) EXPECT_EQ(Picture::renderingFor(c.ratio), c.scale) << c.ratio;
}

// The drawing is found by its SVG's name or by that name without ".svg".
TEST(RenderedPicture, LoadsByTheSvgNameOrItsStem) {
  const struct {
    const char* path;
    bool loads;
  } cases[] = {{":/sloperwin/antenna.svg", true}, {":/sloperwin/antenna", true},
               {":/sloperwin/none.svg", false}, {":/sloperwin/none", false}};
  for (const auto& c : cases) {
    Picture picture;
    EXPECT_EQ(picture.load(QString::fromLatin1(c.path)), c.loads) << c.path;
    EXPECT_EQ(picture.size(), c.loads ? QSizeF(229, 161) : QSizeF()) << c.path;
  }
}

TEST(RenderedPicture, MissingDrawingLeavesItEmpty) {
  Picture picture;
  EXPECT_FALSE(picture.load(QStringLiteral(":/sloperwin/none.svg")));
  EXPECT_TRUE(picture.size().isEmpty());
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::green);
  QPainter painter(&image);
  picture.render(painter, QRectF(0, 0, 10, 10));
  painter.end();
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::green));
}

// At each scale the drawing is the rendering made for it, pixel for pixel:
// as sharp as the vectors at the device's density.
TEST(RenderedPicture, PaintsTheRenderingMadeForTheDensity) {
  Picture picture;
  ASSERT_TRUE(picture.load(QStringLiteral(":/sloperwin/antenna.svg")));
  EXPECT_EQ(picture.size(), QSizeF(229, 161));
  for (const int scale : {100, 125, 150, 175, 200, 250, 300}) {
    SCOPED_TRACE(scale);
    const QImage made(QStringLiteral(":/sloperwin/antenna@%1.png").arg(scale));
    ASSERT_FALSE(made.isNull());
    QImage device(made.size(), QImage::Format_RGB32);
    device.setDevicePixelRatio(scale / 100.0);
    device.fill(Qt::red);
    QPainter painter(&device);
    picture.render(painter, QRectF(QPointF(0, 0), device.deviceIndependentSize()));
    painter.end();
    device.setDevicePixelRatio(1);
    EXPECT_EQ(device, made.convertToFormat(QImage::Format_RGB32));
  }
}

// Where no rendering is made for the device and the place (another
// density, a target of another size, a painter that scales or turns), the
// rendering is resampled into the target: the drawing fills it, however the
// painter maps it, and paints nothing outside it. Boxes in device pixels,
// worked out by hand, give or take the one pixel that smoothing may touch.
TEST(RenderedPicture, ResampledIntoATargetNoRenderingFits) {
  Picture picture;
  ASSERT_TRUE(picture.load(QStringLiteral(":/sloperwin/antenna.svg")));
  const struct {
    const char* what;
    double ratio;
    QTransform transform;
    QRectF target;
    QRect painted;
  } cases[] = {
      // 229 x 161 at 1.1 is 251.9 x 177.1; the 125 % rendering serves it.
      {"density 1.1", 1.1, {}, {0, 0, 229, 161}, {0, 0, 252, 178}},
      {"twice as wide and high", 1, {}, {10, 20, 458, 322}, {10, 20, 458, 322}},
      {"twice as high", 1, {}, {0, 0, 229, 322}, {0, 0, 229, 322}},
      {"painter twice as wide", 1, QTransform::fromScale(2, 1), {0, 0, 229, 161}, {0, 0, 458, 161}},
      {"painter twice as high", 1, QTransform::fromScale(1, 2), {0, 0, 229, 161}, {0, 0, 229, 322}},
      // A quarter turn about the origin, then 161 to the right.
      {"painter turned", 1, QTransform(0, 1, -1, 0, 161, 0), {0, 0, 229, 161}, {0, 0, 161, 229}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QImage device(600, 400, QImage::Format_RGB32);
    device.setDevicePixelRatio(c.ratio);
    device.fill(Qt::red);
    QPainter painter(&device);
    painter.setTransform(c.transform);
    picture.render(painter, c.target);
    painter.end();
    QRect drawn;
    for (int y = 0; y < device.height(); ++y) {
      for (int x = 0; x < device.width(); ++x) {
        if (device.pixel(x, y) != QColor(Qt::red).rgb()) drawn |= QRect(x, y, 1, 1);
      }
    }
    EXPECT_LE(std::abs(drawn.left() - c.painted.left()), 1) << drawn.left();
    EXPECT_LE(std::abs(drawn.top() - c.painted.top()), 1) << drawn.top();
    EXPECT_LE(std::abs(drawn.right() - c.painted.right()), 1) << drawn.right();
    EXPECT_LE(std::abs(drawn.bottom() - c.painted.bottom()), 1) << drawn.bottom();
  }
}

}  // namespace
}  // namespace sloperwin

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Needs no display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
