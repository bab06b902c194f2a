#pragma once
// The rich-text editor: a modal window with menus, tool bars, a ruler and a status bar, in which
// an author's biography or bibliography is edited at length and handed back to its caller. It
// also opens, saves and prints RTF and text files. Its texts are its own and are not translated.
#include "mainwindow/RichTextEditor.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class QAction;
class QActionGroup;
class QBuffer;
class QFontComboBox;
class QFrame;
class QLabel;
class QMenu;
class QSpinBox;
class QStatusBar;
class QTextCharFormat;
class QToolBar;
class TREEditor;
class TREFindDialog;
class TRERuler;

// The file the editor opens at every showing: the first command-line argument when it names an
// existing file, else none (empty).
QString CommandLineDocument(const QStringList &arguments);

class TfrmREMain : public QDialog, public TRichTextEditorWindow
{
public:
    explicit TfrmREMain(QWidget *parent = nullptr);
    ~TfrmREMain() override;

    int EditStream(QBuffer &stream, const QString &title) override;
    void PrepareShutdown() override;

    // The name of the current document: the title of the caller's text, "Untitled" or the path
    // last opened, dropped or saved with Save As.
    QString DocumentName;
    // The caller's stream: read at every showing, written by Save.
    QBuffer *Stream = nullptr;
    // While true the editor accepts changes to protected text.
    bool AllowProtectedEdit = false;

    // Opens a file in place of the text, as Open does once the file is chosen.
    void OpenFile(const QString &path);
    // A file dropped on the editor: the save question, then the file is opened.
    void DropFile(const QString &path);

    // The commands, by their handler names.
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FileSaveSelected();
    void FilePrint();
    void FileExit();

    // Runs the save question when the text is modified; false when the user cancelled. Once the
    // program is shutting down nothing is asked: the text was kept already.
    bool SaveQuestion();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void CreateMenus();
    // Gives the speed bar's and the format bar's commands their icons, once, when the window is
    // first shown: looking them up is slow and the window may never be opened in a run.
    void ShowSpeedIcons();
    void CreateFormatBar();
    QMenu *CreateColorMenu(bool background);
    QAction *AddCommand(QMenu *menu, const QString &objectName, const QString &caption,
                        const QKeySequence &shortcut, void (TfrmREMain::*handler)());

    // The document's name, shown in the window's title as shown (a path's file name).
    void SetDocumentName(const QString &name, const QString &shown);
    void SetDocumentName(const QString &path);
    bool WriteFile(const QString &path, bool selectionOnly);
    // Writes the text, unsaved, to a new "Unsaved rich text <date and time>.rtf" of the program's
    // folder and logs where it is (or why it could not be written).
    void KeepUnsavedText();
    void LoadText(const QByteArray &bytes);
    QString AskFileName(bool save);

    void EditUndo();
    void EditRedo();
    void EditPasteSpecial();
    void EditFind();
    void EditFindNext();
    void EditReplace();
    bool FindText(const QString &text, bool caseSensitive, bool wholeWords, bool quiet);
    void InsertBitmap();
    void SelectFont();
    void FormatParaAttributes();
    void HelpAbout();
    void ProtectedItemClick();
    void DisabledItemClick();
    void HiddenItemClick();
    // Sets or clears a character mark of the current text attributes as its Format item says.
    void ToggleMark(const QString &item, int property);
    void StyleButtonClick();
    void SubscriptClick();
    void AlignButtonClick(int alignment);
    void BulletsButtonClick();
    void FontNameChange();
    void FontSizeChange();
    void SetColor(const QColor &color, bool background);
    void ColorMenuPopup(QMenu *menu, bool background);
    // Merges into the current text attributes: the selection, else the word at the caret.
    void MergeFormat(const QTextCharFormat &format);

    void SelectionChange();
    void UpdateCursorPos();
    void RichEditChange();
    void UpdateUndoCaptions();
    void PlaceMarkers();
    void MarkerMoved(int marker, int x);
    void MarkerReleased(int marker, int x);
    int FormatLeft() const;
    int FormatRight() const;

    TREEditor *Editor;
    TRERuler *Ruler;
    QFrame *GuideLine;
    QToolBar *SpeedBar;
    bool SpeedIconsShown = false;
    QToolBar *FormatBar;
    QFontComboBox *FontName;
    QSpinBox *FontSize;
    QMenu *ColorMenu;
    QMenu *BackgroundMenu;
    QStatusBar *StatusBar;
    QLabel *StatusPanels[3];
    QHash<QString, QAction *> Actions;
    QPointer<TREFindDialog> FindDialog;

    bool SyncingControls = false;
    bool ShuttingDown = false;
    QString LastFolder;
    QString LastSearch;
    bool LastCaseSensitive = false;
    bool LastWholeWords = false;
    // Names of the undo and redo steps, newest last, kept in step with the document's stacks.
    QStringList UndoNames;
    QStringList RedoNames;
    QString NextActionName = QStringLiteral("typing");
};

extern TfrmREMain *frmREMain;
