#pragma once
// Cell drawing for grids over a DataSetModel: numbers are right-aligned, and an owner-supplied
// styler decides, cell by cell, the font, the text and background colours and an icon in place
// of the text. The styler answers for one cell at a time, so that a test can ask what a cell
// would look like.
#include <QColor>
#include <QIcon>
#include <QStyledItemDelegate>

#include <functional>

namespace ui {

struct CellLook
{
    QColor textColor; // invalid: the view's own colour
    QColor background; // invalid: the view's own
    bool bold = false;
    QIcon icon;       // drawn at the cell's left
    bool textHidden = false;
};

class CellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using Styler = std::function<void(const QModelIndex &index, CellLook &look)>;

    explicit CellDelegate(QObject *parent = nullptr);

    void setStyler(Styler styler) { m_styler = std::move(styler); }
    // The look the styler gives the cell (the default look without a styler).
    CellLook look(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Styler m_styler;
};

} // namespace ui
