// The page's Calculate texts: the window's labels, announcement and error
// text for the field's text, with the hand-worked results of 7050 kHz and
// others.
#include "sloperweb/calculate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sloperweb {
namespace {

// Runs calculate and cuts the answer into its texts at each U+0000, without the terminators. The
// field must hold no U+0000 itself, since an error text quoting one would be split in two. The one
// static answer can serve every call because calculate clears it before writing.
std::vector<std::u16string> textsOf(std::u16string_view field, char16_t separator) {
  static Answer answer;  // large: not on the stack
  calculate(field, separator, answer);
  std::vector<std::u16string> texts;
  std::u16string_view rest = answer.texts();
  while (!rest.empty()) {
    // Every text is terminated, even in a full buffer, because append leaves the last unit for
    // endText. Without a terminator, end would be npos, end + 1 would wrap to 0 and the loop would
    // never finish.
    const std::size_t end = rest.find(u'\0');
    texts.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  // A number gives four labels and the announcement, an error a single text, so the flag must
  // agree with the count.
  EXPECT_EQ(answer.isNumber(), texts.size() == 5);
  return texts;
}

// Four significant digits decide the form: at 14100 kHz B is 5.0617 and shows as 5.062; at 10 kHz
// L is 28548 and needs an exponent, while B still fits as 7137. A lone separator reads as zero,
// hence INF, and -0 keeps its sign.
TEST(WebCalculate, LabelsAndAnnouncementOfANumber) {
  const struct {
    const char16_t* field;
    char16_t separator;
    std::vector<std::u16string> texts;
  } cases[] = {
      {u"7050", u',', {u"L: 40,49 m.", u"A: 30,37 m.", u"B: 10,12 m.", u"R = 75 Om.",
                       u"Частота 7050 кГц: L: 40,49 m. A: 30,37 m. B: 10,12 m. R = 75 Om."}},
      {u"  7050,5 ", u',', {u"L: 40,49 m.", u"A: 30,37 m.", u"B: 10,12 m.", u"R = 75 Om.",
                            u"Частота 7050,5 кГц: L: 40,49 m. A: 30,37 m. B: 10,12 m. R = 75 Om."}},
      {u"14100", u'.', {u"L: 20.25 m.", u"A: 15.19 m.", u"B: 5.062 m.", u"R = 75 Om.",
                        u"Частота 14100 кГц: L: 20.25 m. A: 15.19 m. B: 5.062 m. R = 75 Om."}},
      {u"10", u'.', {u"L: 2.855E04 m.", u"A: 2.141E04 m.", u"B: 7137 m.", u"R = 75 Om.",
                     u"Частота 10 кГц: L: 2.855E04 m. A: 2.141E04 m. B: 7137 m. R = 75 Om."}},
      {u",", u',', {u"L: INF m.", u"A: INF m.", u"B: INF m.", u"R = 75 Om.",
                    u"Частота , кГц: L: INF m. A: INF m. B: INF m. R = 75 Om."}},
      {u"-0", u'.', {u"L: -INF m.", u"A: -INF m.", u"B: -INF m.", u"R = 75 Om.",
                     u"Частота -0 кГц: L: -INF m. A: -INF m. B: -INF m. R = 75 Om."}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textsOf(c.field, c.separator), c.texts) << std::u16string(c.field).size();
  }
}

// Only spaces may surround a number, so a leading tab is refused, as is a point when the separator
// is a comma. The quoted field keeps its blanks.
TEST(WebCalculate, ErrorTextOfATextThatIsNoNumber) {
  const struct {
    std::u16string field;
    char16_t separator;
    std::u16string text;
  } cases[] = {
      {u"7050 kHz", u'.', u"'7050 kHz' is not a valid floating point value."},
      {u"7050.5", u',', u"'7050.5' is not a valid floating point value."},
      {u"", u'.', u"'' is not a valid floating point value."},
      {u"  ", u'.', u"'  ' is not a valid floating point value."},
      {u"\t7050", u'.', u"'\t7050' is not a valid floating point value."},
  };
  // The field lengths all differ, so the one printed on failure tells which case it was.
  for (const auto& c : cases) {
    EXPECT_EQ(textsOf(c.field, c.separator), std::vector<std::u16string>{c.text}) << c.field.size();
  }
}

// The whole field, at its longest, comes back in the error text and in
// the announcement; what lies beyond the field's capacity is not read.
TEST(WebCalculate, LongestFieldKeptWhole) {
  // Exactly kFieldCapacity units: 1 + 32765 + 1 = 32767. The closing x makes it no number; cut one
  // unit short, it would read as 7.
  const std::u16string longest = u"7" + std::u16string(kFieldCapacity - 2, u' ') + u"x";
  EXPECT_EQ(textsOf(longest, u'.'),
            std::vector<std::u16string>{u"'" + longest + u"' is not a valid floating point value."});
  // Five units and 32762 zeros fill the field, so the x added below is the first unit beyond it;
  // if read, it would turn the number into an error.
  const std::u16string number = u"7050." + std::u16string(kFieldCapacity - 5, u'0');
  const std::vector<std::u16string> texts = textsOf(number + u"x", u'.');
  // Stops here on a wrong count, as texts[4] would then be out of range.
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], u"L: 40.49 m.");
  EXPECT_EQ(texts[4], u"Частота " + number + u" кГц: L: 40.49 m. A: 30.37 m. B: 10.12 m. R = 75 Om.");
}

}  // namespace
}  // namespace sloperweb
