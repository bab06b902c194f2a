#pragma once
// The book side of a main-window page: the book grid above (Ctrl+F opens its find dialog), and
// below it the cover of the current book with its notes count and average grade, and the "Book
// Information" panel. The cover and the texts follow the current row of the grid's dataset.
#include "core/WindowLayout.h"
#include "mainwindow/BookGrids.h"

#include <QTimer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TImageList;
class TSplitterExtent;

namespace data {
class DataSet;
}

namespace ui {
class DataGrid;
class ImageView;
}

class TBookPanel : public QWidget
{
    Q_OBJECT

public:
    // The genre line is left out where the list has no genre (the Genres page).
    TBookPanel(const QList<GridColumn> &columns, bool showsGenre, const TImageList &images,
               QWidget *parent = nullptr);

    // Shows the dataset; until then the grid and the panels are empty.
    void bind(data::DataSet *books);
    // Reads the cover and the texts of the current row now, rather than once the moves settle.
    void refreshNow();
    // The "Notes:" and "Average:" labels with their values can be clicked once enabled.
    void SetLinksEnabled(bool enabled);

    // The grid's height above the book details; 0 while the panel has never been laid out.
    int GridHeight() const;
    void SetGridHeight(int height);
    // The grid's columns by their place on the screen, from the third on: width, field, title.
    QList<TColumnLayout> KeptColumns() const;
    // Puts the column showing each field at its place, with its width and title; a field the
    // grid does not show leaves that place as it is.
    void ApplyColumns(const QList<TColumnLayout> &columns);

    QList<GridColumn> Columns;
    ui::DataGrid *Grid;
    ui::ImageView *CoverView;
    // The overlay over the cover with its view, save, load and delete buttons; hidden until the
    // mouse is over the cover. The view button is enabled by the cover window when it exists.
    QWidget *CoverOverlay;
    QToolButton *BtnViewCover;
    QToolButton *BtnSaveCover;
    QToolButton *BtnLoadCover;
    QToolButton *BtnDeleteCover;
    QLabel *LblNotesCount;
    QLabel *LblAverage;
    QLabel *LblAuthors;
    QLabel *LblTitle;
    QLabel *LblSequence;
    QLabel *LblNumber;
    QLabel *LblGenre;
    QPlainTextEdit *MemoAnnotation;

signals:
    // A click on "Notes:" or the notes count.
    void NotesClicked();
    // A click on "Average:" or the average grade.
    void AverageClicked();

private:
    QWidget *BuildCoverPanel(const TImageList &images);
    QWidget *BuildInfoPanel(bool showsGenre);
    void ShowRow();
    void ClearRow();

    QList<QLabel *> LinkLabels;
    data::DataSet *Books = nullptr;
    TSplitterExtent *GridExtent;
    // A burst of moves (a key held down) reads the cover once, when the moves stop.
    QTimer RowTimer;
};
