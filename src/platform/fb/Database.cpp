/*
 * Wraps one Firebird attachment and the transactions registered on it. attach builds a DPB and
 * takes the attachment through the dispatcher; detach, abandon and dropDatabase each roll back
 * those transactions before giving it up. Every engine call goes through detail::call, so its
 * failures leave as fb::Error. The release paths fall back to freeing the interface when the
 * engine refuses to detach. Each transaction keeps a pointer back to its Database, and the
 * destructor clears those pointers.
 */
#include "platform/fb/Database.h"

#include "platform/fb/Engine_p.h"
#include "platform/fb/Transaction.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace fb {
namespace {

using namespace Firebird;

// Serves as the connection's lc_ctype and, for a new database, as its default charset.
const char *lcCtype(Charset charset)
{
    return charset == Charset::Utf8 ? "UTF8" : "NONE";
}

// The name the engine gets, in UTF-8 (the DPB says so): a server string as it is, a local path
// made absolute so that it does not depend on the working folder.
QByteArray engineFileName(const ConnectParams &params)
{
    if (params.isServer())
        return params.database.toUtf8();
    return QFileInfo(params.database).absoluteFilePath().toUtf8();
}

// The connect parameters; with a page size they are those of a new database.
QByteArray buildDpb(const ConnectParams &params, int pageSize = 0)
{
    return detail::call([&](ThrowStatusWrapper *st) {
        IXpbBuilder *dpb = detail::util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
        struct Dispose
        {
            IXpbBuilder *b;
            ~Dispose() { b->dispose(); }
        } guard{dpb};
        // A local path must never reach a server that happens to run here, and a server string
        // must never be tried as a local file: pin the provider either way.
        dpb->insertString(st, isc_dpb_config,
                          params.isServer() ? "Providers=Remote" : "Providers=Engine12");
        // The name is UTF-8, as Qt keeps file names, whatever the locale says.
        dpb->insertTag(st, isc_dpb_utf8_filename);
        dpb->insertString(st, isc_dpb_user_name, params.user.toUtf8().constData());
        if (!params.password.isEmpty())
            dpb->insertString(st, isc_dpb_password, params.password.toUtf8().constData());
        if (!params.role.isEmpty())
            dpb->insertString(st, isc_dpb_sql_role_name, params.role.toUtf8().constData());
        dpb->insertString(st, isc_dpb_lc_ctype, lcCtype(params.charset));
        dpb->insertInt(st, isc_dpb_sql_dialect, params.dialect);
        // Only create passes a page size, so buffers, page size, default charset and forced writes
        // are set only for a new database.
        if (pageSize > 0) {
            if (params.pageBuffers > 0)
                dpb->insertInt(st, isc_dpb_set_page_buffers, params.pageBuffers);
            dpb->insertInt(st, isc_dpb_page_size, pageSize);
            dpb->insertString(st, isc_dpb_set_db_charset, lcCtype(params.charset));
            dpb->insertInt(st, isc_dpb_force_write, 1);
        }
        // The buffer belongs to the builder, so its bytes are copied out before the guard disposes
        // of it.
        return QByteArray(reinterpret_cast<const char *>(dpb->getBuffer(st)),
                          int(dpb->getBufferLength(st)));
    });
}

void checkDialect(const ConnectParams &params)
{
    if (params.dialect != 1 && params.dialect != 3)
        throw Error(QStringLiteral("SQL dialect %1 is not supported: use 1 or 3").arg(params.dialect));
}

} // namespace

Database::~Database()
{
    abandon();
    // Clears each remaining transaction's back pointer so none of them still refers to this
    // object.
    for (Transaction *t : std::as_const(m_transactions))
        t->m_database = nullptr;
}

