#pragma once
// The charset check: a small borderless stay-on-top window that shows the current author's last
// and first name with Latin letters in blue and every other character in red.
#include <QWidget>

class QTextEdit;

class TfrmCheckValue : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCheckValue(QWidget *parent = nullptr);
    ~TfrmCheckValue() override;

    // Writes the two names, each coloured as it is written.
    void ShowNames(const QString &lastName, const QString &firstName);
    QString LastName() const;
    QString FirstName() const;
    // The colours of the shown characters, one per character, for the last name or the first.
    QList<QColor> Colours(bool lastName) const;

signals:
    // The window was closed, by "Close" or otherwise.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QTextEdit *reLAstname;
    QTextEdit *reFirstname;
};

extern TfrmCheckValue *frmCheckValue;
