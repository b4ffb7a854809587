// The start-up floor built as C++: the same one write as startup_floor.c,
// by a program that loads the shared C++ run-time library, as every C++
// program of a Debian package does.
#include "startup_floor.c"
