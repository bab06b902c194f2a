#pragma once
// The library list window: the libraries this program knows, kept in the portal database. The
// list's logic is TPortalLibraries'; the window shows it and calls it.
#include "database/PortalLibraries.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace data {
class DataSet;
class DataSetModel;
}

class TFrmPortal : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPortal(QWidget *parent = nullptr);

    // "open" to choose a library, "new" when a library was just added (the list then starts on
    // its last row).
    QString Mode = QStringLiteral("open");

    QTableView *DBGridEh1;
    QPushButton *btnConnect;
    QPushButton *btnAdd;
    QPushButton *btnRemove;
    QPushButton *btnClose;

    static constexpr int Connected = 10;
    static constexpr int Closed = 99;

    // The "..." button of the Location column.
    void EditLocation();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    // The list of the data module's portal.
    TPortalLibraries Libraries() const;
    void ShowFailure(const PortalChange &change);
    void FormShow();
    void ConnectClick();
    void AddClick();
    void RemoveClick();

    data::DataSetModel *Model = nullptr;
};

extern TFrmPortal *FrmPortal;
