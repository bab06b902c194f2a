/*
 * Sets the role's colour on a copy of the widget's palette, one listed group at a time, then gives
 * the copy back to the widget.
 */
#include "platform/ui/Colours.h"

#include <QWidget>

namespace ui {

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour,
               std::initializer_list<QPalette::ColorGroup> groups)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : groups)
        palette.setColor(group, role, colour);
    widget->setPalette(palette);
}

} // namespace ui
