#pragma once
// A table's column header that carries sort marks on several columns at once, in the order the
// user set them, and paints each mark with its place in that order. It sorts nothing itself: its
// owner hears the new marking and reorders the rows (for a dataset, by rewriting ORDER BY).
#include <QHeaderView>
#include <QList>
#include <QSet>

namespace ui {

struct SortMark
{
    int section = -1;
    bool descending = false;
    bool operator==(const SortMark &) const = default;
};

// The marks in marking order: the first sorts first.
using SortMarking = QList<SortMark>;

class SortMarkHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit SortMarkHeader(QWidget *parent = nullptr);

    // Only titles made markable react to clicks; the others are plain titles.
    void setMarkable(int section, bool markable);
    bool isMarkable(int section) const;

    SortMarking marking() const { return m_marking; }
    // Sets the marks as a statement already sorts; nothing is announced.
    void setMarking(const SortMarking &marking);

    // What a click on a title does. A plain click makes the column the only one marked and steps
    // it from none to ascending to descending and back to none. With Ctrl the other marks stay:
    // an unmarked column joins at the end of the order, an ascending one turns descending in its
    // place, and a descending one leaves the marking. Announces a changed marking.
    void clickTitle(int section, Qt::KeyboardModifiers modifiers);

signals:
    void sortMarkingChanged(const ui::SortMarking &marking);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    int markIndex(int section) const;

    SortMarking m_marking;
    QSet<int> m_markable;
    // The modifiers of the press that a click is made of: the click signal does not carry them.
    Qt::KeyboardModifiers m_pressModifiers;
};

} // namespace ui
