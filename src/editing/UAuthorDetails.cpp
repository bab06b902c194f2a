/*
 * Loads one author's row by AutorID at every showing and fills six name edits, the photo view and
 * two rich edits from RTF. The row as loaded is kept in Loaded and is the base of the save, so
 * fields the dialog does not show pass through unchanged. Photo holds the picture's bytes apart
 * from the view. Each rich edit's contentsChanged sets a flag, cleared after loading, so only a
 * text the user touched is rewritten. Save hands the old and the new record to SaveAuthor and
 * closes only when that succeeds. The global frmAuthorDetails points at the latest instance built.
 */
#include "editing/UAuthorDetails.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/UUserInterface.h"
#include "platform/fb/Error.h"
#include "platform/files/Folder.h"
#include "platform/text/CharacterMarks.h"
#include "platform/text/Rtf.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/RichTextEdit.h"

#include <QBuffer>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmAuthorDetails *frmAuthorDetails = nullptr;

namespace {

// Auto-default is switched off so that pressing Enter in a field does not trigger this button.
QPushButton *addButton(QLayout *layout, QWidget *parent, const char *name, const char *caption, int image = -1)
{
    auto *button = new QPushButton(TImageList().icon(image), caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

// A rich edit under its heading, with the buttons that open, save and edit its text.
QTextEdit *addTextPanel(QLayout *layout, QWidget *parent, const char *name, const char *heading,
                        const char *openButton, const char *saveButton, const char *editButton,
                        QList<QPushButton *> &buttons)
{
    auto *box = new QGroupBox(heading, parent);
    auto *boxLayout = new QVBoxLayout(box);
    auto *row = new QHBoxLayout;
    // The list is replaced on every call in the order open, save, edit; the caller connects
    // buttons[0], [1] and [2] at once, before the next panel reuses it.
    buttons = {addButton(row, box, openButton, "Open from disk"), addButton(row, box, saveButton, "Save to disk"),
               addButton(row, box, editButton, "Edit")};
    row->addStretch();
    boxLayout->addLayout(row);
    auto *edit = new ui::RichTextEdit(box);
    edit->setObjectName(name);
    new text::CharacterMarks(edit->document()); // hidden and disabled text look as in the editor
    boxLayout->addWidget(edit);
    layout->addWidget(box);
    return edit;
}

} // namespace

// The format is guessed from the bytes, not from a file name, and the whole picture must then
// decode. A GIF gives "gif" and is refused. A PNG whose data is cut short passes the format test
// but fails read(), so it is refused too.
QByteArray TfrmAuthorDetails::PictureFormat(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png")
        return {};
    return reader.read().isNull() ? QByteArray() : format;
}

TfrmAuthorDetails::TfrmAuthorDetails(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmAuthorDetails");
    frmAuthorDetails = this;
    setWindowTitle("Author Details");
    resize(720, 640);
    auto *layout = new QVBoxLayout(this);

    auto *toolbar = new QHBoxLayout;
    connect(addButton(toolbar, this, "LMDShapeButton15", "Save to database", images::Ok), &QPushButton::clicked, this,
            &TfrmAuthorDetails::LMDShapeButton15Click);
    toolbar->addStretch();
    layout->addLayout(toolbar);

    auto *top = new QHBoxLayout;
    auto *names = new QFormLayout;
    // Each maximum length comes from its column width. QLineEdit also cuts a longer stored value
    // to that length when it is loaded.
    edtFirstname = AddNameEdit("edtFirstname", AuthorFirstNameWidth);
    // The edit named and labelled Surname holds the record's MidName, both here and on save.
    edtSurname = AddNameEdit("edtSurname", AuthorMidNameWidth);
    edtNick = AddNameEdit("edtNick", AuthorNickNameWidth);
    edtLastname = AddNameEdit("edtLastname", AuthorLastNameWidth);
    edtHomepage = AddNameEdit("edtHomepage", AuthorContactWidth);
    edtEmail = AddNameEdit("edtEmail", AuthorContactWidth);
    names->addRow("Firstname", edtFirstname);
    names->addRow("Surname", edtSurname);
    names->addRow("Nick", edtNick);
    names->addRow("Lastname", edtLastname);
    names->addRow("Homepage", edtHomepage);
    names->addRow("eMail", edtEmail);
    top->addLayout(names, 1);

    ImageEn1 = new ui::ImageView(this);
    ImageEn1->setObjectName("ImageEn1");
    top->addWidget(ImageEn1);
    auto *photoButtons = new QVBoxLayout;
    QPushButton *load = addButton(photoButtons, this, "LMDShapeButton3", "", images::OpenLibrary);
    load->setToolTip("Load photo");
    connect(load, &QPushButton::clicked, this, &TfrmAuthorDetails::LMDShapeButton3Click);
    // This button is created without an image index and gets its icon from coverSaveIcon.
    QPushButton *save = addButton(photoButtons, this, "LMDShapeButton4", "");
    save->setIcon(TImageList().coverSaveIcon());
    save->setToolTip("Save photo");
    connect(save, &QPushButton::clicked, this, &TfrmAuthorDetails::SavePhoto);
    QPushButton *remove = addButton(photoButtons, this, "edtCancelSelect", "", images::Delete);
    remove->setToolTip("Delete photo");
    connect(remove, &QPushButton::clicked, this, &TfrmAuthorDetails::edtCancelSelectClick);
    photoButtons->addStretch();
    top->addLayout(photoButtons);
    layout->addLayout(top);

    QList<QPushButton *> buttons;
    reBiography = addTextPanel(layout, this, "reBiography", "Biography/Information", "LMDShapeButton1",
                               "LMDShapeButton2", "LMDShapeButton5", buttons);
    connect(buttons[0], &QPushButton::clicked, this, [this] { LoadTextFromFile(reBiography); });
    connect(buttons[1], &QPushButton::clicked, this, [this] { SaveTextToFile(reBiography); });
    connect(buttons[2], &QPushButton::clicked, this, [this] { EditText(reBiography); });
    reBibliography = addTextPanel(layout, this, "reBibliography", "Bibliography", "LMDShapeButton6",
                                  "LMDShapeButton7", "LMDShapeButton8", buttons);
    // Read-only blocks only typing. Open from disk and Edit still replace the text and set
    // BibliographyChanged.
    reBibliography->setReadOnly(true);
    connect(buttons[0], &QPushButton::clicked, this, [this] { LoadTextFromFile(reBibliography); });
    connect(buttons[1], &QPushButton::clicked, this, [this] { SaveTextToFile(reBibliography); });
    connect(buttons[2], &QPushButton::clicked, this, [this] { EditText(reBibliography); });
    // The flags are set by any change, including loading. FormShow clears them after its own
    // ReadRtf calls.
    connect(reBiography->document(), &QTextDocument::contentsChanged, this, [this] { BiographyChanged = true; });
    connect(reBibliography->document(), &QTextDocument::contentsChanged, this, [this] { BibliographyChanged = true; });
}

TfrmAuthorDetails::~TfrmAuthorDetails()
{
    // The pointer is cleared only when it still names this instance, so a newer dialog's pointer
    // is left in place.
    if (frmAuthorDetails == this)
        frmAuthorDetails = nullptr;
}

QLineEdit *TfrmAuthorDetails::AddNameEdit(const char *name, int width)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(width);
    return edit;
}

void TfrmAuthorDetails::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs at every showing, so showing the dialog again reloads the row and drops any
    // unsaved edits.
    FormShow();
}

