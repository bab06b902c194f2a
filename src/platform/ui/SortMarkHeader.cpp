/*
 * Clicks reach clickTitle through sectionClicked, with the modifiers that mousePressEvent kept
 * from the press; clickTitle works out the next marking and, when it differs, stores it through
 * setMarking and emits it. The style draws each section with its own sort indicator off. A marked
 * section's label is narrowed by MarkWidth, and paintMark draws the triangle in that room, adding
 * the place number only when more than one column is marked.
 */
#include "platform/ui/SortMarkHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace ui {
namespace {

// Room at a title's right for the triangle and the order number.
constexpr int MarkWidth = 18;

void paintMark(QPainter *painter, const QRect &area, bool descending, int place, bool numbered,
               const QColor &colour)
{
    // The old grids drew a descending column with an upward triangle and an ascending one with
    // a downward triangle; users of the program know the marks that way.
    const QPointF centre(area.right() - 6.5, area.center().y() + 0.5);
    // The triangle is 8 wide and 5 high: for a section whose right edge is at x 99, the centre is
    // at x 92.5 and the triangle spans x 88.5 to 96.5.
    QPainterPath triangle;
    if (descending) {
        triangle.moveTo(centre.x() - 4, centre.y() + 2);
        triangle.lineTo(centre.x() + 4, centre.y() + 2);
        triangle.lineTo(centre.x(), centre.y() - 3);
    } else {
        triangle.moveTo(centre.x() - 4, centre.y() - 2);
        triangle.lineTo(centre.x() + 4, centre.y() - 2);
        triangle.lineTo(centre.x(), centre.y() + 3);
    }
    triangle.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(triangle, colour);
    if (!numbered)
        return;
    QFont small = painter->font();
    small.setBold(false);
    // The number is 70% of the header font but never under 5 points: 9 points gives 6.3, and a
    // font sized in pixels reports -1 and gets 5.
    small.setPointSizeF(qMax(5.0, small.pointSizeF() * 0.7));
    painter->setFont(small);
    painter->setPen(colour);
    // The number's 8-pixel column starts at the left of the mark's room and ends just left of the
    // triangle, with the digits at its bottom.
    const QRect digits(area.right() - MarkWidth + 1, area.top(), 8, area.height() - 2);
    painter->drawText(digits, Qt::AlignRight | Qt::AlignBottom, QString::number(place));
}

} // namespace

SortMarkHeader::SortMarkHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    // Qt's own indicator shows one column only; the marks painted here take its place.
    setSortIndicatorShown(false);
    setHighlightSections(false);
    connect(this, &QHeaderView::sectionClicked, this,
            [this](int section) { clickTitle(section, m_pressModifiers); });
}

void SortMarkHeader::setMarkable(int section, bool markable)
{
    if (markable)
        m_markable.insert(section);
    else
        m_markable.remove(section);
}

bool SortMarkHeader::isMarkable(int section) const
{
    return m_markable.contains(section);
}

void SortMarkHeader::setMarking(const SortMarking &marking)
{
    m_marking = marking;
    viewport()->update();
}

int SortMarkHeader::markIndex(int section) const
{
    for (int i = 0; i < m_marking.size(); ++i)
        if (m_marking[i].section == section)
            return i;
    return -1;
}

void SortMarkHeader::clickTitle(int section, Qt::KeyboardModifiers modifiers)
{
    if (!isMarkable(section))
        return;
    const int at = markIndex(section);
    SortMarking next;
    if (modifiers & Qt::ControlModifier) {
        next = m_marking;
        if (at < 0)
            next.append({section, false});
        else if (!next[at].descending)
            next[at].descending = true;
        else
            next.removeAt(at);
    } else if (at < 0) {
        next = {{section, false}};
    } else if (!m_marking[at].descending) {
        next = {{section, true}};
    }
    // A plain click on a descending column matches no branch and leaves next empty, which clears
    // every mark, those of other columns too.
    if (next == m_marking)
        return;
    setMarking(next);
    emit sortMarkingChanged(m_marking);
}

void SortMarkHeader::mousePressEvent(QMouseEvent *event)
{
    // Kept before the base class handles the press, so that the sectionClicked handler can read
    // them when the click completes.
    m_pressModifiers = event->modifiers();
    QHeaderView::mousePressEvent(event);
}

void SortMarkHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader option;
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    option.sortIndicator = QStyleOptionHeader::None;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

    const int at = markIndex(logicalIndex);
    QStyleOptionHeader label = option;
    if (at >= 0)
        label.rect.setRight(rect.right() - MarkWidth);
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    if (at < 0)
        return;
    painter->save();
    // Places count from 1, and the mark takes the colour of the title text.
    paintMark(painter, rect, m_marking[at].descending, at + 1, m_marking.size() > 1,
              palette().color(QPalette::ButtonText));
    painter->restore();
}

QSize SortMarkHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // The room is added whether the column is marked or not, so a title does not grow when it gets
    // a mark.
    if (isMarkable(logicalIndex))
        size.rwidth() += MarkWidth;
    return size;
}

} // namespace ui
