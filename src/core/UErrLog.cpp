#include "core/UErrLog.h"

#include "core/UApp.h"
#include "core/Uerrmess.h"
#include "platform/text/Cp1251.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

TErrLog *ErrLog = nullptr;

TErrLog::TErrLog()
    : FileName(programFolder() + QStringLiteral("TomestackErrLog.txt"))
{
    const QFileInfo info(FileName);
    if (info.exists() && info.size() > MaxSize)
        QFile::remove(FileName);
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
    file.write(text::toCp1251(entry));
}
