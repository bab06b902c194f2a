#pragma once
// The rich-text editor's command icons, by the desktop's standard icon names ("edit-cut",
// "document-save", "format-text-bold", ...): the theme's icon where it has one, else a picture of
// the program's that shows the same thing (scissors for cutting, a clipboard for pasting).
#include <QIcon>
#include <QString>

// The icon of a standard name; a null icon for a name the editor does not use.
QIcon EditorIcon(const QString &name);
