/*
 * A rich-text editor dialog, TfrmREMain, built from three helper widgets. TREEditor is the text
 * widget: it refuses edits to protected characters and hands dropped files to the window. TRERuler
 * shows the current paragraph's indents as draggable markers, and TREFindDialog drives find and
 * replace. Text comes in through text::ReadRtf from a file or from a caller's QBuffer given to
 * EditStream, and goes out through text::WriteRtf to a file or back into that buffer. Commands
 * live in the Actions table under their object names. SelectionChange copies the current format
 * into the controls while SyncingControls keeps their handlers from writing it back, and
 * NextActionName names each new undo step in UndoNames.
 */
#include "editing/REMain.h"

#include "core/UApp.h"
#include "editing/EditorIcons.h"
#include "editing/ParaFmt.h"
#include "platform/files/Folder.h"
#include "platform/text/CharacterMarks.h"
#include "platform/text/Rtf.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/RichTextEdit.h"

#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <functional>

TfrmREMain *frmREMain = nullptr;

namespace {

// Used both as the document's name and as the title shown for a new document.
const QString Untitled = QStringLiteral("Untitled");
// The chosen file's suffix also decides the format in WriteFile: .txt writes plain text, anything
// else writes RTF.
const QString FileFilter = QStringLiteral("Rich Text Files (*.rtf *.RTF);;Text Files (*.txt *.TXT)");
// Rich text on the clipboard, as word processors put it there.
const QString RtfMime = QStringLiteral("text/rtf");
// Both MIME names are checked wherever rich text is looked for on the clipboard.
const QString RtfMimeOther = QStringLiteral("application/rtf");
// The editor's left and right margins inside its window, in pixels.
constexpr int FormatMargin = 6;

// The speed bar's commands, in their order.
const char *const SpeedButtons[] = {"FileNewItem", "FileOpenItem", "FileSaveItem", "FilePrintItem",
                                    "EditFindItem", "EditCutItem",  "EditCopyItem", "EditPasteItem",
                                    "EditUndoItem", "EditRedoItem"};

// The commands with icons and the desktop's standard names of their icons.
const std::pair<const char *, const char *> CommandIcons[] = {
    {"FileNewItem", "document-new"},
    {"FileOpenItem", "document-open"},
    {"FileSaveItem", "document-save"},
    {"FilePrintItem", "document-print"},
    {"EditFindItem", "edit-find"},
    {"EditCutItem", "edit-cut"},
    {"EditCopyItem", "edit-copy"},
    {"EditPasteItem", "edit-paste"},
    {"EditUndoItem", "edit-undo"},
    {"EditRedoItem", "edit-redo"},
    {"BoldButton", "format-text-bold"},
    {"ItalicButton", "format-text-italic"},
    {"UnderlineButton", "format-text-underline"},
    {"LeftAlign", "format-justify-left"},
    {"CenterAlign", "format-justify-center"},
    {"RightAlign", "format-justify-right"},
    {"BulletsButton", "format-list-unordered"},
    {"SuperscriptButton", "format-text-superscript"},
    {"SubscriptButton", "format-text-subscript"},
};

} // namespace

// The rich edit itself: files dropped on it go to the window instead of into the text, and
// protected text refuses changes unless the window allows them.
class TREEditor : public ui::RichTextEdit
{
public:
    using ui::RichTextEdit::RichTextEdit;
    // Called with the local path of the first dropped URL; the window asks about unsaved changes
    // and then opens the file.
    std::function<void(const QString &)> FileDropped;
    // When set and returning true, every range counts as changeable; the window returns its
    // AllowProtectedEdit flag here.
    std::function<bool()> ProtectedEditAllowed;
    // Names the edit the user starts ("delete", "drag and drop"), for the undo captions.
    std::function<void(const QString &)> ActionStarted;

    // True when the characters from start to end may change; an insertion (start == end) may not
    // go between two protected characters.
    bool MayChange(int start, int end) const
    {
        // Positions are document positions, and IsProtected(at) tests the character that starts at
        // `at`. With characters 5 to 9 protected, an insertion at 7 is refused (6 and 7 are both
        // protected), while one at 5 or 10 is allowed, because one neighbour is free.
        if (ProtectedEditAllowed && ProtectedEditAllowed())
            return true;
        if (start == end)
            return !(IsProtected(start - 1) && IsProtected(start));
        for (int at = start; at < end; ++at)
            if (IsProtected(at))
                return false;
        return true;
    }

    // The change the selection or the caret stands for: the selection, else the position.
    bool MayChangeAtCursor() const
    {
        // Without a selection, start and end are both the caret position, so this is the insertion
        // check.
        const QTextCursor c = textCursor();
        return MayChange(c.selectionStart(), c.selectionEnd());
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // A read-only editor and keys that change no text go straight on. A refused key is beeped
        // and accepted, so that the base handler never sees it.
        if (!isReadOnly() && ChangesText(event) && !MayChange(RangeStart(event), RangeEnd(event))) {
            QApplication::beep();
            event->accept();
            return;
        }
        // The name is set before the base handler runs, because the undo step the key adds is
        // named by the window's undoCommandAdded handler as it happens; afterwards, later edits
        // are named "typing" again.
        const bool deletes = Deletes(event, true) || Deletes(event, false);
        if (deletes && ActionStarted)
            ActionStarted("delete");
        QTextEdit::keyPressEvent(event);
        if (deletes && ActionStarted)
            ActionStarted("typing");
    }

    void dropEvent(QDropEvent *event) override
    {
        // QTextEdit's drop handler inserts the data through insertFromMimeData, so protection
        // checks and file drops are handled there; the name brackets the whole drop.
        if (ActionStarted)
            ActionStarted("drag and drop");
        QTextEdit::dropEvent(event);
        if (ActionStarted)
            ActionStarted("typing");
    }

    // A left click on a link opens it in the desktop's program for it; only web and mail links
    // are followed, so that a document cannot start a local file.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The base handler runs first; a click that ended a drag with text selected follows no
        // link.
        QTextEdit::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton || textCursor().hasSelection())
            return;
        // anchorAt gives an empty string where there is no link, and an empty QUrl is invalid, so
        // clicks on plain text do nothing. The scheme is compared in lower case.
        const QUrl link(anchorAt(event->position().toPoint()));
        static const QStringList followed = {"http", "https", "ftp", "mailto"};
        if (link.isValid() && followed.contains(link.scheme().toLower()))
            QDesktopServices::openUrl(link);
    }

    bool canInsertFromMimeData(const QMimeData *source) const override
    {
        // URLs and images are accepted in addition to what the base accepts, so that file drops
        // and bare pictures reach insertFromMimeData.
        return source->hasUrls() || source->hasImage() || ui::RichTextEdit::canInsertFromMimeData(source);
    }

    void insertFromMimeData(const QMimeData *source) override
    {
        // A URL drop only opens a file and changes no text, so only other data is checked against
        // protection.
        if (!source->hasUrls() && !MayChangeAtCursor()) {
            QApplication::beep();
            return;
        }
        // This branch is taken only when an image is the only usable format; any text, HTML or RTF
        // goes through the rich-text reader instead.
        if (!source->hasUrls() && !source->hasText() && !source->hasHtml() && source->hasImage()
            && !source->hasFormat(RtfMime) && !source->hasFormat(RtfMimeOther)) {
            // A picture alone goes into the text as a PNG picture of the document.
            QTextCursor cursor = textCursor();
            text::InsertPicture(cursor, text::PictureFromImage(qvariant_cast<QImage>(source->imageData())));
            return;
        }
        if (!source->hasUrls()) {
            ui::RichTextEdit::insertFromMimeData(source); // rich text through the program's own reader
            return;
        }
        // Only the first dropped file is taken; a drop that names no file is ignored.
        const QUrl first = source->urls().value(0);
        if (first.isLocalFile() && FileDropped)
            FileDropped(first.toLocalFile());
    }

