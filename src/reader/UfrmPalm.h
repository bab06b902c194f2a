#pragma once
// The "Destination folder" dialog of the send-to-Palm command: the local folder that the Palm
// export writes books into, kept in the PalmFolder setting.
#include "reader/DestinationFolderDialog.h"

class TfrmPalm : public TDestinationFolderDialog
{
    Q_OBJECT
public:
    explicit TfrmPalm(QWidget *parent = nullptr);
    ~TfrmPalm() override;

    // The folder stored for what the user typed: as typed (not trimmed), with a trailing
    // separator; none when it is blank.
    static std::optional<QString> AcceptedFolder(const QString &typed) { return TDestinationFolderDialog::AcceptedFolder(typed, false); }
};

extern TfrmPalm *frmPalm;
