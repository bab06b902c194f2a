#pragma once
// The author-details dialog: the names and contacts of one author, his photo, and his biography
// and bibliography as rich text. Nothing reaches the library before "Save to database"; any other
// way of closing the dialog drops the edits.
#include "database/AuthorWork.h"

#include <QDialog>

class QLineEdit;
class QTextEdit;

namespace ui {
class ImageView;
}

class TfrmAuthorDetails : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAuthorDetails(QWidget *parent = nullptr);
    ~TfrmAuthorDetails() override;

    // The AUTORID to edit, written by the caller before the dialog is shown.
    int AutorID = 0;

    // The photo file's bytes (JPEG or PNG) when they hold such a picture; the format's name
    // ("jpeg" or "png"), or an empty text for anything else.
    static QByteArray PictureFormat(const QByteArray &bytes);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Reads the author's row into the controls.
    void FormShow();
    // "Save to database": the edits written in one transaction, then the dialog closes. A failed
    // save is reported and keeps the dialog open with the edits.
    void LMDShapeButton15Click();
    // The photo: load from a JPEG or PNG file, save as JPEG, delete.
    void LMDShapeButton3Click();
    void SavePhoto();
    void edtCancelSelectClick();
    // The rich-text editor on the biography or the bibliography.
    void EditText(QTextEdit *edit);
    void SaveTextToFile(QTextEdit *edit);
    void LoadTextFromFile(QTextEdit *edit);
    void ShowPhoto();
    // The text to store for a rich edit: the stored bytes while it is unchanged, else its RTF.
    QByteArray StoredText(QTextEdit *edit, const QByteArray &stored) const;
    QLineEdit *AddNameEdit(const char *name, int width);

    QLineEdit *edtFirstname;
    QLineEdit *edtSurname;
    QLineEdit *edtNick;
    QLineEdit *edtLastname;
    QLineEdit *edtHomepage;
    QLineEdit *edtEmail;
    ui::ImageView *ImageEn1;
    QTextEdit *reBiography;
    QTextEdit *reBibliography;

    AuthorRecord Loaded;
    QByteArray Photo;
    bool BiographyChanged = false;
    bool BibliographyChanged = false;
};

extern TfrmAuthorDetails *frmAuthorDetails;
