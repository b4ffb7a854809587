// An entry field and a button in a window, with Qt's default style for
// Windows and nothing of sloper's. The button has the focus; the pointer
// moved onto the field and off it (hover.py) starts the style's hover
// transition of the field's frame, an object that the style makes a child
// of the field for the transition's time. The program prints, each on a
// line with the time in ms since 1970:
//   started, ended  a transition's object made, and gone;
//   painted         a repaint of the field over the middle of its top edge;
//   stored RRGGBB   that pixel's new colour in the window's backing store.
#include <QApplication>
#include <QBackingStore>
#include <QDateTime>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>

static void print(const char* what) {
  std::printf("%s %lld\n", what, static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
  std::fflush(stdout);
}

class TransitionWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      print("started");
    } else if (event->type() == QEvent::ChildRemoved) {
      print("ended");
    } else if (event->type() == QEvent::Paint &&
               static_cast<QPaintEvent*>(event)->region().contains(QPoint(80, 0))) {
      print("painted");
    }
    return false;
  }
};

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("entry frame"));
  window.setGeometry(100, 100, 276, 120);
  QPushButton button(QStringLiteral("OK"), &window);
  button.setGeometry(56, 80, 75, 25);
  QLineEdit field(&window);
  field.setGeometry(56, 40, 161, 22);
  TransitionWatch watch;
  field.installEventFilter(&watch);
  button.setFocus();
  window.show();
  QRgb stored = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const QPaintDevice* device = window.backingStore()->paintDevice();
    if (device->devType() != QInternal::Image) return;
    const QRgb now = static_cast<const QImage*>(device)->pixel(field.x() + 80, field.y()) & 0xffffff;
    if (now != stored) {
      char line[16];
      std::snprintf(line, sizeof line, "stored %06x", static_cast<unsigned>(now));
      print(line);
      stored = now;
    }
  });
  poll.start(20);
  return application.exec();
}
