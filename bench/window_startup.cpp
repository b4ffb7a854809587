// sloperwin's own start-up, ended as soon as its window has been shown:
// the figure for "start to window shown".
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "Unit1.h"
#include "sloperwin/main_routine.h"

namespace {

// Ends the event loop once the first top-level window has been shown.
class QuitWhenShown final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  return sloperwin::runApplication(argc, argv, [] {
    QuitWhenShown quit;
    qApp->installEventFilter(&quit);
    return sloperwin::runMainRoutine(sloperwin::Form1);
  });
}
