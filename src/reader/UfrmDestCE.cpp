/*
 * Builds the device-folder dialog from its descriptor, bound to the CEFolder setting, and
 * registers the instance in frmDestCE.
 */
#include "reader/UfrmDestCE.h"

TfrmDestCE *frmDestCE = nullptr;

TfrmDestCE::TfrmDestCE(QWidget *parent)
    : TDestinationFolderDialog({"frmDestCE", "edCEFolder", "Folder on CE", "Folder on CE", &TApp::CEFolder, true},
                               parent)
{
    frmDestCE = this;
}

TfrmDestCE::~TfrmDestCE()
{
    if (frmDestCE == this)
        frmDestCE = nullptr;
}
