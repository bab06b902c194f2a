/*
 * Writes a window's layout to an IniFile section and reads it back over the current layout. The
 * layout covers the normal-state bounds, the height of each grid, each column's width, field and
 * caption, and named extents. Reading starts from a copy of the current layout and replaces a
 * value only when the stored one passes its check, so missing or absurd entries keep what the
 * window has. Column keys are the grid name plus ColumnWidth, ColumnField or ColumnCaption and the
 * column's place counted from FirstKeptColumn.
 */
#include "core/WindowLayout.h"

#include "platform/text/IniFile.h"

namespace {

// Extents above this, and zero or below, are rejected when heights and extents are written and
// whenever they are read.
constexpr int LargestExtent = 100000;
constexpr int SmallestWindow = 100;

bool isReasonable(int extent)
{
    return extent > 0 && extent <= LargestExtent;
}

// The stored value when it is a reasonable extent, else the current one.
int readExtent(const text::IniFile &ini, const QString &section, const QString &key, int current)
{
    // A missing key yields current itself, so the result is current in that case.
    const int stored = ini.readInteger(section, key, current);
    return isReasonable(stored) ? stored : current;
}

QString columnKey(const QString &grid, const char *what, int place)
{
    // Example: grid "Grid1", "ColumnWidth" and place 3 give the key "Grid1ColumnWidth3".
    return grid + QLatin1String(what) + QString::number(place);
}

QRect readBounds(const text::IniFile &ini, const QString &section, const QRect &current, const QList<QRect> &screens)
{
    const QRect stored(ini.readInteger(section, "Left", current.left()), ini.readInteger(section, "Top", current.top()),
                       ini.readInteger(section, "Width", current.width()),
                       ini.readInteger(section, "Height", current.height()));
    // Each of the four values defaults to its current one, so a partly written section mixes
    // stored and current values. A width or height below 100 or above 100000 rejects all four at
    // once.
    if (stored.width() < SmallestWindow || stored.height() < SmallestWindow || stored.width() > LargestExtent
        || stored.height() > LargestExtent)
        return current;
    // A window put where no screen is any more (a monitor taken away) could not be reached.
    if (!screens.isEmpty() && std::none_of(screens.cbegin(), screens.cend(),
                                           [&](const QRect &screen) { return screen.intersects(stored); }))
        return current;
    return stored;
}

} // namespace

void WriteWindowLayout(text::IniFile &ini, const QString &section, const TWindowLayout &layout)
{
    // Bounds are written only while the window is in its normal state, so the last normal bounds
    // stay stored otherwise.
    if (layout.normal) {
        ini.writeInteger(section, "Top", layout.bounds.top());
        ini.writeInteger(section, "Left", layout.bounds.left());
        ini.writeInteger(section, "Width", layout.bounds.width());
        ini.writeInteger(section, "Height", layout.bounds.height());
    }
    for (const TGridLayout &grid : layout.grids)
        if (isReasonable(grid.height))
            ini.writeInteger(section, grid.name, grid.height);
    for (const TGridLayout &grid : layout.grids)
        for (int i = 0; i < grid.columns.size(); ++i) {
            const TColumnLayout &column = grid.columns[i];
            const int place = FirstKeptColumn + i;
            ini.writeInteger(section, columnKey(grid.name, "ColumnWidth", place), column.width);
            ini.writeString(section, columnKey(grid.name, "ColumnField", place), column.field);
            ini.writeString(section, columnKey(grid.name, "ColumnCaption", place), column.caption);
        }
    for (const auto &[name, extent] : layout.extents)
        if (isReasonable(extent))
            ini.writeInteger(section, name, extent);
}

TWindowLayout ReadWindowLayout(const text::IniFile &ini, const QString &section, const TWindowLayout &current,
                               const QList<QRect> &screens)
{
    TWindowLayout layout = current;
    layout.bounds = readBounds(ini, section, current.bounds, screens);
    // Only the grids and extents already in current are read, and stored keys for any others are
    // ignored.
    for (TGridLayout &grid : layout.grids) {
        grid.height = readExtent(ini, section, grid.name, grid.height);
        for (int i = 0; i < grid.columns.size(); ++i) {
            TColumnLayout &column = grid.columns[i];
            const int place = FirstKeptColumn + i;
            column.width = readExtent(ini, section, columnKey(grid.name, "ColumnWidth", place), column.width);
            // Field and caption are taken as stored, without a check; a missing key keeps the
            // current one.
            column.field = ini.readString(section, columnKey(grid.name, "ColumnField", place), column.field);
            column.caption = ini.readString(section, columnKey(grid.name, "ColumnCaption", place), column.caption);
        }
    }
    for (auto &[name, extent] : layout.extents)
        extent = readExtent(ini, section, name, extent);
    return layout;
}
