// The layout file: the windows that keep their layout from one run to the next give it to the
// file when the program closes and take it back at start-up.
#include "core/UApp.h"

#include "core/WindowLayout.h"
#include "platform/text/IniFile.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace {

QList<QRect> screenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableVirtualGeometry());
    return areas;
}

} // namespace

void TApp::SaveLayout() const
{
    text::IniFile ini(LayoutIniFileName);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *kept = dynamic_cast<TLayoutWindow *>(window))
            WriteWindowLayout(ini, window->objectName(), kept->Layout());
    }
    // A layout that cannot be written costs the next start its window sizes only: the program
    // closes without asking about it.
    ini.save();
}

void TApp::RestoreLayout()
{
    const text::IniFile ini(LayoutIniFileName);
    const QList<QRect> screens = screenAreas();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *kept = dynamic_cast<TLayoutWindow *>(window))
            kept->ApplyLayout(ReadWindowLayout(ini, window->objectName(), kept->Layout(), screens));
    }
}
