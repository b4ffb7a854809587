/* The floor for the start-up figure: a C program that writes what
 * sloperconsole writes through a pipe when its input is empty (the opening
 * screen, the prompt, a line end) in one write call, and ends. */
#include <string.h>
#include <unistd.h>

#include "floor_texts.h"

int main(void) {
  char screen[sizeof kOpening - 1 + sizeof kLineEnd - 1];
  memcpy(screen, kOpening, sizeof kOpening - 1);
  memcpy(screen + sizeof kOpening - 1, kLineEnd, sizeof kLineEnd - 1);
  (void)!write(1, screen, sizeof screen);
  return 0;
}
