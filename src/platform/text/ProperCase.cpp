#include "platform/text/ProperCase.h"

namespace text {

QString ProperCase(const QString &s, const QString &delimiters)
{
    QString result(s.size(), Qt::Uninitialized);
    bool wordStart = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        // Character by character, so that no letter becomes two (as a whole-string conversion
        // may do outside code page 1251).
        result[i] = wordStart ? ch.toUpper() : ch.toLower();
        wordStart = delimiters.contains(ch);
    }
    return result;
}

} // namespace text