void Database::create(const ConnectParams &params, int pageSize)
{
    checkDialect(params);
    // Only a local file can be checked here; a server string goes to the engine, which decides for
    // itself.
    if (!params.isServer() && QFileInfo::exists(params.database))
        throw Error(QStringLiteral("The database file \"%1\" already exists; it was left as it is.")
                        .arg(QDir::toNativeSeparators(params.database)));
    const QByteArray name = engineFileName(params);
    const QByteArray dpb = buildDpb(params, pageSize);
    detail::call([&](ThrowStatusWrapper *st) {
        IAttachment *attachment = detail::dispatcher()->createDatabase(
            st, name.constData(), unsigned(dpb.size()),
            reinterpret_cast<const unsigned char *>(dpb.constData()));
        // The new database is only created, never kept attached.
        attachment->detach(st);
    });
}

void Database::attach(const ConnectParams &params)
{
    if (m_attachment)
        throw Error(QStringLiteral("Already connected to \"%1\"").arg(m_params.database));
    checkDialect(params);
    const QByteArray name = engineFileName(params);
    const QByteArray dpb = buildDpb(params);
    m_attachment = detail::call([&](ThrowStatusWrapper *st) {
        return detail::dispatcher()->attachDatabase(
            st, name.constData(), unsigned(dpb.size()),
            reinterpret_cast<const unsigned char *>(dpb.constData()));
    });
    // Shared by every Database and atomic, so serials stay unique across threads and
    // reconnections; the first serial is 1, which keeps 0 free for "not connected".
    static std::atomic<quint64> lastSerial{0};
    m_serial = ++lastSerial;
    // Stored only after a successful attach; a failed attach leaves the previous params in place.
    m_params = params;
}

void Database::detach()
{
    if (!m_attachment)
        return;
    for (Transaction *t : std::as_const(m_transactions))
        t->rollbackQuietly();
    IAttachment *attachment = m_attachment;
    // Cleared before the detach call, so the object counts as disconnected even when detach
    // throws.
    m_attachment = nullptr;
    try {
        detail::call([&](ThrowStatusWrapper *st) { attachment->detach(st); });
    } catch (const Error &) {
        // The engine refused to detach: the interface is freed all the same, and the error goes on
        // to the caller.
        attachment->release();
        throw;
    }
}

void Database::ping()
{
    // attachment() throws when not connected, so ping reports that case as an fb::Error as well.
    IAttachment *attachment = this->attachment();
    detail::call([&](ThrowStatusWrapper *st) { attachment->ping(st); });
}

void Database::abandon() noexcept
{
    if (!m_attachment)
        return;
    for (Transaction *t : std::as_const(m_transactions))
        t->rollbackQuietly();
    IAttachment *attachment = m_attachment;
    m_attachment = nullptr;
    release(attachment);
}

void Database::dropDatabase()
{
    IAttachment *attachment = this->attachment();
    for (Transaction *t : std::as_const(m_transactions))
        t->rollbackQuietly();
    // Disconnected before the drop, which is why a refused drop still leaves the connection gone.
    m_attachment = nullptr;
    try {
        detail::call([&](ThrowStatusWrapper *st) { attachment->dropDatabase(st); });
    } catch (const Error &) {
        // Tries a detach first and only frees the interface if that is refused, then lets the
        // drop's error go on.
        release(attachment);
        throw;
    }
}

void Database::release(IAttachment *attachment) noexcept
{
    if (!detail::tryCall([&](CheckStatusWrapper *st) { attachment->detach(st); }))
        attachment->release();
}

IAttachment *Database::attachment() const
{
    if (!m_attachment)
        throw Error(QStringLiteral("The database is not connected"));
    return m_attachment;
}

void Database::executeImmediate(const QString &sql)
{
    // A transaction of its own on the stack; when the execute throws, it leaves scope without
    // being committed.
    Transaction transaction(*this);
    transaction.start();
    // Encoded in the connection's charset and run in its dialect, the same settings that were sent
    // at attach.
    const QByteArray text = encodeText(m_params.charset, sql);
    detail::call([&](ThrowStatusWrapper *st) {
        m_attachment->execute(st, transaction.handle(), unsigned(text.size()), text.constData(),
                              unsigned(m_params.dialect), nullptr, nullptr, nullptr, nullptr);
    });
    transaction.commit();
}

} // namespace fb
