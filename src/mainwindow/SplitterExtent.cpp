#include "mainwindow/SplitterExtent.h"

#include <QEvent>
#include <QSplitter>

TSplitterExtent::TSplitterExtent(QSplitter *splitter)
    : QObject(splitter)
    , Splitter(splitter)
{
    splitter->installEventFilter(this);
}

int TSplitterExtent::Extent() const
{
    if (Pending > 0)
        return Pending;
    return LaidOut ? Splitter->sizes().value(0) : 0;
}

void TSplitterExtent::SetExtent(int extent)
{
    if (extent <= 0)
        return;
    if (LaidOut)
        Apply(extent);
    else
        Pending = extent;
}

bool TSplitterExtent::eventFilter(QObject *watched, QEvent *event)
{
    // The splitter has its new geometry when its resize event comes; a hidden one gets the event
    // only when it is first shown.
    if (watched == Splitter && event->type() == QEvent::Resize && !Splitter->size().isEmpty()) {
        LaidOut = true;
        if (Pending > 0) {
            Apply(Pending);
            Pending = 0;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TSplitterExtent::Apply(int extent)
{
    QList<int> sizes = Splitter->sizes();
    if (sizes.size() < 2)
        return;
    // Taken from the geometry, which is already the new one when a resize is being handled.
    const QRect inside = Splitter->contentsRect();
    int room = (Splitter->orientation() == Qt::Vertical ? inside.height() : inside.width())
               - Splitter->handleWidth() * int(sizes.size() - 1);
    for (int i = 2; i < sizes.size(); ++i)
        room -= sizes[i];
    if (room <= 0)
        return;
    sizes[0] = std::min(extent, room);
    sizes[1] = room - sizes[0];
    Splitter->setSizes(sizes);
}
