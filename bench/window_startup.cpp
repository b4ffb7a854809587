// sloperwin's own start-up, ended as soon as its window has been shown (or,
// with the argument "painted", once its first frame has been painted).
#include "Unit1.h"
#include "quit_at_first_window.h"
#include "sloperwin/main_routine.h"

int main(int argc, char* argv[]) {
  QuitAtFirstWindow quit(argc, argv);
  return sloperwin::runApplication(argc, argv, [&quit] {
    qApp->installEventFilter(&quit);
    return sloperwin::runMainRoutine(sloperwin::Form1);
  });
}
