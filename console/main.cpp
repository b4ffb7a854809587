/*
 * Starts the platform's console program and exits with its status.
 */
#include "sloperconsole/console_program.h"

int main() { return sloperconsole::runConsoleProgram(); }
