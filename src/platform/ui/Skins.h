#pragma once
// Skins: the look of every window. The built-in list is the widget styles Qt offers, the program's
// own skin "Shelvista" and the style sheets in the program's skins folder; a skin file is any other
// style sheet.
// Applying the skin that is in place changes nothing, so that no window is styled again for it.
#include <QString>
#include <QStringList>

namespace ui {

// The entries of the built-in list, in the order their indexes refer to.
QStringList builtInSkins(const QString &skinFolder);
// Applies the entry with this index; an index outside the list falls back to the plain Fusion
// style, so a stale setting never leaves the program unstyled.
void applyBuiltInSkin(int index, const QString &skinFolder);
// Applies the widget style of the skin that applySkin would apply, without a style sheet: set
// before any window is made, a style costs nothing, while a sheet costs less once they all exist.
void applySkinStyle(const QString &file, int index);
// Applies a style sheet file on the Fusion style; false, changing nothing, when it cannot be read.
bool applySkinFile(const QString &path);
// Applies the skin file when one is named, else the built-in entry with this index; a named file
// that cannot be read gives the built-in entry and false.
bool applySkin(const QString &file, int index, const QString &skinFolder);

} // namespace ui
