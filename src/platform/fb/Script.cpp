// Running a DDL script the way isql reads it.
#include "platform/fb/Database.h"

#include "platform/fb/Engine_p.h"
#include "platform/fb/SqlText_p.h"
#include "platform/fb/Transaction.h"

#include <QRegularExpression>

namespace fb {
namespace {

using namespace Firebird;

// text is the statement as written, trimmed, and is what gets prepared. line is the 1-based line
// of its first code character, used in error messages.
struct ScriptStatement
{
    QString text;
    // The code alone: comments replaced by a blank, spaces simplified; empty for a statement
    // that is nothing but comments.
    QString code;
    int line = 0;
};

// The text with its comments replaced by a blank, quoted text kept as it is.
QString withoutComments(const QString &sql)
{
    QString code;
    qsizetype pos = 0;
    while (pos < sql.size()) {
        const qsizetype next = detail::skipQuotedOrComment(sql, pos);
        if (next == pos) {
            code += sql.at(pos++);
            continue;
        }
        const QChar c = sql.at(pos);
        code += (c == u'\'' || c == u'"') ? QStringView(sql).mid(pos, next - pos) : u" ";
        pos = next;
    }
    return code.simplified();
}

// Splits at the terminator outside quotes and comments; "SET TERM" statements change it and are
// consumed here.
QList<ScriptStatement> splitScript(const QString &script)
{
    // The pattern is anchored on the whole simplified code, so 'SET TERM ^' matches and sets '^';
    // the new terminator must be a single token.
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<ScriptStatement> statements;
    QString terminator = QStringLiteral(";");
    qsizetype start = 0;
    qsizetype pos = 0;
    int line = 1;
    int codeLine = 0; // the line of the statement's first code character; 0 before it
    // take is called at each terminator and once at the end. A SET TERM is not kept but changes
    // the terminator for the rest of the scan, and a piece with no code is dropped.
    auto take = [&](qsizetype end) {
        ScriptStatement s;
        s.text = script.mid(start, end - start).trimmed();
        s.code = withoutComments(s.text);
        s.line = codeLine;
        const QRegularExpressionMatch term = setTerm.match(s.code);
        if (term.hasMatch())
            terminator = term.captured(1);
        else if (!s.code.isEmpty())
            statements.append(s);
        // Reset so that the next statement's line is set by its own first code character.
        codeLine = 0;
    };
    while (pos < script.size()) {
        const QChar c = script.at(pos);
        const qsizetype next = detail::skipQuotedOrComment(script, pos);
        // The first non-space character that is code or opens a quote marks the statement's line;
        // a comment start does not.
        if (codeLine == 0 && !c.isSpace() && (next == pos || c == u'\'' || c == u'"'))
            codeLine = line;
        if (next != pos) {
            // Newlines inside a skipped comment or string still advance the line count.
            line += int(QStringView(script).mid(pos, next - pos).count(u'\n'));
            pos = next;
        } else if (QStringView(script).mid(pos).startsWith(terminator, Qt::CaseInsensitive)) {
            take(pos);
            pos += terminator.size();
            start = pos;
        } else {
            line += c == u'\n' ? 1 : 0;
            ++pos;
        }
    }
    // Text after the last terminator is taken as a final statement, and dropped if it holds no
    // code.
    take(script.size());
    return statements;
}

// These isql settings are skipped rather than sent; the dialect and charset come from the
// connection parameters instead.
bool isIsqlSetting(const QString &code)
{
    static const QRegularExpression setting(
        QStringLiteral("^SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return setting.match(code).hasMatch();
}

// A script's COMMIT ends the script's transaction and starts a new one instead of being sent as
// SQL.
bool isCommit(const QString &code)
{
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return commit.match(code).hasMatch();
}

} // namespace

// Runs every statement in one transaction, committed after each DDL statement, after each COMMIT
// and at the end. The first failing statement throws with its line number prefixed, and the
// statements after it are not run.
void Database::executeScript(const QString &script)
{
    IAttachment *handle = attachment();
    Transaction transaction(*this);
    transaction.start();
    for (const ScriptStatement &statement : splitScript(script)) {
        if (isIsqlSetting(statement.code))
            continue;
        if (isCommit(statement.code)) {
            transaction.commit();
            transaction.start();
            continue;
        }
        const QByteArray text = encodeText(m_params.charset, statement.text);
        unsigned type = 0;
        try {
            detail::call([&](ThrowStatusWrapper *st) {
                IStatement *prepared = handle->prepare(st, transaction.handle(), unsigned(text.size()),
                                                       text.constData(), unsigned(m_params.dialect),
                                                       IStatement::PREPARE_PREFETCH_TYPE);
                // free() drops the statement on the server; if that fails, release() still drops
                // the local reference. The guard runs even when execute throws.
                struct Free
                {
                    IStatement *s;
                    ~Free()
                    {
                        if (!detail::tryCall([&](CheckStatusWrapper *st) { s->free(st); }))
                            s->release();
                    }
                } guard{prepared};
                type = prepared->getType(st);
                // No input or output messages are passed: a script statement takes no parameters,
                // and any result it returns is discarded.
                prepared->execute(st, transaction.handle(), nullptr, nullptr, nullptr, nullptr);
            });
            // DDL takes effect at commit, and later statements may rely on it.
            if (type == isc_info_sql_stmt_ddl) {
                transaction.commit();
                transaction.start();
            }
        } catch (const Error &e) {
            // statement.line is the line of the statement's first code character, not the line
            // within the statement where the error arose.
            throw e.withPrefix(QStringLiteral("Script line %1: ").arg(statement.line));
        }
    }
    transaction.commit();
}

} // namespace fb
