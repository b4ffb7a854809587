// Writes the dialogue's screens as a pipe receives them (Windows-1251, CR
// LF line ends), made by the test kit, for the scripts and programs that
// compare or copy the program's bytes without a test kit of their own.
//
//   write_dialogue_screens DIR
//     DIR/opening      the opening screen and the prompt
//     DIR/prompt       the prompt
//     DIR/rejected     the error line and the prompt again
//     DIR/report-7050  the report for 7050 kHz and the repeat question
//     DIR/line-end     the line end written when the input ends
//   write_dialogue_screens --c-header FILE
//     the same but the prompt alone, as the C string constants kOpening,
//     kRejected, kReport7050 and kLineEnd (bench/: the floor programs)
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogue_screens.h"
#include "expected_text.h"

namespace {

using sloperconsole::testkit::screensUtf8;
using sloperconsole::testkit::toWindows1251;
using sloperconsole::testkit::withCrLf;

struct Screen {
  const char* name;
  std::string bytes;
};

bool writeFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// A C string literal of any bytes: octal escapes for all but plain ASCII.
std::string cLiteral(const std::string& bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7f && c != '"' && c != '\\' && c != '?') {
      out += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", b);
      out += escape;
    }
    if (c == '\n') out += "\"\n    \"";
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  const auto& s = screensUtf8();
  const auto piped = [](const std::string& utf8) { return withCrLf(toWindows1251(utf8)); };
  const Screen screens[] = {
      {"opening", piped(s.opening + s.prompt)},
      {"rejected", piped(s.errorLine + s.prompt)},
      {"report-7050", piped(s.report("7.05", "40.49", "10.12", "30.37"))},
      {"line-end", piped("\n")},
      {"prompt", piped(s.prompt)},
  };
  if (argc == 3 && std::strcmp(argv[1], "--c-header") == 0) {
    std::string header =
        "/* The bytes sloperconsole writes through a pipe, written by the console\n"
        " * test kit (write_dialogue_screens --c-header). */\n";
    const char* const names[] = {"kOpening", "kRejected", "kReport7050", "kLineEnd"};
    for (int i = 0; i < 4; ++i) {
      header += std::string("static const char ") + names[i] + "[] =\n    " +
                cLiteral(screens[i].bytes) + ";\n";
    }
    return writeFile(argv[2], header) ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_dialogue_screens DIR | --c-header FILE\n");
    return 2;
  }
  for (const Screen& screen : screens) {
    if (!writeFile(std::string(argv[1]) + "/" + screen.name, screen.bytes)) {
      std::fprintf(stderr, "write_dialogue_screens: cannot write %s/%s\n", argv[1], screen.name);
      return 1;
    }
  }
  return 0;
}
