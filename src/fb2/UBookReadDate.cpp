// Turning a description's date value into a date. The text decides alone: no locale and no
// program-wide separator take part, so the same file gives the same date everywhere.
#include "fb2/UBookRead.h"

#include "platform/text/Trim.h"

#include <QRegularExpression>

namespace {

// A year written with two digits is taken within fifty years of today, either way.
int fullYear(const QString &digits)
{
    const int year = digits.toInt();
    if (digits.size() > 2)
        return year;
    const int earliest = QDate::currentDate().year() - 50;
    int full = earliest / 100 * 100 + year;
    if (full < earliest)
        full += 100;
    return full;
}

} // namespace

QDate Tbook::NormalizeDate(const QString &text)
{
    const QString value = text::trim(text);

    // Three numbers with the same separator twice: year first when the first has four digits,
    // otherwise day, month, year.
    static const QRegularExpression threeNumbers(
        QStringLiteral(R"(^(\d{1,4})([-/.\\])(\d{1,2})\2(\d{1,4})$)"));
    if (const auto match = threeNumbers.match(value); match.hasMatch()) {
        const QString first = match.captured(1);
        const QString last = match.captured(4);
        const int month = match.captured(3).toInt();
        if (first.size() == 4)
            return last.size() <= 2 ? QDate(first.toInt(), month, last.toInt()) : QDate();
        if (first.size() <= 2 && last.size() != 3)
            return QDate(fullYear(last), month, first.toInt());
        return QDate();
    }

    // A plain number is a count of days from 30 December 1899.
    static const QRegularExpression dayCount(QStringLiteral(R"(^\d{1,7}$)"));
    if (dayCount.match(value).hasMatch()) {
        const QDate date = QDate(1899, 12, 30).addDays(value.toLongLong());
        return date.year() <= 9999 ? date : QDate();
    }
    return QDate();
}
