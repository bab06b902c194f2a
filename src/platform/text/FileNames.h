#pragma once
// File-name helpers.
#include <QString>

namespace text {

// A text made safe as a file or folder name on any system the library files travel to: "!", "-",
// "_", digits, Latin letters and the Russian letters (А-я, Ё, ё) stay, and every other character,
// blanks, dots and control characters included, becomes one "_". The result has as many
// characters as the text.
QString SanitizeFileName(const QString &name);

} // namespace text
