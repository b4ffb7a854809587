#include "Unit1.h"

#include <QAccessible>

#include "sloper/sloper_dimensions.h"
#include "sloperwin/qstring_float_text.h"

namespace sloperwin {

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) { setupUi(this); }

TForm1::~TForm1() = default;

void TForm1::Button1Click(TObject*) {
  const long double frequencyKHz = textToFloat(Edit1->text(), FormatSettings);
  const sloper::SloperDimensions dimensions = sloper::computeSloperDimensions(
      static_cast<double>(frequencyKHz), sloper::SloperPrecision::Single);
  Label3->setText(QStringLiteral("L: ") + floatToText(dimensions.totalLength, FormatSettings) + QStringLiteral(" m."));
  Label4->setText(QStringLiteral("A: ") + floatToText(dimensions.lowerArm, FormatSettings) + QStringLiteral(" m."));
  Label6->setText(QStringLiteral("B: ") + floatToText(dimensions.upperArm, FormatSettings) + QStringLiteral(" m."));
  Label7->setText(QStringLiteral("R = 75 Om."));
  announceResults();
}

void TForm1::announceResults() {
  // The frequency as it was read (blanks around it dropped) comes first:
  // a later text that is no number leaves these results in place, and
  // what is heard of them then still names the frequency they are for.
  const QString summary = QStringLiteral("Частота %1 кГц: ").arg(Edit1->text().trimmed()) +
                          Label3->text() + u' ' + Label4->text() + u' ' + Label6->text() + u' ' +
                          Label7->text();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Spoken at once after every Calculate: Qt hands it to AT-SPI as an
  // announcement and to UI Automation as a notification. It is not the
  // button's description too, whose change a screen reader would speak
  // a second time.
  QAccessibleAnnouncementEvent announcement(Button1, summary);
  QAccessible::updateAccessibility(&announcement);
#else
  // Before Qt 6.8 there is no announcement: the button, which has the
  // focus after its click, describes the results, read with it whenever
  // the user comes to it.
  if (Button1->accessibleDescription() != summary) Button1->setAccessibleDescription(summary);
#endif
}

void TForm1::Button2Click(TObject*) { Form1->Close(); }

void TForm1::on_Button1_clicked() {
  dispatchHandler([this] { Button1Click(sender()); });
}

void TForm1::on_Button2_clicked() {
  dispatchHandler([this] { Button2Click(sender()); });
}

}  // namespace sloperwin
