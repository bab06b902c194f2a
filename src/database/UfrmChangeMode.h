#pragma once
// The "Change storage type..." dialog: converts the open library from its storage mode to the
// other one (TStorageConversion does the work) and shows its progress.
#include "database/StorageConversion.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TfrmChangeMode : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmChangeMode(QWidget *parent = nullptr);

    static constexpr int Converted = 10;

    // ToFiles converts the library to files under the mount point of the dialog; ToDatabase
    // brings the files back into the database. On success the new mode and mount point are
    // taken into App and the settings, and the dialog closes; a failure is shown and the
    // dialog stays open, as it does when an import or another conversion is working on the
    // library. A library already in the mode asked for (another program converted it, or an
    // earlier conversion stopped after recording the mode) keeps it; with "Empty Field" or
    // "Delete Sources" the second copies that hold the same bytes go. The dialog says what was
    // done, takes the library's mode into App and closes. The dialog shows the mode that the
    // library names when it opens, and offers the conversion to the other one; ticking the box of
    // the library's own mode ("Empty Field" in files, "Delete Sources" in the database) asks for
    // that mode again instead, to finish a conversion that left the second copies.
    void Convert(StorageConversionParams::Direction direction);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void ChangeClick();
    void BrowseClick();

    QLabel *Label2;
    QRadioButton *rbDatabase;
    QRadioButton *rbFileSystem;
    QLineEdit *dnMountPoint;
    QPushButton *btnBrowse;
    QCheckBox *chDelete;
    QCheckBox *chEmpty;
    QPushButton *btnChange;
    QLabel *Label3;
    QProgressBar *PB1;
};

extern TfrmChangeMode *frmChangeMode;
