// The window's drawing, kept as an SVG resource and painted at the pixel
// density of whatever it is painted on.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QRectF;

namespace sloperwin {

// Two builds of one interface. Where Qt's SVG module is at hand the
// drawing is rendered from its vectors each time. Elsewhere (the Windows
// build) it comes from renderings of the SVG made ahead of time at the
// common display scales, kept beside it as `<name>@<percent>.png` (for
// ":/sloperwin/antenna.svg": ":/sloperwin/antenna@150.png"), and the
// rendering made for the painter's density is drawn: at 100, 125, 150, 175,
// 200, 250 and 300 % it is the one made for that scale, pixel for pixel.
class Picture {
 public:
  Picture();
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Reads the drawing at `path`. False when it cannot be read (or, from
  // renderings, when none is there); the picture is then empty.
  bool load(const QString& path);

  // The drawing's own size in device-independent pixels, of which the
  // window uses the aspect ratio; empty while nothing is loaded.
  // Example: antenna.svg from its vectors, 478 x 336 (its view box); from
  // renderings, 229 x 161 (the 100 % one), which has the same shape.
  QSizeF size() const;

  // Paints the drawing into `target` (device-independent pixels); nothing
  // when empty.
  void render(QPainter& painter, const QRectF& target) const;

  // The display scales, in per cent, that renderings are made for.
  static const std::vector<int>& renderedScales();

  // The scale, among renderedScales(), whose rendering serves a device of
  // `devicePixelRatio`: the smallest at least as dense, else the densest.
  // Example: 1.0 -> 100, 1.25 -> 125, 1.3 -> 150, 4.0 -> 300.
  static int renderingFor(double devicePixelRatio);

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};

}  // namespace sloperwin
