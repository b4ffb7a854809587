// The text an error box can show in its limited width.
#pragma once

#include <QString>

namespace sloperwin {

// Texts up to this many UTF-16 code units are shown whole.
inline constexpr qsizetype kErrorBoxWholeTextLimit = 160;
// A longer text is shown as this many code units from its start, "…" and
// this many from its end.
inline constexpr qsizetype kErrorBoxTextEndLength = 64;

// What the error box shows of `text`: the text itself when it has at most
// kErrorBoxWholeTextLimit code units; otherwise its first and its last
// kErrorBoxTextEndLength code units with "…" (U+2026) between them, never
// splitting a surrogate pair (the cut moves towards the ellipsis by one).
// Examples: "abc." -> "abc."; 1000 "7"s then "." -> 64 "7"s, "…",
// 63 "7"s and ".".
QString readableErrorText(const QString& text);

}  // namespace sloperwin
