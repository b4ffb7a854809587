// Renders the window's drawing from its SVG for each display scale that
// the Windows build serves from renderings (Picture::renderedScales()):
//   sloperwin_render_drawing <drawing.svg> <width> <height> <stem>
// writes <stem>@100.png ... <stem>@300.png, each the SVG on white at
// width x height device-independent pixels times the scale. Run it after
// changing the SVG or the picture's box, and commit the PNGs:
//   sloperwin_render_drawing window/resources/antenna.svg 229 161 window/resources/drawing/antenna
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdio>

#include "sloperwin/picture.h"

int main(int argc, char* argv[]) {
  // Needs no display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const int width = argc == 5 ? std::atoi(argv[2]) : 0;
  const int height = argc == 5 ? std::atoi(argv[3]) : 0;
  if (width <= 0 || height <= 0) {
    std::fputs("usage: sloperwin_render_drawing <drawing.svg> <width> <height> <stem>\n", stderr);
    return 2;
  }
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "%s cannot be read\n", argv[1]);
    return 1;
  }
  for (const int scale : sloperwin::Picture::renderedScales()) {
    QImage image(static_cast<int>(std::lround(width * scale / 100.0)),
                 static_cast<int>(std::lround(height * scale / 100.0)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), image.size()));
    painter.end();
    const QString path = QStringLiteral("%1@%2.png").arg(QString::fromLocal8Bit(argv[4])).arg(scale);
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "%s cannot be written\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
