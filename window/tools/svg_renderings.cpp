/*
 * Parses the SVG once and paints it anew at each requested size, so every PNG comes from the
 * vectors, not a scaled bitmap.
 */
#include "svg_renderings.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace sloperwin {

int renderSvg(const QString& svgPath, const char* svgName, QImage::Format format,
              const QColor& background, const std::vector<SvgRendering>& renderings) {
  QSvgRenderer renderer(svgPath);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "%s cannot be read\n", svgName);
    return 1;
  }
  for (const SvgRendering& rendering : renderings) {
    QImage image(rendering.pixels, format);
    // A new QImage holds uninitialised pixels, which would show wherever the SVG paints nothing.
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), image.size()));
    // Ends painting on the image before save() reads it.
    painter.end();
    if (!image.save(rendering.path, "PNG")) {
      std::fprintf(stderr, "%s cannot be written\n", qPrintable(rendering.path));
      return 1;
    }
  }
  return 0;
}

void useOffscreenPlatformByDefault() {
  // A variable that is set but empty counts as set and is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace sloperwin
