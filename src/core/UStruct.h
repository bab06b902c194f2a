#pragma once
// The stored length of each book and document column that the import fills from an FB2
// description, so that it can report a value that does not fit before it cuts it.
#include <QString>
#include <vector>

class TStruct
{
public:
    TStruct();

    // The column's length minus the given length: negative when the value is that much too long;
    // 0 for a name that is not in the table (compared exactly, case included).
    int LengthLeft(const QString &fieldName, int length) const;

private:
    struct Column {
        QString FIELDNAME;
        int FIELDLEN;
    };
    std::vector<Column> Columns;
};

extern TStruct *Struct;
