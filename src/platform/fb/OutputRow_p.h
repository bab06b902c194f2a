#pragma once
// The columns of a statement's result and the reading of their values from a fetched row.
#include "platform/fb/Charset.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <firebird/Interface.h>

#include <vector>

namespace fb::detail {

struct Column
{
    QString name;
    unsigned type = 0;
    unsigned length = 0;
    int scale = 0;
    int subType = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;

    bool isBlob() const { return type == SQL_BLOB; }
    bool isTextBlob() const { return type == SQL_BLOB && subType == 1; }
};

std::vector<Column> describeColumns(Firebird::IMessageMetadata *metadata, Charset charset);

bool isNull(const Column &column, const unsigned char *row);
// The value of a column that is not a BLOB (see Statement::value for the types).
QVariant columnValue(const Column &column, const unsigned char *row, Charset charset);
// The bytes of a CHAR or VARCHAR column as the engine sent them.
QByteArray textBytes(const Column &column, const unsigned char *row);
ISC_QUAD blobId(const Column &column, const unsigned char *row);

} // namespace fb::detail
