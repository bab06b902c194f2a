#pragma once
// A clickable label: a tab of the alphabet panel above the author list.
#include <QLabel>

class PLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PLabel(QWidget *parent = nullptr);

signals:
    // Released over the label with the left button.
    void Cl();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
