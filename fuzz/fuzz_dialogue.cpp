// The whole console dialogue on arbitrary typed bytes and keys: it always
// ends with status 0, and everything it writes is a sequence of its own
// texts, with numbers in the report's form.
#include <cstdint>
#include <deque>
#include <regex>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "sloperconsole/console_texts.h"
#include "sloperconsole/dialogue.h"

using namespace sloperconsole;
using sloperfuzz::check;

namespace {

class Recording final : public ConsoleOutput {
 public:
  void write(std::string_view held) override { text += held; }
  void endLine() override { text += '\n'; }
  void flush() override {}
  std::string text;
};

class Keys final : public ConsolePlatform {
 public:
  Keys(Recording& out, std::deque<int> keys) : out_(out), keys_(std::move(keys)) {}
  void selectLocale() override {}
  void run(ConsoleCommand c) override { out_.text += c == ConsoleCommand::Clear ? "\x01" : "\x02"; }
  int readKey(ConsoleOutput&) override {
    if (keys_.empty()) return -1;
    const int k = keys_.front();
    keys_.pop_front();
    return k;
  }

 private:
  Recording& out_;
  std::deque<int> keys_;
};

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first bytes are the keys pressed at the question, up to a NUL.
  std::deque<int> keys;
  std::size_t i = 0;
  for (; i < size && i < 4 && data[i] != 0; ++i) keys.push_back(data[i]);
  const std::string typed(reinterpret_cast<const char*>(data) + i, size - i);

  Recording out;
  Keys platform(out, keys);
  sloperfuzz::BytesSource source(typed, size % 7 + 1);
  ConsoleInput input(source, &out);
  check(runDialogue(input, out, platform) == 0, "status");

  namespace t = texts;
  const std::string banner = "\n" + std::string(t::kBoxEdge) + "\n" + std::string(t::kAddressLine) + "\n" +
                             std::string(t::kTitleLine) + "\n";
  const std::string opening = banner + "\n\n" + std::string(t::kDescription1) + "\n" +
                              std::string(t::kDescription2) + "\n" + std::string(t::kDescription3) + "\n" +
                              std::string(t::kInputResistance) + "\n\n\n";
  const std::string error = std::string(t::kErrorLine) + "\n";
  std::string_view s = out.text;
  check(consume(s, "\x02\x02"), "start-up commands");
  for (;;) {
    check(consume(s, opening), "opening screen");
    check(consume(s, t::kPrompt), "prompt");
    while (consume(s, error)) check(consume(s, t::kPrompt), "prompt after error");
    if (s == "\n") return 0;  // the input ended
    check(consume(s, "\x01"), "clear before the report");
    check(consume(s, banner) && consume(s, "\n"), "report banner");
    check(consume(s, t::kFrequencyLabel) && consumeValue(s, t::kFrequencyUnit), "frequency");
    check(consume(s, t::kLengthLabel) && consumeValue(s, t::kLengthUnit), "length");
    check(consume(s, t::kUpperArmLabel) && consumeValue(s, t::kLengthUnit), "upper arm");
    check(consume(s, t::kLowerArmLabel) && consumeValue(s, t::kLengthUnit), "lower arm");
    check(consume(s, "\n") && consume(s, t::kRepeatQuestion), "question");
    check(consume(s, "\x01"), "clear after the answer");
    if (s.empty()) return 0;
  }
}
