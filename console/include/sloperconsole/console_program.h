// The console program's entry: each platform implements it with its own
// streams and console effects around the same dialogue.
#pragma once

namespace sloperconsole {

// Runs the dialogue on the standard streams and the console; returns the
// exit status, which is always 0.
int runConsoleProgram();

}  // namespace sloperconsole
