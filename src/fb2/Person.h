#pragma once
// One person of a book (author, translator, document author) as the FB2 reader, the rebuilder and
// the book-information dialog hold it, each in a table of its own with its own column widths.
#include <QString>

struct PersonWidths
{
    int FirstName;
    int MidName;
    int LastName;
    int NickName;
    int HomePage;
    int Email;
};

// The person tables of the FB2 reader and the rebuilder.
inline constexpr PersonWidths kFb2PersonWidths{20, 30, 40, 40, 50, 30};

struct Person
{
    QString FirstName;
    QString MidName;
    QString LastName;
    QString NickName;
    QString HomePage;
    QString Email;
    // The library's id of the person; 0 while the person is not looked up.
    int Id = 0;

    // A value longer than its column keeps only the column's width of characters.
    Person cutTo(const PersonWidths &widths) const;

    bool operator==(const Person &) const = default;
};

// Ascending by last name, then first name, then nick name, without regard to case.
bool personLessByName(const Person &a, const Person &b);
