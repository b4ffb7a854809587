// The drawing from its renderings made ahead of time (the Windows build's
// Picture), on Qt's offscreen platform.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sloperwin

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Needs no display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
