#include "sloperwin/resources.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <memory>

// Q_INIT_RESOURCE declares the registering function where it stands, and
// that function is defined in the global namespace: it cannot be used inside
// a namespace, not even an unnamed one.
static void registerCompiledResources() {
  Q_INIT_RESOURCE(sloperwin);
#ifdef SLOPERWIN_RENDERED_DRAWING
  Q_INIT_RESOURCE(drawing);
#endif
}

namespace sloperwin {

void initProgramResources() { registerCompiledResources(); }

namespace {

// The sizes of the icon's renderings (SLOPERWIN_ICON_SIZES, window/CMakeLists.txt).
constexpr int kIconSizes[] = {SLOPERWIN_ICON_SIZES};

// Builds the icon from its renderings on first use and hands every request
// to it; only the list of sizes is known without decoding anything.
class ProgramIconEngine final : public QIconEngine {
 public:
  ProgramIconEngine() : decoded_(std::make_shared<QIcon>()) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // Device-independent pixels: the caller sets the pixel ratio.
    return decoded().pixmap(size, 1.0, mode, state);
  }

  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return pixmap(size, mode, state).size();
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    decoded().paint(painter, rect, Qt::AlignCenter, mode, state);
  }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    QList<QSize> sizes;
    if (mode == QIcon::Normal && state == QIcon::Off) {
      for (const int size : kIconSizes) sizes.append(QSize(size, size));
    }
    return sizes;
  }

  QIconEngine* clone() const override {
    return new ProgramIconEngine(*this);  // GCOVR_EXCL_BR_LINE: a throwing constructor's path
  }
  QString key() const override { return QStringLiteral("sloperwin::ProgramIconEngine"); }

 private:
  ProgramIconEngine(const ProgramIconEngine&) = default;

  const QIcon& decoded() {
    if (decoded_->isNull()) {
      for (const int size : kIconSizes) {
        // The built-in PNG reader, without asking every image format plugin
        // whether it reads PNG (which would load them all).
        QImageReader reader(QStringLiteral(":/sloperwin/icon/sloperwin-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        decoded_->addPixmap(QPixmap::fromImage(reader.read()));
      }
    }
    return *decoded_;
  }

  std::shared_ptr<QIcon> decoded_;  // shared with the clones
};

}  // namespace

QIcon programIcon() { return QIcon(new ProgramIconEngine); }  // GCOVR_EXCL_BR_LINE: a throwing constructor's path

}  // namespace sloperwin
