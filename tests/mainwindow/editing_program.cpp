// The program as it runs, with the rich-text editor opened on an author's biography once the
// window is up and a sentence typed into it, unsaved; then it prints "editing" and waits for
// whatever comes, as the editor waits for its user.
#include "Program.h"
#include "mainwindow/RichTextEditor.h"

#include <QApplication>
#include <QBuffer>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    return RunProgram(argc, argv, [] {
        QTimer::singleShot(0, [] {
            auto *editor = QApplication::activeModalWidget()->findChild<QTextEdit *>("Editor");
            QTextCursor cursor = editor->textCursor();
            cursor.movePosition(QTextCursor::End);
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            cursor.insertText(" Unsaved chapter", bold);
            std::puts("editing");
            std::fflush(stdout);
        });
        QBuffer stream;
        stream.setData(QByteArrayLiteral("{\\rtf1 Born in 1900.}"));
        stream.open(QIODevice::ReadWrite);
        RichTextEditor->EditStream(stream, "Ivan Petrov: Biography");
    });
}
