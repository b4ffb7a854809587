// Time per call of the window's two number conversions. Figures are
// printed, not judged.
#include <benchmark/benchmark.h>

#include <string_view>

#include "number_text/float_text.h"

#ifdef SLOPER_BENCH_QSTRING
#include <QString>

#include "sloperwin/qstring_float_text.h"
#endif

namespace {

void BM_TextToFloat(benchmark::State& state, std::u16string_view text) {
  for (auto _ : state) {
    // Makes the view count as used and possibly changed in each pass, so the compiler cannot
    // convert the constant text once and reuse the result.
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(number_text::readFloatText(text, u'.'));
  }
}
BENCHMARK_CAPTURE(BM_TextToFloat, frequency, u"7050");
// The text spells 7050.5 (7.0505 times 10^3), with two blanks before the number and one after it.
BENCHMARK_CAPTURE(BM_TextToFloat, blanks_fraction_exponent, u"  7.0505e3 ");

// The same with the software extended arithmetic, as on processors without
// the x87 type.
void BM_TextToFloatPortable(benchmark::State& state, std::u16string_view text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(number_text::readFloatTextPortable(text, u'.'));
  }
}
BENCHMARK_CAPTURE(BM_TextToFloatPortable, frequency, u"7050");
// The same two texts as for BM_TextToFloat, so each pair of figures differs only by the function
// called.
BENCHMARK_CAPTURE(BM_TextToFloatPortable, blanks_fraction_exponent, u"  7.0505e3 ");

void BM_FloatToText(benchmark::State& state, double value) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(number_text::writeFloatText(value, u'.'));
  }
}
// The float is widened before the call: the double holds the float nearest to 40.493618, not the
// nearest double, so more digits follow.
BENCHMARK_CAPTURE(BM_FloatToText, length, static_cast<double>(40.493618f));
// A whole number below 2^24, which a float holds exactly, so widening adds no stray digits.
BENCHMARK_CAPTURE(BM_FloatToText, scientific, static_cast<double>(28548.0f));

#ifdef SLOPER_BENCH_QSTRING
// Through the window's QString layer, as the window calls them.
void BM_QStringTextToFloat(benchmark::State& state, const char* text) {
  // Decoded once before the loop, so the UTF-8 conversion stays out of the time per call.
  const QString input = QString::fromUtf8(text);
  const sloperwin::TFormatSettings settings;
  for (auto _ : state) benchmark::DoNotOptimize(sloperwin::textToFloat(input, settings));
}
BENCHMARK_CAPTURE(BM_QStringTextToFloat, frequency, "7050");
BENCHMARK_CAPTURE(BM_QStringTextToFloat, blanks_fraction_exponent, "  7.0505e3 ");

void BM_QStringFloatToText(benchmark::State& state, double value) {
  const sloperwin::TFormatSettings settings;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(sloperwin::floatToText(value, settings));
  }
}
BENCHMARK_CAPTURE(BM_QStringFloatToText, length, static_cast<double>(40.493618f));
BENCHMARK_CAPTURE(BM_QStringFloatToText, scientific, static_cast<double>(28548.0f));
#endif

}  // namespace
