#include "platform/ui/DrawnIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <utility>

namespace ui {
namespace {

// An icon that draws its picture at a size when the size is first shown: a window makes many
// icons at start-up that no one sees before a menu opens, and most are shown at one size only.
// Other modes than the normal one get the style's look of the normal picture, as Qt's own
// icons of pixmaps get.
class DrawnIconEngine : public QIconEngine
{
public:
    explicit DrawnIconEngine(IconDrawing draw)
        : m_draw(std::move(draw))
    {
    }

    QIconEngine *clone() const override { return new DrawnIconEngine(*this); }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {20, 20}, {24, 24}, {32, 32}, {48, 48}};
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = actualSize(size, mode, state).width();
        if (side <= 0)
            return QPixmap();
        QPixmap &made = m_made[{side, int(mode)}];
        if (made.isNull())
            made = mode == QIcon::Normal ? drawn(side) : styled(mode, pixmap(size, QIcon::Normal, state));
        return made;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    QPixmap drawn(int side) const
    {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 16.0, side / 16.0);
        m_draw(painter);
        return pixmap;
    }

    static QPixmap styled(QIcon::Mode mode, const QPixmap &normal)
    {
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, normal, &option);
    }

    IconDrawing m_draw;
    QHash<std::pair<int, int>, QPixmap> m_made;
};

} // namespace

QIcon DrawnIcon(const IconDrawing &draw)
{
    return QIcon(new DrawnIconEngine(draw));
}

QIcon ThemedIcon(const QString &name, const IconDrawing &fallback)
{
    for (const QString &themed : {name, name + QStringLiteral("-symbolic")}) {
        if (QIcon::hasThemeIcon(themed))
            return QIcon::fromTheme(themed);
    }
    return DrawnIcon(fallback);
}

} // namespace ui
