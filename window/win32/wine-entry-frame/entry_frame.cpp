// An entry field and a button in a window, with Qt's default style for
// Windows and nothing of sloper's. The button has the focus; the pointer
// moved onto the field and off it (hover.py) starts the style's hover
// transition of the field's frame.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("entry frame"));
  window.setGeometry(100, 100, 276, 120);
  QPushButton button(QStringLiteral("OK"), &window);
  button.setGeometry(56, 80, 75, 25);
  QLineEdit field(&window);
  field.setGeometry(56, 40, 161, 22);
  button.setFocus();
  window.show();
  return application.exec();
}
