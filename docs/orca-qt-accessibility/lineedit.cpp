// A line edit holding "7050", and nothing of the project's: with
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on a display with the accessibility
// bus, pyatspi's queryText().getAttributeRun(offset, False) on it gives the
// runs 0..0, 1..1, 2..2 and 3..3 instead of 0..4, and Orca 43 says
// "705 выделен." when it gets the focus (README.md beside this file).
//   g++ -fPIC lineedit.cpp $(pkg-config --cflags --libs Qt6Widgets)
#include <QApplication>
#include <QLineEdit>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLineEdit edit(QStringLiteral("7050"));
  edit.show();
  return app.exec();
}
