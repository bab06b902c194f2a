#include "platform/text/FileNames.h"

#include <QList>

namespace text {
namespace {

bool isKept(char32_t c)
{
    return c == U'!' || c == U'-' || c == U'_' || (c >= U'0' && c <= U'9')
           || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'Ё' || c == U'ё'
           || (c >= U'А' && c <= U'я');
}

} // namespace

QString SanitizeFileName(const QString &name)
{
    QString result;
    result.reserve(name.size());
    for (const char32_t c : name.toUcs4())
        result += isKept(c) ? QChar(char16_t(c)) : QChar(u'_');
    return result;
}

} // namespace text