private:
    bool IsProtected(int at) const
    {
        // characterCount includes the document's final paragraph separator, so the last real
        // character is at characterCount() - 2. Positions outside count as unprotected, which
        // keeps the document's start and end open to insertion.
        if (at < 0 || at >= document()->characterCount() - 1)
            return false;
        QTextCursor c(document());
        // charFormat reports the format of the character before the cursor, so the cursor goes one
        // past `at` to read that character's format.
        c.setPosition(at + 1);
        return c.charFormat().boolProperty(text::ProtectedTextProperty);
    }

    static bool Deletes(QKeyEvent *event, bool backward)
    {
        // Backward means Backspace or deleting the word before the caret; forward means Delete,
        // deleting the word after it or deleting to the end of the line.
        return backward ? event->key() == Qt::Key_Backspace || event->matches(QKeySequence::DeleteStartOfWord)
                        : event->key() == Qt::Key_Delete || event->matches(QKeySequence::DeleteEndOfWord)
                              || event->matches(QKeySequence::DeleteEndOfLine);
    }

    static bool ChangesText(QKeyEvent *event)
    {
        // Cut and paste keys, Return, Enter and Tab count as changes, as does any key whose text
        // starts with a printable character. Control combinations, whose text is a control
        // character, do not.
        if (Deletes(event, true) || Deletes(event, false) || event->matches(QKeySequence::Cut)
            || event->matches(QKeySequence::Paste))
            return true;
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab)
            return true;
        return !event->text().isEmpty() && event->text().at(0).isPrint();
    }

    int RangeStart(QKeyEvent *event) const
    {
        const QTextCursor c = textCursor();
        // Without a selection, a backward deletion is checked on the one character before the
        // caret, [position - 1, position); word deletions are checked on that character too.
        return !c.hasSelection() && Deletes(event, true) ? c.position() - 1 : c.selectionStart();
    }

    int RangeEnd(QKeyEvent *event) const
    {
        const QTextCursor c = textCursor();
        // Likewise, a forward deletion without a selection is checked on [position, position + 1).
        return !c.hasSelection() && Deletes(event, false) ? c.position() + 1 : c.selectionEnd();
    }
};

// The ruler above the editor: tick marks at the tab stops and three markers (first-line, left
// and right indent) that the user drags.
class TRERuler : public QWidget
{
public:
    // The first three values index Centres and are in the same order as TRulerMarker, so
    // MarkerReleased converts a marker's number straight into a TRulerMarker. None means no drag
    // is under way.
    enum Marker { FirstInd, LeftInd, RightInd, None };

    explicit TRERuler(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName("Ruler");
        // The drawing positions count from the bottom of this 26-pixel height.
        setFixedHeight(26);
    }

    void SetMarkers(int first, int left, int right)
    {
        // While a marker is dragged, updates from the editor are ignored, so the marker stays
        // under the mouse.
        if (Dragging != None)
            return;
        Centres[FirstInd] = first;
        Centres[LeftInd] = left;
        Centres[RightInd] = right;
        update();
    }

    int Centre(int marker) const { return Centres[marker]; }
    // TabWidth is the spacing of the tick marks in pixels, taken from the editor's tab stop
    // distance. Origin is the x of the text's left edge, which the window sets in PlaceMarkers.
    int TabWidth = 80;
    int Origin = 0;
    // Moved is called with the marker and its new x at every step of a drag, including the press;
    // Released is called once at the end.
    std::function<void(int, int)> Moved;
    std::function<void(int, int)> Released;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        // The baseline sits 12 pixels above the bottom and spans from Origin to the same distance
        // short of the right edge; ticks start one tab width right of Origin.
        p.drawLine(Origin, height() - 12, width() - Origin, height() - 12);
        for (int x = Origin + TabWidth; x < width(); x += TabWidth)
            p.drawLine(x, height() - 15, x, height() - 9);
        p.setBrush(palette().color(QPalette::Button));
        const int y = height() - 8;
        // The first-line marker is a downward triangle at the top, from y 0 to 6. The other two
        // point upward from y height - 8 + 1 to height - 8 + 7, which is 19 to 25 in the 26-pixel
        // ruler.
        const QPolygon down({QPoint(-MarkerHalf, 0), QPoint(MarkerHalf, 0), QPoint(0, 6)});
        const QPolygon up({QPoint(-MarkerHalf, 7), QPoint(MarkerHalf, 7), QPoint(0, 1)});
        p.drawPolygon(down.translated(Centres[FirstInd], 0));
        p.drawPolygon(up.translated(Centres[LeftInd], y));
        p.drawPolygon(up.translated(Centres[RightInd], y));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A press on a marker starts the drag and moves the marker to the mouse's x at once.
        Dragging = MarkerAt(event->position().toPoint());
        if (Dragging != None)
            MoveTo(event->position().toPoint().x());
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (Dragging != None)
            MoveTo(event->position().toPoint().x());
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (Dragging != None)
            Release();
    }

private:
    static constexpr int MarkerHalf = 5;

    Marker MarkerAt(QPoint at) const
    {
        // The top half of the ruler reaches only the first-line marker, the bottom half only the
        // left and right markers. A hit is within MarkerHalf (5) pixels of a centre, and the right
        // marker is tried first, so it wins where it overlaps the left one.
        const bool top = at.y() < height() / 2;
        for (int m : {RightInd, LeftInd, FirstInd}) {
            if (std::abs(at.x() - Centres[m]) <= MarkerHalf && (m == FirstInd) == top)
                return Marker(m);
        }
        return None;
    }

    void MoveTo(int x)
    {
        // The x is clamped to the widget, 0 to width - 1; the max keeps the range valid when the
        // width is 0.
        Centres[Dragging] = std::clamp(x, 0, std::max(0, width() - 1));
        update();
        if (Moved)
            Moved(Dragging, Centres[Dragging]);
    }

    void Release()
    {
        // Dragging is reset before the callback, so that SetMarkers called from it (MarkerReleased
        // leads to PlaceMarkers) is not ignored.
        const int marker = Dragging;
        Dragging = None;
        if (Released)
            Released(marker, Centres[marker]);
    }

    int Centres[3] = {0, 0, 0};
    Marker Dragging = None;
};

