/*
 * Shows an error dialog of fixed width with a read-only short message on top. Below it is a
 * read-only detail box, hidden at first, which More... toggles together with the dialog's height.
 * Callers set ShowErrMess and ErrMess before showing, and showEvent copies them into the two
 * boxes.
 */
#include "core/Uerrmess.h"

#include <QPlainTextEdit>
#include <QPushButton>

Tfrmerrmess *frmerrmess = nullptr;

namespace {

QPlainTextEdit *readOnlyText(QWidget *parent, const char *name)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

Tfrmerrmess::Tfrmerrmess(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmerrmess");
    setWindowTitle("Error");
    setFixedWidth(437);
    resize(437, CompactHeight);

    lblUserMessage = readOnlyText(this, "lblUserMessage");
    lblUserMessage->setGeometry(0, 0, 437, 57);
    TeButton1 = new QPushButton("Close", this);
    TeButton1->setObjectName("TeButton1");
    TeButton1->setGeometry(280, 64, 75, 25);
    TeButton2 = new QPushButton("More...", this);
    TeButton2->setObjectName("TeButton2");
    TeButton2->setGeometry(356, 64, 75, 25);
    mem = readOnlyText(this, "mem");
    mem->setGeometry(0, 94, 437, 209);
    mem->hide();

    connect(TeButton1, &QPushButton::clicked, this, &Tfrmerrmess::TeButton1Click);
    connect(TeButton2, &QPushButton::clicked, this, &Tfrmerrmess::TeButton2Click);
}

void Tfrmerrmess::showEvent(QShowEvent *event)
{
    // The texts are copied on every showing, so values set before show() take effect even when the
    // dialog is reused.
    lblUserMessage->setPlainText(ShowErrMess);
    mem->setPlainText(ErrMess);
    QDialog::showEvent(event);
}

void Tfrmerrmess::TeButton1Click()
{
    // The boxes are emptied and the details hidden, while the fields ShowErrMess and ErrMess keep
    // their text.
    lblUserMessage->clear();
    mem->clear();
    mem->hide();
    close();
}

void Tfrmerrmess::TeButton2Click()
{
    const bool show = !mem->isVisible();
    mem->setVisible(show);
    setFixedHeight(show ? DetailedHeight : CompactHeight);
}
