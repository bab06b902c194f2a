#pragma once
// The about dialog: the program's picture, credits and version, the read-me file, and the licence
// text on a second tab.
#include <QDialog>

class QLabel;
class QTabWidget;
class QToolButton;

class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);
    ~TfrmAbout() override;

    // The read-me file the dialog offers: readme.txt among the program's shipped files.
    static QString ReadMeFile();
    QString VersionText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void AdvToolButton2Click();

    QTabWidget *PageControl;
    QLabel *lblVersion;
    QToolButton *AdvToolButton1; // close
    QToolButton *AdvToolButton2; // read-me
};

extern TfrmAbout *frmAbout;
