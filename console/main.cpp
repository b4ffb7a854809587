#include "sloperconsole/posix_console.h"

int main() { return sloperconsole::runPosixConsole(); }
