#pragma once
// The synonyms dialog: every author by last name and the synonyms of the current one, with
// commands to add a synonym (through the new-synonym dialog) and to delete the current synonym.
// Each change is committed at once.
#include "platform/data/DataSet.h"
#include "platform/fb/Transaction.h"

#include <QDialog>

namespace ui {
class DataGrid;
}

class TfrmSynonims : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSynonims(fb::Database &library, QWidget *parent = nullptr);
    ~TfrmSynonims() override;

    // The author current at showing; 0 for the first by last name. Kept between showings.
    int AutorID = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    // Add: the new-synonym dialog, then the synonym stored for the current author.
    void TeSpeedButton1Click();
    // Remove: the current synonym deleted, without a question.
    void TeSpeedButton2Click();
    // Reads the current author's synonyms again, the one with this ID current when given.
    void ReopenSynonyms(int current = 0);

    fb::Database &Library;
    fb::Transaction pFIBTransaction1;
    fb::Transaction pFIBTransaction2;
    data::DataSet qAuthors;
    data::DataSet qSynonims;
    ui::DataGrid *AuthorsGrid;
    ui::DataGrid *SynonymsGrid;
};

extern TfrmSynonims *frmSynonims;
