#pragma once
// The one Windows-1251 codec of the program: library databases keep charset NONE holding these
// bytes, and language files, FB2 files and genre lists may be written in it.
#include <QByteArray>
#include <QString>

namespace text {

QString fromCp1251(const QByteArray &bytes);
// The bytes as UTF-8 when they are valid UTF-8 throughout (a sequence cut off at the end
// included), else as code page 1251; isCp1251, when given, tells which.
QString fromUtf8OrCp1251(const QByteArray &bytes, bool *isCp1251 = nullptr);
// Characters that code page 1251 lacks take their closest form in it: a letter with diacritics
// its base letter ("é" gives "e", "ł" "l", "ß" "ss"), a typographic mark or space its cp1251 form;
// combining marks and zero-width characters go. Only what has no form at all becomes "?".
QByteArray toCp1251(const QString &text);
// True when every character of the text has a place in code page 1251.
bool fitsCp1251(const QString &text);

} // namespace text
