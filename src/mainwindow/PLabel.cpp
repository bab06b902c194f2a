/*
 * A label with a pointing-hand cursor that emits Cl when the left button is released over it.
 */
#include "mainwindow/PLabel.h"

#include <QMouseEvent>

PLabel::PLabel(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void PLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the label before release gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Cl();
}
