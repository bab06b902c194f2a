#include "platform/ui/ItemEditors.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

namespace ui {

namespace {

// A view tells only its subclasses whether a cell is being edited.
struct EditState : QAbstractItemView {
    static bool isEditing(const QAbstractItemView *view)
    {
        return (view->*(&EditState::state))() == EditingState;
    }
};

void commitOpenEditor(QAbstractItemView *view)
{
    // An edit opens its editor on the current cell; widgets placed in cells are no edits.
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !EditState::isEditing(view))
        return;
    QWidget *editor = view->indexWidget(current);
    if (!editor)
        return;
    // The view answers its delegate's signals by writing the editor's value into the model and
    // closing the editor, as it does when the editor loses the focus.
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(current);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace

void commitOpenEditors(QWidget *window)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(window))
        commitOpenEditor(view);
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        commitOpenEditor(view);
}

} // namespace ui
