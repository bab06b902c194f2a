#pragma once
// The library's author synonyms: a first and last name that the library lists as another spelling
// of one of its authors stands for that author. The statements are prepared on first use and
// kept, so that an import prepares them once for all its books rather than once per book.
#include "fb2/Person.h"

#include <memory>

namespace fb {
class Database;
class Transaction;
class Statement;
}

class AuthorSynonyms
{
public:
    // The database and the transaction must outlive this object; the transaction must be active
    // whenever FindSynonym runs.
    AuthorSynonyms(fb::Database &library, fb::Transaction &transaction);
    ~AuthorSynonyms();
    AuthorSynonyms(const AuthorSynonyms &) = delete;
    AuthorSynonyms &operator=(const AuthorSynonyms &) = delete;

    // Replaces the person by the canonical author when the library has the first and last name
    // as a synonym; all six names are then taken from the author's row, empty when it is gone.
    // A database error goes on to the caller.
    void FindSynonym(Person &person);

private:
    void Prepare();

    fb::Database &m_library;
    fb::Transaction &m_transaction;
    std::unique_ptr<fb::Statement> m_synonymQuery;
    std::unique_ptr<fb::Statement> m_authorQuery;
};
