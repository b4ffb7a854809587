/*
 * Checks byte translation against literal results, with apply appending to whatever the output
 * string already holds.
 */
#include "sloperconsole/translation_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace sloperconsole {
namespace {

// "Ом.\n" held in Windows-1251.
const std::string kHeld = "\xCE\xEC.\n";

TEST(TranslationTable, FilesAndPipesGetTheHeldBytesWithCrLf) {
  std::string out;
  // The NUL is built by count, since a literal would end there; the CR after the line feed passes
  // unchanged.
  TranslationTable::heldWithCrLf().apply(kHeld + "\n\r" + std::string(1, '\0'), out);
  EXPECT_EQ(out, "\xCE\xEC.\r\n\r\n\r" + std::string(1, '\0'));
}

TEST(TranslationTable, TableBytesAmongUnchangedRuns) {
  std::array<std::string, 256> table;
  // An empty entry drops its byte, so every byte first maps to itself.
  for (int b = 0; b < 256; ++b) table[b] = std::string(1, static_cast<char>(b));
  table['\n'] = "\n\r";
  table[0xCE] = "<O>";
  table['a'] = "";  // a byte may also vanish
  std::string out = "kept:";
  TranslationTable::fromTable(table).apply("xa\xCE\xCEyz\n\n", out);
  EXPECT_EQ(out, "kept:x<O><O>yz\n\r\n\r");
}

}  // namespace
}  // namespace sloperconsole
