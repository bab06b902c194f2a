// Language files, translation of texts and re-labelling of the windows.
#include "core/UApp.h"

#include "platform/text/IniFile.h"
#include "platform/text/Trim.h"
#include "platform/ui/Prompter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTranslator>

#include <utility>

namespace {

// Objects carrying this property keep their text on a language switch: language names, plug-in
// commands, counts and similar texts that are no keys. A widget's tooltip is still translated.
const char *const Untranslated = "untranslated";

// A text the object keeps under this name; empty when it keeps none. Looking a name up among the
// object's own properties is cheap, while QObject::property searches its class's first.
QString keptText(const QObject *holder, const QByteArray &name)
{
    return holder->dynamicPropertyNames().contains(name) ? holder->property(name).toString() : QString();
}

// One translatable text of an object (its text, tooltip, title, a tab's or an item's text). The
// object remembers the key of each of its texts and the translation it was last given, so a
// switch translates from the key, never from the shown text: two keys may share a translation.
// A text that the program replaced since is looked up again.
template <typename Get, typename Set>
void relabel(const TApp &app, QObject *holder, const QString &slot, Get get, Set set)
{
    const QString before = get();
    // Most texts of a window are empty and never were a key; most objects keep no text at all.
    if (before.isEmpty() && holder->dynamicPropertyNames().isEmpty())
        return;
    const QByteArray keyName = "captionKey." + slot.toUtf8();
    const QByteArray shownName = "captionShown." + slot.toUtf8();
    const QString kept = keptText(holder, keyName);
    if (before.isEmpty() && kept.isEmpty())
        return;
    QString key = kept;
    if (key.isEmpty() || keptText(holder, shownName) != before)
        key = app.CaptionKey(before);
    if (key.isEmpty()) {
        if (!kept.isEmpty()) {
            holder->setProperty(keyName, QVariant());
            holder->setProperty(shownName, QVariant());
        }
        return;
    }
    const QString after = app.Translate(key);
    if (after != before)
        set(after);
    holder->setProperty(keyName, key);
    holder->setProperty(shownName, after);
}

void relabelTableTitles(const TApp &app, QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        // A title of one blank marks an icon column and must stay one blank.
        if (title == QLatin1String(" "))
            continue;
        relabel(app, model, QStringLiteral("title%1").arg(c), [&] { return title; },
                [&](const QString &t) { model->setHeaderData(c, Qt::Horizontal, t); });
    }
}

void relabelText(const TApp &app, QObject *object)
{
    if (auto *label = qobject_cast<QLabel *>(object))
        relabel(app, label, "text", [&] { return label->text(); }, [&](const QString &t) { label->setText(t); });
    else if (auto *button = qobject_cast<QAbstractButton *>(object))
        relabel(app, button, "text", [&] { return button->text(); }, [&](const QString &t) { button->setText(t); });
    else if (auto *group = qobject_cast<QGroupBox *>(object))
        relabel(app, group, "text", [&] { return group->title(); }, [&](const QString &t) { group->setTitle(t); });
    else if (auto *menu = qobject_cast<QMenu *>(object))
        relabel(app, menu, "text", [&] { return menu->title(); }, [&](const QString &t) { menu->setTitle(t); });
    else if (auto *tabs = qobject_cast<QTabWidget *>(object)) {
        for (int i = 0; i < tabs->count(); ++i)
            relabel(app, tabs, QStringLiteral("tab%1").arg(i), [&] { return tabs->tabText(i); },
                    [&](const QString &t) { tabs->setTabText(i, t); });
    } else if (auto *combo = qobject_cast<QComboBox *>(object)) {
        for (int i = 0; i < combo->count(); ++i)
            relabel(app, combo, QStringLiteral("item%1").arg(i), [&] { return combo->itemText(i); },
                    [&](const QString &t) { combo->setItemText(i, t); });
    } else if (auto *grid = qobject_cast<QTableView *>(object)) {
        relabelTableTitles(app, grid);
    } else if (auto *edit = qobject_cast<QLineEdit *>(object)) {
        // The text is the user's; only the hint shown while it is empty is the program's.
        relabel(app, edit, "placeholder", [&] { return edit->placeholderText(); },
                [&](const QString &t) { edit->setPlaceholderText(t); });
    }
}

void relabelObject(const TApp &app, QObject *object)
{
    const bool untranslated = object->dynamicPropertyNames().contains(Untranslated)
                              && object->property(Untranslated).toBool();
    if (auto *action = qobject_cast<QAction *>(object)) {
        // An action's tooltip defaults to its text, so an untranslated action keeps both. A
        // submenu's own action (the menu's child) shows the menu's title, which the menu itself
        // carries; an action given a menu (a toolbar button's) has texts of its own.
        if (untranslated || (action->menu() && action->parent() == action->menu()))
            return;
        relabel(app, action, "text", [&] { return action->text(); }, [&](const QString &t) { action->setText(t); });
        relabel(app, action, "toolTip", [&] { return action->toolTip(); },
                [&](const QString &t) { action->setToolTip(t); });
        return;
    }
    if (auto *w = qobject_cast<QWidget *>(object))
        relabel(app, w, "toolTip", [&] { return w->toolTip(); }, [&](const QString &t) { w->setToolTip(t); });
    if (!untranslated)
        relabelText(app, object);
}

} // namespace

