/*
 * Implements the scripted test prompter. Each prompt first appends its kind and text to m_shown.
 * Confirmations, questions and the three choosers then take the front of their own answer queue;
 * when that queue is empty they fail the test and return No, Cancel or an empty path. Warnings,
 * errors, information and messages are only recorded. The destructor checks that every queue was
 * used up, PrompterGuard swaps the global prompter for its own lifetime, and the PrintTo overloads
 * let googletest print kinds and records.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace testsupport {
namespace {

const char *kindName(ScriptedPrompter::Kind kind)
{
    using Kind = ScriptedPrompter::Kind;
    switch (kind) {
    case Kind::Confirmation: return "confirmation";
    case Kind::Question: return "yes-no-cancel question";
    case Kind::Warning: return "warning";
    case Kind::Error: return "error";
    case Kind::Information: return "information";
    case Kind::Message: return "message";
    case Kind::OpenFile: return "open-file chooser";
    case Kind::SaveFile: return "save-file chooser";
    case Kind::Folder: return "folder chooser";
    }
    // Reached only by a value that names no enumerator, for example an integer cast to Kind.
    return "?";
}

} // namespace

ScriptedPrompter::~ScriptedPrompter()
{
    // For example, one unused confirmation and two unused open-file paths sum to 3, and the
    // message then breaks that total down by queue.
    const auto unused = m_confirmAnswers.size() + m_askAnswers.size() + m_openAnswers.size() + m_saveAnswers.size()
                        + m_folderAnswers.size();
    EXPECT_EQ(unused, 0u) << "scripted answers that nothing asked for: " << m_confirmAnswers.size()
                          << " confirmation(s), " << m_askAnswers.size() << " question(s), " << m_openAnswers.size() << " open-file, "
                          << m_saveAnswers.size() << " save-file, " << m_folderAnswers.size()
                          << " folder";
}

QStringList ScriptedPrompter::texts(Kind kind) const
{
    QStringList result;
    // Keeps the order in which the prompts were shown.
    for (const Shown &s : m_shown)
        if (s.kind == kind)
            result.append(s.text);
    return result;
}

bool ScriptedPrompter::confirm(const QString &text, QWidget *)
{
    // Recording comes before the answer check, so even an unscripted confirmation shows up in
    // shown() and texts().
    m_shown.push_back({Kind::Confirmation, text});
    if (m_confirmAnswers.empty()) {
        // The failure is non-fatal, so the code under test carries on with the No answer.
        ADD_FAILURE() << "confirmation asked without a scripted answer: \"" << text.toStdString()
                      << "\" (answered No)";
        return false;
    }
    // Answers are used first in, first out, in the order the test scripted them.
    const bool yes = m_confirmAnswers.front();
    m_confirmAnswers.pop_front();
    return yes;
}

ui::Prompter::Answer ScriptedPrompter::ask(const QString &text, QWidget *)
{
    m_shown.push_back({Kind::Question, text});
    if (m_askAnswers.empty()) {
        ADD_FAILURE() << "question asked without a scripted answer: \"" << text.toStdString()
                      << "\" (answered Cancel)";
        return Answer::Cancel;
    }
    const Answer answer = m_askAnswers.front();
    m_askAnswers.pop_front();
    return answer;
}

void ScriptedPrompter::warning(const QString &text, QWidget *)
{
    m_shown.push_back({Kind::Warning, text});
}

void ScriptedPrompter::error(const QString &text, QWidget *)
{
    m_shown.push_back({Kind::Error, text});
}

void ScriptedPrompter::information(const QString &text, QWidget *)
{
    m_shown.push_back({Kind::Information, text});
}

void ScriptedPrompter::message(const QString &text, QWidget *)
{
    m_shown.push_back({Kind::Message, text});
}

// The three choosers share this method, but each passes its own queue, so a path scripted for
// open-file is never given to a save-file or folder chooser.
QString ScriptedPrompter::nextPath(std::deque<QString> &answers, Kind kind, const QString &caption)
{
    m_shown.push_back({kind, caption});
    if (answers.empty()) {
        ADD_FAILURE() << kindName(kind) << " shown without a scripted answer: \""
                      << caption.toStdString() << "\" (answered Cancel)";
        // This empty path matches the header's rule that an empty answer acts as Cancel.
        return {};
    }
    const QString path = answers.front();
    answers.pop_front();
    return path;
}

QString ScriptedPrompter::openFileName(const QString &caption, const QString &, const QString &,
                                       QWidget *)
{
    return nextPath(m_openAnswers, Kind::OpenFile, caption);
}

QString ScriptedPrompter::saveFileName(const QString &caption, const QString &, const QString &,
                                       QWidget *)
{
    return nextPath(m_saveAnswers, Kind::SaveFile, caption);
}

QString ScriptedPrompter::folder(const QString &caption, const QString &, QWidget *)
{
    return nextPath(m_folderAnswers, Kind::Folder, caption);
}

void PrintTo(ScriptedPrompter::Kind kind, std::ostream *os)
{
    *os << kindName(kind);
}

void PrintTo(const ScriptedPrompter::Shown &shown, std::ostream *os)
{
    *os << kindName(shown.kind) << " \"" << shown.text.toStdString() << '"';
}

// The current prompter is captured in the initializer, before the constructor body replaces it.
PrompterGuard::PrompterGuard(ui::Prompter &prompter)
    : m_previous(&ui::prompter())
{
    ui::setPrompter(&prompter);
}

PrompterGuard::~PrompterGuard()
{
    // Because each guard restores the prompter it found, nested guards unwind correctly when
    // destroyed in reverse order.
    ui::setPrompter(m_previous);
}

} // namespace testsupport