void TfrmAuthorDetails::FormShow()
{
    std::optional<AuthorRecord> author;
    try {
        author = LoadAuthor(DMLibrary->DataBaseMain, AutorID);
        // A missing author is turned into an fb::Error so that it takes the same path as a
        // database failure.
        if (!author)
            throw fb::Error(App->Translate("The author is no longer in the library"));
    } catch (const fb::Error &error) {
        ui::prompter().error(error.message(), this);
        // The reject is queued so that it runs after the show event has finished. Until then the
        // controls show an empty record, which keeps Loaded defined.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        author = AuthorRecord{};
    }
    Loaded = *author;
    edtFirstname->setText(Loaded.FirstName);
    edtSurname->setText(Loaded.MidName);
    edtNick->setText(Loaded.NickName);
    edtLastname->setText(Loaded.LastName);
    edtHomepage->setText(Loaded.HomePage);
    edtEmail->setText(Loaded.EMail);
    Photo = Loaded.Photo;
    ShowPhoto();
    text::ReadRtf(Loaded.Info, *reBiography->document());
    text::ReadRtf(Loaded.Bibliography, *reBibliography->document());
    // Reset after both ReadRtf calls, because loading itself fires contentsChanged.
    BiographyChanged = false;
    BibliographyChanged = false;
}

