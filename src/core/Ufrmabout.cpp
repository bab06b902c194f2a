/*
 * Builds a frameless about dialog with two tabs. The first holds a painted picture, the credits,
 * the version and buttons for the read-me and for closing; the second holds the licence text,
 * read-only. The constructor registers the dialog in the global frmAbout, and the destructor
 * clears the global only while it still points here. Each showing refills the version label from
 * TgsFileVersionInfo for the running program file, with " RC2" appended.
 */
#include "core/Ufrmabout.h"

#include "core/UApp.h"
#include "core/UVerInfo.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

TfrmAbout *frmAbout = nullptr;

namespace {

const char *const Licence =
    "Shelvista\n\n"
    "This program is provided as it is, without warranty of any kind, express or implied, "
    "including but not limited to the warranties of merchantability, fitness for a particular "
    "purpose and noninfringement. In no event shall the authors be liable for any claim, damages "
    "or other liability arising from, out of or in connection with the program or its use.\n\n"
    "Your books and libraries are yours: the program stores them only where you tell it to.";

// The picture of the first tab: shelves of books drawn in the program's colours.
QPixmap aboutPicture()
{
    // A new QPixmap's contents are undefined, so the gradient fill below covers all of it before
    // anything else is drawn.
    QPixmap picture(420, 240);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(0x2e, 0x5e, 0x8c));
    sky.setColorAt(1, QColor(0xe8, 0xe0, 0xcc));
    painter.fillRect(picture.rect(), sky);
    const QColor spines[] = {{0x8c, 0x3b, 0x2e}, {0x3d, 0x7a, 0x45}, {0xc4, 0x9a, 0x2c}, {0x5a, 0x46, 0x30}};
    for (int shelf = 0; shelf < 2; ++shelf) {
        // The shelf bases lie at y 150 and 220, and each book stands on its base with its top at
        // the base minus its height.
        const int base = 150 + shelf * 70;
        // Books are laid left to right while x is below 400, and sizes cycle with i. Example: i =
        // 0 gives width 12 and height 40, i = 1 gives 19 and 53, and i = 2 gives 15 and 44. x
        // moves on by the width plus a 3-pixel gap.
        for (int i = 0, x = 20; x < 400; ++i) {
            const int width = 12 + (i * 7) % 11;
            const int height = 40 + (i * 13) % 22;
            // Adding shelf to the index shifts the colour order by one on the second shelf.
            painter.fillRect(x, base - height, width, height, spines[(i + shelf) % 4]);
            x += width + 3;
        }
        // The board is 6 pixels high, from x 10 to 410, drawn over the feet of the books.
        painter.fillRect(10, base, 400, 6, QColor(0x5a, 0x46, 0x30));
    }
    QFont font = painter.font();
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 10, picture.width(), 60), Qt::AlignCenter, "Shelvista");
    return picture;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("frmAbout");
    // Each new dialog takes over the global; the destructor resets it only if no later dialog
    // replaced it.
    frmAbout = this;
    auto *layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl1");
    layout->addWidget(PageControl);

    auto *about = new QWidget;
    about->setObjectName("TabSheet1");
    PageControl->addTab(about, "About");
    auto *grid = new QGridLayout(about);
    auto *picture = new QLabel(about);
    picture->setPixmap(aboutPicture());
    // The picture is stretched to whatever size the grid gives the label.
    picture->setScaledContents(true);
    grid->addWidget(picture, 0, 0, 1, 3);
    grid->addWidget(new QLabel("Programmers", about), 1, 0);
    grid->addWidget(new QLabel("The Shelvista developers", about), 1, 1, 1, 2);
    grid->addWidget(new QLabel("Designer", about), 2, 0);
    grid->addWidget(new QLabel("The Shelvista developers", about), 2, 1, 1, 2);
    lblVersion = new QLabel(about);
    lblVersion->setObjectName("lblVersion");
    grid->addWidget(lblVersion, 3, 0, 1, 3);
    AdvToolButton2 = new QToolButton(about);
    AdvToolButton2->setObjectName("AdvToolButton2");
    AdvToolButton2->setText("Readme");
    connect(AdvToolButton2, &QToolButton::clicked, this, &TfrmAbout::AdvToolButton2Click);
    grid->addWidget(AdvToolButton2, 4, 0, Qt::AlignLeft);
    AdvToolButton1 = new QToolButton(about);
    AdvToolButton1->setObjectName("AdvToolButton1");
    AdvToolButton1->setText("Close");
    connect(AdvToolButton1, &QToolButton::clicked, this, &QDialog::accept);
    grid->addWidget(AdvToolButton1, 4, 2, Qt::AlignRight);

    auto *licence = new QPlainTextEdit(QString::fromUtf8(Licence));
    licence->setObjectName("Memo1");
    licence->setReadOnly(true);
    licence->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PageControl->addTab(licence, "Licence");
}

TfrmAbout::~TfrmAbout()
{
    if (frmAbout == this)
        frmAbout = nullptr;
}

QString TfrmAbout::ReadMeFile()
{
    // The parts are joined without a separator, so SharedDir must already end with one.
    return App->SharedDir + QStringLiteral("readme.txt");
}

QString TfrmAbout::VersionText() const
{
    return lblVersion->text();
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmAbout::FormShow()
{
    TgsFileVersionInfo info;
    try {
        // For a missing file, setFilename clears the fields and then throws, so FileVersion is
        // empty and the label reads only " RC2".
        info.setFilename(QCoreApplication::applicationFilePath());
    } catch (const std::exception &) {
        // No program file to read: the version is left out.
    }
    lblVersion->setText(info.FileVersion + QStringLiteral(" RC2"));
}

void TfrmAbout::AdvToolButton2Click()
{
    // Opened in the desktop's text viewer; a missing viewer or file is the viewer's to report.
    QDesktopServices::openUrl(QUrl::fromLocalFile(ReadMeFile()));
}
