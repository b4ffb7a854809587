// Ends a start-up benchmark at a chosen moment of its first top-level
// window: when the window is shown, or when its first frame has been
// painted. The windowed program and its bare baseline use the same one.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstring>

class QuitAtFirstWindow final : public QObject {
 public:
  // "painted" as the first argument: at the first paint; else at the show.
  QuitAtFirstWindow(int argc, char** argv)
      : moment_(argc > 1 && std::strcmp(argv[1], "painted") == 0 ? QEvent::Paint : QEvent::Show) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!quitting_ && event->type() == moment_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      quitting_ = true;
      // Runs once the event has been handled: the window's first paint
      // paints all its controls in the same pass.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

 private:
  QEvent::Type moment_;
  bool quitting_ = false;
};
