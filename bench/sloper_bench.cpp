// Time per call of the model and of the console's number reading and
// printing. Figures are printed, not judged.
#include <benchmark/benchmark.h>

#include <string>

#include "sloper/sloper_dimensions.h"
#include "sloperconsole/console_io.h"
#include "sloperconsole/console_number.h"

namespace {

void BM_ComputeHundredths(benchmark::State& state) {
  double khz = 7050;
  for (auto _ : state) {
    benchmark::DoNotOptimize(khz);
    benchmark::DoNotOptimize(
        sloper::computeSloperDimensions(khz, sloper::SloperPrecision::Hundredths));
  }
}
BENCHMARK(BM_ComputeHundredths);

void BM_ComputeSingle(benchmark::State& state) {
  double khz = 7050;
  for (auto _ : state) {
    benchmark::DoNotOptimize(khz);
    benchmark::DoNotOptimize(sloper::computeSloperDimensions(khz, sloper::SloperPrecision::Single));
  }
}
BENCHMARK(BM_ComputeSingle);

// An endless supply of one line.
class RepeatingSource final : public sloperconsole::ByteSource {
 public:
  explicit RepeatingSource(std::string line) : line_(std::move(line)) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    std::size_t n = 0;
    while (n + line_.size() <= capacity) {
      line_.copy(buffer + n, line_.size());
      n += line_.size();
    }
    return n;
  }

 private:
  std::string line_;
};

void BM_ReadConsoleNumber(benchmark::State& state, const char* line) {
  RepeatingSource source(line);
  sloperconsole::ConsoleInput input(source);
  double value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sloperconsole::readConsoleNumber(input, value));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK_CAPTURE(BM_ReadConsoleNumber, accepted, "7050\n");
BENCHMARK_CAPTURE(BM_ReadConsoleNumber, fraction_exponent, "  7.0505e3 kHz\n");
BENCHMARK_CAPTURE(BM_ReadConsoleNumber, rejected_word, "not a number\n");
BENCHMARK_CAPTURE(BM_ReadConsoleNumber, rejected_number, "999.5\n");
BENCHMARK_CAPTURE(BM_ReadConsoleNumber, seventeen_digits, "7050.0000000000001\n");

// The same lines by the exact way alone: every number read byte by byte
// and converted from its digits, as lines that are not short decimals are.
void BM_ReadConsoleNumberExactly(benchmark::State& state, const char* line) {
  RepeatingSource source(line);
  sloperconsole::ConsoleInput input(source);
  double value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sloperconsole::detail::readConsoleNumberExactly(input, value));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK_CAPTURE(BM_ReadConsoleNumberExactly, accepted, "7050\n");
BENCHMARK_CAPTURE(BM_ReadConsoleNumberExactly, fraction_exponent, "  7.0505e3 kHz\n");
BENCHMARK_CAPTURE(BM_ReadConsoleNumberExactly, rejected_number, "999.5\n");

void BM_FormatConsoleNumber(benchmark::State& state, double value) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(sloperconsole::formatConsoleNumber(value));
  }
}
BENCHMARK_CAPTURE(BM_FormatConsoleNumber, length, 40.49);
BENCHMARK_CAPTURE(BM_FormatConsoleNumber, scientific, 1234567.89);
// An exact tie at the seventh digit takes the long way.
BENCHMARK_CAPTURE(BM_FormatConsoleNumber, exact_tie, 123456.5);

}  // namespace
