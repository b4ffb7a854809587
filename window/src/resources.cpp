#include "sloperwin/resources.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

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

// The renderings' pixels as runs of one colour (0xAARRGGBB, not
// premultiplied), row by row from the top left: the PNG files' own pixels,
// ready without decoding the files when X asks for every size as the
// window is created.
struct IconRun {
  std::uint32_t pixels;
  QRgb colour;
};
struct IconRendering {
  int size;
  std::span<const IconRun> runs;
};
#include "sloperwin-icon-runs.inc"

constexpr bool runsAreTheIconSizes() {
  if (std::size(kIconRenderings) != std::size(kIconSizes)) return false;
  for (std::size_t i = 0; i < std::size(kIconSizes); ++i) {
    std::uint64_t pixels = 0;
    for (const IconRun& run : kIconRenderings[i].runs) pixels += run.pixels;
    const auto side = static_cast<std::uint64_t>(kIconSizes[i]);
    if (kIconRenderings[i].size != kIconSizes[i] || pixels != side * side) return false;
  }
  return true;
}
static_assert(runsAreTheIconSizes(),
              "sloperwin-icon-runs.inc does not fill the squares of SLOPERWIN_ICON_SIZES: "
              "render the icons again (window/tools/render_icons.cpp)");

// Builds the icon from its renderings on first use and hands every request
// to it; only the list of sizes is known without building anything.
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
      for (const IconRendering& rendering : kIconRenderings) {
        QImage image(rendering.size, rendering.size, QImage::Format_ARGB32);
        if (image.isNull()) continue;  // GCOVR_EXCL_LINE: only when 256 KiB cannot be had
        // 32-bit rows have no padding: the square is one array of pixels.
        auto* pixel = reinterpret_cast<QRgb*>(image.bits());
        for (const IconRun& run : rendering.runs) pixel = std::fill_n(pixel, run.pixels, run.colour);
        // Kept as the files' colours: the X window system takes them so,
        // and Qt's conversion to premultiplied colours and back is left out.
        decoded_->addPixmap(QPixmap::fromImage(std::move(image), Qt::NoFormatConversion));
      }
    }
    return *decoded_;
  }

  std::shared_ptr<QIcon> decoded_;  // shared with the clones
};

}  // namespace

QIcon programIcon() { return QIcon(new ProgramIconEngine); }  // GCOVR_EXCL_BR_LINE: a throwing constructor's path

}  // namespace sloperwin
