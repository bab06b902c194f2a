#pragma once
// A text button of a notes window's tool bar: named for the layout file and the tests, its text
// its hint.
#include <QAction>
#include <QToolBar>

inline QAction *AddToolBarButton(QToolBar *bar, const char *name, const char *hint)
{
    QAction *action = bar->addAction(hint);
    action->setObjectName(name);
    action->setToolTip(hint);
    return action;
}
