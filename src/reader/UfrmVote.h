#pragma once
// The grading dialog: the book's author list and title above a choice of grades from 1 to 5;
// "Ok" adds the chosen grade as a new anonymous grade of the book.
#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;

namespace ui {
class HtmlView;
}

class TfrmVote : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVote(QWidget *parent = nullptr);
    ~TfrmVote() override;

    // The book to grade and the page lines shown above the choice (TBaseWork::VoteInfo); both
    // written before each showing.
    int BookID = 0;
    QString InfoStream;

protected:
    // Shows InfoStream and chooses the grade 1.
    void showEvent(QShowEvent *event) override;

private:
    // "Ok": stores the chosen grade and closes; a failure is shown and the dialog stays.
    void TeButton1Click();
    void TeButton2Click();

    ui::HtmlView *HTML1;
    QComboBox *cbVote;
    QPushButton *TeButton1;
    QPushButton *TeButton2;
};

extern TfrmVote *frmVote;
