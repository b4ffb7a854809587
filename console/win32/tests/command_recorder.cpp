// Stands in for the command interpreter in tests: appends the command line
// it was started with, and a line feed, to the file that the environment
// variable SLOPER_RECORD_FILE names. Exits with 0, or 1 when it could not.
#include <windows.h>

#include <cstring>

int main() {
  char path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("SLOPER_RECORD_FILE", path, sizeof path);
  if (length == 0 || length >= sizeof path) return 1;
  const HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const char* line = GetCommandLineA();
  DWORD written = 0;
  const bool ok = WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr) &&
                  WriteFile(file, "\n", 1, &written, nullptr);
  CloseHandle(file);
  return ok ? 0 : 1;
}
