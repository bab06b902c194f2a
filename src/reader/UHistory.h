#pragma once
// The history window: the books the current user has read, with the date each was first read.
#include "reader/BookListWindow.h"

class TfrmHistory : public TBookListWindow
{
    Q_OBJECT
public:
    // Shows the data module's qHistory.
    explicit TfrmHistory(QWidget *parent = nullptr);
    ~TfrmHistory() override;
};

extern TfrmHistory *frmHistory;