// The editor's find and replace dialog; it stays open beside the editor.
class TREFindDialog : public QDialog
{
public:
    TREFindDialog(bool replace, const QString &text, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(replace ? "ReplaceDialog" : "FindDialog");
        setWindowTitle(replace ? "Replace" : "Find");
        // Closing the dialog deletes it; the Close button's rejected signal is connected to close,
        // so that button deletes it too.
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QFormLayout(this);
        What = new QLineEdit(text, this);
        What->setObjectName("FindText");
        layout->addRow("Fi&nd what:", What);
        if (replace) {
            // The replace field and the Replace and Replace All buttons exist only in the replace
            // dialog; in the find dialog these members stay null.
            With = new QLineEdit(this);
            With->setObjectName("ReplaceText");
            layout->addRow("Re&place with:", With);
        }
        CaseSensitive = new QCheckBox("Match &case", this);
        WholeWords = new QCheckBox("Match &whole word only", this);
        layout->addRow(WholeWords);
        layout->addRow(CaseSensitive);
        auto *buttons = new QDialogButtonBox(this);
        FindNext = buttons->addButton("&Find Next", QDialogButtonBox::ActionRole);
        if (replace) {
            ReplaceOne = buttons->addButton("&Replace", QDialogButtonBox::ActionRole);
            ReplaceAll = buttons->addButton("Replace &All", QDialogButtonBox::ActionRole);
        }
        buttons->addButton(QDialogButtonBox::Close);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
        layout->addRow(buttons);
    }

    QLineEdit *What = nullptr;
    QLineEdit *With = nullptr;
    QCheckBox *CaseSensitive = nullptr;
    QCheckBox *WholeWords = nullptr;
    QPushButton *FindNext = nullptr;
    QPushButton *ReplaceOne = nullptr;
    QPushButton *ReplaceAll = nullptr;
};

QString CommandLineDocument(const QStringList &arguments)
{
    // arguments.at(1) is the first argument after the program; only an existing regular file gives
    // a path, made absolute. Any other argument, or none, gives an empty string.
    if (arguments.size() < 2)
        return {};
    const QFileInfo file(arguments.at(1));
    return file.isFile() ? file.absoluteFilePath() : QString();
}

TfrmREMain::TfrmREMain(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmREMain");
    setSizeGripEnabled(true);
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The editor is made first, because CreateMenus connects commands to its slots.
    Editor = new TREEditor(this);
    Editor->setObjectName("Editor");
    Editor->setFont(QFont("Arial", 8));
    Editor->document()->setDefaultFont(QFont("Arial", 8));
    Editor->document()->setDocumentMargin(FormatMargin);
    Editor->setTabChangesFocus(false);
    Editor->setAcceptRichText(true);
    Editor->FileDropped = [this](const QString &path) { DropFile(path); };
    Editor->ProtectedEditAllowed = [this] { return AllowProtectedEdit; };
    Editor->ActionStarted = [this](const QString &name) { NextActionName = name; };
    // The CharacterMarks object is made on the document, and no pointer to it is kept.
    new text::CharacterMarks(Editor->document());

    // CreateMenus makes the menu bar and the speed bar, and CreateFormatBar makes the format bar;
    // both must run before their bars are added to the layout here.
    CreateMenus();
    layout->setMenuBar(findChild<QMenuBar *>("MainMenu"));
    layout->addWidget(SpeedBar);
    CreateFormatBar();
    layout->addWidget(FormatBar);
    Ruler = new TRERuler(this);
    // Tick marks are spaced at the editor's tab stop distance, truncated to whole pixels.
    Ruler->TabWidth = int(Editor->tabStopDistance());
    Ruler->Moved = [this](int marker, int x) { MarkerMoved(marker, x); };
    Ruler->Released = [this](int marker, int x) { MarkerReleased(marker, x); };
    layout->addWidget(Ruler);
    layout->addWidget(Editor, 1);
    // The guide line is a child of the viewport, so its geometry is in viewport coordinates; it is
    // shown only while a ruler marker is dragged.
    GuideLine = new QFrame(Editor->viewport());
    GuideLine->setFrameShape(QFrame::VLine);
    GuideLine->setFrameShadow(QFrame::Plain);
    GuideLine->setLineWidth(1);
    GuideLine->hide();

    auto *status = StatusBar = new QStatusBar(this);
    status->setObjectName("StatusBar");
    // Fixed panel widths in pixels; panel 0 gets the line and column, panel 1 the "Modified" mark.
    const int widths[3] = {120, 60, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(status);
        StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        StatusPanels[i]->setFixedWidth(widths[i]);
        status->addWidget(StatusPanels[i]);
    }
    StatusPanels[1]->setAlignment(Qt::AlignCenter);
    layout->addWidget(status);

    // The context menu reuses the Cut, Copy and Paste actions, so it shares their enabled states.
    auto *popup = new QMenu(Editor);
    popup->setObjectName("EditPopupMenu");
    popup->addAction(Actions["EditCutItem"]);
    popup->addAction(Actions["EditCopyItem"]);
    popup->addAction(Actions["EditPasteItem"]);
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Editor, &QWidget::customContextMenuRequested, popup,
            [this, popup](const QPoint &at) { popup->exec(Editor->mapToGlobal(at)); });

    // Both signals lead to SelectionChange, so moving the caret and changing the typing format
    // both refresh the controls and the ruler.
    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TfrmREMain::SelectionChange);
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, &TfrmREMain::SelectionChange);
    // copyAvailable fires when a selection starts or ends, which enables or disables Cut, Copy and
    // Save Selected.
    connect(Editor, &QTextEdit::copyAvailable, this, [this](bool) { UpdateCursorPos(); });
    connect(Editor, &QTextEdit::textChanged, this, &TfrmREMain::RichEditChange);
    connect(Editor->document(), &QTextDocument::undoCommandAdded, this, [this] {
        // A step that merged into the last one keeps its name.
        if (Editor->document()->availableUndoSteps() > UndoNames.size())
            UndoNames.append(NextActionName);
        // Any new edit makes the redo steps unreachable, so their names go too.
        RedoNames.clear();
        UpdateUndoCaptions();
    });
    // The clipboard watcher: Paste follows what the clipboard holds.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        Actions["EditPasteItem"]->setEnabled(Editor->canPaste());
        Actions["EditPasteSpecialItem"]->setEnabled(Editor->canPaste());
    });

    // File dialogs start in the program's folder until the user picks a file elsewhere.
    LastFolder = programFolder();
    SetDocumentName(Untitled);
    // The window starts unmodified, and its controls are filled from the editor before it is
    // shown.
    Editor->document()->setModified(false);
    SelectionChange();
    RichEditChange();
}

TfrmREMain::~TfrmREMain()
{
    // The global RichTextEditor pointer is cleared only when it names this window.
    if (RichTextEditor == this)
        RichTextEditor = nullptr;
}

QAction *TfrmREMain::AddCommand(QMenu *menu, const QString &objectName, const QString &caption,
                                const QKeySequence &shortcut, void (TfrmREMain::*handler)())
{
    auto *action = new QAction(caption, this);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    // The status tip is the caption without ampersands or an ellipsis, trimmed: "Save &As..."
    // gives "Save As", and "&Undo " gives "Undo".
    action->setStatusTip(QString(caption).remove('&').remove("...").trimmed());
    // With a null handler, the caller connects the returned action itself.
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    menu->addAction(action);
    // Every command is kept in Actions under its object name, which the rest of the window uses to
    // reach it.
    Actions.insert(objectName, action);
    return action;
}

