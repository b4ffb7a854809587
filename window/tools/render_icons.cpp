// Renders the program icon's SVG into the PNG files kept beside it:
//   sloperwin_render_icons <folder holding sloperwin.svg>
// writes sloperwin-16.png ... sloperwin-256.png (32-bit colour with alpha),
// one for each of the build's SLOPERWIN_ICON_SIZES (window/CMakeLists.txt),
// into the same folder, and sloperwin-icon-runs.inc, the same pixels as
// the program carries them (src/resources.cpp). Run it after changing the
// SVG and commit all of them.
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <vector>

#include "svg_renderings.h"

namespace {

// The pixels of `png` (an image read from a PNG), row by row from the top
// left, as C++ initialisers of runs of one colour: "{pixels, 0xAARRGGBB}",
// the colour not premultiplied, six to a line. Example: a 2 x 1 image of
// two transparent pixels gives "    {2, 0x00000000},\n".
QByteArray runsOf(const QImage& png) {
  const QImage image = png.convertToFormat(QImage::Format_ARGB32);
  QByteArray text;
  int inLine = 0;
  auto add = [&](qsizetype pixels, QRgb colour) {
    text += (inLine == 0 ? "    {" : " {") + QByteArray::number(pixels) + ", 0x" +
            QByteArray::number(colour, 16).rightJustified(8, '0') + "},";
    if (++inLine == 6) {
      text += '\n';
      inLine = 0;
    }
  };
  qsizetype pixels = 0;
  QRgb colour = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (pixels > 0 && line[x] != colour) {
        add(pixels, colour);
        pixels = 0;
      }
      colour = line[x];
      ++pixels;
    }
  }
  if (pixels > 0) add(pixels, colour);
  if (inLine != 0) text += '\n';
  return text;
}

// sloperwin-icon-runs.inc from the PNGs of `sizes` in `folder`; false, after
// a line on stderr, when one cannot be read or the file not written.
bool writeRuns(const QString& folder, const std::vector<int>& sizes) {
  QByteArray text =
      "// The program icon's renderings, the PNG files beside this one, as the\n"
      "// program carries them (src/resources.cpp): runs of one colour, row by row\n"
      "// from the top left, {pixels, 0xAARRGGBB} with the colour not\n"
      "// premultiplied. Written by sloperwin_render_icons with the PNGs\n"
      "// (window/tools/render_icons.cpp); not to be edited.\n";
  QByteArray list;
  for (const int size : sizes) {
    const QString path = folder + QStringLiteral("/sloperwin-%1.png").arg(size);
    const QImage png(path, "PNG");
    if (png.size() != QSize(size, size)) {
      std::fprintf(stderr, "%s cannot be read as a %d-pixel square\n", qPrintable(path), size);
      return false;
    }
    const QByteArray name = "kIconRuns" + QByteArray::number(size);
    text += "\nconstexpr IconRun " + name + "[] = {\n" + runsOf(png) + "};\n";
    list += "    {" + QByteArray::number(size) + ", " + name + "},\n";
  }
  text += "\nconstexpr IconRendering kIconRenderings[] = {\n" + list + "};\n";
  QFile file(folder + QStringLiteral("/sloperwin-icon-runs.inc"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
    std::fprintf(stderr, "%s cannot be written\n", qPrintable(file.fileName()));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  sloperwin::useOffscreenPlatformByDefault();
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fputs("usage: sloperwin_render_icons <icon folder>\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const std::vector<int> sizes{SLOPERWIN_ICON_SIZES};
  std::vector<sloperwin::SvgRendering> renderings;
  for (const int size : sizes) {
    renderings.push_back({QSize(size, size), folder + QStringLiteral("/sloperwin-%1.png").arg(size)});
  }
  const int failed = sloperwin::renderSvg(folder + QStringLiteral("/sloperwin.svg"), "sloperwin.svg",
                                          QImage::Format_ARGB32, Qt::transparent, renderings);
  if (failed != 0) return failed;
  return writeRuns(folder, sizes) ? 0 : 1;
}
