#pragma once
// The values of a statement's parameters, laid out as the engine takes them.
#include "platform/fb/Charset.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <firebird/Interface.h>

#include <vector>

namespace fb::detail {

class InputMessage
{
public:
    InputMessage() = default;
    ~InputMessage();
    InputMessage(const InputMessage &) = delete;
    InputMessage &operator=(const InputMessage &) = delete;

    // values[i] goes to the i-th "?" of the statement, described by `described` and named
    // names[i] in errors. Each value travels in the type that holds it exactly (a string as
    // VARCHAR, a number as BIGINT or DOUBLE PRECISION, a date as DATE) and the engine converts it
    // to the parameter's own type; BLOB parameters get a BLOB written in the transaction. An
    // invalid QVariant, or an invalid date or time, is NULL.
    void build(Firebird::IMessageMetadata *described, const QList<QVariant> &values,
               const QStringList &names, Charset charset, Firebird::IAttachment *attachment,
               Firebird::ITransaction *transaction);

    Firebird::IMessageMetadata *metadata() const { return m_metadata; }
    unsigned char *buffer() { return m_buffer.data(); }

private:
    Firebird::IMessageMetadata *m_metadata = nullptr;
    std::vector<unsigned char> m_buffer;
};

} // namespace fb::detail
