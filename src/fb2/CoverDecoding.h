#pragma once
// The cover picture's bytes from the base64 text of its binary element.
#include <QByteArray>
#include <QString>

#include <optional>

// Blanks, line breaks and other control characters inside the text are skipped. Empty text gives
// no bytes; a text that is not base64 (a character outside the alphabet, a length that is not a
// multiple of four without them, misplaced padding) gives nothing.
std::optional<QByteArray> decodeCoverData(const QString &coverData);
