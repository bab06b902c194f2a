#pragma once
// A table of 250 rows "item 1" to "item 250" with their ids in a temporary database, and a
// dataset over it that fetches 100 rows at a time, with its grid model: the rows the grid tests
// scroll, select and search.
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Transaction.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

class ItemRows : public ::testing::Test
{
protected:
    ItemRows()
    {
        temp.db().executeImmediate("create table item (id integer not null primary key, name varchar(20))");
        temp.db().executeImmediate("execute block as declare i integer = 1; begin while (i <= 250) do begin"
                                   " insert into item values (:i, 'item ' || :i); i = i + 1; end end");
        items.setSql({"select id, name from item", "order by id"});
        items.setKeyFields({"ID"});
        items.open();
    }

    TempDatabase temp;
    fb::Transaction transaction{temp.db()};
    data::DataSet items{temp.db(), transaction};
    data::DataSetModel model{&items, {{"ID", "Id"}, {"NAME", "Name"}}};
};
