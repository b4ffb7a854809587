#include "sloperwin/error_box.h"

namespace sloperwin {

QString readableErrorText(const QString& text) {
  if (text.size() <= kErrorBoxWholeTextLimit) return text;
  qsizetype headLength = kErrorBoxTextEndLength;
  if (text.at(headLength - 1).isHighSurrogate()) --headLength;
  qsizetype tailStart = text.size() - kErrorBoxTextEndLength;
  if (text.at(tailStart).isLowSurrogate()) ++tailStart;
  return text.left(headLength) + QChar(0x2026) + text.mid(tailStart);
}

}  // namespace sloperwin
