// Renders the program icon's SVG into the PNG files kept beside it:
//   sloperwin_render_icons <folder holding sloperwin.svg>
// writes sloperwin-16.png ... sloperwin-256.png (32-bit colour with alpha),
// one for each of the build's SLOPERWIN_ICON_SIZES (window/CMakeLists.txt),
// into the same folder. Run it after changing the SVG and commit the PNGs.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
  // Needs no display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fputs("usage: sloperwin_render_icons <icon folder>\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QSvgRenderer renderer(folder + QStringLiteral("/sloperwin.svg"));
  if (!renderer.isValid()) {
    std::fputs("sloperwin.svg cannot be read\n", stderr);
    return 1;
  }
  for (const int size : {SLOPERWIN_ICON_SIZES}) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    const QString path = folder + QStringLiteral("/sloperwin-%1.png").arg(size);
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "%s cannot be written\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
