// The drawing from its renderings made ahead of time, one per display scale.
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>

#include <map>

#include "sloperwin/picture.h"

namespace sloperwin {

struct Picture::Data {
  QString stem;                  // the SVG's path without ".svg"
  QSizeF size;                   // the 100 % rendering's
  mutable std::map<int, QImage> decoded;  // by scale, read on first use

  const QImage& rendering(int scale) const {
    QImage& image = decoded[scale];
    if (image.isNull()) {
      // The built-in PNG reader, without asking every image format plugin.
      QImageReader reader(QStringLiteral("%1@%2.png").arg(stem).arg(scale), "png");
      reader.setAutoDetectImageFormat(false);
      image = reader.read();
    }
    return image;
  }
};

Picture::Picture() : data_(std::make_unique<Data>()) {}
Picture::~Picture() = default;

bool Picture::load(const QString& path) {
  data_ = std::make_unique<Data>();
  data_->stem = path.endsWith(QLatin1String(".svg")) ? path.chopped(4) : path;
  const QImage& base = data_->rendering(100);
  if (base.isNull()) {
    data_ = std::make_unique<Data>();
    return false;
  }
  data_->size = base.size();
  return true;
}

QSizeF Picture::size() const { return data_->size; }

void Picture::render(QPainter& painter, const QRectF& target) const {
  if (data_->size.isEmpty()) return;
  const QImage& image = data_->rendering(renderingFor(painter.device()->devicePixelRatioF()));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
}

}  // namespace sloperwin
