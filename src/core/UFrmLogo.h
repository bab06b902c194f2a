#pragma once
// The splash window: the program's picture, its version and the progress line of start-up.
#include "core/UVerInfo.h"

#include <QWidget>

class QLabel;

class TFrmLogo : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmLogo(QWidget *parent = nullptr);

    QLabel *ImgLogo;
    QLabel *LblLoadStatus;
    QLabel *lblVersion;
    TgsFileVersionInfo verinfo;

private:
    void FormCreate();
};

// Exists from the creation of App to the end of start-up; null afterwards.
extern TFrmLogo *FrmLogo;
