/*
 * Builds the frameless splash window: a picture painted in code fills it, a status label runs
 * along its bottom edge and a version label sits at its top left. The picture is drawn once, at
 * construction. The preset version text is then replaced by the one read from the running
 * program's own file. If that reading fails, the error is shown in a box and the preset text
 * stays.
 */
#include "core/UFrmLogo.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Prompter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

TFrmLogo *FrmLogo = nullptr;

namespace {

// Paints on a fresh pixmap: a vertical gradient, then fourteen spines, each three pixels after the
// last. Widths run from 10 to 18 and heights from 60 to 94 by the modulo steps; for example, i = 1
// gives width 17 and height 73. On the 177-high picture every spine ends at 155, just above the
// status label at 157, and the texts start at x 150, right of the spines.
QPixmap splashPicture(QSize size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(239, 223, 175));
    shade.setColorAt(1, QColor(196, 160, 110));
    painter.fillRect(picture.rect(), shade);
    // A short row of book spines along the bottom edge.
    const QColor spines[] = {QColor(128, 0, 0), QColor(64, 0, 64), QColor(40, 80, 40), QColor(30, 50, 110)};
    int x = 20;
    for (int i = 0; i < 14; ++i) {
        const int width = 10 + (i * 7) % 9;
        const int height = 60 + (i * 13) % 35;
        painter.fillRect(x, size.height() - 22 - height, width, height, spines[i % 4]);
        x += width + 3;
    }
    QFont title(QStringLiteral("DejaVu Serif"), 26, QFont::Bold);
    painter.setFont(title);
    painter.setPen(QColor(128, 0, 0));
    painter.drawText(QRect(150, 40, size.width() - 160, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Shelvista"));
    QFont subtitle(QStringLiteral("DejaVu Sans"), 9);
    painter.setFont(subtitle);
    painter.drawText(QRect(152, 88, size.width() - 160, 20), Qt::AlignLeft, QStringLiteral("FB2 e-book catalogue"));
    return picture;
}

} // namespace

TFrmLogo::TFrmLogo(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("FrmLogo");
    setFixedSize(349, 175);

    ImgLogo = new QLabel(this);
    ImgLogo->setObjectName("ImgLogo");
    ImgLogo->setGeometry(0, 0, 349, 177);
    ImgLogo->setPixmap(splashPicture(QSize(349, 177)));

    LblLoadStatus = new QLabel(this);
    LblLoadStatus->setObjectName("LblLoadStatus");
    LblLoadStatus->setGeometry(2, 157, 345, 16);
    QFont statusFont(QStringLiteral("MS Sans Serif"));
    statusFont.setPixelSize(12);
    LblLoadStatus->setFont(statusFont);
    ui::setColour(LblLoadStatus, QPalette::WindowText, QColor(64, 0, 64));

    lblVersion = new QLabel(QStringLiteral("0.2 beta"), this);
    lblVersion->setObjectName("lblVersion");
    lblVersion->move(8, 4);
    QFont versionFont = lblVersion->font();
    versionFont.setBold(true);
    lblVersion->setFont(versionFont);
    ui::setColour(lblVersion, QPalette::WindowText, QColor(128, 0, 0));

    // Runs last because it writes into lblVersion, which must exist by then.
    FormCreate();
}

void TFrmLogo::FormCreate()
{
    try {
        verinfo.setFilename(QCoreApplication::applicationFilePath());
        // The version read from the file plus " RC2". adjustSize widens the label to the new text,
        // and the earlier move keeps it at the top left.
        lblVersion->setText(verinfo.FileVersion + QStringLiteral(" RC2"));
        lblVersion->adjustSize();
    } catch (const std::exception &e) {
        // Any std::exception from setting the file name or reading the version ends here, so the
        // label keeps its preset text.
        ui::prompter().error(QString::fromStdString(e.what()));
    }
}
