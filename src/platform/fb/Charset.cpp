/*
 * Picks Qt's UTF-8 conversion for Utf8 and the code page 1251 helpers for every other charset.
 */
#include "platform/fb/Charset.h"

#include "platform/text/Cp1251.h"

namespace fb {

QByteArray encodeText(Charset charset, const QString &text)
{
    return charset == Charset::Utf8 ? text.toUtf8() : text::toCp1251(text);
}

QString decodeText(Charset charset, const QByteArray &bytes)
{
    return charset == Charset::Utf8 ? QString::fromUtf8(bytes) : text::fromCp1251(bytes);
}

} // namespace fb
