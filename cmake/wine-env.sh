# Wine's settings for every run of the project's Windows programs: quiet,
# and without offering to install Wine's .NET and HTML engines. Sourced by
# the scripts that start Wine (`. cmake/wine-env.sh`);
# cmake/mingw-w64-x86_64.cmake reads the same lines for the tests' emulator.
WINEDEBUG=-all
WINEDLLOVERRIDES=mscoree,mshtml=
export WINEDEBUG WINEDLLOVERRIDES
