// How long rich text takes to read and to write, for the shapes that grow with the text: one
// paragraph of many formatted runs (a long pasted text), tables of many rows and long numbered
// lists.
//
//   rtf_benchmark [RUNS ROWS ITEMS]
//       RUNS formatted runs in one paragraph (20 000 by default); tables of ROWS rows (4 000 by
//       default), one of three cells a row, one whose rows' boundaries differ; lists of ITEMS
//       items (8 000 by default), in Word's form (\ls) and in the rich-edit form (\pn)
//
// Printed for each document: its size, the time ReadRtf takes to fill a document from it, the
// time WriteRtf takes to write that document back, and the times of the editor's copy and paste
// of the whole of it: WriteSelectionRtf of a selection from its first character to its last, and
// InsertRtf of its rich text between two paragraphs of another document.
#include "platform/text/RichDocument.h"
#include "platform/text/Rtf.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextCursor>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// One paragraph of runs that change their format each time: bold, italic, a colour, a size.
QByteArray formattedRuns(int runs)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                     "{\\colortbl ;\\red128\\green0\\blue0;}\\pard ";
    static const char *const formats[] = {"\\b", "\\i", "\\cf1", "\\f1\\fs28"};
    for (int i = 0; i < runs; ++i)
        rtf += QByteArray("{") + formats[i % 4] + " run " + QByteArray::number(i) + " \\'e0\\'e1\\'e2}";
    return rtf + "\\par}";
}

// A table of three cells a row, each row defined before its cells as Word writes it.
QByteArray tableRows(int rows)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";
    for (int r = 0; r < rows; ++r) {
        rtf += "\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl {\\b row "
               + QByteArray::number(r) + "}\\cell second\\cell third\\cell\\row\r\n";
    }
    return rtf + "\\pard after\\par}";
}

// A table whose rows each have boundaries of their own, so that every row cuts new columns, up
// to the columns the table's size pays for.
QByteArray cutRows(int rows)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";
    for (int r = 0; r < rows; ++r) {
        const QByteArray middle = QByteArray::number(1000 + (r * 37) % 4000);
        rtf += "\\trowd\\trgaph108\\trleft-108\\cellx" + middle + "\\cellx6000\\pard\\intbl row "
               + QByteArray::number(r) + "\\cell second\\cell\\row\r\n";
    }
    return rtf + "\\pard after\\par}";
}

// A numbered list in Word's form: a list table, and items that name their list and level.
QByteArray wordListItems(int items)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list\\listtemplateid1"
                     "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
                     "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}\\fi-360\\li1440}"
                     "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}";
    for (int i = 0; i < items; ++i)
        rtf += "{\\listtext " + QByteArray::number(i + 1) + ".\\tab}\\pard\\ls1\\ilvl" + QByteArray::number(i % 5 == 4)
               + "\\fi-360\\li720 item " + QByteArray::number(i) + "\\par\r\n";
    return rtf + "}";
}

// A numbered list in the rich-edit form: every item carries its numbering (\pn).
QByteArray richEditItems(int items)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";
    for (int i = 0; i < items; ++i)
        rtf += "{\\pntext\\f0 " + QByteArray::number(i + 1) + ".\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1"
               "\\pndec{\\pntxta.}}\\fi-360\\li720 item " + QByteArray::number(i) + "\\par\r\n";
    return rtf + "}";
}

void measure(const char *name, const QByteArray &rtf)
{
    text::RichDocument document; // as the program's rich edits hold their text
    QElapsedTimer timer;
    timer.start();
    text::ReadRtf(rtf, document);
    const qint64 read = timer.elapsed();
    timer.restart();
    const QByteArray written = text::WriteRtf(document);
    const qint64 write = timer.elapsed();

    QTextCursor all(&document);
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    timer.restart();
    const QByteArray copied = text::WriteSelectionRtf(all);
    const qint64 copy = timer.elapsed();

    text::RichDocument target;
    QTextCursor between(&target);
    between.insertText("before");
    between.insertBlock();
    between.insertText("after");
    between.movePosition(QTextCursor::StartOfBlock);
    timer.restart();
    text::InsertRtf(copied, between);
    const qint64 paste = timer.elapsed();

    std::printf("%-24s %9lld bytes  read %6lld ms  write %6lld ms (%lld bytes)  copy %6lld ms  paste %6lld ms\n", name,
                qint64(rtf.size()), read, write, qint64(written.size()), copy, paste);
}

std::optional<int> count(const char *argument)
{
    bool ok = false;
    const int value = QByteArray(argument).toInt(&ok);
    return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<int> runs = argc == 4 ? count(argv[1]) : 20000;
    const std::optional<int> rows = argc == 4 ? count(argv[2]) : 4000;
    const std::optional<int> items = argc == 4 ? count(argv[3]) : 8000;
    if ((argc != 1 && argc != 4) || !runs || !rows || !items) {
        const bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
        std::fprintf(help ? stdout : stderr, "usage: rtf_benchmark [RUNS ROWS ITEMS]\n");
        return help ? 0 : 2;
    }
    QGuiApplication app(argc, argv);
    measure(QByteArray::number(*runs).append(" formatted runs").constData(), formattedRuns(*runs));
    measure(QByteArray::number(*rows).append(" table rows").constData(), tableRows(*rows));
    measure(QByteArray::number(*rows).append(" rows cutting columns").constData(), cutRows(*rows));
    measure(QByteArray::number(*items).append(" Word list items").constData(), wordListItems(*items));
    measure(QByteArray::number(*items).append(" rich-edit list items").constData(), richEditItems(*items));
    return 0;
}
