/*
 * Hands runApplication a callback, so that Form1 is read only once the application object exists.
 */
#include "Unit1.h"
#include "sloperwin/main_routine.h"

int main(int argc, char* argv[]) {
  return sloperwin::runApplication(argc, argv,
                                   [] { return sloperwin::runMainRoutine(sloperwin::Form1); });
}
