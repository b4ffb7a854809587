// Time per call of the window's two number conversions. Figures are
// printed, not judged.
#include <benchmark/benchmark.h>

#include <QString>

#include "sloperwin/format_settings.h"

namespace {

void BM_TextToFloat(benchmark::State& state, const char* text) {
  // The QString and the settings are made before the loop, so only textToFloat and the handing
  // over of its result are timed.
  const QString input = QString::fromUtf8(text);
  const sloperwin::TFormatSettings settings;
  for (auto _ : state) benchmark::DoNotOptimize(sloperwin::textToFloat(input, settings));
}
BENCHMARK_CAPTURE(BM_TextToFloat, frequency, "7050");
BENCHMARK_CAPTURE(BM_TextToFloat, blanks_fraction_exponent, "  7.0505e3 ");

void BM_FloatToText(benchmark::State& state, double value) {
  const sloperwin::TFormatSettings settings;
  for (auto _ : state) {
    // Hides the constant from the compiler in each pass, so the conversion cannot be done once and
    // reused.
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(sloperwin::floatToText(value, settings));
  }
}
// Widened from float, so the double carries the float's rounding error.
BENCHMARK_CAPTURE(BM_FloatToText, length, static_cast<double>(40.493618f));
BENCHMARK_CAPTURE(BM_FloatToText, scientific, static_cast<double>(28548.0f));

}  // namespace
