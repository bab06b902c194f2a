#pragma once
// The cover window: a small window above its owner, the main window, that shows the cover of the
// current book of the book list it is bound to, and follows that list as the user moves in it.
// Esc hides it. It first opens beside the main window and keeps its place and size in the layout
// file from one run to the next.
#include "core/WindowLayout.h"
#include "platform/data/DataSet.h"

#include <QPointer>
#include <QWidget>

class QImage;

namespace ui {
class ImageView;
}

class TFrmImageView : public QWidget, public TLayoutWindow
{
    Q_OBJECT
public:
    explicit TFrmImageView(QWidget *parent = nullptr);
    ~TFrmImageView() override;

    // Its place and size, which the layout file keeps (section FrmImageView).
    TWindowLayout Layout() const override;
    void ApplyLayout(const TWindowLayout &layout) override;

    // Shows the cover of the list's current book from now on, whatever page is shown later;
    // nullptr shows nothing.
    void Bind(data::DataSet *books);
    data::DataSet *Bound() const { return Books; }
    // The picture shown; a null image when the book has none.
    const QImage &Picture() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ShowCover();

    ui::ImageView *ImgViewCoverpage;
    QPointer<data::DataSet> Books;
    QList<QMetaObject::Connection> Following;
};

extern TFrmImageView *FrmImageView;
