#pragma once
// What the layout file fb2props.ini keeps of a window from one run to the next, and how it is
// read and written. The windows give and take their layout as a TWindowLayout; the file is only
// touched here.
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>

namespace text {
class IniFile;
}

struct TColumnLayout
{
    int width = 0;
    QString field;   // the dataset field the column shows
    QString caption; // the column's title
};

// The place of the first grid column the layout file keeps: the first two, the read and the
// favourite mark, are never kept.
constexpr int FirstKeptColumn = 2;

struct TGridLayout
{
    QString name;
    // The grid's height in pixels; 0 when the window does not know it yet (a page never shown).
    int height = 0;
    // The columns by their place in the grid, from FirstKeptColumn on.
    QList<TColumnLayout> columns;
};

struct TWindowLayout
{
    QRect bounds;
    // Neither maximised nor minimised: only then are the bounds written.
    bool normal = true;
    QList<TGridLayout> grids;
    // Further extents the window keeps by name (the widths and heights of its splitter panes);
    // 0 when not known yet.
    QList<QPair<QString, int>> extents;
};

// A window whose layout the layout file keeps. Layout() gives the values as they are now;
// ApplyLayout() takes values read over them, each missing or damaged one left as it was.
class TLayoutWindow
{
public:
    virtual ~TLayoutWindow() = default;
    virtual TWindowLayout Layout() const = 0;
    virtual void ApplyLayout(const TWindowLayout &layout) = 0;
};

// Writes the layout to the window's section: Top, Left, Width and Height when the window is in
// the normal state, then each grid's height under the grid's name, then each grid's columns as
// <grid>ColumnWidth<i>, <grid>ColumnField<i> and <grid>ColumnCaption<i> from i = 2, then the
// extents. Values not known yet are not written, so the ones of an earlier run stay.
void WriteWindowLayout(text::IniFile &ini, const QString &section, const TWindowLayout &layout);

// The layout of the window's section read over the current one. A value that is missing, not a
// number or out of reason (a size of 0 or less or beyond 100000 pixels, bounds that lie on no
// screen) keeps the current value; so a damaged file gives the design layout back. Columns are
// read for the places the current layout has; keys of other places are ignored.
TWindowLayout ReadWindowLayout(const text::IniFile &ini, const QString &section, const TWindowLayout &current,
                               const QList<QRect> &screens);
