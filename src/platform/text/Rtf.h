#pragma once
// Rich text (RTF) for QTextDocument: a reader of what Windows rich edits and word processors
// write, and a writer in the rich-edit form, so that stored biographies open, edit and save here.
#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextFormat>

class QImage;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace text {

// The character property that marks protected text (\protect): true on protected characters.
constexpr int ProtectedTextProperty = QTextFormat::UserProperty + 1;
// Hidden text (\v) and disabled text (\disabled), kept as the protected mark is.
constexpr int HiddenTextProperty = QTextFormat::UserProperty + 2;
constexpr int DisabledTextProperty = QTextFormat::UserProperty + 3;
// On a picture's image format: its bytes as the document holds them, and the RTF words that
// say what they are (Picture::kind). A picture with these is written back byte for byte.
constexpr int PictureDataProperty = QTextFormat::UserProperty + 4;
constexpr int PictureKindProperty = QTextFormat::UserProperty + 5;
// On a list's format: the number of its first item, when it is not 1.
constexpr int ListStartProperty = QTextFormat::UserProperty + 6;
// On a table cell's format: true where its row has no cell, the row being narrower than the
// table. Such a cell is not written while it stays empty.
constexpr int NoCellProperty = QTextFormat::UserProperty + 10;
// On a table's format: where its columns begin (\trleft of its leftmost row), in twips. On the
// first cell of a row: where that row begins.
constexpr int TableLeftProperty = QTextFormat::UserProperty + 11;
constexpr int RowLeftProperty = QTextFormat::UserProperty + 12;

// Tables in table cells are read and written this many deep; the cells of deeper ones are read
// and written as their text, separated by tabs.
constexpr int MaxTableDepth = 16;

// A picture as rich text holds it.
struct Picture
{
    // The RTF words before the data that say what the bytes are, as written: \pngblip,
    // \jpegblip, \dibitem0, \wmetafile8\picw2540\pich1270, \emfblip and so on. Empty: no picture.
    QByteArray kind;
    QByteArray data;
    QSizeF size; // the size it is shown at, in document pixels (96 dots per inch)
};

// The image a picture shows: PNG, JPEG and what else Qt decodes, and device-independent bitmaps
// (\dibitem); a null image for the rest (metafiles, device bitmaps, QuickDraw pictures).
QImage PictureImage(const Picture &picture);

// Puts the picture into the text at the cursor, its bytes kept in the format for writing back.
// What PictureImage cannot decode is shown as a framed box of the picture's size.
void InsertPicture(QTextCursor &cursor, const Picture &picture);

// The format text typed right after a picture takes: the text format the picture stands in,
// without the picture.
QTextCharFormat WithoutPicture(QTextCharFormat format);

// An image as a PNG picture of its own size.
Picture PictureFromImage(const QImage &image);

// The names of the image resources that the document's pictures show.
QStringList PictureNames(const QTextDocument &document);

// The picture a file holds: PNG and JPEG as they are, a BMP as its bitmap, Windows and enhanced
// metafiles (WMF, EMF) as they are, any other image Qt reads (GIF...) turned into PNG. The kind
// is empty when the bytes are none of these.
Picture PictureFromFile(const QByteArray &bytes);

// True when the bytes begin (after blanks) with the RTF signature "{\rtf".
bool IsRtf(const QByteArray &bytes);

// Replaces the document's content with the text and formatting of the RTF bytes. Never fails:
// what cannot be understood (unknown destinations, broken or truncated input) is skipped and the
// rest is read. Bytes that are no RTF are taken as plain text (text::fromUtf8OrCp1251).
// A text::RichDocument reads long lists in linear time; any other QTextDocument reads them as
// well, in time that grows with the square of a list's length.
void ReadRtf(const QByteArray &bytes, QTextDocument &document);

// The document as RTF in the form a Windows rich edit writes: font and colour tables,
// character and paragraph formatting, bullets and numbering, every character beyond ASCII as
// \uN with a code page 1251 fallback.
QByteArray WriteRtf(const QTextDocument &document);

// The cursor's selection as RTF, written as WriteRtf writes a document: the last paragraph
// without its mark where the selection ends before it, a selection in one table cell as that
// cell's text, a rectangle of a table's cells as a table of those cells.
QByteArray WriteSelectionRtf(const QTextCursor &selection);

// Puts the text and formatting of the RTF bytes at the cursor, in place of its selection, with
// the pictures they hold, and moves the cursor to their end; one step to undo. The first
// paragraph goes into the cursor's paragraph, which keeps its format if it holds text (a list
// item begins a paragraph of its own instead); text after the cursor follows the last
// paragraph's mark in a paragraph of its own, and the last paragraph when it has no mark.
void InsertRtf(const QByteArray &bytes, QTextCursor &cursor);

} // namespace text
