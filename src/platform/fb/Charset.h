#pragma once
// The character sets a connection can speak, and the conversion of QString to and from the bytes
// that travel over it.
#include <QByteArray>
#include <QString>

namespace fb {

enum class Charset {
    // lc_ctype NONE: the database keeps whatever bytes it gets; we send and expect code page 1251.
    None1251,
    // lc_ctype UTF8.
    Utf8,
};

// Characters that cannot be written in the charset become "?".
QByteArray encodeText(Charset charset, const QString &text);
QString decodeText(Charset charset, const QByteArray &bytes);

} // namespace fb
