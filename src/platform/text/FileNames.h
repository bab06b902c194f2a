#pragma once
// File-name helpers.
#include <QByteArray>
#include <QString>

namespace text {

// A text made safe as a file or folder name on any system the library files travel to: "!", "-",
// "_", digits, Latin letters and the Russian letters (А-я, Ё, ё) stay, and every other character,
// blanks, dots and control characters included, becomes one "_". The result has as many
// characters as the text.
QString SanitizeFileName(const QString &name);

// A file name of at most maxBytes bytes in UTF-8, the file systems' encoding of names here: the
// stem is cut at its end, never inside a character, and the suffix follows whole. A Linux file
// system takes names of 255 bytes; names the program makes keep to MadeNameBytes.
QString FitFileName(const QString &stem, const QString &suffix, qsizetype maxBytes);

// The bytes a name that the program makes from outside text (a book's authors, title, sequence)
// may take: well below the file system's 255, so that what is added to it on the way still fits:
// the number that tells two files of one name apart ("_2"), the marks of a file being staged
// (".", ".importing"), and the suffix of the temporary twin through which a file is saved, packed
// or replaced (".XXXXXX").
constexpr qsizetype MadeNameBytes = 200;

// A path as the system gives it (bytes) in the program's text, and back: for every byte string
// b, encodePath(decodePath(b)) == b. A name in valid UTF-8 reads as QFile::decodeName reads it;
// each byte that is no part of valid UTF-8 becomes the private-use character U+F700 + byte, so a
// file whose name is in another encoding can still be listed, queued and opened by its bytes.
// (Valid UTF-8 for U+F780..U+F7FF is escaped byte by byte too, to keep the mapping one to one.)
// Qt's own file classes cannot open such a name: open it through encodePath.
QString decodePath(const QByteArray &bytes);
QByteArray encodePath(const QString &path);

} // namespace text
