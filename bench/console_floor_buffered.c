/* The floor for the rejection run: a C program that reads the input in
 * 64 KiB blocks and writes the same bytes as sloperconsole through a pipe
 * with full buffering (a 64 KiB buffer, written when full and at the end).
 * Each line but "7050" gets the error line and the prompt; "7050" gets the
 * report and ends the run; the end of the input finishes the prompt's line.
 * It knows only the lines of the benchmark inputs (no blank lines). Its
 * texts are the console test kit's (floor_texts.h, made by the build). */
#include <string.h>
#include <unistd.h>

#include "floor_texts.h"

enum { kBlock = 64 * 1024 };

static char output[kBlock];
static size_t used;

static void flushOutput(void) {
  size_t done = 0;
  while (done < used) {
    const ssize_t n = write(1, output + done, used - done);
    if (n <= 0) break;
    done += (size_t)n;
  }
  used = 0;
}

static void put(const char* bytes, size_t size) {
  while (size > 0) {
    if (used == kBlock) flushOutput();
    const size_t n = size < kBlock - used ? size : kBlock - used;
    memcpy(output + used, bytes, n);
    used += n;
    bytes += n;
    size -= n;
  }
}

static int is7050(const char* head, size_t length) {
  return length == 4 && memcmp(head, "7050", 4) == 0;
}

int main(void) {
  static char input[kBlock];
  char head[4]; /* the first bytes of the current line */
  size_t length = 0; /* the bytes of the current line so far */
  put(kOpening, sizeof kOpening - 1);
  for (;;) {
    const ssize_t got = read(0, input, sizeof input);
    if (got <= 0) break;
    const char* p = input;
    const char* const end = input + got;
    while (p < end) {
      const char* const lf = (const char*)memchr(p, '\n', (size_t)(end - p));
      const size_t segment = (size_t)((lf != NULL ? lf : end) - p);
      for (size_t i = 0; i < segment && length + i < sizeof head; ++i) head[length + i] = p[i];
      length += segment;
      if (lf == NULL) break;
      if (is7050(head, length)) {
        put(kReport7050, sizeof kReport7050 - 1);
        flushOutput();
        return 0;
      }
      put(kRejected, sizeof kRejected - 1);
      length = 0;
      p = lf + 1;
    }
  }
  if (is7050(head, length)) {
    put(kReport7050, sizeof kReport7050 - 1);
  } else {
    if (length > 0) put(kRejected, sizeof kRejected - 1);
    put(kLineEnd, sizeof kLineEnd - 1);
  }
  flushOutput();
  return 0;
}
