/*
 * Keeps the prompter in use, either an installed one or a Qt one made on first call, and adds a
 * missing suffix to a chosen save name.
 */
#include "platform/ui/Prompter.h"

#include "platform/ui/QtPrompter.h"

#include <QFileInfo>

namespace ui {
namespace {

Prompter *g_installed = nullptr;

} // namespace

Prompter &prompter()
{
    static QtPrompter qtPrompter;
    return g_installed ? *g_installed : qtPrompter;
}

void setPrompter(Prompter *prompter)
{
    g_installed = prompter;
}

QString saveFileNameWithSuffix(const QString &caption, const QString &folder, const QString &filter,
                               const QString &suffix, QWidget *parent)
{
    const QString path = prompter().saveFileName(caption, folder, filter, parent);
    // "photo" becomes "photo.jpg"; "photo.png" and an empty, cancelled choice pass unchanged.
    return path.isEmpty() || !QFileInfo(path).suffix().isEmpty() ? path : path + suffix;
}

} // namespace ui
