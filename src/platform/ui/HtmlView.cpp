/*
 * Turns off link following and undo, and answers every resource request with an empty value.
 */
#include "platform/ui/HtmlView.h"

namespace ui {

HtmlView::HtmlView(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

QVariant HtmlView::loadResource(int, const QUrl &)
{
    return {};
}

} // namespace ui
