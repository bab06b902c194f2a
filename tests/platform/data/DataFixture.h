#pragma once
// A temporary library-like database for the data-layer tests: a table of numbered items, a second
// connection that sees only committed work, and a transaction for the datasets under test.
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "support/TempDatabase.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

class DataFixture : public ::testing::Test
{
protected:
    DataFixture()
    {
        temp.db().executeImmediate(
            "create table item (id integer not null primary key, name varchar(40) not null,"
            " qty integer check (qty >= 0), label varchar(20), note blob sub_type 1,"
            " shout computed by (upper(name)))");
        temp.db().executeImmediate("create generator gen_item_id");
        other.attach(temp.params());
    }

    // Items 1..count named "item <id>", qty = id % 7, the generator set past them.
    void fill(int count)
    {
        temp.db().executeImmediate(
            QStringLiteral("execute block as declare i integer = 1; begin"
                           " while (i <= %1) do begin"
                           " insert into item (id, name, qty) values (:i, 'item ' || :i, mod(:i, 7));"
                           " i = i + 1; end end")
                .arg(count));
        temp.db().executeImmediate(QStringLiteral("set generator gen_item_id to %1").arg(count));
    }

    // The first column of the first row as another connection sees it, committed work only.
    QVariant committed(const QString &sql)
    {
        fb::Transaction reader(other);
        reader.start();
        fb::Statement query(other, reader, sql);
        query.open();
        return query.fetch() ? query.value(0) : QVariant();
    }

    TempDatabase temp;
    fb::Database other;
    fb::Transaction transaction{temp.db()};
};
