#include "core/UErrLog.h"

#include "core/UApp.h"
#include "core/Uerrmess.h"
#include "platform/text/Cp1251.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

TErrLog *ErrLog = nullptr;

namespace {

// A log from an older version is in code page 1251: it is rewritten in UTF-8 once, so that its
// entries and the new ones read alike. A log that cannot be read or rewritten stays as it is.
void convertOldLog(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8(bytes);
    if (!utf8.hasError())
        return;
    QSaveFile converted(fileName);
    if (converted.open(QIODevice::WriteOnly)) {
        converted.write(text::fromCp1251(bytes).toUtf8());
        converted.commit();
    }
}

} // namespace

TErrLog::TErrLog()
    : FileName(programFolder() + QStringLiteral("TomestackErrLog.txt"))
{
    const QFileInfo info(FileName);
    if (info.exists() && info.size() > MaxSize)
        QFile::remove(FileName);
    else if (info.exists())
        convertOldLog(FileName);
}

void TErrLog::Log(const QString &UnitName, const QString &MetodName, const QString &ShowErrMess,
                  const QString &ErrMess)
{
    // The entry is written before the dialog is shown, so that a program ended while the dialog
    // is up has logged it all the same.
    Append(UnitName, MetodName, ShowErrMess, ErrMess);
    frmerrmess->ShowErrMess = ShowErrMess;
    frmerrmess->ErrMess = ErrMess;
    frmerrmess->exec();
}

void TErrLog::Append(const QString &UnitName, const QString &MetodName, const QString &ShowErrMess,
                     const QString &ErrMess) const
{
    QFile file(FileName);
    // A log that cannot be written loses the entry; the user sees the dialog all the same.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    QString entry;
    if (file.size() > 0)
        entry += QStringLiteral(" \r\n");
    entry += QStringLiteral("UnitName: ") + UnitName + QStringLiteral("\r\n");
    entry += QStringLiteral("MetodName: ") + MetodName + QStringLiteral("\r\n");
    entry += QStringLiteral("DateTime: ") + locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
             + locale.toString(now.time(), QLocale::LongFormat) + QStringLiteral("\r\n");
    entry += QStringLiteral("ErrMess: ") + ErrMess + QStringLiteral("\r\n");
    entry += QStringLiteral("ShowErrMess: ") + ShowErrMess + QStringLiteral("\r\n");
    file.write(entry.toUtf8());
}
