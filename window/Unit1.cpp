#include "Unit1.h"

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
  // The Calculate button has the focus after its click, by mouse or by
  // key. A screen reader speaks a new description of the focused control
  // once, so the four results are heard together, and again whenever the
  // user comes back to the button.
  const QString summary = Label3->text() + u' ' + Label4->text() + u' ' + Label6->text() + u' ' +
                          Label7->text();
  if (Button1->accessibleDescription() != summary) Button1->setAccessibleDescription(summary);
}

void TForm1::Button2Click(TObject*) { Form1->Close(); }

void TForm1::on_Button1_clicked() {
  dispatchHandler([this] { Button1Click(sender()); });
}

void TForm1::on_Button2_clicked() {
  dispatchHandler([this] { Button2Click(sender()); });
}

}  // namespace sloperwin
