#pragma once
// The library list: the libraries this program knows, kept in the portal database; connects to
// one, adds, removes and edits entries.
#include <QDialog>

#include <functional>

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
    void FormShow();
    void ConnectClick();
    void AddClick();
    void RemoveClick();
    bool PostPendingEdit();
    // Makes a change to the portal's rows and posts it; a failure is undone and shown.
    void WriteRow(const std::function<void(data::DataSet &)> &change);

    data::DataSetModel *Model = nullptr;
};

extern TFrmPortal *FrmPortal;
