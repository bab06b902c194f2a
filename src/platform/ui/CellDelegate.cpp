/*
 * Fills each cell's style option in two steps: the type of the value under ValueRole right-aligns
 * numbers, then the look the styler gives the cell overrides the font, colours and text, and adds
 * an icon.
 */
#include "platform/ui/CellDelegate.h"

#include "platform/data/DataSetModel.h"

namespace ui {

CellDelegate::CellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

CellLook CellDelegate::look(const QModelIndex &index) const
{
    // Starts from the default look; with no styler or an invalid index the cell keeps it.
    CellLook look;
    if (m_styler && index.isValid())
        m_styler(index, look);
    return look;
}

void CellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Numbers stand right-aligned, as database grids show them.
    switch (index.data(data::DataSetModel::ValueRole).metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        break;
    default:
        break;
    }
    const CellLook cell = look(index);
    if (cell.bold)
        option->font.setBold(true);
    if (cell.textColor.isValid())
        option->palette.setColor(QPalette::Text, cell.textColor);
    if (cell.background.isValid())
        option->backgroundBrush = cell.background;
    if (cell.textHidden) {
        // Clearing the text alone would still leave the display feature on; dropping HasDisplay
        // keeps the text out of the drawing.
        option->text.clear();
        option->features &= ~QStyleOptionViewItem::HasDisplay;
    }
    if (!cell.icon.isNull()) {
        option->icon = cell.icon;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        // The icon is two pixels shorter than the row, at most 16: a 20-pixel row gives 16, a
        // 14-pixel row gives 12, and a rect with no height yet gives 16.
        const int side = qMin(16, option->rect.height() > 0 ? option->rect.height() - 2 : 16);
        option->decorationSize = QSize(side, side);
    }
}

} // namespace ui
