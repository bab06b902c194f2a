#pragma once
// Proper case as book titles, names, keywords and sequence names are stored.
#include <QString>

namespace text {

// The whole text in lower case, then the first character of every word in upper case; a word
// starts at the beginning and after any character of `delimiters`. Each character keeps its place,
// so the result has the length of the text.
QString ProperCase(const QString &s, const QString &delimiters);

} // namespace text