void TfrmREMain::CreateMenus()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName("MainMenu");
    QMenu *file = bar->addMenu("&File");
    AddCommand(file, "FileNewItem", "&New", QKeySequence("Ctrl+N"), &TfrmREMain::FileNew);
    AddCommand(file, "FileOpenItem", "&Open...", QKeySequence("Ctrl+O"), &TfrmREMain::FileOpen);
    AddCommand(file, "FileSaveItem", "&Save", QKeySequence("Ctrl+S"), &TfrmREMain::FileSave);
    AddCommand(file, "FileSaveAsItem", "Save &As...", {}, &TfrmREMain::FileSaveAs);
    AddCommand(file, "FileSaveSelectedItem", "Save Se&lected...", {}, &TfrmREMain::FileSaveSelected);
    file->addSeparator();
    AddCommand(file, "FilePrintItem", "&Print", QKeySequence("Ctrl+P"), &TfrmREMain::FilePrint);
    file->addSeparator();
    AddCommand(file, "FileExitItem", "E&xit", QKeySequence("Alt+X"), &TfrmREMain::FileExit);

    QMenu *edit = bar->addMenu("&Edit");
    // The trailing space in the Undo and Redo captions is kept because UpdateUndoCaptions appends
    // the step's name.
    AddCommand(edit, "EditUndoItem", "&Undo ", QKeySequence("Ctrl+Z"), &TfrmREMain::EditUndo);
    AddCommand(edit, "EditRedoItem", "&Redo ", QKeySequence("Ctrl+Y"), &TfrmREMain::EditRedo);
    edit->addSeparator();
    connect(AddCommand(edit, "EditCutItem", "Cu&t", QKeySequence("Ctrl+X"), nullptr), &QAction::triggered,
            this, [this] {
                // The menu command goes straight to the editor's cut(), so it checks protection
                // itself, as the key handler does for the cut shortcut.
                if (!Editor->MayChangeAtCursor()) {
                    QApplication::beep();
                    return;
                }
                NextActionName = "cut";
                Editor->cut();
                NextActionName = "typing";
            });
    connect(AddCommand(edit, "EditCopyItem", "&Copy", QKeySequence("Ctrl+C"), nullptr), &QAction::triggered,
            Editor, &QTextEdit::copy);
    connect(AddCommand(edit, "EditPasteItem", "&Paste", QKeySequence("Ctrl+V"), nullptr), &QAction::triggered,
            this, [this] { NextActionName = "paste"; Editor->paste(); NextActionName = "typing"; });
    AddCommand(edit, "EditPasteSpecialItem", "Paste &Special...", {}, &TfrmREMain::EditPasteSpecial);
    connect(AddCommand(edit, "EditSelectAllItem", "Select &All", QKeySequence("Ctrl+A"), nullptr),
            &QAction::triggered, Editor, &QTextEdit::selectAll);
    edit->addSeparator();
    AddCommand(edit, "EditFindItem", "&Find...", QKeySequence("Ctrl+F"), &TfrmREMain::EditFind);
    AddCommand(edit, "EditFindNextItem", "Find &Next", QKeySequence("F3"), &TfrmREMain::EditFindNext);
    AddCommand(edit, "EditReplaceItem", "R&eplace...", QKeySequence("Ctrl+H"), &TfrmREMain::EditReplace);

    QMenu *insert = bar->addMenu("&Insert");
    AddCommand(insert, "InsertPictureItem", "&Picture...", {}, &TfrmREMain::InsertBitmap);

    QMenu *format = bar->addMenu("F&ormat");
    AddCommand(format, "FormatFontItem", "&Font...", {}, &TfrmREMain::SelectFont);
    AddCommand(format, "FormatParagraphItem", "&Paragraph...", {}, &TfrmREMain::FormatParaAttributes);
    format->addSeparator();
    // The three mark items are checkable; SelectionChange sets them from the typing format.
    AddCommand(format, "ProtectedItem", "P&rotected", {}, &TfrmREMain::ProtectedItemClick)->setCheckable(true);
    AddCommand(format, "DisabledItem", "&Disabled", {}, &TfrmREMain::DisabledItemClick)->setCheckable(true);
    AddCommand(format, "HiddenItem", "&Hidden", {}, &TfrmREMain::HiddenItemClick)->setCheckable(true);

    QMenu *help = bar->addMenu("&Help");
    AddCommand(help, "HelpAboutItem", "&About...", {}, &TfrmREMain::HelpAbout);

    SpeedBar = new QToolBar(this);
    SpeedBar->setObjectName("SpeedBar");
    // The speed bar holds the same actions as the menus, in SpeedButtons' order.
    for (const char *name : SpeedButtons)
        SpeedBar->addAction(Actions[name]);
}

void TfrmREMain::ShowSpeedIcons()
{
    // The icons are set only once, on the first non-spontaneous show.
    if (SpeedIconsShown)
        return;
    SpeedIconsShown = true;
    for (const auto &[name, icon] : CommandIcons)
        Actions[name]->setIcon(EditorIcon(QString::fromLatin1(icon)));
}

void TfrmREMain::CreateFormatBar()
{
    FormatBar = new QToolBar(this);
    FormatBar->setObjectName("FormatBar");
    FontName = new QFontComboBox(FormatBar);
    FontName->setObjectName("FontName");
    FormatBar->addWidget(FontName);
    connect(FontName, &QFontComboBox::currentFontChanged, this, [this] { FontNameChange(); });
    FontSize = new QSpinBox(FormatBar);
    FontSize->setObjectName("FontSize");
    // Font sizes run from 1 up; 8 matches the editor's default 8-point font.
    FontSize->setRange(1, INT_MAX);
    FontSize->setValue(8);
    FormatBar->addWidget(FontSize);
    connect(FontSize, &QSpinBox::valueChanged, this, [this] { FontSizeChange(); });

    // Makes a checkable format-bar action and registers it in Actions; the handlers return early
    // while SyncingControls is set.
    const auto toggle = [this](const char *name, const QString &caption, void (TfrmREMain::*handler)()) {
        auto *action = FormatBar->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        Actions.insert(name, action);
        return action;
    };
    QFont boldFont;
    boldFont.setBold(true);
    // Bold, italic and underline share StyleButtonClick, which reads all three states at once.
    toggle("BoldButton", "B", &TfrmREMain::StyleButtonClick)->setFont(boldFont);
    QFont italicFont;
    italicFont.setItalic(true);
    toggle("ItalicButton", "I", &TfrmREMain::StyleButtonClick)->setFont(italicFont);
    QFont underlineFont;
    underlineFont.setUnderline(true);
    toggle("UnderlineButton", "U", &TfrmREMain::StyleButtonClick)->setFont(underlineFont);

    ColorMenu = CreateColorMenu(false);
    BackgroundMenu = CreateColorMenu(true);
    for (QMenu *menu : {ColorMenu, BackgroundMenu}) {
        auto *button = new QToolButton(FormatBar);
        button->setObjectName(menu == ColorMenu ? "ColorButton" : "BackgroundButton");
        button->setText(menu == ColorMenu ? "Color" : "Background");
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        FormatBar->addWidget(button);
    }

    auto *align = new QActionGroup(this);
    // Each button carries an alignment code (0 left, 1 right, 2 centre), shown in the order left,
    // centre, right. A QActionGroup is exclusive by default, so only one of them stays checked.
    const std::pair<const char *, int> aligns[] = {{"LeftAlign", 0}, {"CenterAlign", 2}, {"RightAlign", 1}};
    const char *captions[] = {"Align Left", "Center", "Align Right"};
    int i = 0;
    for (const auto &[name, tag] : aligns) {
        auto *action = FormatBar->addAction(captions[i++]);
        action->setObjectName(name);
        action->setCheckable(true);
        align->addAction(action);
        connect(action, &QAction::triggered, this, [this, tag = tag] { AlignButtonClick(tag); });
        Actions.insert(name, action);
    }
    toggle("BulletsButton", "Bullets", &TfrmREMain::BulletsButtonClick);
    // Superscript and subscript share SubscriptClick but are not grouped; when both are checked,
    // superscript wins.
    toggle("SuperscriptButton", "Superscript", &TfrmREMain::SubscriptClick);
    toggle("SubscriptButton", "Subscript", &TfrmREMain::SubscriptClick);
}

