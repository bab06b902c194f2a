#pragma once
// Colours of single widgets, set in their palettes. A style sheet of a widget's own would give it a
// style of its own, which Qt makes, polishes and lays out at a far higher cost.
#include <QColor>
#include <QPalette>

#include <initializer_list>

class QWidget;

namespace ui {

// Gives the widget this colour for the role in the colour groups named, every group unless told;
// its other colours, and those its children take from it, stay as they were.
void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour,
               std::initializer_list<QPalette::ColorGroup> groups = {QPalette::Active, QPalette::Inactive,
                                                                     QPalette::Disabled});

} // namespace ui
