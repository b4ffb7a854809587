// The drawing from its renderings made ahead of time, one per display scale.
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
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
      image.setDevicePixelRatio(scale / 100.0);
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
  const qreal ratio = painter.device()->devicePixelRatioF();
  const QImage& image = data_->rendering(renderingFor(ratio));
  // Where the rendering is made for this very ratio, its pixels go onto the
  // device's own from the device pixel nearest to the target's corner: at
  // 125 and 150 % the target starts and ends between pixels, and drawing
  // the rendering into it would resample it, blurred. It is then at most
  // half a pixel off the target's place and size.
  const QTransform toDevice = painter.deviceTransform();
  const QPointF corner = toDevice.map(target.topLeft());
  const QSizeF onDevice = target.size() * ratio;
  if (toDevice.type() <= QTransform::TxScale && qFuzzyCompare(toDevice.m11(), ratio) &&
      qFuzzyCompare(toDevice.m22(), ratio) && qFuzzyCompare(image.devicePixelRatio(), ratio) &&
      std::abs(onDevice.width() - image.width()) < 1 && std::abs(onDevice.height() - image.height()) < 1) {
    const QPointF snap(std::round(corner.x()) - corner.x(), std::round(corner.y()) - corner.y());
    painter.drawImage(target.topLeft() + snap / ratio, image);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
}

}  // namespace sloperwin
