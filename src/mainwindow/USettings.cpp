/*
 * Builds and runs the options dialog. The constructor lays out four group boxes in a scrolling
 * body, with Ok and Cancel below. Each showing fills the widgets from the application through
 * SettingsFromApp and keeps what they then read in Shown. Ok reads the widgets back with Values,
 * lets ChangedSettings keep any value left as shown, and hands the result to ApplySettings, whose
 * outcome decides whether the dialog closes. frmSettings points at the live dialog.
 */
#include "mainwindow/USettings.h"

#include "core/ReaderChoice.h"
#include "core/UApp.h"
#include "database/LibraryLock.h"
#include "mainwindow/BookGrids.h"
#include "mainwindow/MainImages.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Skins.h"
#include "platform/ui/WindowPlacement.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

// Set by the constructor; the destructor clears it only while it still points at that dialog.
TfrmSettings *frmSettings = nullptr;

namespace {

// The inverse of ColourFromSetting: red in the low byte.
int valueOf(const QColor &colour)
{
    // Example: red 255, green 128, blue 0 gives 255 | 32768 = 33023.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// The width at which the line edit shows the text whole, measured as QLineEdit measures its size
// hint: the text, two pixels clear on either side, the margins and the frame its style draws.
int widthShowing(const QLineEdit &edit, const QString &text)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    // The frame width from the style tells sizeFromContents how thick a frame to add around the
    // contents.
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QMargins margins = edit.textMargins() + edit.contentsMargins();
    // 2 * 2 is the two pixels clear on each side; the height is the box's own hint, as only the
    // width is used.
    const QSize contents(edit.fontMetrics().horizontalAdvance(text) + 2 * 2 + margins.left() + margins.right(),
                         edit.sizeHint().height());
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, &edit).width();
}

