#pragma once
// The cover window: a small stay-on-top window that shows the cover of the current book of the
// book list it is bound to, and follows that list as the user moves in it. Esc hides it. It
// keeps its place and size in the layout file from one run to the next.
#include "platform/data/DataSet.h"

#include <QPointer>
#include <QWidget>

class QImage;

namespace ui {
class ImageView;
}

class TFrmImageView : public QWidget
{
    Q_OBJECT
public:
    // Takes its bounds from the layout file (App->LayoutIniFileName) when they are there.
    explicit TFrmImageView(QWidget *parent = nullptr);
    // Writes its bounds to the layout file when it was in the normal state.
    ~TFrmImageView() override;

    // Shows the cover of the list's current book from now on, whatever page is shown later;
    // nullptr shows nothing.
    void Bind(data::DataSet *books);
    data::DataSet *Bound() const { return Books; }
    // The picture shown; a null image when the book has none.
    const QImage &Picture() const;

    // Where the bounds are kept.
    static constexpr char LayoutSection[] = "FrmImageView";

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ShowCover();
    void RestoreBounds();
    void SaveBounds() const;

    ui::ImageView *ImgViewCoverpage;
    QPointer<data::DataSet> Books;
    QList<QMetaObject::Connection> Following;
    QString LayoutFile;
};

extern TFrmImageView *FrmImageView;
