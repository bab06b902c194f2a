/*
 * Shows an author's last and first names in a small frameless tool window that stays on top, each
 * character coloured by TUserInterface::ColourCharset, with a legend of two colour swatches below.
 * ShowNames writes and colours the text; LastName, FirstName and Colours read back what the edits
 * hold. The window registers itself in the global frmCheckValue when built, and closing it by any
 * route goes through closeEvent, which emits closed.
 */
#include "mainwindow/UCheckValue.h"

#include "mainwindow/UUserInterface.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QWindow>

// Set by the constructor and cleared by the destructor only while it still points at the dying
// window, so a newer window's registration outlives an older one.
TfrmCheckValue *frmCheckValue = nullptr;

namespace {

QTextEdit *nameEdit(const char *name, QWidget *parent)
{
    // A read-only single-line edit with a fixed height, no scroll bars and no wrapping, so a name
    // stays in the first text block that Colours reads.
    auto *edit = new QTextEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFixedHeight(28);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    // A press on the edits moves the window as on the rest of it.
    edit->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    return edit;
}

QLabel *swatch(const QColor &colour, QWidget *parent)
{
    auto *box = new QLabel(parent);
    box->setFixedSize(14, 14);
    // Without background fill the label would not paint the Window colour set below.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    return box;
}

} // namespace

TfrmCheckValue::TfrmCheckValue(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmCheckValue");
    setWindowTitle("Check");
    auto *layout = new QGridLayout(this);
    auto *header = new QLabel("Check charset", this);
    header->setObjectName("TeHeaderPanel1");
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    // The header takes the highlight colours of the active palette group.
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Active, QPalette::HighlightedText));
    header->setPalette(palette);
    header->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(header, 0, 0, 1, 4);
    layout->addWidget(new QLabel("Lastname", this), 1, 0);
    reLAstname = nameEdit("reLAstname", this);
    layout->addWidget(reLAstname, 1, 1, 1, 3);
    layout->addWidget(new QLabel("Firstname", this), 2, 0);
    reFirstname = nameEdit("reFirstname", this);
    layout->addWidget(reFirstname, 2, 1, 1, 3);
    layout->addWidget(swatch(QColor(0, 0, 255), this), 3, 0, Qt::AlignRight);
    layout->addWidget(new QLabel("Non cyrrilic", this), 3, 1);
    layout->addWidget(swatch(QColor(255, 0, 0), this), 3, 2, Qt::AlignRight);
    layout->addWidget(new QLabel("Cyrillic", this), 3, 3);
    auto *close = new QPushButton("Close", this);
    close->setObjectName("TeButton1");
    // QWidget::close goes through closeEvent, so the button also emits closed.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 4, 3, Qt::AlignRight);
    frmCheckValue = this;
}

TfrmCheckValue::~TfrmCheckValue()
{
    if (frmCheckValue == this)
        frmCheckValue = nullptr;
}

void TfrmCheckValue::ShowNames(const QString &lastName, const QString &firstName)
{
    reLAstname->setPlainText(lastName);
    TUserInterface::ColourCharset(reLAstname);
    reFirstname->setPlainText(firstName);
    TUserInterface::ColourCharset(reFirstname);
}

QString TfrmCheckValue::LastName() const
{
    return reLAstname->toPlainText();
}

QString TfrmCheckValue::FirstName() const
{
    return reFirstname->toPlainText();
}

QList<QColor> TfrmCheckValue::Colours(bool lastName) const
{
    QList<QColor> colours;
    // Only the first block is read; since the edits never wrap, a name without line breaks is all
    // there.
    const QTextBlock block = (lastName ? reLAstname : reFirstname)->document()->firstBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // A fragment is a run with one format, so each of its characters (counted in UTF-16 units)
        // gets the fragment's foreground colour: a six-letter name in one run yields six equal
        // entries.
        for (int i = 0; i < fragment.length(); ++i)
            colours.append(fragment.charFormat().foreground().color());
    }
    return colours;
}

void TfrmCheckValue::closeEvent(QCloseEvent *event)
{
    // closed follows the base handler; the main window answers it by unchecking "Check charset".
    QWidget::closeEvent(event);
    emit closed();
}

// windowHandle() is null until the native window exists; then a press only reaches the base
// handler.
void TfrmCheckValue::mousePressEvent(QMouseEvent *event)
{
    // The window has no frame: a press anywhere on it drags it.
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}
