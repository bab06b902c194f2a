#pragma once
// The users window of an owner: every user of the library with the rights OWNER and CANEDIT,
// which its context menu turns on and off, names and passwords edited in place, and the deletion
// of a user. A password is never shown: the password column stays empty and takes a new one.
#include <QDialog>
#include <QIcon>

class QAction;
class QMenu;
class QToolBar;

namespace data {
class DataSet;
}

namespace ui {
class DataGrid;
}

class TfrmUsers : public QDialog
{
    Q_OBJECT
public:
    // The dataset (all rows of USERS, committed at each post) must outlive the window.
    explicit TfrmUsers(data::DataSet &users, QWidget *parent = nullptr);

    // The pictures of the right columns: the right held (owner, may edit) and not held.
    void SetRightIcons(const QIcon &owner, const QIcon &canEdit, const QIcon &none);
    void SetToolIcons(const QIcon &remove, const QIcon &close);

    // Shows the users as they are in the library now.
    int exec() override;

    // Deletes the current user, without a question.
    void ToolButton2Click();
    // Turn the right of the current user on when off and off when on (NULL counts as off).
    void Setowner1_oldClick();
    void CustomItem1Click();

private:
    void ToggleRight(const QString &field);

    data::DataSet &qUsers;
    QToolBar *ToolBar1;
    QAction *ToolButton2;
    QAction *ToolButton4;
    ui::DataGrid *DBGridEh1;
    QMenu *PopupMenu1;
    QIcon OwnerIcon, CanEditIcon, NoRightIcon;
};

extern TfrmUsers *frmUsers;
