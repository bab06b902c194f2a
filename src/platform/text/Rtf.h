#pragma once
// Rich text (RTF) for QTextDocument: a reader of what Windows rich edits and word processors
// write, and a writer in the rich-edit form, so that stored biographies open, edit and save here.
#include <QByteArray>
#include <QString>
#include <QTextFormat>

class QTextDocument;

namespace text {

// The character property that marks protected text (\protect): true on protected characters.
constexpr int ProtectedTextProperty = QTextFormat::UserProperty + 1;

// True when the bytes begin (after blanks) with the RTF signature "{\rtf".
bool IsRtf(const QByteArray &bytes);

// Replaces the document's content with the text and formatting of the RTF bytes. Never fails:
// what cannot be understood (unknown destinations, broken or truncated input) is skipped and the
// rest is read. Bytes that are no RTF are taken as plain text (text::fromUtf8OrCp1251).
void ReadRtf(const QByteArray &bytes, QTextDocument &document);

// The document as RTF in the form a Windows rich edit writes: font and colour tables,
// character and paragraph formatting, bullets and numbering, every character beyond ASCII as
// \uN with a code page 1251 fallback.
QByteArray WriteRtf(const QTextDocument &document);

} // namespace text