QMenu *TfrmREMain::CreateColorMenu(bool background)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(background ? "BackgroundMenu" : "ColorMenu");
    auto *group = new QActionGroup(menu);
    // "Automatic" carries an invalid QColor, which SetColor treats as taking the colour property
    // off.
    const std::pair<const char *, QColor> colors[] = {
        {"Black", QColor(0, 0, 0)},       {"Maroon", QColor(128, 0, 0)},  {"Green", QColor(0, 128, 0)},
        {"Olive", QColor(128, 128, 0)},   {"Navy", QColor(0, 0, 128)},    {"Purple", QColor(128, 0, 128)},
        {"Teal", QColor(0, 128, 128)},    {"Gray", QColor(128, 128, 128)}, {"Silver", QColor(192, 192, 192)},
        {"Red", QColor(255, 0, 0)},       {"Lime", QColor(0, 255, 0)},    {"Yellow", QColor(255, 255, 0)},
        {"Blue", QColor(0, 0, 255)},      {"Fuchsia", QColor(255, 0, 255)}, {"Aqua", QColor(0, 255, 255)},
        {"White", QColor(255, 255, 255)}, {"Automatic", QColor()}};
    for (const auto &[name, color] : colors) {
        QPixmap sample(20, 12);
        // The Automatic swatch shows the palette's text colour in the colour menu and its base
        // colour in the background menu.
        sample.fill(color.isValid() ? color : palette().color(background ? QPalette::Base : QPalette::Text));
        {
            // The painter lives in its own block, so it has ended before the pixmap becomes the
            // icon.
            QPainter frame(&sample);
            frame.setPen(palette().color(QPalette::WindowText));
            frame.drawRect(sample.rect().adjusted(0, 0, -1, -1));
        }
        QAction *action = menu->addAction(QIcon(sample), name);
        action->setObjectName(QString(name) + (background ? "Background" : "Color"));
        action->setCheckable(true);
        // The colour kept in the action's data lets ColorMenuPopup find the entry to check.
        action->setData(color);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, color = color, background] { SetColor(color, background); });
    }
    // Each time the menu opens, the entry matching the current colour is checked.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, background] { ColorMenuPopup(menu, background); });
    return menu;
}

int TfrmREMain::EditStream(QBuffer &stream, const QString &title)
{
    // The stream is set only for the modal run: showEvent loads its text, and FileSave writes back
    // into it. The result is 10 after Save and Rejected after a close without saving.
    Stream = &stream;
    SetDocumentName(title, title);
    const int result = exec();
    Stream = nullptr;
    return result;
}

void TfrmREMain::SetDocumentName(const QString &name, const QString &shown)
{
    DocumentName = name;
    // The title shows the given name, then the application's display name.
    setWindowTitle(QString("%1 - %2").arg(shown, QGuiApplication::applicationDisplayName()));
}

void TfrmREMain::SetDocumentName(const QString &path)
{
    // The title shows only the file name, while DocumentName keeps the whole path.
    SetDocumentName(path, QFileInfo(path).fileName());
}

void TfrmREMain::LoadText(const QByteArray &bytes)
{
    // A load is no step the user can undo.
    Editor->document()->setUndoRedoEnabled(false);
    text::ReadRtf(bytes, *Editor->document());
    Editor->document()->setUndoRedoEnabled(true);
    UndoNames.clear();
    RedoNames.clear();
    Editor->document()->setModified(false);
    // A loaded document starts unmodified, with the caret at the start.
    Editor->moveCursor(QTextCursor::Start);
    RichEditChange();
}

void TfrmREMain::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // must not reload the text. Every show started by the program reloads the stream and reopens
    // the command-line file.
    if (event->spontaneous())
        return;
    ShowSpeedIcons();
    if (Stream) {
        Stream->seek(0);
        LoadText(Stream->readAll());
    }
    SelectionChange();
    RichEditChange();
    Editor->setFocus();
    const QString file = CommandLineDocument(QCoreApplication::arguments());
    // A file named on the command line is opened after any stream text and replaces it.
    if (!file.isEmpty())
        OpenFile(file);
}

void TfrmREMain::OpenFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened leaves the current document and its name as they were.
        ui::prompter().error(QString("Cannot open %1: %2").arg(path, file.errorString()), this);
        return;
    }
    // Protection is lifted while the whole text is replaced and restored afterwards.
    AllowProtectedEdit = true;
    LoadText(file.readAll());
    AllowProtectedEdit = false;
    SetDocumentName(QFileInfo(path).absoluteFilePath());
    Editor->setFocus();
    SelectionChange();
}

bool TfrmREMain::SaveQuestion()
{
    bool goOn = true;
    if (Editor->document()->isModified()) {
        // Yes runs FileSave, which writes into the caller's stream when there is one and ends the
        // dialog with 10; No goes on without saving, and Cancel makes the caller stop.
        switch (ui::prompter().ask(QString("Save changes to %1?").arg(DocumentName), this)) {
        case ui::Prompter::Answer::Yes: FileSave(); break;
        case ui::Prompter::Answer::No: break;
        case ui::Prompter::Answer::Cancel: goOn = false; break;
        }
    }
    Editor->setFocus();
    return goOn;
}

void TfrmREMain::DropFile(const QString &path)
{
    // The window comes to the front before asking about unsaved changes.
    activateWindow();
    raise();
    if (SaveQuestion())
        OpenFile(path);
}

void TfrmREMain::FileNew()
{
    if (!SaveQuestion())
        return;
    // The name is reset before the load, and an empty byte array is loaded; the typing format then
    // goes back to the editor's font.
    SetDocumentName(Untitled);
    AllowProtectedEdit = true;
    LoadText({});
    AllowProtectedEdit = false;
    Editor->setReadOnly(false);
    QTextCharFormat format;
    format.setFont(Editor->font());
    Editor->setCurrentCharFormat(format);
    SelectionChange();
}

QString TfrmREMain::AskFileName(bool save)
{
    const QString path = save ? ui::prompter().saveFileName("Save As", LastFolder, FileFilter, this)
                              : ui::prompter().openFileName("Open", LastFolder, FileFilter, this);
    // A cancelled dialog gives an empty path and leaves LastFolder as it was.
    if (!path.isEmpty())
        LastFolder = QFileInfo(path).absolutePath();
    return path;
}

void TfrmREMain::FileOpen()
{
    if (!SaveQuestion())
        return;
    const QString path = AskFileName(false);
    if (!path.isEmpty())
        OpenFile(path);
}

void TfrmREMain::FileSave()
{
    if (Stream) {
        // The caller's stream is emptied first, so that no end of a longer old text stays
        // behind the new one.
        Stream->buffer().clear();
        Stream->seek(0);
        Stream->write(text::WriteRtf(*Editor->document()));
        // The stream is put back to its start, so that the caller reads the new text from the
        // beginning.
        Stream->seek(0);
    }
    Editor->document()->setModified(false);
    RichEditChange();
    // done(10) ends the modal run with 10 and hides the window; without a stream, Save only clears
    // the modified mark and closes.
    done(10);
}

