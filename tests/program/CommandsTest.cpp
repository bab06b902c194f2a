// The main window as the program puts it together, with the windows of every layer installed.
#include "MainWindowFixture.h"

#include "editing/AuthorCommands.h"
#include "editing/EditingFeature.h"
#include "reader/ReaderFeature.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>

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

namespace {

// Every text a widget shows to the user, with where it is, except those kept as they stand
// (language names, plug-in commands, counts).
QList<std::pair<QString, QString>> shownTexts(QWidget *window)
{
    QList<std::pair<QString, QString>> texts;
    const auto add = [&texts](const QObject *object, const QString &what, const QString &text) {
        QString shown = text;
        shown.remove(u'&');
        if (!shown.trimmed().isEmpty())
            texts.append({object->objectName() + ' ' + what, shown.trimmed()});
    };
    add(window, "title", window->windowTitle());
    for (QObject *object : window->findChildren<QObject *>()) {
        if (object->property("untranslated").toBool())
            continue;
        if (auto *action = qobject_cast<QAction *>(object)) {
            if (!action->isSeparator() && action->isVisible()) {
                add(action, "text", action->text());
                add(action, "tooltip", action->toolTip());
            }
        } else if (auto *menu = qobject_cast<QMenu *>(object)) {
            add(menu, "title", menu->title());
        } else if (auto *tabs = qobject_cast<QTabWidget *>(object)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs, "tab", tabs->tabText(i));
        } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
            add(button, "text", button->text());
        } else if (auto *label = qobject_cast<QLabel *>(object)) {
            add(label, "text", label->text());
        } else if (auto *edit = qobject_cast<QLineEdit *>(object)) {
            add(edit, "placeholder", edit->placeholderText());
        }
        if (auto *widget = qobject_cast<QWidget *>(object))
            add(widget, "tooltip", widget->toolTip());
    }
    return texts;
}

} // namespace

// In each shipped language, no window shows a text that the language translates otherwise, and
// no window of the English program shows Cyrillic letters.
TEST_F(MainWindowTest, EveryWindowSpeaksEachShippedLanguage)
{
    const QDir shipped(QStringLiteral(SHELVISTA_SOURCE_DIR "/resources/Language"));
    for (const QString &file : shipped.entryList({"*.lng"}, QDir::Files))
        writeFile("Language/" + file, [&] {
            QFile lng(shipped.filePath(file));
            return lng.open(QIODevice::ReadOnly) ? lng.readAll() : QByteArray();
        }());
    writeFile("tomestack.ini", "[Common]\nLanguage=English.lng\n");
    InstallEditing();
    InstallAuthorEditing();
    InstallReader();
    TFrmMain &main = start();
    const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    for (const QString language : {"English", "Русский"}) {
        SCOPED_TRACE(language.toStdString());
        for (QAction *item : main.miLanguage->actions())
            if (item->text() == language)
                item->trigger();
        ASSERT_EQ(App->Language, language + ".lng");
        for (QWidget *window : QApplication::topLevelWidgets()) {
            for (const auto &[where, text] : shownTexts(window)) {
                EXPECT_EQ(App->Translate(text), text) << where.toStdString() << ": " << text.toStdString();
                if (language == "English") {
                    EXPECT_FALSE(text.contains(cyrillic)) << where.toStdString() << ": " << text.toStdString();
                }
            }
        }
    }
}