namespace {

// The texts Qt gives its standard buttons (Yes, No, OK, Cancel in message boxes and button rows)
// in the program's language: each is looked up in the language files without its mnemonic "&".
// A text the files lack, or one shown in English, stays as Qt has it.
class StandardButtonTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (!App || !sourceText || qstrcmp(context, "QPlatformTheme") != 0)
            return QString();
        QString key = QString::fromUtf8(sourceText);
        key.remove(u'&');
        const QString shown = App->Translate(key);
        return shown == key ? QString() : shown;
    }
};

} // namespace

QString LanguageFileFor(const QStringList &uiLanguages, const QStringList &files)
{
    for (const QString &name : uiLanguages) {
        const QLocale locale(name);
        if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
            continue;
        const QStringList names = {QLocale::languageToString(locale.language()), locale.nativeLanguageName(),
                                   QLocale(locale.language()).nativeLanguageName()};
        for (const QString &file : files)
            if (file.endsWith(QLatin1String(".lng"))
                && names.contains(file.chopped(4), Qt::CaseInsensitive))
                return file;
    }
    return QString();
}

void TApp::LoadLanguages(QMenu *miLanguage)
{
    // Once for the process: it asks the application context of the moment.
    static const bool buttonsTranslated =
        QCoreApplication::installTranslator(new StandardButtonTexts(QCoreApplication::instance()));
    Q_UNUSED(buttonsTranslated);
    const QString folder = SharedDir + QStringLiteral("Language/");
    // System also lists dangling links, so that a broken entry is reported rather than ignored.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.lng")},
                                                     QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        QFile probe(folder + file);
        if (!probe.open(QIODevice::ReadOnly)) {
            ui::prompter().warning(Translate("The language file cannot be read:") + QLatin1Char(' ') + file);
            continue;
        }
        probe.close();
        Translations.addColumn(file);
        if (miLanguage) {
            QAction *item = miLanguage->addAction(file.chopped(4));
            item->setProperty(Untranslated, true);
        }
        const text::IniFile ini(folder + file);
        for (const auto &[key, translation] : ini.sectionValues(QStringLiteral("DynamicStrings")))
            Translations.set(key, file, translation);
    }
}

QString TApp::Translate(const QString &text) const
{
    const QString key = text::trim(text);
    if (key.isEmpty())
        return text;
    const int row = Translations.rowOfKey(key);
    return row < 0 ? text : Translations.shown(row, Language);
}

QString TApp::CaptionKey(const QString &text) const
{
    const QString shown = text::trim(text);
    if (shown.isEmpty())
        return QString();
    const int row = Translations.rowShownAs(shown, ShownLanguage);
    return row < 0 ? QString() : Translations.keyOf(row);
}

void TApp::ApplyLanguage()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        relabel(*this, window, "windowTitle", [&] { return window->windowTitle(); },
                [&](const QString &t) { window->setWindowTitle(t); });
        for (QObject *child : window->findChildren<QObject *>())
            relabelObject(*this, child);
    }
    ShownLanguage = Language;
    ShowCaption();
}

void TApp::TranslateNewContent(QWidget *window)
{
    // What is made now shows its keys, as every window did before the first translation; what
    // the window showed before keeps its own keys.
    const QString shown = std::exchange(ShownLanguage, QStringLiteral("Original"));
    for (QObject *child : window->findChildren<QObject *>())
        relabelObject(*this, child);
    ShownLanguage = shown;
}

QString TApp::MainCaption() const
{
    const QString user = CurrentUserId == 0 ? Translate("Guest") : CurrentUserName;
    return Translate("Shelvista") + "-[" + user + "]";
}

void TApp::ShowCaption() const
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(window) && window->objectName() == "FrmMain")
            window->setWindowTitle(MainCaption());
}

void TApp::UseFontFamily(const QString &family)
{
    QFont font = QApplication::font();
    if (font.family() == family)
        return;
    font.setFamily(family);
    QApplication::setFont(font);
}

void TApp::ApplyFont()
{
    UseFontFamily(Font);
    // A window given a font of its own keeps its family until it is given this one; children
    // inherit the family from their window unless they set a font of their own. A window that
    // shows the family already is left alone: giving it again would go through all its children.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->font().family() == Font)
            continue;
        QFont font = window->font();
        font.setFamily(Font);
        window->setFont(font);
    }
}
