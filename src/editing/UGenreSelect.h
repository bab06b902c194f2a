#pragma once
// The genre picker of the book-information dialog: genre groups on the left, the genres of the
// current group on the right. The lists stay open, so it shows again where it was left.
#include <QDialog>

#include <memory>

namespace data {
class DataSet;
}
namespace ui {
class DataGrid;
}

class TfrmGenreSelect : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Chosen = 10;
    static constexpr int Cancelled = 99;

    explicit TfrmGenreSelect(QWidget *parent = nullptr);
    ~TfrmGenreSelect() override;

    // The chosen genre, set by "Select" (empty when the group has no genres).
    QString RusName;
    QString EngName;
    QString GenreID;
    QString GenreName;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void btnSelectClick();

    std::unique_ptr<data::DataSet> qGrGenre;
    std::unique_ptr<data::DataSet> qGenre;
    ui::DataGrid *GroupGrid;
    ui::DataGrid *GenreGrid;
};

extern TfrmGenreSelect *frmGenreSelect;
