#pragma once
// The small borderless window in which a long operation shows what it is doing.
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

// Belongs to the window it reports for and lies clear of it, above it only as that window's own
// (never above every window); it makes way for any message box or dialog that comes up while it
// is shown and comes back when the last of them is gone.
class TfrmStatus : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmStatus(QWidget *parent = nullptr);
    QLabel *LblLoadStatus;

    // Shows the window for the one it reports for (none: centred on the screen), below or above
    // that window, not covering it.
    void ShowFor(QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The modal windows shown since this one, which it makes way for.
    QList<QPointer<QWidget>> Covering;
};

// Exists only while a long operation runs; null between operations.
extern TfrmStatus *frmStatus;

// Opens the status window around a long operation, for the window the user works in, and closes
// it again however the operation ends, leaving frmStatus null.
class StatusWindowScope
{
public:
    StatusWindowScope();
    ~StatusWindowScope();
    StatusWindowScope(const StatusWindowScope &) = delete;
    StatusWindowScope &operator=(const StatusWindowScope &) = delete;
};
