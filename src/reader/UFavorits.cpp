/*
 * Makes the favourites window over the data module's qFavorits and keeps frmFavorits pointing at
 * it while it lives.
 */
#include "reader/UFavorits.h"

#include "database/UDMLibrary.h"

TfrmFavorits *frmFavorits = nullptr;

TfrmFavorits::TfrmFavorits(QWidget *parent)
    : TBookListWindow(DMLibrary->qFavorits, "frmFavorits", "Favorits", parent)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    frmFavorits = this;
}

TfrmFavorits::~TfrmFavorits()
{
    if (frmFavorits == this)
        frmFavorits = nullptr;
}
