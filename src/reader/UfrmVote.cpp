/*
 * A fixed-size dialog shows an HTML pane above a combo of grades from TBaseWork::LowestGrade to
 * HighestGrade. Each showing loads InfoStream into the pane and resets the combo to its first
 * item. "Ok" passes BookID and the chosen grade to BaseWork->Vote and accepts only when no
 * exception came; "Cancel" rejects. The instance registers in frmVote, and its destructor clears
 * that pointer only while it still points at this instance.
 */
#include "reader/UfrmVote.h"

#include "core/UApp.h"
#include "database/UBaseWork.h"
#include "platform/ui/Colours.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/Prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <exception>

TfrmVote *frmVote = nullptr;

TfrmVote::TfrmVote(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmVote");
    frmVote = this;
    setWindowTitle("Voting");
    setFixedSize(340, 190);

    HTML1 = new ui::HtmlView(this);
    HTML1->setObjectName("HTML1");
    ui::setColour(HTML1, QPalette::Base, Qt::white);
    HTML1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HTML1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cbVote = new QComboBox(this);
    cbVote->setObjectName("cbVote");
    // Items are the grade numbers as text in ascending order, so index 0 is LowestGrade;
    // TeButton1Click parses the text back with toInt, so the item text must stay purely numeric.
    for (int grade = TBaseWork::LowestGrade; grade <= TBaseWork::HighestGrade; ++grade)
        cbVote->addItem(QString::number(grade));
    TeButton1 = new QPushButton("Ok", this);
    TeButton1->setObjectName("TeButton1");
    TeButton2 = new QPushButton("Cancel", this);
    TeButton2->setObjectName("TeButton2");
    connect(TeButton1, &QPushButton::clicked, this, &TfrmVote::TeButton1Click);
    connect(TeButton2, &QPushButton::clicked, this, &TfrmVote::TeButton2Click);

    auto *layout = new QGridLayout(this);
    layout->addWidget(HTML1, 0, 0, 1, 4);
    layout->addWidget(new QLabel("You grade", this), 1, 0);
    layout->addWidget(cbVote, 1, 1);
    layout->addWidget(TeButton1, 2, 2);
    layout->addWidget(TeButton2, 2, 3);
}

TfrmVote::~TfrmVote()
{
    if (frmVote == this)
        frmVote = nullptr;
}

void TfrmVote::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This is set on every showing, not in the constructor, so BookID and InfoStream written
    // between showings are picked up.
    HTML1->setHtml(InfoStream);
    cbVote->setCurrentIndex(0);
}

void TfrmVote::TeButton1Click()
{
    try {
        // If Vote throws, the dialog is neither accepted nor reset, so the user can retry with the
        // same grade.
        BaseWork->Vote(BookID, cbVote->currentText().toInt());
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromUtf8(e.what()), this);
        return;
    }
    accept();
}

void TfrmVote::TeButton2Click()
{
    reject();
}
