#pragma once
// The code pages of RTF's font charsets, for the reader's decoding and the writer's encoding.
#include <QByteArray>

namespace text {

// The code page of a font charset (\fcharsetN); 0 for "the document's code page".
int charsetCodePage(int charset);

// The name QStringDecoder and QStringEncoder know a Windows code page by.
QByteArray codecName(int codePage);

} // namespace text
