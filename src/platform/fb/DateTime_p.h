#pragma once
// The engine's dates count days from 1858-11-17 (the modified Julian day) and its times count
// ten-thousandths of a second from midnight.
#include <QDate>
#include <QTime>

#include <firebird/Interface.h>

namespace fb::detail {

// The Julian day number of 1858-11-17, the engine's day 0.
constexpr qint64 kDayZero = 2400001;

inline ISC_DATE toIscDate(QDate date)
{
    return ISC_DATE(date.toJulianDay() - kDayZero);
}

inline QDate fromIscDate(ISC_DATE date)
{
    return QDate::fromJulianDay(qint64(date) + kDayZero);
}

inline ISC_TIME toIscTime(QTime time)
{
    return ISC_TIME(time.msecsSinceStartOfDay()) * 10;
}

inline QTime fromIscTime(ISC_TIME time)
{
    return QTime::fromMSecsSinceStartOfDay(int(time / 10));
}

} // namespace fb::detail
