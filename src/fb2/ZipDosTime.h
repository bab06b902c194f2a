#pragma once
// The modification stamp of a ZIP entry as the archive stores it: a DOS date word and time word in
// local time. libzip hands the stamp out only after mktime() has normalised it, which turns an
// impossible stored date (month 0, 30 February) into some other real date; reading the words from
// the central directory lets such a stamp show as what it is.
#include <QDateTime>
#include <optional>
#include <zip.h>

// The date-time of a DOS stamp; invalid when the words do not form a real date and time.
QDateTime dosDateTime(quint16 date, quint16 time);

// The stored stamp of the entry with libzip's index `index` (libzip numbers the entries in central
// directory order), read from `source`, which must not be open. Empty when the central directory
// cannot be followed (a ZIP64 directory, data in front of the archive).
std::optional<QDateTime> storedEntryTime(zip_source_t *source, zip_uint64_t index);