void TfrmAuthorDetails::ShowPhoto()
{
    // An empty photo, or bytes the view cannot decode, leave the view blank.
    if (Photo.isEmpty() || !ImageEn1->loadFromData(Photo))
        ImageEn1->clear();
}

QByteArray TfrmAuthorDetails::StoredText(QTextEdit *edit, const QByteArray &stored) const
{
    // The edit is identified by pointer: anything other than reBiography uses the bibliography
    // flag.
    const bool changed = edit == reBiography ? BiographyChanged : BibliographyChanged;
    if (!changed)
        return stored;
    // A text that was cleared is stored as empty bytes, not as RTF for an empty document.
    return edit->document()->isEmpty() ? QByteArray() : text::WriteRtf(*edit->document());
}

void TfrmAuthorDetails::LMDShapeButton15Click()
{
    // The new record is copied from Loaded, so fields not shown in the dialog keep their loaded
    // values.
    AuthorRecord author = Loaded;
    author.FirstName = edtFirstname->text();
    author.MidName = edtSurname->text();
    author.NickName = edtNick->text();
    author.LastName = edtLastname->text();
    author.HomePage = edtHomepage->text();
    author.EMail = edtEmail->text();
    author.Photo = Photo;
    author.Info = StoredText(reBiography, Loaded.Info);
    author.Bibliography = StoredText(reBibliography, Loaded.Bibliography);
    try {
        SaveAuthor(DMLibrary->DataBaseMain, Loaded, author);
    } catch (const fb::Error &error) {
        ui::prompter().error(error.message(), this);
        // Returning without accept keeps the dialog open with all its edits.
        return;
    }
    accept();
}

void TfrmAuthorDetails::LMDShapeButton3Click()
{
    const QString path = ui::prompter().openFileName(
        App->Translate("Load photo"), QString(), "JPEG Image File (*.jpg *.jpeg);;PNG Image File (*.png)", this);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::prompter().error(App->Translate("Cannot open the file") + '\n' + path, this);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (PictureFormat(bytes).isEmpty()) {
        ui::prompter().error(App->Translate("The file is no JPEG or PNG picture:") + '\n' + path, this);
        return;
    }
    // Stored as the file holds it: a PNG stays PNG.
    Photo = bytes;
    ShowPhoto();
}

void TfrmAuthorDetails::SavePhoto()
{
    // The picture is taken from the view, not from the Photo bytes.
    ImageEn1->saveJpegAs(App->Translate("Save photo"), "JPEG Image File (*.jpg)", App->Translate("The photo cannot be saved:"),
                         this);
}

void TfrmAuthorDetails::edtCancelSelectClick()
{
    if (!ui::prompter().confirm("Delete the autor's photo?", this))
        return;
    // Only the in-memory copy is cleared; the database row changes when the user saves.
    Photo.clear();
    ShowPhoto();
}

void TfrmAuthorDetails::EditText(QTextEdit *edit)
{
    // Empty parts leave double spaces that simplified() collapses: "Jane", "" and "Doe" give "Jane
    // Doe" and then "Jane Doe". The editor title becomes "Jane Doe: Biography/Information", or the
    // heading alone when all three names are empty.
    const QString name = QStringList{edtFirstname->text(), edtSurname->text(), edtLastname->text()}
                             .join(u' ')
                             .simplified();
    const QString text = App->Translate(edit == reBiography ? "Biography/Information" : "Bibliography");
    TUserInterface::EditRichText(edit, name.isEmpty() ? text : name + QStringLiteral(": ") + text);
}

void TfrmAuthorDetails::SaveTextToFile(QTextEdit *edit)
{
    const QString path =
        ui::saveFileNameWithSuffix(App->Translate("Save to disk"), QString(), "RichText files (*.rtf)", ".rtf", this);
    if (path.isEmpty())
        return;
    // The text as it stands is written whether or not it changed.
    if (!files::WriteWholeFile(path, text::WriteRtf(*edit->document())))
        ui::prompter().error(App->Translate("The file cannot be written:") + '\n' + path, this);
}

void TfrmAuthorDetails::LoadTextFromFile(QTextEdit *edit)
{
    const QString path = ui::prompter().openFileName(App->Translate("Open from disk"), QString(),
                                                     "TextFiles (*.txt);;RichText files (*.rtf)", this);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::prompter().error(App->Translate("Cannot open the file") + '\n' + path, this);
        return;
    }
    // Both file filters pass through ReadRtf. The load fires contentsChanged, so a later save
    // stores the loaded text.
    text::ReadRtf(file.readAll(), *edit->document());
}