QCheckBox *checkBox(const char *name, const char *caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

TfrmSettings::TfrmSettings(TDMLibrary &dm, QWidget *parent)
    : QDialog(parent)
    , DM(dm)
{
    setObjectName("frmSettings");
    setWindowTitle("Settings");
    frmSettings = this;
    // The panels scroll on a screen too low for them; the buttons stay in view below them.
    auto *panels = new QWidget(this);
    auto *layout = new QVBoxLayout(panels);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *skin = new QGroupBox("Skin", this);
    auto *skinRow = new QHBoxLayout(skin);
    TeThemeSwitcher1 = new QComboBox(skin);
    TeThemeSwitcher1->setObjectName("TeThemeSwitcher1");
    // Style is stored as the index in this list, so its meaning follows the order builtInSkins
    // returns.
    TeThemeSwitcher1->addItems(ui::builtInSkins(App->SharedDir + QStringLiteral("skins")));
    // Choosing an entry applies it at once; "Ok" stores it.
    connect(TeThemeSwitcher1, &QComboBox::activated, this,
            [](int index) { ui::applyBuiltInSkin(index, App->SharedDir + QStringLiteral("skins")); });
    skinRow->addWidget(new QLabel("Skin", skin));
    skinRow->addWidget(TeThemeSwitcher1, 1);
    auto *load = new QPushButton("Load...", skin);
    load->setObjectName("TeButton3");
    connect(load, &QPushButton::clicked, this, &TfrmSettings::TeButton3Click);
    skinRow->addWidget(load);
    chFromFile = checkBox("chFromFile", "From file", skin);
    skinRow->addWidget(chFromFile);
    layout->addWidget(skin);

    auto *common = new QGroupBox("Common", this);
    auto *commonForm = new QFormLayout(common);
    // PathBox returns the edit; its parent is the row holding the edit and its browse button, and
    // that row goes into the form.
    fnDataBase = PathBox("fnDataBase", false, "All files (*);;*.gdb (*.gdb);;*.fdb (*.fdb)");
    commonForm->addRow("Default database", fnDataBase->parentWidget());
    dnRootFolder = PathBox("dnRootFolder", true);
    commonForm->addRow("Root folder", dnRootFolder->parentWidget());
    fnReader = PathBox("fnReader", false, "All files (*)");
    connect(fnReader, &QLineEdit::textChanged, this, &TfrmSettings::ShowReaderTip);
    commonForm->addRow("Reader", fnReader->parentWidget());
    auto *fontRow = new QWidget(common);
    auto *fontLayout = new QHBoxLayout(fontRow);
    fontLayout->setContentsMargins(0, 0, 0, 0);
    edFont = new QLineEdit(fontRow);
    edFont->setObjectName("edFont");
    fontLayout->addWidget(edFont);
    auto *chooseFont = new QToolButton(fontRow);
    chooseFont->setObjectName("AdvToolButton1");
    chooseFont->setText("...");
    connect(chooseFont, &QToolButton::clicked, this, &TfrmSettings::AdvToolButton1Click);
    fontLayout->addWidget(chooseFont);
    commonForm->addRow("Font", fontRow);
    cbDblClick = new QComboBox(common);
    cbDblClick->setObjectName("cbDblClick");
    const char *actions[] = {"Mark as readed/unreaded", "Read book in selected reader", "Save book(s) to disk...",
                             "Send book(s) on Windows CE device...", "Edit book information..."};
    // The item data is the key stored as UserBookAction: the position in this array, 0 to 4.
    for (int key = 0; key < 5; ++key)
        cbDblClick->addItem(actions[key], key);
    commonForm->addRow("Double click on book", cbDblClick);
    auto *colourRow = new QWidget(common);
    auto *colourLayout = new QHBoxLayout(colourRow);
    colourLayout->setContentsMargins(0, 0, 0, 0);
    auto *colourButton = new QPushButton("Readed book color", colourRow);
    colourButton->setObjectName("Label12");
    // The flat button serves as the caption of the colour and opens the colour dialog; Shape1
    // beside it shows the colour.
    colourButton->setFlat(true);
    connect(colourButton, &QPushButton::clicked, this, &TfrmSettings::edColorButtonClick);
    colourLayout->addWidget(colourButton);
    Shape1 = new QLabel(colourRow);
    Shape1->setObjectName("Shape1");
    Shape1->setFixedSize(40, 16);
    Shape1->setAutoFillBackground(true);
    colourLayout->addWidget(Shape1);
    colourLayout->addStretch();
    commonForm->addRow(colourRow);
    chReaded = checkBox("chReaded", "Not show the readed books", common);
    commonForm->addRow(chReaded);
    chExitConfirm = checkBox("chExitConfirm", "Exit confirmation", common);
    commonForm->addRow(chExitConfirm);
    layout->addWidget(common);

    auto *scanner = new QGroupBox("Scanner", this);
    auto *scannerForm = new QFormLayout(scanner);
    cbNameMode = new QComboBox(scanner);
    cbNameMode->setObjectName("cbNameMode");
    // Editable, so a name mode other than the two listed can be typed.
    cbNameMode->setEditable(true);
    cbNameMode->addItems({"LNFN", "FNLN"});
    scannerForm->addRow("Name mode", cbNameMode);
    dnBadFolder = PathBox("dnBadFolder", true);
    scannerForm->addRow("Bad files folder", dnBadFolder->parentWidget());
    dnTempFolder = PathBox("dnTempFolder", true);
    scannerForm->addRow("Temp folder", dnTempFolder->parentWidget());
    dnSourcesFolder = PathBox("dnSourcesFolder", true);
    scannerForm->addRow("Sources folder", dnSourcesFolder->parentWidget());
    dnDupesFolder = PathBox("dnDupesFolder", true);
    scannerForm->addRow("Dupes folder", dnDupesFolder->parentWidget());
    chbEmpty = checkBox("chbEmpty", "Empty Temp folder on Exit", scanner);
    scannerForm->addRow(chbEmpty);
    chTranslit = checkBox("chTranslit", "Translit", scanner);
    scannerForm->addRow(chTranslit);
    layout->addWidget(scanner);

    auto *storage = new QGroupBox("Book storage", this);
    auto *storageForm = new QFormLayout(storage);
    auto *modes = new QWidget(storage);
    auto *modesLayout = new QHBoxLayout(modes);
    modesLayout->setContentsMargins(0, 0, 0, 0);
    rbDataBase = new QRadioButton("Data base", modes);
    rbDataBase->setObjectName("rbDataBase");
    rbFileSystem = new QRadioButton("File system", modes);
    rbFileSystem->setObjectName("rbFileSystem");
    modesLayout->addWidget(rbDataBase);
    modesLayout->addWidget(rbFileSystem);
    // Radio buttons sharing a parent are exclusive, so every change of mode toggles rbFileSystem
    // and one connection suffices.
    connect(rbFileSystem, &QRadioButton::toggled, this, &TfrmSettings::rgWorkModeClick);
    storageForm->addRow("Work mode", modes);
    edMountPoint = PathBox("edMountPoint", true);
    Label13 = new QLabel("Mount point", storage);
    Label13->setObjectName("Label13");
    storageForm->addRow(Label13, edMountPoint->parentWidget());
    // The server account of libraries on a Firebird server; the password is never shown.
    edDBUser = new QLineEdit(storage);
    edDBUser->setObjectName("edDBUser");
    storageForm->addRow("Server user", edDBUser);
    edDBPassword = new QLineEdit(storage);
    edDBPassword->setObjectName("edDBPassword");
    // The password is never loaded into this box; left empty, ApplySettings keeps the stored one.
    edDBPassword->setEchoMode(QLineEdit::Password);
    edDBPassword->setPlaceholderText("(unchanged)");
    storageForm->addRow("Server password", edDBPassword);
    layout->addWidget(storage);
    auto *dialogLayout = new QVBoxLayout(this);
    dialogLayout->addWidget(ui::ScrollingBody(panels, this), 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    TImageList images;
    auto *ok = new QPushButton(images.icon(images::Ok), "Ok", this);
    ok->setObjectName("TeButton1");
    ok->setDefault(true);
    // Ok does not accept by itself: LMDShapeButton19Click closes the dialog only on some outcomes.
    connect(ok, &QPushButton::clicked, this, &TfrmSettings::LMDShapeButton19Click);
    buttons->addWidget(ok);
    auto *cancel = new QPushButton(images.icon(images::Cancel), "Cancel", this);
    cancel->setObjectName("TeButton2");
    // Cancel leaves Outcome at the Stored value FormShow set.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    dialogLayout->addLayout(buttons);
}

TfrmSettings::~TfrmSettings()
{
    if (frmSettings == this)
        frmSettings = nullptr;
}

// The browse button opens a folder or file chooser starting from the box's text; an empty choice,
// as from cancelling, leaves the text unchanged.
QLineEdit *TfrmSettings::PathBox(const char *name, bool folder, const QString &filter)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QLineEdit(row);
    edit->setObjectName(name);
    layout->addWidget(edit);
    auto *browse = new QToolButton(row);
    browse->setText("...");
    connect(browse, &QToolButton::clicked, this, [this, edit, folder, filter] {
        const QString chosen = folder ? ui::prompter().folder(QString(), edit->text(), this)
                                      : ui::prompter().openFileName(QString(), edit->text(), filter, this);
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    layout->addWidget(browse);
    return edit;
}

void TfrmSettings::setVisible(bool visible)
{
    // FormShow runs only when a hidden dialog is shown, so showing an open one again keeps the
    // user's edits.
    if (visible && !isVisible()) {
        FormShow();
        // What changed while the dialog was hidden (the reader's hint, the texts of another
        // language) is measured before the dialog is sized and laid out, not after it is shown.
        for (QWidget *child : findChildren<QWidget *>())
            child->updateGeometry();
    }
    // WA_Resized is set once the dialog has been resized, so only the first opening takes the size
    // hint.
    if (visible && !testAttribute(Qt::WA_Resized))
        resize(sizeHint());
    QDialog::setVisible(visible);
}

void TfrmSettings::FormShow()
{
    const TSettingsValues v = SettingsFromApp(*App);
    // The outcome of an earlier Ok does not carry over into this showing.
    Outcome = SettingsOutcome::Stored;
    fnDataBase->setText(v.DataBaseFile);
    dnRootFolder->setText(v.LibraryRoot);
    // A stored mode not listed leaves no entry and empty text. Shown holds that empty text too, so
    // ChangedSettings keeps the stored mode unless the user types one.
    cbNameMode->setCurrentIndex(cbNameMode->findText(v.NameMode));
    if (cbNameMode->currentIndex() < 0)
        cbNameMode->setEditText(QString());
    SetColour(v.ReadedColor);
    // -1 reads the book as 1 does; a value of no entry shows an empty box.
    cbDblClick->setCurrentIndex(cbDblClick->findData(v.UserBookAction == -1 ? 1 : v.UserBookAction));
    chExitConfirm->setChecked(v.ConfirmExit);
    edMountPoint->setText(v.MountPoint);
    (v.WorkMode == 0 ? rbDataBase : rbFileSystem)->setChecked(true);
    // Called directly because setChecked emits toggled only when the state changes, and the mount
    // point row must follow the mode either way.
    rgWorkModeClick();
    chFromFile->setChecked(v.FromFile);
    chReaded->setChecked(v.NotShowReadedBooks);
    chTranslit->setChecked(v.Translit);
    dnBadFolder->setText(v.BadFolder);
    dnTempFolder->setText(v.TmpFolder);
    dnSourcesFolder->setText(v.Sources);
    dnDupesFolder->setText(v.Duplicate);
    fnReader->setText(ShownReader(v.Reader, App->DefaultReader()));
    // An empty box stands for the default: the hint names what opens the books then.
    const ReaderChoice unset = ChooseReader(QString(), App->DefaultReader());
    ShowReaderHint(unset.kind == ReaderChoice::Kind::Program ? unset.program
                                                              : App->Translate("None: the desktop opens the books"));
    chbEmpty->setChecked(v.EmptyTmpFolder);
    edFont->setText(v.Font);
    edDBUser->setText(v.DBUser);
    edDBPassword->clear();
    // No widget shows the skin file, so it is kept here for Values.
    StyleFile = v.StyleFile;
    // The stored skin; one that is no longer in the list shows no entry.
    TeThemeSwitcher1->setCurrentIndex(v.Style < TeThemeSwitcher1->count() ? v.Style : -1);
    // Taken after every widget is set, so Shown records exactly what Values reads back, with each
    // of the mappings above.
    Shown = Values();
}

void TfrmSettings::ShowReaderHint(const QString &hint)
{
    fnReader->setPlaceholderText(hint);
    // Wide enough for the whole hint, a long path aside: the box takes at most half the screen.
    fnReader->setMinimumWidth(std::min(widthShowing(*fnReader, hint), ui::AvailableArea(this).width() / 2));
    ShowReaderTip();
}

void TfrmSettings::ShowReaderTip()
{
    fnReader->setToolTip(fnReader->text().isEmpty() ? fnReader->placeholderText() : fnReader->text());
}

TSettingsValues TfrmSettings::Values() const
{
    TSettingsValues v;
    v.Style = TeThemeSwitcher1->currentIndex();
    v.FromFile = chFromFile->isChecked();
    v.StyleFile = StyleFile;
    v.DataBaseFile = fnDataBase->text();
    v.LibraryRoot = dnRootFolder->text();
    v.Reader = fnReader->text();
    v.Font = edFont->text();
    v.UserBookAction = cbDblClick->currentData().toInt();
    v.ReadedColor = Colour;
    v.NotShowReadedBooks = chReaded->isChecked();
    v.ConfirmExit = chExitConfirm->isChecked();
    v.NameMode = cbNameMode->currentText();
    v.BadFolder = dnBadFolder->text();
    v.TmpFolder = dnTempFolder->text();
    v.Sources = dnSourcesFolder->text();
    v.Duplicate = dnDupesFolder->text();
    v.EmptyTmpFolder = chbEmpty->isChecked();
    v.Translit = chTranslit->isChecked();
    v.WorkMode = rbFileSystem->isChecked() ? 1 : 0;
    v.MountPoint = edMountPoint->text();
    v.DBUser = edDBUser->text();
    // An empty box means the password is unchanged.
    v.NewDBPassword = edDBPassword->text();
    return v;
}

void TfrmSettings::LMDShapeButton19Click()
{
    // A field is taken from the dialog only if the user changed it from Shown; otherwise the
    // application's current value is kept, even if it changed while the dialog was open.
    Outcome = ApplySettings(ChangedSettings(SettingsFromApp(*App), Shown, Values()), *App, DM);
    switch (Outcome) {
    // Only this outcome returns before ApplySettings has saved; the two warnings below come after
    // the settings were saved, and the dialog stays open for all three.
    case SettingsOutcome::MountPointMissing:
        ui::prompter().error(App->Translate("Enter mount point"), this);
        return;
    case SettingsOutcome::VerInfoFailed:
        ui::prompter().warning(App->Translate("Can't locate table VERINFO"), this);
        return;
    case SettingsOutcome::LibraryBusy:
        ui::prompter().warning(database::LibraryBusyText(), this);
        return;
    case SettingsOutcome::Stored:
    case SettingsOutcome::ConversionNeeded:
        // The font is applied before the dialog closes.
        App->ApplyFont();
        accept();
        return;
    }
}

void TfrmSettings::rgWorkModeClick()
{
    const bool files = rbFileSystem->isChecked();
    // The mount point row and its label are usable only in file-system mode.
    edMountPoint->parentWidget()->setEnabled(files);
    Label13->setEnabled(files);
}

void TfrmSettings::TeButton3Click()
{
    const QString file = ui::prompter().openFileName(App->Translate("Load..."), QString(),
                                                     "Skins (*.qss);;All files (*)", this);
    if (file.isEmpty())
        return;
    // The path is kept whether or not the skin applies; Ok stores it.
    StyleFile = file;
    if (!ui::applySkinFile(file))
        ui::prompter().warning(App->Translate("The skin file cannot be read:") + QLatin1Char(' ') + file, this);
}

void TfrmSettings::AdvToolButton1Click()
{
    bool chosen = false;
    // The box's text is taken as a font family; only the chosen family is written back, so size
    // and style picked in the dialog are dropped.
    const QFont font = QFontDialog::getFont(&chosen, QFont(edFont->text()), this);
    if (chosen)
        edFont->setText(font.family());
}

void TfrmSettings::edColorButtonClick()
{
    const QColor colour = QColorDialog::getColor(ColourFromSetting(Colour), this);
    if (colour.isValid())
        SetColour(valueOf(colour));
}

void TfrmSettings::SetColour(int colour)
{
    // Colour is what Values reports; Shape1 paints its Window role because it fills its
    // background.
    Colour = colour;
    QPalette palette = Shape1->palette();
    palette.setColor(QPalette::Window, ColourFromSetting(colour));
    Shape1->setPalette(palette);
}
