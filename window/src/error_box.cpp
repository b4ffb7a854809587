#include "sloperwin/error_box.h"

#include <QMessageBox>

#include "sloperwin/exceptions.h"
#include "sloperwin/resources.h"

namespace sloperwin {

QString errorBoxText(const Exception& error) {
  QString text = error.Message;
  const Exception& base = error.GetBaseException();
  if (&base != &error && !base.Message.isEmpty()) text = base.Message;
  if (!text.isEmpty() && text.back().unicode() > u'.') text += u'.';
  return text;
}

QString readableErrorText(const QString& text) {
  if (text.size() <= kErrorBoxWholeTextLimit) return text;
  qsizetype headLength = kErrorBoxTextEndLength;
  if (text.at(headLength - 1).isHighSurrogate()) --headLength;
  qsizetype tailStart = text.size() - kErrorBoxTextEndLength;
  if (text.at(tailStart).isLowSurrogate()) ++tailStart;
  return text.left(headLength) + QChar(0x2026) + text.mid(tailStart);
}

void showErrorBox(const Exception& error, QWidget* parent) {
  const QString text = errorBoxText(error);
  // A long text (what the user typed may be thousands of characters) is
  // shown by its two ends; the whole text stays in the details area.
  const QString shown = readableErrorText(text);
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), shown, QMessageBox::Ok, parent);
  // The program's icon, as on its window (the application has none).
  box.setWindowIcon(programIcon());
  // The text may carry what the user typed: never read it as markup.
  box.setTextFormat(Qt::PlainText);
  if (shown != text) box.setDetailedText(text);
  box.exec();
}

}  // namespace sloperwin
