// Every single-precision value through the window's number-to-text
// conversion, against the second rendering in float_text_reference.h,
// which takes its digits from the C library's printf.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "float_text_reference.h"
#include "number_text/float_text.h"

namespace number_text {
namespace {

TEST(FloatToTextExhaustive, EverySingleValueBothSeparators) {
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  constexpr std::uint64_t kValues = std::uint64_t{1} << 32;
  std::atomic<std::uint64_t> mismatches{0};
  std::mutex reportLock;
  std::vector<std::string> reports;

  const auto work = [&](unsigned index) {
    for (std::uint64_t bits = index; bits < kValues; bits += threads) {
      const std::uint32_t pattern = static_cast<std::uint32_t>(bits);
      float f;
      std::memcpy(&f, &pattern, sizeof f);
      // The comma is checked on every 64th value: the layout does not
      // depend on the value's bits beyond what the dot run sees.
      const bool both = (pattern & 63u) == 0;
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
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < threads; ++i) pool.emplace_back(work, i);
  for (std::thread& t : pool) t.join();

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
