// libFuzzer target for the RTF reader: any bytes are read into a document, written back and read
// again; nothing may crash, hang or leak.
#include "platform/text/RichDocument.h"
#include "platform/text/Rtf.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_reader_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

// The text as the writer can carry it: control characters other than tab and line feed, and
// embedded objects, have no text form in RTF.
static QString carried(QString text)
{
    text.removeIf([](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c == QChar::ObjectReplacementCharacter;
    });
    return text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    text::RichDocument document;
    text::ReadRtf(bytes, document);
    const QByteArray written = text::WriteRtf(document);
    text::RichDocument again;
    text::ReadRtf(written, again);
    // What the writer writes, the reader reads with the same text.
    if (carried(again.toPlainText()) != carried(document.toPlainText()))
        std::abort();
    return 0;
}
