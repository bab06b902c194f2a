#pragma once
// The favourites window: the current user's favourite books, with the date each was first read.
#include "reader/BookListWindow.h"

class TfrmFavorits : public TBookListWindow
{
    Q_OBJECT
public:
    // Shows the data module's qFavorits; the window can be maximised.
    explicit TfrmFavorits(QWidget *parent = nullptr);
    ~TfrmFavorits() override;
};

extern TfrmFavorits *frmFavorits;
