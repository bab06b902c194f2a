/*
 * Holds a fixed table of column names with their stored lengths. A linear search on the name tells
 * how much room a value of a given length leaves in that column.
 */
#include "core/UStruct.h"

TStruct *Struct = nullptr;

TStruct::TStruct()
    : Columns{
          {"ANNOTATION", 4096}, {"KEYWORDS", 254},   {"DATEVISIBLE", 25},  {"LANG", 10},
          {"SRCLANG", 10},      {"SEQUENCE", 125},   {"SEQNUMBER", 4},     {"BOOKNAME", 100},
          {"AUTORLIST", 254},   {"MYID", 1024},      {"OLDID", 254},       {"GENRELIST", 1024},
          {"FILENAME", 4096},   {"FIRSTNAME", 20},   {"MIDNAME", 30},      {"LASTNAME", 40},
          {"NICKNAME", 40},     {"EMAIL", 125},      {"HOMEPAGE", 125},    {"PROGUSED", 254},
          {"SRCURL", 254},      {"SRCOCR", 254},     {"DATETIME", 14},     {"VERSION", 10},
          // DOCBOOKNAME is the BOOKNAME column of DOCINFO, which is longer than the book's.
          {"DOCBOOKNAME", 254}, {"PUBLISHER", 254},  {"CITY", 50},         {"YEAR", 10},
          {"ISBN", 125},        {"GENREID", 25},     {"ALTID", 30},
      }
{
}

int TStruct::LengthLeft(const QString &fieldName, int length) const
{
    // Example: LengthLeft("LANG", 12) finds LANG with length 10 and returns -2. LengthLeft("lang",
    // 12) matches nothing and returns 0, the same result as a value that fits exactly.
    for (const Column &c : Columns)
        if (c.FIELDNAME == fieldName)
            return c.FIELDLEN - length;
    return 0;
}
