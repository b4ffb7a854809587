// The error box: the modal box that shows an error which escaped an event
// handler or start-up, and the rules for the text it shows.
#pragma once

#include <QString>

class QWidget;

namespace sloperwin {

class Exception;

// The text the error box shows for `error`: its Message, or the innermost
// error's message when the error has inner errors and that message is not
// empty; then "." appended when the text is not empty and its last
// character's code is above that of "." (U+002E).
//
// Examples: "abc" -> "abc."; "abc." and "Stop!" unchanged; "" -> "";
// an error "outer" wrapping "Inner 2" -> "Inner 2.".
QString errorBoxText(const Exception& error);

// Texts up to this many UTF-16 code units are shown whole.
inline constexpr qsizetype kErrorBoxWholeTextLimit = 160;
// A longer text is shown as this many code units from its start, "…" and
// this many from its end.
inline constexpr qsizetype kErrorBoxTextEndLength = 64;

// What the error box shows of `text` in its limited width: the text itself
// when it has at most kErrorBoxWholeTextLimit code units; otherwise its
// first and its last kErrorBoxTextEndLength code units with "…" (U+2026)
// between them, never splitting a surrogate pair (the cut moves towards
// the ellipsis by one).
// Examples: "abc." -> "abc."; 1000 "7"s then "." -> 64 "7"s, "…",
// 63 "7"s and ".".
QString readableErrorText(const QString& text);

// Shows the modal error box over `parent` (null: a box of its own) and
// returns when it has been dismissed: titled "Error", the error icon, the
// program's icon as its window icon, one OK button, the text
// errorBoxText(error) as plain text (never markup). A text too long to read
// in the box is shown by its two ends (readableErrorText) and whole in the
// box's details area.
// Example: EConvertError("'x' is not a valid floating point value") shows
// "'x' is not a valid floating point value." with no details.
void showErrorBox(const Exception& error, QWidget* parent);

}  // namespace sloperwin
