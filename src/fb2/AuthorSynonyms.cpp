#include "fb2/AuthorSynonyms.h"

#include "platform/fb/Statement.h"

AuthorSynonyms::AuthorSynonyms(fb::Database &library, fb::Transaction &transaction)
    : m_library(library)
    , m_transaction(transaction)
{
}

AuthorSynonyms::~AuthorSynonyms() = default;

void AuthorSynonyms::Prepare()
{
    // The synonyms' last-name column is narrower than a book's last name; the cast lets a longer
    // name simply find no synonym instead of failing the comparison.
    auto synonymQuery = std::make_unique<fb::Statement>(
        m_library, m_transaction,
        QStringLiteral("SELECT AUTORID FROM AUTOR_SYNONIMS where\n"
                       "FIRSTNAME=:FIRSTNAME and\n"
                       "LASTNAME=CAST(:LASTNAME AS VARCHAR(%1))")
            .arg(kFb2PersonWidths.LastName));
    auto authorQuery = std::make_unique<fb::Statement>(
        m_library, m_transaction,
        QStringLiteral("SELECT FIRSTNAME, MIDNAME, LASTNAME, NICKNAME, EMAIL, HOMEPAGE from "
                       "autor where autorid=:autorid"));
    // Kept only as a pair: a failed preparation is tried again on the next use.
    m_synonymQuery = std::move(synonymQuery);
    m_authorQuery = std::move(authorQuery);
}

void AuthorSynonyms::FindSynonym(Person &person)
{
    if (!m_synonymQuery)
        Prepare();
    m_synonymQuery->setString(QStringLiteral("FIRSTNAME"), person.FirstName);
    m_synonymQuery->setString(QStringLiteral("LASTNAME"), person.LastName);
    m_synonymQuery->open();
    const bool isSynonym = m_synonymQuery->fetch();
    const qint64 authorId = isSynonym ? m_synonymQuery->value(0).toLongLong() : 0;
    m_synonymQuery->close();
    if (!isSynonym)
        return;

    m_authorQuery->setInt(QStringLiteral("autorid"), authorId);
    m_authorQuery->open();
    const bool authorFound = m_authorQuery->fetch();
    const auto column = [&](const char *name) {
        return authorFound ? m_authorQuery->value(QString::fromLatin1(name)).toString() : QString();
    };
    person.FirstName = column("FIRSTNAME");
    person.MidName = column("MIDNAME");
    person.LastName = column("LASTNAME");
    person.NickName = column("NICKNAME");
    person.Email = column("EMAIL");
    person.HomePage = column("HOMEPAGE");
    m_authorQuery->close();
}
