#include "platform/fb/Blob_p.h"

#include "platform/fb/Engine_p.h"

namespace fb::detail {
namespace {

using namespace Firebird;

// The largest piece one segment call moves.
constexpr unsigned kSegment = 0xFFFF;

// Closes the BLOB on every path; cancel() drops one that was being written and failed.
struct BlobHandle
{
    IBlob *blob = nullptr;
    ~BlobHandle()
    {
        if (blob && !tryCall([&](CheckStatusWrapper *st) { blob->cancel(st); }))
            blob->release();
    }
    void close(ThrowStatusWrapper *st)
    {
        blob->close(st);
        blob = nullptr;
    }
};

qsizetype totalLength(IBlob *blob, ThrowStatusWrapper *st)
{
    const unsigned char item = isc_info_blob_total_length;
    unsigned char info[16] = {};
    blob->getInfo(st, 1, &item, sizeof info, info);
    if (info[0] != item)
        return 0;
    const int length = info[1] | (info[2] << 8);
    qint64 value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | info[3 + i];
    return qsizetype(value);
}

} // namespace

QByteArray readBlob(IAttachment *attachment, ITransaction *transaction, ISC_QUAD id)
{
    return call([&](ThrowStatusWrapper *st) {
        BlobHandle handle;
        handle.blob = attachment->openBlob(st, transaction, &id, 0, nullptr);
        // Read straight into one array of the BLOB's full length, so that several MiB take one
        // allocation and no copies. Past that length only the end is expected; the spare buffer
        // meets it, and would keep whatever more came, should the length have been short.
        QByteArray bytes;
        bytes.resize(totalLength(handle.blob, st));
        qsizetype used = 0;
        char spare[4096];
        for (;;) {
            const bool inside = used < bytes.size();
            char *target = inside ? bytes.data() + used : spare;
            const unsigned room = inside ? unsigned(qMin<qsizetype>(bytes.size() - used, kSegment))
                                         : unsigned(sizeof spare);
            unsigned got = 0;
            const int result = handle.blob->getSegment(st, room, target, &got);
            if (!inside)
                bytes.append(spare, got);
            used += got;
            if (result == IStatus::RESULT_NO_DATA)
                break;
        }
        bytes.truncate(used);
        handle.close(st);
        return bytes;
    });
}

ISC_QUAD writeBlob(IAttachment *attachment, ITransaction *transaction, const QByteArray &bytes)
{
    return call([&](ThrowStatusWrapper *st) {
        ISC_QUAD id{};
        BlobHandle handle;
        handle.blob = attachment->createBlob(st, transaction, &id, 0, nullptr);
        for (qsizetype pos = 0; pos < bytes.size(); pos += kSegment) {
            const unsigned piece = unsigned(qMin<qsizetype>(bytes.size() - pos, kSegment));
            handle.blob->putSegment(st, piece, bytes.constData() + pos);
        }
        handle.close(st);
        return id;
    });
}

} // namespace fb::detail
