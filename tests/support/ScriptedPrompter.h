#pragma once
// A Prompter for tests: it records every box and chooser the code shows, in order, and answers
// confirmations and choosers from queues that the test fills beforehand. Nothing ever blocks: a
// question without a scripted answer fails the test and is answered No (or Cancel).
#include "platform/ui/Prompter.h"

#include <QStringList>

#include <deque>
#include <iosfwd>
#include <vector>

namespace testsupport {

class ScriptedPrompter : public ui::Prompter
{
public:
    enum class Kind { Confirmation, Question, Warning, Error, Information, Message, OpenFile, SaveFile, Folder };

    struct Shown
    {
        Kind kind;
        QString text; // the message, or a chooser's caption
        bool operator==(const Shown &) const = default;
    };

    // An answer left unused fails the test: the question the test expected was never asked.
    ~ScriptedPrompter() override;

    void answerConfirm(bool yes) { m_confirmAnswers.push_back(yes); }
    void answerAsk(Answer answer) { m_askAnswers.push_back(answer); }
    // An empty path answers as Cancel does.
    void answerOpenFileName(const QString &path) { m_openAnswers.push_back(path); }
    void answerSaveFileName(const QString &path) { m_saveAnswers.push_back(path); }
    void answerFolder(const QString &path) { m_folderAnswers.push_back(path); }

    const std::vector<Shown> &shown() const { return m_shown; }
    // The texts shown of one kind, in order.
    QStringList texts(Kind kind) const;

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
    QString folder(const QString &caption, const QString &startFolder, QWidget *parent) override;

private:
    QString nextPath(std::deque<QString> &answers, Kind kind, const QString &caption);

    std::deque<bool> m_confirmAnswers;
    std::deque<Answer> m_askAnswers;
    std::deque<QString> m_openAnswers;
    std::deque<QString> m_saveAnswers;
    std::deque<QString> m_folderAnswers;
    std::vector<Shown> m_shown;
};

void PrintTo(ScriptedPrompter::Kind kind, std::ostream *os);
void PrintTo(const ScriptedPrompter::Shown &shown, std::ostream *os);

// Installs a prompter for the life of the guard and then puts the previous one back.
class PrompterGuard
{
public:
    explicit PrompterGuard(ui::Prompter &prompter);
    ~PrompterGuard();
    PrompterGuard(const PrompterGuard &) = delete;
    PrompterGuard &operator=(const PrompterGuard &) = delete;

private:
    ui::Prompter *m_previous;
};

} // namespace testsupport
