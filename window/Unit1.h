// The calculator window: its controls come from Unit1.ui, its two commands
// are Button1Click (Calculate) and Button2Click (Close).
#pragma once

#include "sloperwin/application.h"
#include "sloperwin/controls.h"
#include "ui_Unit1.h"

namespace sloperwin {

// The controls (Label1, Label2, Button1, Button2, Label5, Image1, Edit1,
// Label4, Label6, Label7, Label3) are non-owning references filled by name
// when the description is loaded; the window owns the controls.
class TForm1 : public TForm, public Ui::TForm1 {
  Q_OBJECT

 public:
  // Builds the window and its controls from the description and binds
  // the buttons' clicks to the two commands by name.
  explicit TForm1(TComponent* Owner);
  ~TForm1() override;

  // Calculate: reads the frequency in kHz from Edit1, works out the
  // dimensions (single precision) and writes "L: <L> m.", "A: <A> m.",
  // "B: <B> m." and "R = 75 Om." into Label3, Label4, Label6 and Label7,
  // then offers the four, with the frequency, to assistive technology.
  // Throws EConvertError, before any label changes, when Edit1 holds no
  // number. Example: "7050" -> "L: 40.49 m.", "A: 30.37 m.", "B: 10.12 m.".
  void Button1Click(TObject* Sender);
  // Close: closes Form1, the main window, which ends the program.
  void Button2Click(TObject* Sender);

 private:
  // Offers the frequency read and the four results, together, to assistive
  // technology ("Частота 7050 кГц: L: 40.49 m. A: 30.37 m. B: 10.12 m.
  // R = 75 Om." for " 7050"): from Qt 6.8 on announced from the Calculate
  // button each time, before it as that button's description.
  void announceResults();

 private slots:
  void on_Button1_clicked();
  void on_Button2_clicked();
};

// The program's one window; null until the application creates it.
extern TForm1* Form1;

}  // namespace sloperwin
