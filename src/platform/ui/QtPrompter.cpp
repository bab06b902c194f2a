#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace ui {
namespace {

// Without a parent the box still belongs over the window the user is working in.
QWidget *ownerOf(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}

int showBox(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
            QWidget *parent)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, buttons, ownerOf(parent));
    // File names and book data reach these texts: never let them be read as markup.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

bool QtPrompter::confirm(const QString &text, QWidget *parent)
{
    return showBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, parent)
           == QMessageBox::Yes;
}

Prompter::Answer QtPrompter::ask(const QString &text, QWidget *parent)
{
    switch (showBox(QMessageBox::Question, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

void QtPrompter::warning(const QString &text, QWidget *parent)
{
    showBox(QMessageBox::Warning, text, QMessageBox::Ok, parent);
}

void QtPrompter::error(const QString &text, QWidget *parent)
{
    showBox(QMessageBox::Critical, text, QMessageBox::Ok, parent);
}

void QtPrompter::information(const QString &text, QWidget *parent)
{
    showBox(QMessageBox::Information, text, QMessageBox::Ok, parent);
}

void QtPrompter::message(const QString &text, QWidget *parent)
{
    showBox(QMessageBox::NoIcon, text, QMessageBox::Ok, parent);
}

QString QtPrompter::openFileName(const QString &caption, const QString &folder,
                                 const QString &filter, QWidget *parent)
{
    return QFileDialog::getOpenFileName(ownerOf(parent), caption, folder, filter);
}

QString QtPrompter::saveFileName(const QString &caption, const QString &folder,
                                 const QString &filter, QWidget *parent)
{
    return QFileDialog::getSaveFileName(ownerOf(parent), caption, folder, filter);
}

QString QtPrompter::folder(const QString &caption, const QString &startFolder, QWidget *parent)
{
    // A start folder that is not there would leave the dialog with nothing to choose from.
    const QString start = QFileInfo(startFolder).isDir() ? startFolder : QDir::homePath();
    return QFileDialog::getExistingDirectory(ownerOf(parent), caption, start);
}

} // namespace ui
