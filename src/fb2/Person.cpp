/*
 * Cuts a person's six names to given column widths, and orders persons by last, first and nick
 * name without regard to case.
 */
#include "fb2/Person.h"

Person Person::cutTo(const PersonWidths &widths) const
{
    Person cut = *this;
    cut.FirstName.truncate(widths.FirstName);
    cut.MidName.truncate(widths.MidName);
    cut.LastName.truncate(widths.LastName);
    cut.NickName.truncate(widths.NickName);
    cut.HomePage.truncate(widths.HomePage);
    cut.Email.truncate(widths.Email);
    return cut;
}

bool personLessByName(const Person &a, const Person &b)
{
    // The first of the three fields that differs decides the order. Persons equal in all three
    // compare false both ways, so a stable sort keeps their file order.
    for (const auto field : {&Person::LastName, &Person::FirstName, &Person::NickName}) {
        if (const int order = QString::compare(a.*field, b.*field, Qt::CaseInsensitive))
            return order < 0;
    }
    return false;
}
