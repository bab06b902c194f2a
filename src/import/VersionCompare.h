#pragma once
// How the import tells that a file is a newer version of a book already in the library.
#include <QString>

// Orders two document versions: negative when a is older than b, 0 when they are the same, positive
// when a is newer. The versions are split at "." and compared part by part, each part trimmed:
// a part that starts with digits compares by that number (leading zeros and length do not matter,
// so 1.10 > 1.9 and 10 > 9), then by the text after the digits ("2b" > "2" > "1z"); a part that
// does not start with a digit ranks above every numeric part and compares with another such part
// as text, without regard to case. A missing part counts as 0, so 2.0 equals 2 and 2.0.1 > 2.0.
int CompareVersions(const QString &a, const QString &b);

// True when the stored book is to be replaced by the file: both versions are given (not blank)
// and the stored one is older.
bool IsNewerVersion(const QString &storedVersion, const QString &fileVersion);

// True when a stored book's document id (OLDID) names the same document as the file's: equal
// after trimming, letter case included. A blank id names no document and matches nothing.
bool DocumentIdsMatch(const QString &storedId, const QString &fileId);
