/*
 * Builds the statistics dialog and the text helpers of the two Tools reports. CountLibrary and
 * DatabaseInfoText each borrow a data-module dataset and leave it closed whether they succeed or
 * not. The dialog owns qStatistic on the main database and transaction. showEvent opens it and
 * done closes it, so each ShowStatistic, which fills the two count labels and then runs exec,
 * lists the read counts fetched anew. The global frmStatistic points at the dialog built last.
 */
#include "mainwindow/UfrmStatistic.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "mainwindow/MainImages.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Error.h"
#include "platform/ui/DataGrid.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

TfrmStatistic *frmStatistic = nullptr;

namespace {

// The statement must name its single count column cnt. The dataset is closed again before
// returning, so the scratch dataset is free for the next statement.
int countOf(data::DataSet &temp, const QString &statement)
{
    temp.close();
    temp.setSql({statement});
    temp.open();
    const int count = temp.field("cnt").toInt();
    temp.close();
    return count;
}

} // namespace

LibraryCounts CountLibrary(TDMLibrary &dm)
{
    LibraryCounts counts;
    counts.Books = countOf(dm.qTemp, "select count(*) as cnt from book");
    counts.Authors = countOf(dm.qTemp, "select count(*) as cnt from autor");
    return counts;
}

QString WorkModeText(int mode)
{
    // Only 0 picks "Data base"; 1, -1 or any other value gives "File system".
    return mode == 0 ? QStringLiteral("Data base") : QStringLiteral("File system");
}

QString DatabaseInfoText(TDMLibrary &dm)
{
    // The three values are trimmed and joined as separate lines with CR LF, each behind its
    // translated label.
    data::DataSet &version = dm.qGetVersion;
    try {
        version.close();
        version.open();
        if (version.isEmpty())
            throw fb::Error("The library has no version record");
        const QString text = App->Translate("Database version:") + ' ' + version.field("VERSION").toString().trimmed()
                             + "\r\n" + App->Translate("Work mode") + ' '
                             + App->Translate(WorkModeText(version.field("MODE").toInt())) + "\r\n"
                             + App->Translate("Mount point") + ' ' + version.field("MOUNT").toString().trimmed();
        version.close();
        return text;
    } catch (const std::exception &) {
        // An empty VERINFO leaves the record open: it must not keep holding trNotes.
        version.close();
        // Any std::exception during the read, including the one for an empty record, ends here
        // instead of reaching the caller.
        return App->Translate("Database version unaviable");
    }
}

TfrmStatistic::TfrmStatistic(TDMLibrary &dm, QWidget *parent)
    : QDialog(parent)
    , qStatistic(dm.DataBaseMain, dm.TransactionMain)
{
    setObjectName("frmStatistic");
    frmStatistic = this;
    setWindowTitle("Statistic");
    setFixedSize(360, 320);
    // The statement is only set here, not opened; showEvent opens it.
    qStatistic.setSql({"select username,count(*) as cnt", "from users a,history b", "where",
                       "a.userid=b.userid", "and readed=1", "group by username"});

    // Rows 0 and 1 hold the two counts, row 2 the bold title across both columns, row 3 the grid
    // and row 4 the close button on the right.
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Books:", this), 0, 0);
    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    layout->addWidget(Label4, 0, 1);
    layout->addWidget(new QLabel("Authors:", this), 1, 0);
    Label5 = new QLabel(this);
    Label5->setObjectName("Label5");
    layout->addWidget(Label5, 1, 1);
    auto *title = new QLabel("Read statistic", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title, 2, 0, 1, 2);
    Grid = new ui::DataGrid;
    Grid->setObjectName("DBGridEh1");
    Grid->setParent(this);
    // Only username and cnt are shown, titled User and Books, and the grid takes no edits.
    Grid->setDataSetModel(new data::DataSetModel(&qStatistic, {{"username", "User"}, {"cnt", "Books"}}, Grid));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(Grid, 3, 0, 1, 2);
    TeButton1 = new QPushButton(TImageList().icon(images::Ok), "Close", this);
    TeButton1->setObjectName("TeButton1");
    // Close rejects, which also goes through done and closes the statistic.
    connect(TeButton1, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(TeButton1, 4, 1, Qt::AlignRight);
}

TfrmStatistic::~TfrmStatistic()
{
    // A newer dialog may already own the global, so it is cleared only when it still points here.
    if (frmStatistic == this)
        frmStatistic = nullptr;
}

void TfrmStatistic::ShowStatistic(const LibraryCounts &counts)
{
    // The labels are filled before exec, because exec blocks until the dialog is closed.
    Label4->setText(QString::number(counts.Books));
    Label5->setText(QString::number(counts.Authors));
    exec();
}

void TfrmStatistic::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    try {
        // Close comes first because open does nothing on a dataset that is already open, which
        // would show stale counts.
        qStatistic.close();
        qStatistic.open();
    } catch (const fb::Error &) {
        // The counts are shown all the same; an empty list says the rest could not be read.
    }
}

// accept, reject and the end of exec all pass through done.
void TfrmStatistic::done(int result)
{
    // However the dialog is closed, the next showing fetches the statistic anew.
    qStatistic.close();
    QDialog::done(result);
}
