// The render loop of the programs that turn an SVG of the window program
// into the PNG renderings kept beside it (render_drawing.cpp, the drawing
// at each display scale; render_icons.cpp, the icon at each size).
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace sloperwin {

// One PNG to make: its size in pixels and the path it is written to.
struct SvgRendering {
  QSize pixels;
  QString path;
};

// Renders the SVG at `svgPath` once for each of `renderings`: an image of
// its pixels in `format`, filled with `background`, the SVG stretched over
// the whole of it, antialiased, written as PNG to its path. Needs a Qt GUI
// application (any platform, offscreen included). 0 when every file is
// written; 1, after a line on stderr naming `svgName` or the file, when the
// SVG cannot be read or a file cannot be written (the files before it stay).
// Example: renderSvg("icon/sloperwin.svg", "sloperwin.svg",
// QImage::Format_ARGB32, Qt::transparent, {{QSize(16, 16), "icon/sloperwin-16.png"}})
// writes one 16 x 16 PNG with alpha and gives 0.
int renderSvg(const QString& svgPath, const char* svgName, QImage::Format format,
              const QColor& background, const std::vector<SvgRendering>& renderings);

// Qt's offscreen platform, unless QT_QPA_PLATFORM names one: the renderers
// need no display. Call before the application is made.
void useOffscreenPlatformByDefault();

}  // namespace sloperwin
