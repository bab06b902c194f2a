/*
 * Makes the history window over the data module's qHistory and keeps frmHistory pointing at it
 * while it lives.
 */
#include "reader/UHistory.h"

#include "database/UDMLibrary.h"

TfrmHistory *frmHistory = nullptr;

TfrmHistory::TfrmHistory(QWidget *parent)
    : TBookListWindow(DMLibrary->qHistory, "frmHistory", "History", parent)
{
    frmHistory = this;
}

TfrmHistory::~TfrmHistory()
{
    if (frmHistory == this)
        frmHistory = nullptr;
}
