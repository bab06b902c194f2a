#pragma once
// The per-book windows of notes and citations: every user's entries of one book as a page, with
// commands to add an entry and to open the user's own list.
#include "database/UBaseWork.h"

#include <QDialog>

#include <functional>

class QToolBar;
class TfrmNewText;
class TfrmViewOwnTexts;

namespace ui {
class HtmlView;
}

class TfrmBookTexts : public QDialog
{
    Q_OBJECT
public:
    // offerLogin: asks a guest to log in and returns true when a user is logged in afterwards.
    TfrmBookTexts(TBaseWork::TextKind kind, const QString &caption, std::function<bool()> offerLogin,
                  QWidget *parent);

    // The book shown; written before the window is shown.
    int BookID = 0;

    // Builds the book's page and shows the window modally under the caption. A page that cannot
    // be read is reported and the window is not shown.
    void ShowBook(int bookId, const QString &caption);
    // Builds the page of BookID anew from the library; false, after reporting it, when it
    // cannot be read.
    bool ShowPage();

    // The entry dialog for a new entry, then the page anew once one was stored. A guest is
    // offered the login first.
    void AddEntry();
    // The user's own list, then the page anew (entries may have been deleted). A guest is
    // offered the login first.
    void ShowOwnEntries();

signals:
    // An entry was stored, or the user's own list was shown (where entries may be deleted).
    void EntriesChanged();

protected:
    virtual TfrmNewText *EntryDialog() const = 0;
    virtual TfrmViewOwnTexts *OwnList() const = 0;

private:
    TBaseWork::TextKind Kind;
    std::function<bool()> OfferLogin;
    QToolBar *ToolBar1;
    ui::HtmlView *HTMLViewer1;
};

class TfrmNotes : public TfrmBookTexts
{
    Q_OBJECT
public:
    explicit TfrmNotes(std::function<bool()> offerLogin, QWidget *parent = nullptr);
    ~TfrmNotes() override;

protected:
    TfrmNewText *EntryDialog() const override;
    TfrmViewOwnTexts *OwnList() const override;
};

class TfrmCitates : public TfrmBookTexts
{
    Q_OBJECT
public:
    explicit TfrmCitates(std::function<bool()> offerLogin, QWidget *parent = nullptr);
    ~TfrmCitates() override;

protected:
    TfrmNewText *EntryDialog() const override;
    TfrmViewOwnTexts *OwnList() const override;
};

extern TfrmNotes *frmNotes;
extern TfrmCitates *frmCitates;
