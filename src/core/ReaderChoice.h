#pragma once
// Which program opens a book file: the reader the settings name, or, when none is set, the default
// reader beside the program where there is one, else the desktop's own handler for the file's type.
#include <QString>

struct ReaderChoice
{
    enum class Kind {
        // The reader program is started with the book file as its one argument.
        Program,
        // The desktop opens the file with the program it uses for the type.
        Desktop,
        // A reader is set but no file of that name exists: the user is told.
        Missing,
    };
    Kind kind = Kind::Desktop;
    // The reader program (Program, Missing); empty for Desktop.
    QString program;
};

// The choice for the Reader setting. defaultReader is the reader beside the program: an empty
// setting, or one naming the default reader (as older settings files do), takes it where it
// exists and leaves the book to the desktop where it does not.
ReaderChoice ChooseReader(const QString &reader, const QString &defaultReader);

// What the settings dialog shows for the Reader setting: empty where the setting stands for the
// default (empty, or naming the default reader), else the setting as it is.
QString ShownReader(const QString &reader, const QString &defaultReader);
