/* The floor for the start-up figure: a C program that writes what
 * sloperconsole writes through a pipe when its input is empty (the opening
 * screen, the prompt, a line end) in one write call, and ends. */
#include <string.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "floor_texts.h"

int main(void) {
#ifdef _WIN32
  /* The texts hold their own line ends: no translation of "\n". */
  _setmode(1, _O_BINARY);
#endif
  char screen[sizeof kOpening - 1 + sizeof kLineEnd - 1];
  memcpy(screen, kOpening, sizeof kOpening - 1);
  memcpy(screen + sizeof kOpening - 1, kLineEnd, sizeof kLineEnd - 1);
  (void)!write(1, screen, sizeof screen);
  return 0;
}