bool TfrmREMain::WriteFile(const QString &path, bool selectionOnly)
{
    const QTextCursor selection = Editor->textCursor();
    QByteArray bytes;
    // A .txt suffix in any case writes UTF-8 plain text, of the selection or of the whole
    // document; any other suffix writes RTF.
    if (path.endsWith(".txt", Qt::CaseInsensitive))
        bytes = (selectionOnly ? selection.selection().toPlainText() : Editor->toPlainText()).toUtf8();
    else
        bytes = selectionOnly ? text::WriteSelectionRtf(selection) : text::WriteRtf(*Editor->document());
    QString error;
    if (files::WriteWholeFile(path, bytes, &error))
        return true;
    ui::prompter().error(QString("Cannot write %1: %2").arg(path, error), this);
    return false;
}

void TfrmREMain::FileSaveAs()
{
    const QString path = AskFileName(true);
    // The document takes the new name and drops its modified mark only after a successful write.
    if (path.isEmpty() || !WriteFile(path, false))
        return;
    SetDocumentName(QFileInfo(path).absoluteFilePath());
    Editor->document()->setModified(false);
    RichEditChange();
}

// Saving the selection changes neither the document's name nor its modified state.
void TfrmREMain::FileSaveSelected()
{
    const QString path = AskFileName(true);
    if (!path.isEmpty())
        WriteFile(path, true);
}

void TfrmREMain::FilePrint()
{
    QPrinter printer;
    printer.setDocName(DocumentName);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        Editor->print(&printer);
}

void TfrmREMain::FileExit()
{
    close();
}

void TfrmREMain::reject()
{
    // Going through close gives Escape the same save question as the close box.
    close(); // Escape asks as the close box does
}

void TfrmREMain::closeEvent(QCloseEvent *event)
{
    // A window already hidden, for example by done() after Save, closes without asking.
    if (!isVisible()) {
        event->accept();
        return;
    }
    if (!SaveQuestion()) {
        event->ignore();
        return;
    }
    event->accept();
    // After Yes, FileSave has already called done(10) and hidden the window, so the result stays
    // 10; only when the window is still visible is the run ended as Rejected.
    if (isVisible())
        done(QDialog::Rejected); // closed without saving: the caller keeps its text
}

bool TfrmREMain::event(QEvent *event)
{
    // A hint for the command under the mouse takes the whole status bar while it is shown.
    if (event->type() == QEvent::StatusTip) {
        // A temporary message covers the panels added with addWidget; clearing it shows them
        // again.
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (tip.isEmpty())
            StatusBar->clearMessage();
        else
            StatusBar->showMessage(tip);
        // The event is reported handled, so QDialog does not pass it on.
        return true;
    }
    return QDialog::event(event);
}

void TfrmREMain::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The right edge of the text moves with the window's width, so the markers are placed again.
    SelectionChange();
}

void TfrmREMain::EditUndo()
{
    if (!Editor->document()->isUndoAvailable())
        return;
    Editor->undo();
    // The undone step's name moves to the redo list, so both captions keep matching the document's
    // stacks.
    if (!UndoNames.isEmpty())
        RedoNames.append(UndoNames.takeLast());
    UpdateUndoCaptions();
    SelectionChange();
}

void TfrmREMain::EditRedo()
{
    if (!Editor->document()->isRedoAvailable())
        return;
    // The undoCommandAdded handler clears RedoNames; the list is kept across the redo, so the
    // remaining names survive if that signal fires.
    const QStringList redo = RedoNames;
    Editor->redo();
    RedoNames = redo;
    if (!RedoNames.isEmpty())
        UndoNames.append(RedoNames.takeLast());
    UpdateUndoCaptions();
    SelectionChange();
}

void TfrmREMain::EditPasteSpecial()
{
    // Every kind replaces the selection, which protected text refuses as a plain paste does.
    if (!Editor->MayChangeAtCursor()) {
        QApplication::beep();
        return;
    }
    QStringList kinds;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Only the kinds the clipboard can give are offered; an empty list ends the command without a
    // dialog.
    if (data && (data->hasHtml() || data->hasFormat(RtfMime) || data->hasFormat(RtfMimeOther)))
        kinds << "Formatted text";
    if (data && data->hasText())
        kinds << "Unformatted text";
    if (data && data->hasImage())
        kinds << "Picture";
    if (kinds.isEmpty())
        return;
    QInputDialog dialog(this);
    dialog.setObjectName("PasteSpecialDialog");
    dialog.setWindowTitle("Paste Special");
    dialog.setLabelText("As:");
    dialog.setComboBoxItems(kinds);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The clipboard may have changed while the dialog was open, and its old data with it.
    data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    NextActionName = "paste";
    const QString kind = dialog.textValue();
    QTextCursor cursor = Editor->textCursor();
    if (kind == "Unformatted text")
        Editor->insertPlainText(data->text());
    else if (kind == "Formatted text" && (data->hasFormat(RtfMime) || data->hasFormat(RtfMimeOther)))
        text::InsertRtf(ui::RichTextEdit::ClipboardRtf(data), cursor);
    else if (kind == "Formatted text")
        Editor->insertHtml(data->html());
    else if (data->hasImage())
        text::InsertPicture(cursor, text::PictureFromImage(qvariant_cast<QImage>(data->imageData())));
    NextActionName = "typing";
}

void TfrmREMain::EditFind()
{
    // Only one find or replace dialog is open at a time; the old one closes before the new one is
    // made.
    if (FindDialog)
        FindDialog->close();
    // The selected text fills the search field.
    auto *dialog = new TREFindDialog(false, Editor->textCursor().selectedText(), this);
    FindDialog = dialog;
    connect(dialog->FindNext, &QPushButton::clicked, this, [this, dialog] {
        FindText(dialog->What->text(), dialog->CaseSensitive->isChecked(), dialog->WholeWords->isChecked(), false);
    });
    // When the dialog finishes, the focus returns to the editor.
    connect(dialog, &QDialog::finished, this, [this] { Editor->setFocus(); });
    dialog->show();
}

