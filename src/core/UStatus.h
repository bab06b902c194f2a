#pragma once
// The small borderless window in which a long operation shows what it is doing.
#include <QWidget>

class QLabel;

class TfrmStatus : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmStatus(QWidget *parent = nullptr);
    QLabel *LblLoadStatus;
};

// Exists only while a long operation runs; null between operations.
extern TfrmStatus *frmStatus;

// Opens the status window around a long operation and closes it again however the operation
// ends, leaving frmStatus null.
class StatusWindowScope
{
public:
    StatusWindowScope();
    ~StatusWindowScope();
    StatusWindowScope(const StatusWindowScope &) = delete;
    StatusWindowScope &operator=(const StatusWindowScope &) = delete;
};
