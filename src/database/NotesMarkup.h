#pragma once
// The HTML of the notes, citations and grading pages: book data and names as plain text, and the
// few formatting tags a reader may type into a note or citation.
#include <QString>
#include <QStringList>

// The tags a note or citation may carry: b, i, u, s, em, strong, sub, sup, br, p and font (with
// its color attribute only).
const QStringList &AllowedNoteTags();

// A note or citation text as page markup: the allowed tags stay (without other attributes), every
// other tag is dropped with its text kept, "<", ">" and a "&" that begins no character reference
// are escaped. Tags the text leaves open are closed at its end, so that one entry cannot restyle
// the entries after it.
QString NoteMarkup(const QString &text);
