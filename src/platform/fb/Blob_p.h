#pragma once
// BLOB contents in one piece: the layer hands whole byte arrays to its callers, who store book
// archives and pictures of several MiB.
#include <QByteArray>

#include <firebird/Interface.h>

namespace fb::detail {

QByteArray readBlob(Firebird::IAttachment *attachment, Firebird::ITransaction *transaction,
                    ISC_QUAD id);
// Writes a new BLOB in the transaction and returns its id, to be bound to a parameter.
ISC_QUAD writeBlob(Firebird::IAttachment *attachment, Firebird::ITransaction *transaction,
                   const QByteArray &bytes);

} // namespace fb::detail
