/*
 * Shows all AUTOR rows in a grid ordered by last name, with a hidden details panel for editing the
 * current row or appending a new one. The data set and its transaction are built on first showing,
 * then closed and reopened at every showing and placed on LocateId. Edit and New put the data set
 * into edit or insert state and show the panel. The panel's Ok posts and commits with the
 * transaction retained; its Cancel cancels and rolls back with the transaction retained. The
 * dialog's own Ok and Cancel end it with Chosen or Cancelled, and the caller reads the current row
 * through SelectedAuthor. CloseQuery drops any pending edit and uncommitted work.
 */
#include "editing/UAuthorSelect.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Error.h"
#include "platform/fb/Transaction.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Prompter.h"

#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAuthorSelect *frmAuthorSelect = nullptr;

namespace {

// The order must match the edit arrays in btnEditClick and LMDShapeButton1Click, since index i
// pairs an edit with its column.
const char *const NameFields[] = {"FIRSTNAME", "MIDNAME", "LASTNAME", "NICKNAME", "HOMEPAGE", "EMAIL"};

QLineEdit *addEdit(QFormLayout *form, const char *name, const char *caption)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    form->addRow(caption, edit);
    return edit;
}

QPushButton *addButton(QBoxLayout *row, const char *name, const char *caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

TfrmAuthorSelect::TfrmAuthorSelect(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmAuthorSelect");
    setWindowTitle("Select Author");
    resize(520, 480);
    auto *layout = new QVBoxLayout(this);
    DBGridEh1 = new ui::DataGrid;
    DBGridEh1->setObjectName("DBGridEh1");
    layout->addWidget(DBGridEh1, 1);

    panDetails = new QGroupBox("Author details");
    panDetails->setObjectName("panDetails");
    auto *details = new QHBoxLayout(panDetails);
    auto *form = new QFormLayout;
    edFirstName = addEdit(form, "edFirstName", "Firstname");
    edMidName = addEdit(form, "edMidName", "Surname");
    edLastName = addEdit(form, "edLastName", "Lastname");
    edNickName = addEdit(form, "edNickName", "Nick");
    edHomePage = addEdit(form, "edHomePage", "Homepage");
    edEmail = addEdit(form, "edEmail", "eMail");
    details->addLayout(form, 1);
    auto *pictureSide = new QVBoxLayout;
    ImageEn1 = new ui::ImageView;
    ImageEn1->setObjectName("ImageEn1");
    pictureSide->addWidget(ImageEn1, 1);
    auto *detailButtons = new QHBoxLayout;
    connect(addButton(detailButtons, "LMDShapeButton1", "Ok"), &QPushButton::clicked, this,
            &TfrmAuthorSelect::LMDShapeButton1Click);
    connect(addButton(detailButtons, "LMDShapeButton2", "Cancel"), &QPushButton::clicked, this,
            &TfrmAuthorSelect::LMDShapeButton2Click);
    connect(addButton(detailButtons, "LMDShapeButton3", "Picture"), &QPushButton::clicked, this,
            &TfrmAuthorSelect::LMDShapeButton3Click);
    pictureSide->addLayout(detailButtons);
    details->addLayout(pictureSide);
    // The panel starts hidden, and ShowDetails(false) at every showing hides it again.
    panDetails->hide();
    layout->addWidget(panDetails);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSelect = addButton(buttons, "btnSelect", "Ok");
    btnEdit = addButton(buttons, "btnEdit", "Edit");
    btnNew = addButton(buttons, "btnNew", "New");
    edtCancelSelect = addButton(buttons, "edtCancelSelect", "Cancel");
    layout->addLayout(buttons);
    // done() returns Chosen or Cancelled as the dialog's result code.
    connect(btnSelect, &QPushButton::clicked, this, [this] { done(Chosen); });
    connect(edtCancelSelect, &QPushButton::clicked, this, [this] { done(Cancelled); });
    connect(btnEdit, &QPushButton::clicked, this, &TfrmAuthorSelect::btnEditClick);
    connect(btnNew, &QPushButton::clicked, this, &TfrmAuthorSelect::btnNewClick);
}

TfrmAuthorSelect::~TfrmAuthorSelect()
{
    if (frmAuthorSelect == this)
        frmAuthorSelect = nullptr;
}

void TfrmAuthorSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAuthorSelect::FormShow()
{
    ShowDetails(false);
    try {
        if (!query1) {
            // The library connection is made after the dialogs; the list is made when first shown.
            pFIBTransaction1 = std::make_unique<fb::Transaction>(DMLibrary->DataBaseMain);
            query1 = std::make_unique<data::DataSet>(DMLibrary->DataBaseMain, *pFIBTransaction1);
            query1->setSql({"select AUTORID, FIRSTNAME, MIDNAME, LASTNAME, NICKNAME, EMAIL, HOMEPAGE,",
                            "PHOTO, INFO, BIBLIOGRAPHI from AUTOR", "order by LASTNAME"});
            const QString columns = "FIRSTNAME, MIDNAME, LASTNAME, NICKNAME, EMAIL, HOMEPAGE, PHOTO, INFO, BIBLIOGRAPHI";
            query1->setUpdateSql(
                {.insert = "INSERT INTO AUTOR(AUTORID, " + columns + ") VALUES(:AUTORID, :FIRSTNAME, :MIDNAME, "
                           ":LASTNAME, :NICKNAME, :EMAIL, :HOMEPAGE, :PHOTO, :INFO, :BIBLIOGRAPHI)",
                 .update = "UPDATE AUTOR SET FIRSTNAME = :FIRSTNAME, MIDNAME = :MIDNAME, LASTNAME = :LASTNAME, "
                           "NICKNAME = :NICKNAME, EMAIL = :EMAIL, HOMEPAGE = :HOMEPAGE, PHOTO = :PHOTO, "
                           "INFO = :INFO, BIBLIOGRAPHI = :BIBLIOGRAPHI WHERE AUTORID = :OLD_AUTORID",
                 .remove = "DELETE FROM AUTOR WHERE AUTORID = :OLD_AUTORID",
                 .refresh = "select AUTORID, " + columns + " from AUTOR where AUTOR.AUTORID = :OLD_AUTORID"});
            query1->setKeyFields({"AUTORID"});
            // The generator supplies AUTORID for rows added by append.
            query1->setGenerator("GEN_AUTOR_ID", "AUTORID");
            // Without auto-commit, a post waits for commitRetaining in LMDShapeButton1Click and
            // can still be rolled back.
            query1->setAutoCommit(false);
            // The grid shows three columns: last name, first name and surname.
            DBGridEh1->setDataSetModel(new data::DataSetModel(
                query1.get(), {{"lastname", App->Translate("Lastname")}, {"firstname", App->Translate("Firstname")},
                               {"midname", App->Translate("Surname")}},
                DBGridEh1));
        }
        // Reopening re-reads the table, so rows changed elsewhere since the last showing appear.
        query1->close();
        query1->open();
        // An id of 0 means no row is sought.
        if (LocateId != 0)
            query1->locate("AUTORID", LocateId);
    } catch (const fb::Error &e) {
        Fail(e.message());
    }
}

Person TfrmAuthorSelect::SelectedAuthor() const
{
    Person author;
    // An empty Person comes back when there is no data set, it is closed, or it has no rows. Only
    // the id and the four name fields are filled.
    if (!query1 || !query1->isOpen() || query1->isEmpty())
        return author;
    author.Id = query1->field("AUTORID").toInt();
    author.LastName = query1->field("LASTNAME").toString();
    author.FirstName = query1->field("FIRSTNAME").toString();
    author.MidName = query1->field("MIDNAME").toString();
    author.NickName = query1->field("NICKNAME").toString();
    return author;
}

void TfrmAuthorSelect::CloseQuery()
{
    if (!query1)
        return;
    // A pending edit or insert is cancelled first, so close() does not act on a half-edited row.
    if (query1->state() == data::DataSet::State::Edit || query1->state() == data::DataSet::State::Insert)
        query1->cancel();
    query1->close();
    // The rollback undoes whatever was posted but not committed.
    if (pFIBTransaction1->isActive())
        pFIBTransaction1->rollback();
    ShowDetails(false);
}

void TfrmAuthorSelect::ShowDetails(bool shown)
{
    panDetails->setVisible(shown);
    // While the panel shows, New, Ok and Edit are disabled so the row being edited cannot be left
    // through them. The Cancel button stays enabled.
    btnNew->setEnabled(!shown);
    btnSelect->setEnabled(!shown);
    btnEdit->setEnabled(!shown);
}

void TfrmAuthorSelect::btnEditClick()
{
    if (!query1 || !query1->isOpen() || query1->isEmpty())
        return;
    query1->edit();
    QLineEdit *const edits[] = {edFirstName, edMidName, edLastName, edNickName, edHomePage, edEmail};
    for (int i = 0; i < 6; ++i)
        edits[i]->setText(query1->field(NameFields[i]).toString());
    // The view is cleared rather than filled from the row's PHOTO.
    ImageEn1->clear();
    ShowDetails(true);
    edFirstName->setFocus();
}

void TfrmAuthorSelect::btnNewClick()
{
    if (!query1 || !query1->isOpen())
        return;
    try {
        // A failing append is reported and the panel is not shown.
        query1->append();
    } catch (const fb::Error &e) {
        Fail(e.message());
        return;
    }
    for (QLineEdit *edit : {edFirstName, edMidName, edLastName, edNickName, edHomePage, edEmail})
        edit->clear();
    ImageEn1->clear();
    ShowDetails(true);
    edFirstName->setFocus();
}

void TfrmAuthorSelect::LMDShapeButton1Click()
{
    QLineEdit *const edits[] = {edFirstName, edMidName, edLastName, edNickName, edHomePage, edEmail};
    try {
        for (int i = 0; i < 6; ++i)
            query1->setField(NameFields[i], edits[i]->text().trimmed());
        query1->post();
        // Committing with the transaction retained keeps it open for the grid's data set.
        pFIBTransaction1->commitRetaining();
    } catch (const fb::Error &e) {
        // The panel stays, with the row still being edited.
        Fail(e.message());
        return;
    }
    // The id is read before the data set is reopened, because reopening loses the current row. A
    // new author whose generated AUTORID is 42 is found again by locate wherever LASTNAME order
    // places it.
    const int id = query1->field("AUTORID").toInt();
    ShowDetails(false);
    query1->close();
    query1->open();
    query1->locate("AUTORID", id);
}

void TfrmAuthorSelect::LMDShapeButton2Click()
{
    query1->cancel();
    // The transaction is retained so the data set can keep using it after the rollback.
    pFIBTransaction1->rollbackRetaining();
    ShowDetails(false);
}

void TfrmAuthorSelect::LMDShapeButton3Click()
{
    const QString path = ui::prompter().openFileName(App->Translate("Open"), QString(),
                                                     "JPEG Image File (*.jpg);;PNG Image File (*.png)", this);
    if (path.isEmpty())
        return;
    QFile file(path);
    // Failing to open the file and failing to decode its bytes give the same message. The picture
    // goes only to the view.
    if (!file.open(QIODevice::ReadOnly) || !ImageEn1->loadFromData(file.readAll()))
        Fail(App->Translate("The picture cannot be read:") + u' ' + path);
}

void TfrmAuthorSelect::Fail(const QString &message)
{
    // Every error in this dialog is shown through the prompter, with the dialog as parent.
    ui::prompter().error(message, this);
}
