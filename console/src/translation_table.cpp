/*
 * Builds byte translation tables and derives two shortcuts from them: which bytes stay unchanged
 * and, if exactly one differs, which one.
 */
#include "sloperconsole/translation_table.h"

#include <utility>

namespace sloperconsole {

TranslationTable TranslationTable::heldWithCrLf() {
  std::array<std::string, 256> table;
  for (int b = 0; b < 256; ++b) table[b] = std::string(1, static_cast<char>(b));
  table['\n'] = "\r\n";
  return fromTable(std::move(table));
}

TranslationTable TranslationTable::fromTable(std::array<std::string, 256> table) {
  TranslationTable t;
  t.table_ = std::move(table);
  int changed = 0;
  for (int b = 0; b < 256; ++b) {
    t.unchanged_[b] = t.table_[b].size() == 1 && t.table_[b][0] == static_cast<char>(b);
    if (!t.unchanged_[b]) {
      ++changed;
      t.onlyChanged_ = b;
    }
  }
  // The loop leaves the last changed byte here, meaningful only when it is the sole one: 10 for
  // heldWithCrLf, -1 for none or several.
  if (changed != 1) t.onlyChanged_ = -1;
  return t;
}

}  // namespace sloperconsole
