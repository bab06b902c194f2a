/*
 * Turns a statement's bound values into the input message the engine reads. build asks the
 * described metadata for each parameter's type, and FieldEncoder picks a wire type and the bytes
 * for each value. build then rebuilds the metadata with those types through a metadata builder and
 * copies the bytes and null flags to the offsets the new metadata gives. The described type only
 * steers a few choices, such as BOOLEAN against BIGINT or DATE against TIMESTAMP; otherwise the
 * value's own type decides. A BLOB value is written into the transaction first, and only what
 * writeBlob returns goes into the message.
 */
#include "platform/fb/InputMessage_p.h"

#include "platform/fb/Blob_p.h"
#include "platform/fb/DateTime_p.h"
#include "platform/fb/Engine_p.h"

#include <QDateTime>

#include <cstring>

namespace fb::detail {
namespace {

using namespace Firebird;

// The engine's character set ids of the connection charsets.
constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetUtf8 = 4;
// The longest VARCHAR the engine accepts, in bytes.
constexpr qsizetype kMaxVarchar = 32765;

// One parameter on its way to the builder. type, length, scale, charset and subType start as
// described and may be overwritten by the encoder. data holds exactly the bytes to copy at the
// field's offset. encode always sets null.
struct Field
{
    unsigned type = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    int subType = 0;
    bool null = true;
    QByteArray data;
};

// The in-memory bytes of value, sizeof(T) of them in host layout, which is how a message buffer
// holds fixed types; an ISC_INT64 gives 8 bytes.
template <typename T>
QByteArray rawBytes(const T &value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

// Besides an invalid or null QVariant, an invalid QDate, QTime or QDateTime also counts as NULL,
// so a default-constructed date binds as NULL instead of being refused.
bool isNullValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        return !value.isValid() || value.isNull();
    }
}

// CHAR and VARCHAR: the parameter types whose described charset setVarying keeps.
bool isText(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

// Holds the connection charset used to encode text, and the attachment and transaction that BLOBs
// are written through; build uses one encoder for every parameter.
class FieldEncoder
{
public:
    FieldEncoder(Charset charset, IAttachment *attachment, ITransaction *transaction)
        : m_charset(charset), m_attachment(attachment), m_transaction(transaction)
    {
    }

    // `field` arrives with the parameter's described type and leaves with the value.
    void encode(Field &field, const QVariant &value, const QString &name) const
    {
        // NULL is decided first, so a NULL value of a type that cannot be bound never reaches the
        // error at the end of the switch.
        field.null = isNullValue(value);
        // A parameter the engine could only type as "NULL" (as in ":P IS NULL") takes no data.
        if (field.null || field.type == SQL_NULL)
            return;
        // Any value may go to a BLOB parameter. The field keeps its described BLOB type and
        // length; only its data is replaced.
        if (field.type == SQL_BLOB)
            return setBlob(field, value);
        switch (value.typeId()) {
        case QMetaType::QString:
            return setVarying(field, encodeText(m_charset, value.toString()), name);
        case QMetaType::QByteArray:
            return setVarying(field, value.toByteArray(), name);
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            // bool and integers of every width go as BIGINT. Only a BOOLEAN parameter gets an
            // FB_BOOLEAN, where any non-zero value is true (5 becomes true).
            if (field.type == SQL_BOOLEAN)
                return setFixed(field, SQL_BOOLEAN, rawBytes(FB_BOOLEAN(value.toLongLong() != 0)));
            return setFixed(field, SQL_INT64, rawBytes(ISC_INT64(value.toLongLong())));
        case QMetaType::Double:
        case QMetaType::Float:
            // A float is widened and sent as DOUBLE PRECISION too.
            return setFixed(field, SQL_DOUBLE, rawBytes(value.toDouble()));
        // A date goes as a DATE and a moment as a TIMESTAMP, unless the parameter is the other
        // of the two (a dialect 1 DATE is a timestamp): then it goes in the parameter's type.
        case QMetaType::QDate:
            if (field.type == SQL_TIMESTAMP)
                return setTimestamp(field, value.toDate(), QTime(0, 0));
            return setFixed(field, SQL_TYPE_DATE, rawBytes(toIscDate(value.toDate())));
        case QMetaType::QDateTime: {
            // The date and time are taken as the QDateTime holds them, with no time-zone
            // conversion.
            const QDateTime at = value.toDateTime();
            if (field.type == SQL_TYPE_DATE)
                return setFixed(field, SQL_TYPE_DATE, rawBytes(toIscDate(at.date())));
            return setTimestamp(field, at.date(), at.time());
        }
        case QMetaType::QTime:
            // A QTime always goes as TIME, whatever the parameter's described type.
            return setFixed(field, SQL_TYPE_TIME, rawBytes(toIscTime(value.toTime())));
        default:
            // Any other variant type, such as a list or a map, is refused, with the parameter's
            // name in the message.
            throw Error(QStringLiteral("Parameter %1: a value of type %2 cannot be bound")
                            .arg(name, QString::fromLatin1(value.typeName())));
        }
    }

private:
    // A QByteArray is stored as it is. Anything else is converted to a string and encoded in the
    // connection charset, so a number bound to a BLOB is stored as its text. What writeBlob
    // returns becomes the field's data.
    void setBlob(Field &field, const QVariant &value) const
    {
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray
                                     ? value.toByteArray()
                                     : encodeText(m_charset, value.toString());
        field.data = rawBytes(writeBlob(m_attachment, m_transaction, bytes));
    }

    void setVarying(Field &field, const QByteArray &bytes, const QString &name) const
    {
        // The limit applies to the encoded bytes, not to characters. In UTF8, 10,000 three-byte
        // characters (30,000 bytes) pass, while 11,000 of them (33,000 bytes) are refused.
        if (bytes.size() > kMaxVarchar)
            throw Error(QStringLiteral("Parameter %1: a text of %2 bytes is longer than the %3 "
                                       "that a non-BLOB parameter can take")
                            .arg(name)
                            .arg(bytes.size())
                            .arg(kMaxVarchar));
        // A text parameter keeps the charset the engine described; for any other type the text
        // is in the connection's charset and the engine parses it.
        if (!isText(field.type))
            field.charset = m_charset == Charset::Utf8 ? kCharsetUtf8 : kCharsetNone;
        field.type = SQL_VARYING;
        // The declared length never drops to 0, so an empty string still declares a length of 1
        // while its prefix below says 0 bytes.
        field.length = unsigned(qMax<qsizetype>(bytes.size(), 1));
        field.scale = 0;
        field.subType = 0;
        // A VARCHAR in a message is a 16-bit byte count followed by the bytes. "abc" becomes 03 00
        // 'a' 'b' 'c' on a little-endian host: 5 bytes, with a declared length of 3.
        field.data = rawBytes(quint16(bytes.size())) + bytes;
    }

    // The length is the data's own size, so the slot fits exactly. Scale 0 sends an integer
    // unscaled, and the engine converts it to a NUMERIC parameter's scale.
    static void setFixed(Field &field, unsigned type, const QByteArray &data)
    {
        field.type = type;
        field.length = unsigned(data.size());
        field.scale = 0;
        field.subType = 0;
        field.data = data;
    }

    static void setTimestamp(Field &field, QDate date, QTime time)
    {
        // ISC_TIMESTAMP is a date part followed by a time part, each built with the same helpers
        // as a lone DATE or TIME.
        const ISC_TIMESTAMP stamp{toIscDate(date), toIscTime(time)};
        setFixed(field, SQL_TIMESTAMP, rawBytes(stamp));
    }

    Charset m_charset;
    IAttachment *m_attachment;
    ITransaction *m_transaction;
};

} // namespace

// The metadata reference that build obtained is owned here and dropped exactly once.
InputMessage::~InputMessage()
{
    if (m_metadata)
        m_metadata->release();
}

// values and names are read by position with QList::value, so positions past the end of either
// list get an invalid QVariant (NULL) and an empty name. Engine calls go through a
// ThrowStatusWrapper, so a failure at any step throws out of build.
void InputMessage::build(IMessageMetadata *described, const QList<QVariant> &values,
                         const QStringList &names, Charset charset, IAttachment *attachment,
                         ITransaction *transaction)
{
    const FieldEncoder encoder(charset, attachment, transaction);
    call([&](ThrowStatusWrapper *st) {
        const unsigned count = described->getCount(st);
        std::vector<Field> fields(count);
        for (unsigned i = 0; i < count; ++i) {
            Field &f = fields[i];
            f.type = described->getType(st, i);
            f.length = described->getLength(st, i);
            f.scale = described->getScale(st, i);
            f.charset = described->getCharSet(st, i);
            f.subType = described->getSubType(st, i);
            encoder.encode(f, values.value(i), names.value(i));
        }

        // The builder starts from the described metadata, and each field is overridden with the
        // encoder's choice, so the message describes the bytes actually sent rather than the
        // statement's declared types.
        IMetadataBuilder *builder = described->getBuilder(st);
        // Releases the builder on every exit from the lambda, including when a setter or
        // getMetadata throws.
        struct Release
        {
            IMetadataBuilder *b;
            ~Release() { b->release(); }
        } guard{builder};
        for (unsigned i = 0; i < count; ++i) {
            const Field &f = fields[i];
            builder->setType(st, i, f.type);
            builder->setLength(st, i, f.length);
            builder->setScale(st, i, f.scale);
            builder->setCharSet(st, i, f.charset);
            builder->setSubType(st, i, f.subType);
        }
        // Offsets and the message length are only known once every field's type and length are
        // set, which is why the copying loop comes after this.
        IMessageMetadata *metadata = builder->getMetadata(st);
        // The earlier metadata is released only once the new one exists, so a failure before this
        // point leaves the previous message in place.
        if (m_metadata)
            m_metadata->release();
        m_metadata = metadata;

        // The buffer is zero-filled to the message length; a NULL field keeps zeros in its data
        // slot and only its flag is set.
        m_buffer.assign(metadata->getMessageLength(st), 0);
        for (unsigned i = 0; i < count; ++i) {
            const Field &f = fields[i];
            // The engine reads a 16-bit flag at the null offset: -1 means NULL and 0 means a value
            // is present.
            const short nullFlag = f.null ? -1 : 0;
            std::memcpy(m_buffer.data() + metadata->getNullOffset(st, i), &nullFlag, sizeof nullFlag);
            if (!f.null)
                std::memcpy(m_buffer.data() + metadata->getOffset(st, i), f.data.constData(),
                            size_t(f.data.size()));
        }
    });
}

} // namespace fb::detail
