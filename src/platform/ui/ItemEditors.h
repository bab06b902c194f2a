#pragma once
// Ending the cell edits of a window's grids: what is typed into an open cell editor reaches the
// model before the window reads it, as Enter or Tab would have done.
class QWidget;

namespace ui {

// Commits and closes the open cell editor of every item view inside `window` (the window itself
// included when it is one). A value the model refuses stays as the model had it.
void commitOpenEditors(QWidget *window);

} // namespace ui
