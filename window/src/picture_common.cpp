#include "sloperwin/picture.h"

namespace sloperwin {

const std::vector<int>& Picture::renderedScales() {
  static const std::vector<int> scales{100, 125, 150, 175, 200, 250, 300};  // GCOVR_EXCL_BR_LINE: the guard's abort path
  return scales;
}

int Picture::renderingFor(double devicePixelRatio) {
  for (const int scale : renderedScales()) {
    // A ratio computed from a scale in per cent may miss it by a rounding.
    if (scale >= devicePixelRatio * 100 - 0.01) return scale;
  }
  return renderedScales().back();
}

}  // namespace sloperwin
