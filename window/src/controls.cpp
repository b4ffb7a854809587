#include "sloperwin/controls.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

#include "sloperwin/exceptions.h"

namespace sloperwin {

namespace {

// Qt asks the factories with each class name of a widget, the most derived
// first. A plain QWidget would be offered as a generic client area (the
// "filler" of AT-SPI); the window is a frame and the picture an image.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (className == QLatin1String("sloperwin::TImage")) {
    return new QAccessibleWidget(widget, QAccessible::Graphic);  // GCOVR_EXCL_BR_LINE: a throwing constructor's path
  }
  if (className == QLatin1String("sloperwin::TForm") && widget->isWindow()) {
    return new QAccessibleWidget(widget, QAccessible::Window);  // GCOVR_EXCL_BR_LINE: a throwing constructor's path
  }
  return nullptr;
}

}  // namespace

void installAccessibleFactory() { QAccessible::installFactory(accessibleFactory); }

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TLabel::setAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  fitToText();
}

void TLabel::setText(const QString& text) {
  QLabel::setText(text);
  fitToText();
}

void TLabel::fitToText() {
  if (!autoSize_) return;
  resize(text().isEmpty() ? 0 : sizeHint().width(), height());
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event) {
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      modifiers == Qt::NoModifier) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TImage::TImage(QWidget* parent) : QWidget(parent) { installAccessibleFactory(); }

void TImage::setSource(const QString& path) {
  if (!picture_.load(path)) {
    throw Exception(QStringLiteral("The picture %1 cannot be read").arg(path));
  }
  source_ = path;
  update();
}

QRect TImage::pictureRect() const {
  const QSizeF picture = picture_.size();
  if (picture.isEmpty()) return {};
  const double scale = std::min(width() / picture.width(), height() / picture.height());
  const double w = picture.width() * scale;
  const double h = picture.height() * scale;
  const int left = static_cast<int>(std::lround((width() - w) / 2));
  const int right = static_cast<int>(std::lround((width() + w) / 2));
  const int top = static_cast<int>(std::lround((height() - h) / 2));
  const int bottom = static_cast<int>(std::lround((height() + h) / 2));
  return {QPoint(left, top), QSize(right - left, bottom - top)};
}

void TImage::paintEvent(QPaintEvent*) {
  // Painted on the backing store, which has the display's pixel ratio.
  QPainter painter(this);
  const QRect picture = pictureRect();
  painter.setClipRect(picture);  // nothing of the drawing outside its frame
  picture_.render(painter, QRectF(picture));
}

}  // namespace sloperwin
