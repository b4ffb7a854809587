/*
 * Maps held bytes to output bytes through a 256-entry table. The factories fill the table and mark
 * the bytes that map to themselves, which lets apply copy whole runs and look up only the rest.
 */
#include "sloperconsole/output_translation.h"

#include <utility>

namespace sloperconsole {

OutputTranslation OutputTranslation::heldWithCrLf() {
  std::array<std::string, 256> table;
  for (int b = 0; b < 256; ++b) table[b] = std::string(1, static_cast<char>(b));
  table['\n'] = "\r\n";
  return fromTable(std::move(table));
}

OutputTranslation OutputTranslation::fromTable(std::array<std::string, 256> table) {
  OutputTranslation t;
  t.table_ = std::move(table);
  for (int b = 0; b < 256; ++b) {
    t.unchanged_[b] = t.table_[b].size() == 1 && t.table_[b][0] == static_cast<char>(b);
  }
  return t;
}

// Appends to out without clearing it. With the CR LF table, "ab\nc" is appended as the run "ab",
// the entry "\r\n" and the run "c".
void OutputTranslation::apply(std::string_view held, std::string& out) const {
  const char* p = held.data();
  const char* const end = p + held.size();
  while (p != end) {
    const char* const run = p;
    while (p != end && unchanged_[static_cast<unsigned char>(*p)]) ++p;
    out.append(run, static_cast<std::size_t>(p - run));
    if (p != end) out += table_[static_cast<unsigned char>(*p++)];
  }
}

}  // namespace sloperconsole
