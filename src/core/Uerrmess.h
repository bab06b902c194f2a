#pragma once
// The error dialog: a short message for the user, with the technical text behind "More...".
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class Tfrmerrmess : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrmerrmess(QWidget *parent = nullptr);

    QString ShowErrMess;
    QString ErrMess;

    QPlainTextEdit *lblUserMessage;
    QPushButton *TeButton1; // "Close"
    QPushButton *TeButton2; // "More..."
    QPlainTextEdit *mem;

    static constexpr int CompactHeight = 118;
    static constexpr int DetailedHeight = 328;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void TeButton1Click();
    void TeButton2Click();
};

extern Tfrmerrmess *frmerrmess;
