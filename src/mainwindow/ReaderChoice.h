#pragma once
// Which program opens a book file: the reader the settings name, or, when none is set and the
// default one is not beside the program, the desktop's own handler for the file's type.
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

// The choice for the Reader setting. defaultReader is the reader a new installation names (the
// Reader default, beside the program): named but absent, it counts as no reader set, as an empty
// setting does.
ReaderChoice ChooseReader(const QString &reader, const QString &defaultReader);
