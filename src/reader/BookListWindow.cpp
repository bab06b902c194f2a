/*
 * Builds the read-only list dialog: a grid over the given data set showing three of its fields, a
 * double click that hands that data set to the user interface for reading, and a find dialog that
 * is hidden whenever the list closes.
 */
#include "reader/BookListWindow.h"

#include "mainwindow/UUserInterface.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridFindDialog.h"

#include <QHeaderView>
#include <QVBoxLayout>

TBookListWindow::TBookListWindow(data::DataSet &books, const QString &objectName, const QString &caption,
                                 QWidget *parent)
    : QDialog(parent), List(books), DBGridEh1(new ui::DataGrid(this))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    DBGridEh1->setObjectName("DBGridEh1");
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    // The columns follow the order of this map, so the widths set below size the date and the
    // authors columns, and the stretched last section gives the title what is left.
    DBGridEh1->setDataSetModel(new data::DataSetModel(
        &books, {{"DATEREAD", "Date"}, {"AUTORLIST", "Author(s)"}, {"BOOKNAME", "Book"}}, this));
    DBGridEh1->setColumnWidth(0, 90);
    DBGridEh1->setColumnWidth(1, 220);
    // The find dialog goes with the list.
    connect(this, &QDialog::finished, new ui::GridFindDialog(DBGridEh1), &QWidget::hide);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TBookListWindow::DBGridEh1DblClick);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGridEh1);
    resize(640, 420);
}

void TBookListWindow::DBGridEh1DblClick()
{
    // Without a UserInterface nothing happens; the whole list is passed, not the clicked index.
    if (UserInterface)
        UserInterface->ReadBook(List);
}
