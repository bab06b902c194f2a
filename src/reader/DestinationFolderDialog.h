#pragma once
// The "Destination folder" dialog that both send commands ask first: one folder, typed or picked,
// kept in a setting of the application context. "Ok" closes with 10, "Cancel" and Esc with 99.
#include "core/UApp.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;

class TDestinationFolderDialog : public QDialog
{
    Q_OBJECT
public:
    struct Design {
        const char *objectName;
        const char *editName;
        const char *label;         // shown above the edit; none when null
        const char *browseCaption; // the caption of the folder browser
        QString TApp::*setting;    // where the folder is kept
        bool trimmed;              // the folder is stored trimmed, else as typed
    };

    TDestinationFolderDialog(const Design &design, QWidget *parent);

    // The folder stored for what the user typed, with one trailing separator (trimmed first when
    // asked); none for a blank entry, which keeps the dialog open.
    static std::optional<QString> AcceptedFolder(const QString &typed, bool trimmed);

protected:
    void showEvent(QShowEvent *event) override;
    // Esc and the close box close as "Cancel" does.
    void reject() override;

private:
    void FormShow();
    // "Ok": stores the folder in the settings file and closes with 10; a blank entry does nothing.
    void TeButton1Click();
    // "Cancel" (and Esc): closes with 99.
    void TeButton2Click();
    // The folder browser, starting at the folder in the edit.
    void BrowseClick();

    const Design Look;
    QLineEdit *Folder;
    QToolButton *BtnBrowse;
    QPushButton *TeButton1;
    QPushButton *TeButton2;
};
