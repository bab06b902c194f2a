#pragma once
// The extent (width or height) of a splitter's first pane as something a window can read and
// set at any time: set before the splitter has its size (at start-up, or on a page not shown
// yet), the extent waits and is applied when the splitter is first laid out.
#include <QObject>

class QSplitter;

class TSplitterExtent : public QObject
{
public:
    explicit TSplitterExtent(QSplitter *splitter);

    // The first pane's extent in pixels: the one waiting to be applied, else the one on the
    // screen; 0 while the splitter has never been laid out and nothing waits.
    int Extent() const;
    // Gives the first pane this extent (as far as the panes' minimum sizes allow) and the rest
    // of the splitter to the others.
    void SetExtent(int extent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply(int extent);

    QSplitter *Splitter;
    bool LaidOut = false;
    int Pending = 0;
};
