#include "core/UStatus.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmStatus *frmStatus = nullptr;

TfrmStatus::TfrmStatus(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmStatus");
    setFixedSize(574, 33);
    LblLoadStatus = new QLabel("Initialization...", this);
    LblLoadStatus->setObjectName("LblLoadStatus");
    LblLoadStatus->setAlignment(Qt::AlignCenter);
    LblLoadStatus->setAutoFillBackground(true);
    QPalette palette = LblLoadStatus->palette();
    palette.setColor(QPalette::Window, QColor(128, 0, 0));
    palette.setColor(QPalette::WindowText, Qt::white);
    LblLoadStatus->setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LblLoadStatus);
}

StatusWindowScope::StatusWindowScope()
{
    frmStatus = new TfrmStatus;
    frmStatus->show();
}

StatusWindowScope::~StatusWindowScope()
{
    frmStatus->close();
    delete frmStatus;
    frmStatus = nullptr;
}
