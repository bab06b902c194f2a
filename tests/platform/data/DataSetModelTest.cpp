// The table model over a dataset, in a real QTableView: rows fetched as the view scrolls, resets
// on open and close, changes and titles announced, plain display texts, and the current row
// shared between view and dataset.
#include "DataFixture.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

using data::DataSet;
using data::DataSetModel;

namespace {

// Each test gets a dataset keyed by ID and a model with three titled columns. Its field names are
// matched regardless of case: "NAME" and "qty" show values. The third names a field the statement
// does not select.
class DataSetModelView : public DataFixture
{
protected:
    void SetUp() override
    {
        // Ten thousand rows are enough that the view's first screen and a scroll to the bottom
        // both stay well short of all of them.
        fill(10000);
        // The last part is the order clause, which OpenCloseAndReopenResetTheModel swaps with
        // setLastLine to reverse the rows.
        items.setSql({"select id, name, qty from item", "order by id"});
        items.setKeyFields({"ID"});
    }

    // items is declared before model, so it is built first and the model can take its address; the
    // model is destroyed first, in reverse order.
    DataSet items{temp.db(), transaction};
    DataSetModel model{&items, {{"NAME", "Name"}, {"qty", "Quantity"}, {"nosuch", "Missing"}}};
};

TEST_F(DataSetModelView, TheViewFetchesMoreRowsOnlyAsItScrolls)
{
    items.open();
    QTableView view;
    view.resize(400, 300);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    // The first fetch gives 100 rows, and the model counts only fetched rows, so a larger number
    // would mean the view fetched more than its 300 pixels need.
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_TRUE(model.canFetchMore({}));

    // Scrolling to the bottom makes the view ask for more rows; the count grows past 100 but stays
    // below 10000 and equals the dataset's own count.
    view.scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(model.rowCount(), 100);
    EXPECT_LT(model.rowCount(), 10000);
    EXPECT_EQ(model.rowCount(), items.recordCount());
    const int last = model.rowCount() - 1;
    // Rows count from zero and names from one, so a last row of 199 would hold "item 200".
    EXPECT_EQ(model.index(last, 0).data().toString(), QStringLiteral("item %1").arg(last + 1));

    items.fetchAll(); // the dataset fetching on its own is announced as well
    EXPECT_EQ(model.rowCount(), 10000);
    EXPECT_FALSE(model.canFetchMore({}));
}

TEST_F(DataSetModelView, OpenCloseAndReopenResetTheModel)
{
    // open, close and the reopen after setLastLine each reset the model, which gives the count of
    // 3 checked below.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(model.rowCount(), 0);
    items.open();
    EXPECT_EQ(model.rowCount(), 100);
    items.close();
    EXPECT_EQ(model.rowCount(), 0);
    // With no rows after close, index(0, 0) is invalid and its data an invalid QVariant.
    EXPECT_FALSE(model.index(0, 0).data().isValid());
    items.setLastLine("order by id desc");
    items.open();
    // Ordered by id descending, the first row is the highest id.
    EXPECT_EQ(model.index(0, 0).data().toString(), "item 10000");
    EXPECT_EQ(resets.count(), 3);
    EXPECT_FALSE(model.index(0, 2).data().isValid()); // a field the statement lacks
}

TEST_F(DataSetModelView, ChangesOfRowsAreAnnounced)
{
    items.setUpdateSql({.insert = "insert into item (id, name, qty) values (:id, :name, :qty)",
                        .update = "update item set qty = :qty where id = :old_id",
                        .remove = "delete from item where id = :old_id"});
    items.setGenerator("GEN_ITEM_ID", "ID");
    items.setFetchAllOnOpen(true);
    items.open();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    // setRecNo counts from one, so record 3 is model row 2, the row the dataChanged signal must
    // name.
    items.setRecNo(3);
    items.edit();
    items.setField("QTY", 99);
    items.post();
    // ASSERT stops the test before last() is called on an empty spy.
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(changed.last()[0].toModelIndex().row(), 2);
    EXPECT_EQ(model.index(2, 1).data().toString(), "99");

    // The appended record is posted at the end, row 10000 of rows 0 to 9999, with its ID from
    // GEN_ITEM_ID.
    items.append();
    items.setField("NAME", "added");
    items.post();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.rowCount(), 10001);
    EXPECT_EQ(model.index(10000, 0).data().toString(), "added");

    // remove deletes the current record, the one just appended, bringing the count back to 10000.
    items.remove();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model.rowCount(), 10000);
}

TEST_F(DataSetModelView, TitlesAreTheColumnsAndCanBeRelabelled)
{
    // One column for each title pair, the missing field included.
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Quantity");
    // fieldAt gives the field name as written in the pair, here lowercase.
    EXPECT_EQ(model.fieldAt(1), "qty");
    QSignalSpy relabelled(&model, &QAbstractItemModel::headerDataChanged);
    EXPECT_TRUE(model.setHeaderData(1, Qt::Horizontal, "Menge"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Menge");
    EXPECT_EQ(relabelled.count(), 1);
    // Column 7 lies outside the three columns, so the relabelling is refused and no signal is
    // sent.
    EXPECT_FALSE(model.setHeaderData(7, Qt::Horizontal, "none"));
}

TEST_F(DataSetModelView, DisplayTextIsPlainAndValueRoleGivesTheValue)
{
    const QLocale locale;
    const QDate date(2009, 3, 14);
    struct Case
    {
        QVariant value;
        QString text;
    };
    // 0.1 + 0.2 is slightly above 0.3 as a double, yet must read as the locale's 0.3. A whole
    // number has no group separators. A midnight date-time shows as a date only. Bytes show no
    // text.
    const Case cases[] = {
        {QVariant(), QString()},
        {QVariant(0.1 + 0.2), locale.toString(0.3)},
        {QVariant(qint64(1234567)), "1234567"},
        {QVariant(date), locale.toString(date, QLocale::ShortFormat)},
        {QVariant(QDateTime(date, QTime(0, 0))), locale.toString(date, QLocale::ShortFormat)},
        {QVariant(QDateTime(date, QTime(13, 5))),
         locale.toString(QDateTime(date, QTime(13, 5)), QLocale::ShortFormat)},
        {QVariant(QString("text")), "text"},
        {QVariant(QByteArray("\x89PNG")), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataSetModel::displayText(c.value), c.text) << c.value.typeName();

    items.open();
    // ValueRole gives the stored value with its type, a qint64, not the display string.
    EXPECT_EQ(model.index(0, 1).data(DataSetModel::ValueRole), QVariant(qint64(1)));
}

TEST_F(DataSetModelView, ViewAndDatasetShareTheCurrentRow)
{
    items.open();
    QTableView view;
    view.setModel(&model);
    // The two connections pass the current row both ways: the view's row goes to setCurrentRow,
    // and a dataset move comes back as currentRowChanged.
    QObject::connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, &model,
                     [this](const QModelIndex &current) { model.setCurrentRow(current.row()); });
    QObject::connect(&model, &DataSetModel::currentRowChanged, &view, [&view, this](int row) {
        view.setCurrentIndex(model.index(row, view.currentIndex().column()));
    });

    // Row 41 is record 42, since recNo counts from one.
    view.setCurrentIndex(model.index(41, 0));
    EXPECT_EQ(items.recNo(), 42);
    // The bookmark is the key value ID 7, which sits at row 6 in id order.
    items.gotoBookmark({qint64(7)});
    EXPECT_EQ(view.currentIndex().row(), 6);
}

} // namespace
