// The baseline for sloperwin's start-up: a bare Qt window with the same
// controls built in code (seven labels, two buttons, an entry field and the
// same SVG picture, or in a build without Qt SVG its rendering), ended as soon as it has been shown (or, with the
// argument "painted", once its first frame has been painted).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#ifdef SLOPER_ANTENNA_PNG
#include <QPixmap>
#else
#include <QSvgWidget>
#endif

#include "quit_at_first_window.h"

int main(int argc, char* argv[]) {
  QuitAtFirstWindow quit(argc, argv);
  QApplication app(argc, argv);
  app.installEventFilter(&quit);
  QWidget window;
  // The title, size and place of the program's window (window/Unit1.ui).
  window.setWindowTitle(QString::fromUtf8(SLOPER_WINDOW_TITLE));
  window.resize(SLOPER_WINDOW_SIZE);
  window.move(SLOPER_WINDOW_PLACE);
  const struct {
    int x, y, w, h;
    const char* text;
  } labels[] = {
      {24, 0, 233, 49, "РАСЧЕТ АНТЕННЫ ВОЛНОВОЙ SLOPER"}, {48, 216, 174, 16, "Введите рабочую частоту (кГц)"},
      {88, 384, 120, 17, "credit"}, {24, 288, 241, 17, ""}, {24, 304, 241, 17, ""},
      {24, 320, 241, 17, ""}, {24, 272, 10, 16, ""},
  };
  for (const auto& l : labels) {
    auto* label = new QLabel(QString::fromUtf8(l.text), &window);
    label->setGeometry(l.x, l.y, l.w, l.h);
    label->setWordWrap(true);
  }
  auto* calculate = new QPushButton(QString::fromUtf8("РАСЧИТАТЬ"), &window);
  calculate->setGeometry(16, 344, 113, 33);
  auto* close = new QPushButton(QString::fromUtf8("ЗАКРЫТЬ"), &window);
  close->setGeometry(144, 344, 113, 33);
  auto* edit = new QLineEdit(&window);
  edit->setGeometry(56, 240, 161, 22);
#ifdef SLOPER_ANTENNA_PNG
  auto* picture = new QLabel(&window);
  picture->setPixmap(QPixmap(QStringLiteral(SLOPER_ANTENNA_PNG)));
#else
  auto* picture = new QSvgWidget(QStringLiteral(SLOPER_ANTENNA_SVG), &window);
#endif
  picture->setGeometry(22, 40, 229, 161);
  window.show();
  return app.exec();
}
