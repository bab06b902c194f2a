#pragma once
// The main window's image list: the icons of its commands and of the grids' marks, by the
// indexes the window and the dialogs that borrow it use. The pictures are drawn by the program.
#include <QHash>
#include <QIcon>

namespace images {

enum Index {
    OpenLibrary = 0,
    CreateLibrary = 1,
    Search = 2,
    Settings = 3,
    Exit = 4,
    ReadMark = 5,
    Delete = 6,
    LogIn = 10,
    Notes = 11,
    History = 12,
    FavouritesList = 13,
    FavouriteMark = 14,
    AddBook = 15,
    Cancel = 16,
    Ok = 17,
    Refresh = 27,
    MayEdit = 28,
    Owner = 29,
    NoRight = 30,
    EditBookInfo = 31,
    SendToDevice = 32,
    Citations = 33,
    Palm = 36,
    ReadingPlan = 38,
    MarkToRead = 39,
};

} // namespace images

class TImageList
{
public:
    // An empty icon for an index the list does not hold.
    QIcon icon(int index) const;
    // The pictures of the cover overlay that are not in the indexed list.
    QIcon coverViewIcon() const;
    QIcon coverSaveIcon() const;
    QIcon coverLoadIcon() const;

private:
    // Each icon is made once, when it is first asked for; it draws its picture at a size when
    // that size is first shown.
    mutable QHash<int, QIcon> m_made;
};
