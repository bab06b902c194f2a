#pragma once
// The steps a user takes with a grid's find dialog, for tests that drive it as a user does.
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridFindDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

// Activates the window, gives the grid the focus and opens its find dialog with Ctrl+F; the test
// fails when the dialog does not show.
inline ui::GridFindDialog *openFindDialog(QWidget *window, ui::DataGrid *grid)
{
    window->activateWindow();
    grid->setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    auto *dialog = grid->findChild<ui::GridFindDialog *>();
    EXPECT_TRUE(dialog && dialog->isVisible());
    return dialog;
}

// The choices of the dialog's "Find in" list, in their order.
inline QStringList findInChoices(ui::GridFindDialog *dialog)
{
    auto *findIn = dialog->findChild<QComboBox *>("cbFindIn");
    QStringList columns;
    for (int i = 0; i < findIn->count(); ++i)
        columns << findIn->itemText(i);
    return columns;
}

// Types the text into the dialog and clicks "Find next".
inline void findNext(ui::GridFindDialog *dialog, const QString &text)
{
    dialog->findChild<QComboBox *>("cbText")->lineEdit()->setText(text);
    QTest::mouseClick(dialog->findChild<QPushButton *>("btnFindNext"), Qt::LeftButton);
}
