/*
 * Builds the Palm folder dialog, bound to the PalmFolder setting, and registers the instance in
 * frmPalm.
 */
#include "reader/UfrmPalm.h"

TfrmPalm *frmPalm = nullptr;

TfrmPalm::TfrmPalm(QWidget *parent)
    : TDestinationFolderDialog({"frmPalm", "dePalmFolder", nullptr, "Folder", &TApp::PalmFolder, false}, parent)
{
    frmPalm = this;
}

TfrmPalm::~TfrmPalm()
{
    if (frmPalm == this)
        frmPalm = nullptr;
}
