#pragma once
// The dialog that picks the author another one is linked onto: every author by last name, the
// author being linked painted red and current at showing. Answers 10 with TargetAutorID on "Ok"
// (never the source author itself), 99 on "Cancel" or Esc.
#include "platform/data/DataSet.h"
#include "platform/fb/Transaction.h"

#include <QDialog>

namespace ui {
class DataGrid;
}

class TfrmAutors : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAutors(fb::Database &library, QWidget *parent = nullptr);
    ~TfrmAutors() override;

    // The author being linked, set by the caller.
    int SourceAutorID = 0;
    // The chosen author, read by the caller after result 10.
    int TargetAutorID = 0;

    // The background of the source author's row.
    static constexpr QRgb SourceColour = 0xFF0000;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    void done(int result) override;

private:
    void TeButton1Click();

    fb::Transaction pFIBTransaction1;
    data::DataSet qAuthors;
    ui::DataGrid *DBGridEh1;
};

extern TfrmAutors *frmAutors;
