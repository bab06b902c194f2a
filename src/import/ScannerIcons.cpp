/*
 * Draws the pictures of the import windows at run time. Each result code gets a 16-pixel rounded
 * square in its own colour with a white mark, and the save slot takes the style's save icon.
 * ScannerIconIndex maps a result code to its slot, and ScannerIcon draws a slot, turning an index
 * out of range into slot 0.
 */
#include "import/ScannerIcons.h"

#include "import/ImportResult.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <array>

namespace {

struct Badge {
    QColor colour;
    QString glyph;
};

// A coloured square with a white mark: plain enough to tell the codes apart at grid size.
QIcon drawBadge(const Badge &badge)
{
    constexpr int size = 16;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(badge.colour);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, badge.glyph);
    return QIcon(pixmap);
}

QIcon makeIcon(int index)
{
    // The entries are in index order. Slot 7 is empty and never drawn, because the save picture is
    // taken from the style before the table is reached.
    static const std::array<Badge, ScannerIconCount> badges{{
        {QColor(0x2e, 0x8b, 0x3d), QStringLiteral("+")},  // added
        {QColor(0x8b, 0x5a, 0x2b), QStringLiteral("Z")},  // bad archive
        {QColor(0xc6, 0x28, 0x28), QStringLiteral("X")},  // XML error
        {QColor(0xe6, 0x7e, 0x00), QStringLiteral("!")},  // parse error
        {QColor(0x1e, 0x5a, 0xb4), QStringLiteral("=")},  // duplicate
        {QColor(0x6a, 0x1b, 0x9a), QStringLiteral("D")},  // database error
        {QColor(0x75, 0x75, 0x75), QStringLiteral("?")},  // ready
        {},                                               // "Save log...", from the style
        {QColor(0x00, 0x83, 0x8f), QStringLiteral("U")},  // updated
    }};
    if (index == SaveLogIcon)
        return QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton);
    return drawBadge(badges[index]);
}

} // namespace

QIcon ScannerIcon(int index)
{
    return makeIcon(index >= 0 && index < ScannerIconCount ? index : 0);
}

int ScannerIconIndex(int resultCode)
{
    // The updated code comes after the save slot, so code 7 maps to 8. Code 0 falls through to 0,
    // like any unknown value.
    if (resultCode == irUpdated)
        return 8;
    if (resultCode >= irBadArchive && resultCode <= irReady)
        return resultCode;
    return 0;
}
