#pragma once
// The window that edits an author's rich text at length. It belongs to the editing layer, which
// the main window's layer cannot name: the editing layer makes it at start-up and puts it here.
class QBuffer;
class QString;

class TRichTextEditorWindow
{
public:
    virtual ~TRichTextEditorWindow() = default;
    // Shows the window modally on the RTF text of the open stream, named by the title (whose text
    // it is: "Ivan Petrov: Biography/Information"). Answers 10 when the user saved: the stream
    // then holds the edited RTF from position 0, and is positioned there.
    virtual int EditStream(QBuffer &stream, const QString &title) = 0;
    // The program is ending on a termination signal, when nobody may be there to answer: text
    // the user has not saved is written at once to a new file of the program's folder, named in
    // the error log, and from now on the save question is never asked (a close goes on without it).
    virtual void PrepareShutdown() = 0;
};

// The editor in use; null until the editing layer has made it.
extern TRichTextEditorWindow *RichTextEditor;
