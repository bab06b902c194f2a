// How long rich text takes to read and to write, for the shapes that grow with the text: one
// paragraph of many formatted runs (a long pasted text) and a table of many rows.
//
//   rtf_benchmark [RUNS ROWS]
//       RUNS formatted runs in one paragraph (20 000 by default) and a table of ROWS rows of
//       three cells (4 000 by default)
//
// Printed for each document: its size, the time ReadRtf takes to fill a document from it and
// the time WriteRtf takes to write that document back.
#include "platform/text/Rtf.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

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

void measure(const char *name, const QByteArray &rtf)
{
    QTextDocument document;
    QElapsedTimer timer;
    timer.start();
    text::ReadRtf(rtf, document);
    const qint64 read = timer.elapsed();
    timer.restart();
    const QByteArray written = text::WriteRtf(document);
    const qint64 write = timer.elapsed();
    std::printf("%-24s %9lld bytes  read %6lld ms  write %6lld ms (%lld bytes)\n", name, qint64(rtf.size()), read,
                write, qint64(written.size()));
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
    const std::optional<int> runs = argc == 3 ? count(argv[1]) : 20000;
    const std::optional<int> rows = argc == 3 ? count(argv[2]) : 4000;
    if ((argc != 1 && argc != 3) || !runs || !rows) {
        const bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
        std::fprintf(help ? stdout : stderr, "usage: rtf_benchmark [RUNS ROWS]\n");
        return help ? 0 : 2;
    }
    QGuiApplication app(argc, argv);
    measure(QByteArray::number(*runs).append(" formatted runs").constData(), formattedRuns(*runs));
    measure(QByteArray::number(*rows).append(" table rows").constData(), tableRows(*rows));
    return 0;
}