void TfrmREMain::EditReplace()
{
    if (FindDialog)
        FindDialog->close();
    auto *dialog = new TREFindDialog(true, Editor->textCursor().selectedText(), this);
    FindDialog = dialog;
    // The options are read from the fields on each click, so edits to the fields take effect at
    // once.
    const auto options = [dialog] {
        return std::tuple(dialog->What->text(), dialog->CaseSensitive->isChecked(), dialog->WholeWords->isChecked());
    };
    connect(dialog->FindNext, &QPushButton::clicked, this, [this, options] {
        const auto [what, matchCase, whole] = options();
        FindText(what, matchCase, whole, false);
    });
    connect(dialog->ReplaceOne, &QPushButton::clicked, this, [this, dialog, options] {
        const auto [what, matchCase, whole] = options();
        QTextCursor cursor = Editor->textCursor();
        // The selection is replaced only when it equals the search text, compared with the chosen
        // case setting, so the first click only finds; the whole-word option is not checked again
        // here.
        if (cursor.hasSelection()
            && QString::compare(cursor.selectedText(), what, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            cursor.insertText(dialog->With->text());
        FindText(what, matchCase, whole, false);
    });
    connect(dialog->ReplaceAll, &QPushButton::clicked, this, [this, dialog, options] {
        const auto [what, matchCase, whole] = options();
        // The search starts at the top, each match becomes the editor's selection and is
        // overwritten, and the edit block makes all replacements one undo step. Each search
        // resumes after the inserted text, so replacing "a" with "aa" does not match its own
        // output.
        Editor->moveCursor(QTextCursor::Start);
        QTextCursor edit = Editor->textCursor();
        edit.beginEditBlock();
        while (FindText(what, matchCase, whole, true))
            Editor->textCursor().insertText(dialog->With->text());
        edit.endEditBlock();
    });
    connect(dialog, &QDialog::finished, this, [this] { Editor->setFocus(); });
    dialog->show();
}

bool TfrmREMain::FindText(const QString &text, bool caseSensitive, bool wholeWords, bool quiet)
{
    // The options are remembered even when empty or unmatched, so that Find Next repeats them.
    LastSearch = text;
    LastCaseSensitive = caseSensitive;
    LastWholeWords = wholeWords;
    if (text.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWords)
        flags |= QTextDocument::FindWholeWords;
    // The editor searches forward from the caret, selects the match and does not wrap round at the
    // end.
    if (Editor->find(text, flags))
        return true;
    if (!quiet)
        ui::prompter().warning(QString("Text \"%1\" not found.").arg(text), this);
    return false;
}

void TfrmREMain::EditFindNext()
{
    // Find Next searches quietly and beeps instead of showing a message.
    if (!FindText(LastSearch, LastCaseSensitive, LastWholeWords, true))
        QApplication::beep();
}

void TfrmREMain::InsertBitmap()
{
    const QString path = ui::prompter().openFileName(
        "Insert Picture", LastFolder,
        "Bitmaps (*.bmp);;Metafiles (*.wmf *.emf);;JPEG Images (*.jpg *.jpeg);;GIF Images (*.gif);;PNG Images (*.png)",
        this);
    if (path.isEmpty())
        return;
    QFile file(path);
    const text::Picture picture = file.open(QIODevice::ReadOnly) ? text::PictureFromFile(file.readAll()) : text::Picture{};
    // An empty kind marks a picture that could not be read, including a file that would not open.
    if (picture.kind.isEmpty()) {
        ui::prompter().error(QString("Cannot read the picture %1").arg(path), this);
        return;
    }
    // On the clipboard as rich text, which keeps the picture's bytes (a metafile too), and as an
    // image for other programs when it can be drawn.
    QTextDocument alone;
    QTextCursor at(&alone);
    text::InsertPicture(at, picture);
    auto *data = new QMimeData;
    data->setData(RtfMime, text::WriteRtf(alone));
    if (const QImage image = text::PictureImage(picture); !image.isNull())
        data->setImageData(image);
    // The picture goes in through the clipboard and a normal paste, so the protection check
    // applies; the user's clipboard is left holding the picture.
    QGuiApplication::clipboard()->setMimeData(data);
    NextActionName = "paste";
    Editor->paste();
    NextActionName = "typing";
}

void TfrmREMain::SelectFont()
{
    bool ok = false;
    // The font dialog starts from the typing format's font.
    const QFont font = QFontDialog::getFont(&ok, Editor->currentCharFormat().font(), this);
    if (!ok)
        return;
    QTextCharFormat format;
    format.setFont(font);
    MergeFormat(format);
}

void TfrmREMain::FormatParaAttributes()
{
    // After OK, the ruler and the alignment buttons are refreshed from the new paragraph format.
    if (ShowParaFormatDialog(Editor))
        SelectionChange();
}

void TfrmREMain::ProtectedItemClick()
{
    AllowProtectedEdit = true;
    ToggleMark("ProtectedItem", text::ProtectedTextProperty);
    AllowProtectedEdit = false;
}

void TfrmREMain::DisabledItemClick()
{
    ToggleMark("DisabledItem", text::DisabledTextProperty);
}

void TfrmREMain::HiddenItemClick()
{
    ToggleMark("HiddenItem", text::HiddenTextProperty);
}

void TfrmREMain::ToggleMark(const QString &item, int property)
{
    QTextCharFormat format;
    // The trigger has already flipped the item's check, so the mark is set to the item's new
    // state.
    format.setProperty(property, Actions[item]->isChecked());
    MergeFormat(format);
}

void TfrmREMain::HelpAbout()
{
    ui::prompter().information("RichEdit 2.0 Control Demo\nRX Library Demo Program", this);
}

void TfrmREMain::MergeFormat(const QTextCharFormat &format)
{
    QTextCursor cursor = Editor->textCursor();
    // With no selection, the word under the caret is changed; the typing format is changed too, so
    // that text typed next follows it.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    Editor->mergeCurrentCharFormat(format);
}

void TfrmREMain::StyleButtonClick()
{
    if (SyncingControls)
        return;
    QTextCharFormat format;
    // All three styles are written from the buttons, so clicking one also rewrites the other two
    // as they are shown.
    format.setFontWeight(Actions["BoldButton"]->isChecked() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(Actions["ItalicButton"]->isChecked());
    format.setFontUnderline(Actions["UnderlineButton"]->isChecked());
    MergeFormat(format);
}

void TfrmREMain::SubscriptClick()
{
    if (SyncingControls)
        return;
    QTextCharFormat format;
    format.setVerticalAlignment(Actions["SuperscriptButton"]->isChecked() ? QTextCharFormat::AlignSuperScript
                                : Actions["SubscriptButton"]->isChecked() ? QTextCharFormat::AlignSubScript
                                                                          : QTextCharFormat::AlignNormal);
    MergeFormat(format);
}

void TfrmREMain::AlignButtonClick(int alignment)
{
    if (SyncingControls)
        return;
    QTextBlockFormat format;
    format.setAlignment(ParaAlignment(alignment));
    // The alignment is merged into every paragraph the selection touches.
    Editor->textCursor().mergeBlockFormat(format);
}

void TfrmREMain::BulletsButtonClick()
{
    if (SyncingControls)
        return;
    QTextCursor cursor = Editor->textCursor();
    if (Actions["BulletsButton"]->isChecked()) {
        // Checking makes a disc-bulleted list from the selected paragraphs, unless the caret's
        // paragraph is already in a list.
        if (!cursor.currentList())
            cursor.createList(QTextListFormat::ListDisc);
        return;
    }
    if (QTextList *list = cursor.currentList()) {
        // Unchecking takes each paragraph from the selection's first to its last out of the list
        // and sets its indent to 0; the loop stops at the last paragraph.
        const QTextBlock end = Editor->document()->findBlock(cursor.selectionEnd());
        for (QTextBlock block = Editor->document()->findBlock(cursor.selectionStart()); block.isValid();
             block = block.next()) {
            list->remove(block);
            QTextCursor at(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            at.setBlockFormat(format);
            if (block == end)
                break;
        }
    }
}

void TfrmREMain::FontNameChange()
{
    if (SyncingControls)
        return;
    QTextCharFormat format;
    // Only the family is taken from the chosen font; size and style stay.
    format.setFontFamilies(QStringList{FontName->currentFont().family()});
    MergeFormat(format);
}

void TfrmREMain::FontSizeChange()
{
    if (SyncingControls || FontSize->value() <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(FontSize->value());
    MergeFormat(format);
}

void TfrmREMain::SetColor(const QColor &color, bool background)
{
    QTextCharFormat format;
    if (color.isValid()) {
        if (background)
            format.setBackground(color);
        else
            format.setForeground(color);
        MergeFormat(format);
        return;
    }
    // Automatic: the property is taken off, so that the text follows the window's colours.
    QTextCursor cursor = Editor->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    const QTextFormat::Property property = background ? QTextFormat::BackgroundBrush : QTextFormat::ForegroundBrush;
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    // The property is taken off one character at a time, so that every other property, which may
    // differ from character to character, is kept.
    for (int at = start; at < end;) {
        QTextCursor piece(Editor->document());
        piece.setPosition(at);
        piece.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        QTextCharFormat f = piece.charFormat();
        f.clearProperty(property);
        piece.setCharFormat(f);
        ++at;
    }
    // The typing format loses the colour too, so text typed next follows the window's colours.
    QTextCharFormat current = Editor->currentCharFormat();
    current.clearProperty(property);
    Editor->setCurrentCharFormat(current);
}

void TfrmREMain::ColorMenuPopup(QMenu *menu, bool background)
{
    const QTextCharFormat format = Editor->currentCharFormat();
    const QTextFormat::Property property = background ? QTextFormat::BackgroundBrush : QTextFormat::ForegroundBrush;
    // A format without the property gives an invalid colour, which matches Automatic's data.
    const QColor current = format.hasProperty(property) ? format.brushProperty(property).color() : QColor();
    for (QAction *action : menu->actions())
        action->setChecked(action->data().value<QColor>() == current);
}

void TfrmREMain::SelectionChange()
{
    // Right after a picture, text to be typed takes the picture's text format.
    if (!Editor->textCursor().hasSelection() && Editor->currentCharFormat().isImageFormat())
        Editor->setCurrentCharFormat(text::WithoutPicture(Editor->currentCharFormat()));
    // While the controls are set, SyncingControls makes their handlers return early, so that the
    // font box and the size box do not write their new values back onto the text.
    SyncingControls = true;
    const QTextCharFormat format = Editor->currentCharFormat();
    Actions["BoldButton"]->setChecked(format.fontWeight() > QFont::Medium);
    Actions["ItalicButton"]->setChecked(format.fontItalic());
    Actions["UnderlineButton"]->setChecked(format.fontUnderline());
    Actions["SuperscriptButton"]->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    Actions["SubscriptButton"]->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSubScript);
    const QTextCursor cursor = Editor->textCursor();
    Actions["BulletsButton"]->setChecked(cursor.currentList() != nullptr);
    Actions["ProtectedItem"]->setChecked(format.boolProperty(text::ProtectedTextProperty));
    Actions["DisabledItem"]->setChecked(format.boolProperty(text::DisabledTextProperty));
    Actions["HiddenItem"]->setChecked(format.boolProperty(text::HiddenTextProperty));
    // A point size of 0 means the format sets none, so the editor's font size is shown, rounded
    // and at least 1.
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : Editor->font().pointSizeF();
    FontSize->setValue(std::max(1, qRound(size)));
    FontName->setCurrentFont(format.font());
    const TParaAttributes para = ParaAttributesOf(cursor.blockFormat());
    // Checking one alignment action unchecks the others in its group.
    Actions[para.Alignment == 1 ? "RightAlign" : para.Alignment == 2 ? "CenterAlign" : "LeftAlign"]->setChecked(true);
    PlaceMarkers();
    SyncingControls = false;
    UpdateCursorPos();
}

void TfrmREMain::UpdateCursorPos()
{
    const QTextCursor cursor = Editor->textCursor();
    // Lines and columns count from 1; %3d pads each number to three places.
    StatusPanels[0]->setText(QString::asprintf("Line: %3d  Col: %3d", cursor.blockNumber() + 1, cursor.positionInBlock() + 1));
    const bool selected = cursor.hasSelection();
    Actions["EditCutItem"]->setEnabled(selected);
    Actions["EditCopyItem"]->setEnabled(selected);
    // Cut, Copy and Save Selected are enabled only with a selection.
    Actions["FileSaveSelectedItem"]->setEnabled(selected);
}

void TfrmREMain::RichEditChange()
{
    StatusPanels[1]->setText(Editor->document()->isModified() ? "Modified" : QString());
    UpdateUndoCaptions();
    Actions["EditPasteItem"]->setEnabled(Editor->canPaste());
    Actions["EditPasteSpecialItem"]->setEnabled(Editor->canPaste());
}

void TfrmREMain::UpdateUndoCaptions()
{
    QAction *undo = Actions["EditUndoItem"];
    QAction *redo = Actions["EditRedoItem"];
    undo->setEnabled(Editor->document()->isUndoAvailable());
    redo->setEnabled(Editor->document()->isRedoAvailable());
    // value() returns an empty string for index -1, so an empty name list leaves the caption as
    // "&Undo " alone.
    undo->setText("&Undo " + (undo->isEnabled() ? UndoNames.value(UndoNames.size() - 1) : QString()));
    redo->setText("&Redo " + (redo->isEnabled() ? RedoNames.value(RedoNames.size() - 1) : QString()));
}

int TfrmREMain::FormatLeft() const
{
    // The x of the text's left edge in ruler coordinates: the viewport's left edge in the dialog,
    // less the ruler's x, plus the document margin, less the horizontal scroll. With the viewport
    // at 2, the ruler at 0, a margin of 6 and no scroll, this is 8.
    return Editor->viewport()->mapTo(this, QPoint(0, 0)).x() - Ruler->x() + FormatMargin
           - Editor->horizontalScrollBar()->value();
}

int TfrmREMain::FormatRight() const
{
    // The right edge is measured from the viewport's right side without the scroll position.
    return Editor->viewport()->mapTo(this, QPoint(Editor->viewport()->width(), 0)).x() - Ruler->x() - FormatMargin;
}

void TfrmREMain::PlaceMarkers()
{
    const TParaAttributes a = ParaAttributesOf(Editor->textCursor().blockFormat());
    Ruler->Origin = FormatLeft();
    // FirstIndent 18 pt (24 px) with LeftIndent -12 pt puts the first-line marker at FormatLeft()
    // + 24 and the left marker at FormatLeft() + 8 (6 pt).
    Ruler->SetMarkers(FormatLeft() + PointsToPixels(a.FirstIndent),
                      FormatLeft() + PointsToPixels(a.FirstIndent + a.LeftIndent),
                      FormatRight() - PointsToPixels(a.RightIndent));
}

void TfrmREMain::MarkerMoved(int, int x)
{
    // The ruler's x is turned into a viewport x, so that the guide line stands under the marker.
    const int inEditor = x + Ruler->x() - Editor->viewport()->mapTo(this, QPoint(0, 0)).x();
    GuideLine->setGeometry(inEditor, 0, 1, Editor->viewport()->height());
    GuideLine->show();
}

void TfrmREMain::MarkerReleased(int marker, int x)
{
    GuideLine->hide();
    QTextCursor cursor = Editor->textCursor();
    const TParaAttributes current = ParaAttributesOf(cursor.blockFormat());
    // Both distances are worked out, but the right marker uses only its distance from the right
    // edge. The left marker's current position is passed along, so that a first-line drag keeps
    // the other lines where that marker shows them.
    const int fromLeft = PixelsToPoints(x - FormatLeft());
    const int leftMarker = PixelsToPoints(Ruler->Centre(TRERuler::LeftInd) - FormatLeft());
    const int fromRight = PixelsToPoints(FormatRight() - x);
    ApplyParaAttributes(cursor, IndentsAfterMarker(current, TRulerMarker(marker), marker == TRERuler::RightInd ? fromRight : fromLeft, leftMarker));
    SelectionChange();
}
