#include "platform/ui/Skins.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QToolBar>

namespace ui {
namespace {

const QString SheetSuffix = QStringLiteral(".qss");
const QString PaperSkin = QStringLiteral("Shelvista");

const QColor Paper(0xf6, 0xef, 0xdc);
const QColor Bar(0xef, 0xdf, 0xaf);
const QColor Sheet(0xfb, 0xf7, 0xec);
const QColor Maroon(0x80, 0x00, 0x00);
const QColor GridLine(0xe2, 0xd2, 0xa8);

QPalette paperPalette()
{
    QPalette palette(Bar, Paper);
    palette.setColor(QPalette::AlternateBase, Sheet);
    palette.setColor(QPalette::ToolTipBase, Sheet);
    palette.setColor(QPalette::ToolTipText, Qt::black);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, Maroon);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return palette;
}

bool isBar(const QWidget *widget)
{
    return qobject_cast<const QMenuBar *>(widget) || qobject_cast<const QToolBar *>(widget)
           || qobject_cast<const QStatusBar *>(widget);
}

// The program's own skin: Fusion in warm paper and maroon, with darker bars and a maroon current
// tab. It is a style, not a style sheet, because Qt styles every widget under a sheet anew, which
// made the sheet the largest part of each start.
class PaperStyle : public QProxyStyle
{
public:
    PaperStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QPalette standardPalette() const override { return paperPalette(); }
    void polish(QPalette &palette) override { palette = paperPalette(); }
    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (isBar(widget)) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Window, Bar);
            widget->setPalette(palette);
            // Fusion draws the menu and tool bars' ground, not the status bar's.
            if (qobject_cast<QStatusBar *>(widget))
                widget->setAutoFillBackground(true);
        }
    }
    void unpolish(QWidget *widget) override
    {
        if (isBar(widget)) {
            widget->setPalette(QPalette());
            if (qobject_cast<QStatusBar *>(widget))
                widget->setAutoFillBackground(false);
        }
        QProxyStyle::unpolish(widget);
    }
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
        if (element == CE_TabBarTabLabel && tab && (tab->state & State_Selected)) {
            QStyleOptionTab current(*tab);
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                current.palette.setColor(group, QPalette::WindowText, Maroon);
            QProxyStyle::drawControl(element, &current, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Table_GridLineColor)
            return int(GridLine.rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStringList styleNames()
{
    QStringList names = QStyleFactory::keys();
    names.sort(Qt::CaseInsensitive);
    return names;
}

// The style of the built-in entry with this index: a widget style of Qt's or the program's own;
// empty for a sheet of the skins folder or an index outside the list.
QString styleOfEntry(int index)
{
    const QStringList styles = styleNames();
    if (index < 0 || index > styles.size())
        return QString();
    return index < styles.size() ? styles[index] : PaperSkin;
}

// The sheets of the skins folder. One named after the program's own skin is the sheet that skin
// was before it became a style, left behind by an older installation: the style replaces it.
QStringList sheetFiles(const QString &skinFolder)
{
    QStringList files = QDir(skinFolder).entryList({QStringLiteral("*") + SheetSuffix}, QDir::Files, QDir::Name);
    files.removeAll(PaperSkin + SheetSuffix);
    return files;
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
    const bool paper = dynamic_cast<const PaperStyle *>(current) != nullptr;
    return name == PaperSkin ? paper : !paper && current->name().compare(name, Qt::CaseInsensitive) == 0;
}

// Every change of the style or of the sheet styles every window anew: only a change is made.
void useStyle(const QString &name, const QString &sheet)
{
    if (!styleInPlace(name)) {
        QStyle *style = name == PaperSkin ? new PaperStyle : QStyleFactory::create(name);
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
    entries << PaperSkin;
    for (const QString &file : sheetFiles(skinFolder))
        entries << file.chopped(SheetSuffix.size());
    return entries;
}

void applyBuiltInSkin(int index, const QString &skinFolder)
{
    if (const QString style = styleOfEntry(index); !style.isEmpty()) {
        useStyle(style, QString());
        return;
    }
    const QStringList sheets = sheetFiles(skinFolder);
    const int sheet = index - int(styleNames().size()) - 1;
    if (sheet >= 0 && sheet < sheets.size() && applySkinFile(QDir(skinFolder).filePath(sheets[sheet])))
        return;
    useStyle(QStringLiteral("Fusion"), QString());
}

void applySkinStyle(const QString &file, int index)
{
    const QString style = file.isEmpty() ? styleOfEntry(index) : QString();
    useStyle(style.isEmpty() ? QStringLiteral("Fusion") : style, QString());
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
