// The smallest Qt program that hangs at its exit under Wayland, without
// anything of this project: a window that quits at its first paint.
// qt-wayland-exit-hang.sh beside it runs it many times beside busy processes;
// on a busy machine a run now and then never ends.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

class Window : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(QRect(QPoint(), size()), Qt::white);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }
};

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  Window window;
  window.resize(200, 100);
  window.show();
  return application.exec();
}
