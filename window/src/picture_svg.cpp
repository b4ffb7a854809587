// The drawing rendered from its vectors with Qt's SVG module.
#include <QPainter>
#include <QSvgRenderer>

#include "sloperwin/picture.h"

namespace sloperwin {

struct Picture::Data {
  QSvgRenderer renderer;
};

Picture::Picture() : data_(std::make_unique<Data>()) {}
Picture::~Picture() = default;

bool Picture::load(const QString& path) { return data_->renderer.load(path); }

QSizeF Picture::size() const {
  return data_->renderer.isValid() ? data_->renderer.viewBoxF().size() : QSizeF();
}

void Picture::render(QPainter& painter, const QRectF& target) const {
  if (!data_->renderer.isValid()) return;
  // As vectors on the device, which has the display's pixel ratio: sharp
  // at any scale.
  painter.setRenderHint(QPainter::Antialiasing);
  data_->renderer.render(&painter, target);
}

}  // namespace sloperwin
