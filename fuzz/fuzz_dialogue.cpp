// The whole console dialogue on arbitrary typed bytes and keys: it always
// ends with status 0, everything it writes is a sequence of its screens,
// with numbers in the report's form, and a pipe's buffered output carries
// exactly the same bytes.
#include <cstdint>
#include <deque>
#include <regex>
#include <string>
#include <string_view>

#include "dialogue_screens.h"
#include "expected_text.h"
#include "fuzz_support.h"
#include "sloperconsole/buffered_output.h"
#include "sloperconsole/console_texts.h"
#include "sloperconsole/dialogue.h"
#include "test_streams.h"

using namespace sloperconsole;
using sloperfuzz::check;

namespace {

bool consume(std::string_view& s, std::string_view piece) {
  if (s.substr(0, piece.size()) != piece) return false;
  s.remove_prefix(piece.size());
  return true;
}

// A number as the report prints it, then the unit and the line end.
bool consumeValue(std::string_view& s, std::string_view unit) {
  // Alternatives are tried in order, so the longer forms come first.
  static const std::regex number(
      "^(-?[1-9](\\.[0-9]*[1-9])?e[+-][0-9]{3}|-?[1-9][0-9]*(\\.[0-9]*[1-9])?|-?0\\.0*[1-9][0-9]*|0|inf)");
  std::cmatch m;
  if (!std::regex_search(s.data(), s.data() + s.size(), m, number)) return false;
  s.remove_prefix(static_cast<std::size_t>(m.length(0)));
  return consume(s, unit) && consume(s, "\n");
}

// The recorded text without the effect markers, each line feed as CR LF:
// what a pipe receives.
std::string pipeBytes(std::string_view recorded) {
  std::string text;
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    if (recorded[i] == '<') {
      i = recorded.find('>', i);
      continue;
    }
    text += recorded[i];
  }
  return testkit::withCrLf(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first bytes are the keys pressed at the question, up to a NUL.
  std::deque<int> keys;
  std::size_t i = 0;
  for (; i < size && i < 4 && data[i] != 0; ++i) keys.push_back(data[i]);
  const std::string typed(reinterpret_cast<const char*>(data) + i, size - i);

  testkit::RecordingOutput out;
  testkit::ScriptedPlatform platform(out.text, keys);
  testkit::StringSource source(typed, size % 7 + 1);
  ConsoleInput input(source, &out);
  check(runDialogue(input, out, platform) == 0, "status");

  const testkit::DialogueScreens& screens = testkit::screensHeld();
  std::string_view s = out.text;
  check(consume(s, "<locale><colours><size>"), "start-up effects");
  for (;;) {
    check(consume(s, screens.opening), "opening screen");
    check(consume(s, screens.prompt), "prompt");
    while (consume(s, screens.errorLine)) check(consume(s, screens.prompt), "prompt after error");
    if (s == "\n") break;  // the input ended
    check(consume(s, "<cls>"), "clear before the report");
    check(consume(s, screens.banner) && consume(s, "\n"), "report banner");
    for (const auto& line : screens.valueLines) {
      check(consume(s, line.label) && consumeValue(s, line.unit), "value line");
    }
    check(consume(s, "\n") && consume(s, screens.question), "question");
    check(consume(s, "<key><cls>"), "key, then clear");
    if (s.empty()) break;
  }

  // The same run on a pipe, buffered and with the fixed texts prepared:
  // the same bytes.
  testkit::RecordingSink sink;
  BufferedOutput piped(sink, TranslationTable::heldWithCrLf(), OutputBuffering::Full,
                       texts::kFixedTexts);
  std::string effects;
  testkit::ScriptedPlatform pipePlatform(effects, keys);
  testkit::StringSource pipeSource(typed, size % 7 + 1);
  ConsoleInput pipeInput(pipeSource, &piped);
  check(runDialogue(pipeInput, piped, pipePlatform) == 0, "status on a pipe");
  check(sink.all() == pipeBytes(out.text), "pipe bytes");
  return 0;
}
