#include "platform/ui/Skins.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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

void useStyle(const QString &name, const QString &sheet)
{
    QApplication::setStyle(QStyleFactory::create(name));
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

} // namespace ui
