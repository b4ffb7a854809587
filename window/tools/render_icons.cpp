// Renders the program icon's SVG into the PNG files kept beside it:
//   sloperwin_render_icons <folder holding sloperwin.svg>
// writes sloperwin-16.png ... sloperwin-256.png (32-bit colour with alpha),
// one for each of the build's SLOPERWIN_ICON_SIZES (window/CMakeLists.txt),
// into the same folder. Run it after changing the SVG and commit the PNGs.
#include <QGuiApplication>

#include <cstdio>
#include <vector>

#include "svg_renderings.h"

int main(int argc, char* argv[]) {
  sloperwin::useOffscreenPlatformByDefault();
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fputs("usage: sloperwin_render_icons <icon folder>\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  std::vector<sloperwin::SvgRendering> renderings;
  for (const int size : {SLOPERWIN_ICON_SIZES}) {
    renderings.push_back({QSize(size, size), folder + QStringLiteral("/sloperwin-%1.png").arg(size)});
  }
  return sloperwin::renderSvg(folder + QStringLiteral("/sloperwin.svg"), "sloperwin.svg", QImage::Format_ARGB32,
                              Qt::transparent, renderings);
}
