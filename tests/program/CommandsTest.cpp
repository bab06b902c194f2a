// The main window as the program puts it together, with the windows of every layer installed.
#include "MainWindowFixture.h"

#include "editing/AuthorCommands.h"
#include "editing/EditingFeature.h"
#include "reader/ReaderFeature.h"

#include <QAction>
#include <QMenu>

TEST_F(MainWindowTest, EveryCommandOfTheWindowIsThere)
{
    InstallEditing();
    InstallAuthorEditing();
    InstallReader();
    TFrmMain &main = start();
    // The only commands that wait are the language template and "Remove from list", which
    // belongs to the reading plan on the Search results page.
    const QStringList waiting = {"miTmp", "miRemoveFromRead"};
    // The main window's own commands: not those of the windows it owns (the import tool's).
    const auto ownCommand = [&main](const QAction *action) {
        for (const QObject *up = action->parent(); up && up != &main; up = up->parent()) {
            if (const auto *widget = qobject_cast<const QWidget *>(up); widget && widget->isWindow()
                && !qobject_cast<const QMenu *>(widget))
                return false;
        }
        return true;
    };
    QStringList disabled;
    for (QAction *action : main.findChildren<QAction *>()) {
        if (ownCommand(action) && !action->objectName().isEmpty() && !action->isEnabled()
            && !waiting.contains(action->objectName()))
            disabled << action->objectName();
    }
    EXPECT_TRUE(disabled.isEmpty()) << disabled.join(", ").toStdString();
}
