#pragma once
// The book-information dialog: edits the catalogue description of one book on three tabs, with
// its person and genre tables and its cover, and hands the whole description to the save.
#include "editing/BookDescription.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;

namespace ui {
class ImageView;
}

class TfrmBookInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBookInfo(QWidget *parent = nullptr);
    ~TfrmBookInfo() override;

    // The book to show, set by the caller before the dialog is shown.
    QString BookID;
    // BOOK.OLDID as read at showing.
    QString OldID;
    // 1: no cover is to be stored; 0: the shown picture is stored on save.
    int CoverEmpty = 1;

    // The description as the editors hold it now.
    BookDescription EditedDescription() const;

protected:
    // Every showing reloads the book; Esc closes without saving.
    void showEvent(QShowEvent *event) override;

private:
    void BuildBookTab(QTabWidget *pages);
    void BuildInformationTab(QTabWidget *pages);
    void BuildPublishTab(QTabWidget *pages);
    QWidget *BuildCoverPanel();

    void FormShow();
    void ClearBookInfo();
    void ShowDescription(const BookDescription &book);
    void ShowPersons(QTableWidget *grid, const QList<Person> &persons, bool fullName);
    void ShowGenres();
    // A name typed into a translator or document-author cell goes into its table.
    void PersonCellChanged(QTableWidget *grid, QList<Person> &persons, int row, int column);

    void btnAuthorPlusClick();  // genre add
    void btnAuthorMinusClick(); // genre remove
    void btnGenrePlusClick();   // author add
    void btnGenreMinusClick();  // author remove
    void AdvToolButton1Click(); // translator add
    void AdvToolButton2Click(); // translator remove
    void AdvToolButton3Click(); // document author add
    void AdvToolButton4Click(); // document author remove
    void btnCancelSelectClick();
    void btnOpenCoverClick();
    void btnSaveCoverClick();
    void LMDShapeButton9Click();
    bool SaveBookInfo();

    QList<Person> tAuthor;
    QList<Person> tTranslate;
    QList<Person> tDocAuthor;
    QList<BookGenre> tGenres;
    // DOCINFO.PATH and DOCINFO.FILENAME as read, kept by the save.
    QString DocPath;
    QString DocFileName;
    bool Filling = false;

    QTabWidget *apcABC;
    ui::ImageView *ImageEn1;
    QLineEdit *edtBookname;
    QLineEdit *edtSequence;
    QLineEdit *edtSeqNumber;
    QLineEdit *edtKeyWords;
    QLineEdit *edBookStringDate;
    QLineEdit *deBookDate;
    QTableWidget *grGenres;
    QTableWidget *grAutors;
    QPlainTextEdit *reAnnot;
    QLineEdit *edLang;
    QLineEdit *edSRCLang;
    QTableWidget *grTranslator;
    QTableWidget *grDocAuthor;
    QPlainTextEdit *memHistory;
    QLineEdit *edProgramUsed;
    QLineEdit *edDocDateString;
    QLineEdit *deDocDate;
    QLineEdit *edDocVersion;
    QLineEdit *edPublishBookName;
    QLineEdit *edPublisher;
    QLineEdit *edCity;
    QLineEdit *edYear;
    QLineEdit *edISBN;
    QLineEdit *edSRCURL;
    QLineEdit *edOcrAuthor;
    QPlainTextEdit *memCustomInfo;
};

extern TfrmBookInfo *frmBookInfo;
