#include "platform/fb/Engine_p.h"

#include "platform/text/Cp1251.h"

#include <clocale>
#include <langinfo.h>

namespace fb::detail {

namespace {

// Qt gives file names to the system as UTF-8 whatever the locale, while the Firebird client
// converts database file names with the charset of the C library's locale. Under the "C" locale
// (a service, a cron job, an emptied environment) that charset is ASCII and every path with a
// non-ASCII letter fails with "Cannot transliterate". So before the client first converts
// anything, a character type that is not UTF-8 is switched to C.UTF-8, which glibc always has.
void useUtf8CharacterType()
{
    const char *codeset = nl_langinfo(CODESET);
    if (qstricmp(codeset, "UTF-8") != 0 && qstricmp(codeset, "utf8") != 0)
        setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

// The client library finds its root (firebird.conf, plugins/, firebird.msg) at the prefix it was
// built with, /usr/lib/x86_64-linux-gnu/firebird/3.0 on Debian, and the embedded engine keeps its
// lock files in /tmp/firebird; so no FIREBIRD variable has to be set for the embedded engine.
Firebird::IMaster *master()
{
    static Firebird::IMaster *const instance = [] {
        useUtf8CharacterType();
        return Firebird::fb_get_master_interface();
    }();
    return instance;
}

Firebird::IUtil *util()
{
    return master()->getUtilInterface();
}

Firebird::IProvider *dispatcher()
{
    // Kept for the life of the process, like the client library itself.
    static Firebird::IProvider *const instance = master()->getDispatcher();
    return instance;
}

Error errorFromStatus(Firebird::IStatus *status)
{
    char buffer[16 * 1024];
    const unsigned length = util()->formatStatus(buffer, sizeof buffer, status);
    // The engine's texts are ASCII apart from the names and values they quote, which come in the
    // connection's charset: UTF-8 or code page 1251 bytes.
    const QString message = text::fromUtf8OrCp1251(QByteArray(buffer, int(length))).trimmed();
    const ISC_STATUS *errors = status->getErrors();
    // Every code of the vector: a cause often comes second, after the operation that failed.
    QList<qint64> gdsCodes;
    int osError = 0;
    for (const ISC_STATUS *item = errors; *item != isc_arg_end;) {
        const ISC_STATUS type = *item++;
        if (type == isc_arg_cstring) {
            item += 2; // a length and a pointer
            continue;
        }
        if (type == isc_arg_gds)
            gdsCodes.append(*item);
        else if (type == isc_arg_unix && osError == 0)
            osError = int(*item);
        ++item;
    }
    return Error(message.isEmpty() ? QStringLiteral("Unknown Firebird error") : message,
                 int(isc_sqlcode(errors)), gdsCodes, osError);
}

} // namespace fb::detail
