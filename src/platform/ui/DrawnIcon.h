#pragma once
// Icons the program draws itself, and icons taken from the desktop's theme by their standard
// names with a drawn picture where the theme has none.
#include <QIcon>

#include <functional>

class QPainter;

namespace ui {

// Draws a picture on a 16 x 16 grid; the painter is scaled to the size shown.
using IconDrawing = std::function<void(QPainter &)>;

// An icon that draws its picture at a size when that size is first shown; other modes than the
// normal one get the style's look of the normal picture.
QIcon DrawnIcon(const IconDrawing &draw);

// The theme's icon of the standard name (such as "edit-cut"), or its symbolic form; the drawn
// picture where the theme has neither.
QIcon ThemedIcon(const QString &name, const IconDrawing &fallback);

} // namespace ui
