// Renders the window's drawing from its SVG for each display scale that
// the Windows build serves from renderings (Picture::renderedScales()):
//   sloperwin_render_drawing <drawing.svg> <width> <height> <stem>
// writes <stem>@100.png ... <stem>@300.png, each the SVG on white at
// width x height device-independent pixels times the scale. Run it after
// changing the SVG or the picture's box, and commit the PNGs:
//   sloperwin_render_drawing window/resources/antenna.svg 229 161 window/resources/drawing/antenna
#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sloperwin/picture.h"
#include "svg_renderings.h"

int main(int argc, char* argv[]) {
  sloperwin::useOffscreenPlatformByDefault();
  QGuiApplication application(argc, argv);
  const int width = argc == 5 ? std::atoi(argv[2]) : 0;
  const int height = argc == 5 ? std::atoi(argv[3]) : 0;
  if (width <= 0 || height <= 0) {
    std::fputs("usage: sloperwin_render_drawing <drawing.svg> <width> <height> <stem>\n", stderr);
    return 2;
  }
  std::vector<sloperwin::SvgRendering> renderings;
  for (const int scale : sloperwin::Picture::renderedScales()) {
    renderings.push_back({QSize(static_cast<int>(std::lround(width * scale / 100.0)),
                                static_cast<int>(std::lround(height * scale / 100.0))),
                          QStringLiteral("%1@%2.png").arg(QString::fromLocal8Bit(argv[4])).arg(scale)});
  }
  return sloperwin::renderSvg(QString::fromLocal8Bit(argv[1]), argv[1], QImage::Format_RGB32, Qt::white,
                              renderings);
}
