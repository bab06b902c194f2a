#pragma once
// The prompter the user sees: Qt message boxes titled with the application's display name, and
// Qt's file and folder dialogs.
#include "platform/ui/Prompter.h"

namespace ui {

class QtPrompter : public Prompter
{
public:
    bool confirm(const QString &text, QWidget *parent) override;
    Answer ask(const QString &text, QWidget *parent) override;
    void warning(const QString &text, QWidget *parent) override;
    void error(const QString &text, QWidget *parent) override;
    void information(const QString &text, QWidget *parent) override;
    void message(const QString &text, QWidget *parent) override;

    QString openFileName(const QString &caption, const QString &folder, const QString &filter,
                         QWidget *parent) override;
    QString saveFileName(const QString &caption, const QString &folder, const QString &filter,
                         QWidget *parent) override;
    // Starts in the user's home folder when the start folder does not exist.
    QString folder(const QString &caption, const QString &startFolder, QWidget *parent) override;
};

} // namespace ui
