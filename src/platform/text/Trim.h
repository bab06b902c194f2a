#pragma once
// Trimming as the program's texts have always been trimmed: every character up to and including
// the blank (U+0020), that is blanks and control characters, goes at the ends; nothing else does,
// so a no-break space (U+00A0) that a user typed on purpose stays.
#include <QString>

namespace text {

inline bool isTrimChar(QChar ch)
{
    return ch.unicode() <= 0x20;
}

inline QString trimLeft(const QString &s)
{
    qsizetype begin = 0;
    while (begin < s.size() && isTrimChar(s[begin]))
        ++begin;
    return s.mid(begin);
}

inline QString trimRight(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && isTrimChar(s[end - 1]))
        --end;
    return s.left(end);
}

inline QString trim(const QString &s)
{
    return trimLeft(trimRight(s));
}

} // namespace text
