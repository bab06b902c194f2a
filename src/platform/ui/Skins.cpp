#include "platform/ui/Skins.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

namespace ui {
namespace {

const QString SheetSuffix = QStringLiteral(".qss");

QStringList styleNames()
{
    QStringList names = QStyleFactory::keys();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList sheetFiles(const QString &skinFolder)
{
    return QDir(skinFolder).entryList({QStringLiteral("*") + SheetSuffix}, QDir::Files, QDir::Name);
}

// The style under the application's style sheet, once a sheet is set over it.
QPointer<QStyle> &styleUnderSheet()
{
    static QPointer<QStyle> style;
    return style;
}

// Whether the application draws with the style of this name, bare or under its style sheet.
bool styleInPlace(const QString &name)
{
    const QStyle *current = QApplication::style();
    if (const QStyle *under = styleUnderSheet(); under && current == under->parent())
        current = under;
    return current->name().compare(name, Qt::CaseInsensitive) == 0;
}

// Every change of the style or of the sheet styles every window anew: only a change is made.
void useStyle(const QString &name, const QString &sheet)
{
    if (!styleInPlace(name)) {
        QStyle *style = QStyleFactory::create(name);
        QApplication::setStyle(style);
        styleUnderSheet() = style;
    } else if (qApp->styleSheet().isEmpty()) {
        styleUnderSheet() = QApplication::style();
    }
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet);
}

} // namespace

QStringList builtInSkins(const QString &skinFolder)
{
    QStringList entries = styleNames();
    for (const QString &file : sheetFiles(skinFolder))
        entries << file.chopped(SheetSuffix.size());
    return entries;
}

void applyBuiltInSkin(int index, const QString &skinFolder)
{
    const QStringList styles = styleNames();
    const QStringList sheets = sheetFiles(skinFolder);
    if (index >= 0 && index < styles.size()) {
        useStyle(styles[index], QString());
        return;
    }
    const int sheet = index - int(styles.size());
    if (sheet >= 0 && sheet < sheets.size() && applySkinFile(QDir(skinFolder).filePath(sheets[sheet])))
        return;
    useStyle(QStringLiteral("Fusion"), QString());
}

bool applySkinFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    useStyle(QStringLiteral("Fusion"), QString::fromUtf8(file.readAll()));
    return true;
}

bool applySkin(const QString &file, int index, const QString &skinFolder)
{
    if (!file.isEmpty() && applySkinFile(file))
        return true;
    applyBuiltInSkin(index, skinFolder);
    return file.isEmpty();
}

} // namespace ui
