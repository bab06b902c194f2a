#pragma once
// Lets test failures show texts, dates and persons readably. Every test file of the folder
// includes it, so that all of them print these types the same way.
#include "fb2/Person.h"

#include <QDate>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QDate &d, std::ostream *os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("(no date)"));
}

inline void PrintTo(const Person &p, std::ostream *os)
{
    *os << "{first " << p.FirstName.toStdString() << ", mid " << p.MidName.toStdString()
        << ", last " << p.LastName.toStdString() << ", nick " << p.NickName.toStdString()
        << ", home " << p.HomePage.toStdString() << ", email " << p.Email.toStdString() << "}";
}

inline Person person(const QString &first, const QString &mid, const QString &last,
                     const QString &nick = {}, const QString &home = {}, const QString &email = {})
{
    Person p;
    p.FirstName = first;
    p.MidName = mid;
    p.LastName = last;
    p.NickName = nick;
    p.HomePage = home;
    p.Email = email;
    return p;
}
