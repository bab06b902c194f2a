#pragma once
// The "Destination folder" dialog of the send-to-device command: the folder of the mounted
// device (card, USB storage or MTP mount) that books are copied into, kept in the CEFolder setting.
#include "reader/DestinationFolderDialog.h"

class TfrmDestCE : public TDestinationFolderDialog
{
    Q_OBJECT
public:
    explicit TfrmDestCE(QWidget *parent = nullptr);
    ~TfrmDestCE() override;

    // The folder stored for what the user typed: trimmed, with a trailing separator; none for a
    // blank entry.
    static std::optional<QString> AcceptedFolder(const QString &typed) { return TDestinationFolderDialog::AcceptedFolder(typed, true); }
};

extern TfrmDestCE *frmDestCE;
