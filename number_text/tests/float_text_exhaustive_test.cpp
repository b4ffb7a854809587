// Single-precision values through the number-to-text conversion, against
// the second rendering in float_text_reference.h, which takes its digits
// from the C library's printf: a sample of every exponent in the test
// command, every value in `ctest --preset slow`.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "float_text_reference.h"
#include "number_text/float_text.h"

namespace number_text {
namespace {

// Every sign and exponent of the single-precision format, each with its
// smallest and largest significand and seeded random ones between:
// NUMBER_TEXT_SAMPLES_PER_EXPONENT of them (half a million values in all
// natively, fewer under an emulator), a few seconds. With
// NUMBER_TEXT_EXHAUSTIVE=all in the environment (`ctest --preset slow`)
// every one of the 2^32 bit patterns, which takes some 44 minutes of
// processor time, spread over all cores.
constexpr std::uint64_t kSamplesPerExponent = NUMBER_TEXT_SAMPLES_PER_EXPONENT;
constexpr std::uint64_t kSampledValues = 512 * kSamplesPerExponent;

bool wantsEveryValue() {
  const char* setting = std::getenv("NUMBER_TEXT_EXHAUSTIVE");
  return setting != nullptr && std::string(setting) == "all";
}

// The bit pattern of the sample `index` < kSampledValues: sign and
// exponent from index / kSamplesPerExponent, the significand 0, then
// 0x7FFFFF, then a hash of the index (the same on every run and thread).
std::uint32_t sampledPattern(std::uint64_t index) {
  const std::uint32_t signExponent = static_cast<std::uint32_t>(index / kSamplesPerExponent);
  const std::uint64_t k = index % kSamplesPerExponent;
  std::uint32_t significand = 0;
  if (k == 1) {
    significand = 0x7FFFFF;
  } else if (k > 1) {
    // splitmix64's finaliser
    std::uint64_t z = index + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    significand = static_cast<std::uint32_t>(z ^ (z >> 31)) & 0x7FFFFFu;
  }
  return (signExponent << 23) | significand;
}

TEST(FloatToTextExhaustive, EveryExponentBothSeparators) {
  const bool everyValue = wantsEveryValue();
  const std::uint64_t count = everyValue ? std::uint64_t{1} << 32 : kSampledValues;
  // The full run on all cores; the sample on this thread (qemu-user, which
  // runs the cross builds' tests, can hang on threads).
  const unsigned threads = everyValue ? std::max(1u, std::thread::hardware_concurrency()) : 1u;
  std::atomic<std::uint64_t> mismatches{0};
  std::mutex reportLock;
  std::vector<std::string> reports;

  const auto work = [&](unsigned index) {
    for (std::uint64_t i = index; i < count; i += threads) {
      const std::uint32_t pattern = everyValue ? static_cast<std::uint32_t>(i) : sampledPattern(i);
      float f;
      std::memcpy(&f, &pattern, sizeof f);
      // In the run over every value the comma is checked on every 64th:
      // the layout does not depend on the value's bits beyond what the
      // dot run sees.
      const bool both = !everyValue || (pattern & 63u) == 0;
      for (const char separator : {'.', ','}) {
        if (separator == ',' && !both) break;
        const FloatText text = writeFloatText(f, static_cast<char16_t>(separator));
        std::string got;
        for (const char16_t c : text.view()) got += static_cast<char>(c);
        const std::string want = reference::floatToText(f, separator);
        if (got != want) {
          if (mismatches.fetch_add(1) < 20) {
            std::lock_guard<std::mutex> lock(reportLock);
            reports.push_back(std::to_string(pattern) + ": got " + got + ", want " + want);
          }
        }
      }
    }
  };
  if (threads == 1) {
    work(0);
  } else {
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) pool.emplace_back(work, i);
    for (std::thread& t : pool) t.join();
  }

  for (const std::string& r : reports) ADD_FAILURE() << r;
  EXPECT_EQ(mismatches.load(), 0u);
}

// The second rendering itself, on the window's reference table, so that a
// fault in it cannot hide one in the program.
TEST(FloatToTextExhaustive, ReferenceRenderingMatchesTheTable) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {40.493618f, "40.49"}, {20.246809f, "20.25"}, {5.06170177f, "5.062"},
      {154.313507f, "154.3"}, {198.25f, "198.3"}, {285.480011f, "285.5"},
      {2855.0f, "2855"}, {28548.0f, "2.855E04"}, {0.000570959994f, "0.000571"},
      {5.70960e-05f, "5.71E-05"}, {-40.493618f, "-40.49"}, {10.1f, "10.1"},
      {1e-45f, "1.401E-45"}, {3.40282347e38f, "3.403E38"}, {9999.5f, "1E04"},
  };
  for (const auto& c : cases) EXPECT_EQ(reference::floatToText(c.value, '.'), c.text) << c.value;
}

}  // namespace
}  // namespace number_text
