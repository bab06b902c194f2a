#pragma once
// The options dialog: skin, common settings, import settings, book storage and the server account.
#include "mainwindow/USettingsChange.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDMLibrary;

class TfrmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSettings(TDMLibrary &dm, QWidget *parent = nullptr);
    ~TfrmSettings() override;

    // How the last "Ok" ended; Stored after "Cancel" too (nothing was asked of the caller).
    SettingsOutcome LastOutcome() const { return Outcome; }

    // Every opening shows the settings in use. The first one sizes the dialog to its panels in
    // the language shown by then: whole where the screen has room (Qt would open it at two thirds
    // of the screen's height), fitted to the screen, its panels scrolling, where it has not.
    void setVisible(bool visible) override;

private:
    void FormShow();
    // What the empty reader box stands for, shown in it whole and in its tip.
    void ShowReaderHint(const QString &hint);
    // The tip of the reader box: its text, or while it is empty, its hint.
    void ShowReaderTip();
    TSettingsValues Values() const;
    void LMDShapeButton19Click(); // Ok
    void rgWorkModeClick();
    void TeButton3Click();        // Load... a skin file
    void AdvToolButton1Click();   // the font
    void edColorButtonClick();    // the read-book colour
    void SetColour(int colour);
    QLineEdit *PathBox(const char *name, bool folder, const QString &filter = QString());

    TDMLibrary &DM;
    SettingsOutcome Outcome = SettingsOutcome::Stored;
    int Colour = 0;

    QComboBox *TeThemeSwitcher1;
    QCheckBox *chFromFile;
    QLineEdit *fnDataBase;
    QLineEdit *dnRootFolder;
    QLineEdit *fnReader;
    QLineEdit *edFont;
    QComboBox *cbDblClick;
    QLabel *Shape1;
    QCheckBox *chReaded;
    QCheckBox *chExitConfirm;
    QComboBox *cbNameMode;
    QLineEdit *dnBadFolder;
    QLineEdit *dnTempFolder;
    QLineEdit *dnSourcesFolder;
    QLineEdit *dnDupesFolder;
    QCheckBox *chbEmpty;
    QCheckBox *chTranslit;
    QRadioButton *rbDataBase;
    QRadioButton *rbFileSystem;
    QLabel *Label13;
    QLineEdit *edMountPoint;
    QLineEdit *edDBUser;
    QLineEdit *edDBPassword;
    QString StyleFile;
    // The values as the dialog showed them: what "Ok" compares with.
    TSettingsValues Shown;
};

extern TfrmSettings *frmSettings;
