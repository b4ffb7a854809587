// The floor for the rejection run built as C++: the same reads and writes
// as console_floor_buffered.c, by a program that loads the shared C++
// run-time library, as sloperconsole and every C++ program of a Debian
// package does.
#include "console_floor_buffered.c"
