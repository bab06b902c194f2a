#pragma once
// Every message box and file or folder chooser of the program goes through one Prompter, so that
// tests can install a scripted one and answer without a user.
#include <QString>

class QWidget;

namespace ui {

class Prompter
{
public:
    virtual ~Prompter() = default;

    // Question with Yes and No; true on Yes.
    virtual bool confirm(const QString &text, QWidget *parent = nullptr) = 0;
    enum class Answer { Yes, No, Cancel };
    // Question with Yes, No and Cancel; closing the box answers Cancel. A prompter that offers
    // no Cancel asks Yes or No.
    virtual Answer ask(const QString &text, QWidget *parent = nullptr)
    {
        return confirm(text, parent) ? Answer::Yes : Answer::No;
    }
    virtual void warning(const QString &text, QWidget *parent = nullptr) = 0;
    virtual void error(const QString &text, QWidget *parent = nullptr) = 0;
    virtual void information(const QString &text, QWidget *parent = nullptr) = 0;
    // A plain box without icon, for short results such as "Nothing found".
    virtual void message(const QString &text, QWidget *parent = nullptr) = 0;

    // The choosers return an empty string when the user cancels.
    virtual QString openFileName(const QString &caption, const QString &folder,
                                 const QString &filter, QWidget *parent = nullptr) = 0;
    virtual QString saveFileName(const QString &caption, const QString &folder,
                                 const QString &filter, QWidget *parent = nullptr) = 0;
    virtual QString folder(const QString &caption, const QString &startFolder,
                           QWidget *parent = nullptr) = 0;
};

// The file to save to, chosen through the prompter in use, with the suffix (".jpg") added when the
// chosen name has none; empty when the user cancels.
QString saveFileNameWithSuffix(const QString &caption, const QString &folder, const QString &filter,
                               const QString &suffix, QWidget *parent = nullptr);

// The prompter in use: the one installed last, or the Qt one.
Prompter &prompter();
// Installs a prompter (it is not owned); nullptr goes back to the Qt one.
void setPrompter(Prompter *prompter);

} // namespace ui
