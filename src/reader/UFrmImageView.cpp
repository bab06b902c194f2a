#include "reader/UFrmImageView.h"

#include "core/UApp.h"
#include "mainwindow/BookFiles.h"
#include "platform/data/DataSet.h"
#include "platform/fb/Error.h"
#include "platform/text/IniFile.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WindowPlacement.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TFrmImageView *FrmImageView = nullptr;

TFrmImageView::TFrmImageView(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName("FrmImageView");
    setWindowTitle("Coverpage");
    ImgViewCoverpage = new ui::ImageView(this);
    ImgViewCoverpage->setObjectName("ImgViewCoverpage");
    ImgViewCoverpage->setStretchSmall(true);
    ImgViewCoverpage->setShadowBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ImgViewCoverpage);
    resize(300, 420);
    FrmImageView = this;
}

TFrmImageView::~TFrmImageView()
{
    if (FrmImageView == this)
        FrmImageView = nullptr;
}

TWindowLayout TFrmImageView::Layout() const
{
    TWindowLayout layout;
    layout.bounds = geometry();
    layout.normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    return layout;
}

void TFrmImageView::ApplyLayout(const TWindowLayout &layout)
{
    // Bounds as they are would pin a window never placed yet to the screen's corner.
    if (layout.bounds.isValid() && layout.bounds != geometry())
        setGeometry(layout.bounds);
}

void TFrmImageView::Bind(data::DataSet *books)
{
    for (const QMetaObject::Connection &connection : std::as_const(Following))
        disconnect(connection);
    Following.clear();
    Books = books;
    if (books) {
        for (auto change : {&data::DataSet::opened, &data::DataSet::closed, &data::DataSet::currentRowChanged})
            Following.append(connect(books, change, this, &TFrmImageView::ShowCover));
    }
    ShowCover();
}

const QImage &TFrmImageView::Picture() const
{
    return ImgViewCoverpage->image();
}

void TFrmImageView::ShowCover()
{
    // A hidden window reads no picture; it reads the current one when it is shown.
    if (!isVisible())
        return;
    if (!Books || !Books->isOpen() || Books->recNo() == 0 || Books->fieldIndex(QStringLiteral("bookid")) < 0) {
        ImgViewCoverpage->clear();
        return;
    }
    try {
        const QByteArray cover = ReadBookBlob(*Books, BookBlob::Cover);
        if (cover.isEmpty())
            ImgViewCoverpage->clear();
        else
            ImgViewCoverpage->loadFromData(cover);
    } catch (const fb::Error &) {
        // A book that can no longer be read (its library went away) shows no cover.
        ImgViewCoverpage->clear();
    }
}

void TFrmImageView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown for the first time without a place of its own: beside its owner.
    if (!testAttribute(Qt::WA_Moved) && parentWidget())
        ui::SetFrameGeometry(this, ui::BesideFrame(ui::FrameRect(parentWidget()->window()), ui::FrameRect(this).size(),
                                                   ui::AvailableArea(this)));
    ShowCover();
}

void TFrmImageView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
