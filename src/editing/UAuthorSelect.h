#pragma once
// The author picker of the book-information dialog: every author of the library by last name,
// with a panel that edits the current author or a new one in place.
#include "fb2/Person.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;
class QGroupBox;

namespace data {
class DataSet;
}
namespace fb {
class Transaction;
}
namespace ui {
class DataGrid;
class ImageView;
}

class TfrmAuthorSelect : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Chosen = 10;
    static constexpr int Cancelled = 99;

    explicit TfrmAuthorSelect(QWidget *parent = nullptr);
    ~TfrmAuthorSelect() override;

    // The author made current when the picker shows (0 leaves the first one current).
    void SetCurrentAuthor(int autorId) { LocateId = autorId; }
    // The current author of the list: id and names as stored. Only meaningful after Chosen.
    Person SelectedAuthor() const;
    // Closes the author list, dropping a pending edit, after the caller has read the choice.
    void CloseQuery();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void btnEditClick();
    void btnNewClick();
    // Detail "Ok": the row is written and committed at once.
    void LMDShapeButton1Click();
    // Detail "Cancel": the pending change is discarded.
    void LMDShapeButton2Click();
    void LMDShapeButton3Click();
    void ShowDetails(bool shown);
    void Fail(const QString &message);

    std::unique_ptr<fb::Transaction> pFIBTransaction1;
    std::unique_ptr<data::DataSet> query1;
    int LocateId = 0;

    ui::DataGrid *DBGridEh1;
    QPushButton *btnSelect;
    QPushButton *btnEdit;
    QPushButton *btnNew;
    QPushButton *edtCancelSelect;
    QGroupBox *panDetails;
    QLineEdit *edFirstName;
    QLineEdit *edMidName;
    QLineEdit *edLastName;
    QLineEdit *edNickName;
    QLineEdit *edHomePage;
    QLineEdit *edEmail;
    ui::ImageView *ImageEn1;
};

extern TfrmAuthorSelect *frmAuthorSelect;
