#include "support/ModalScript.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

ModalScript::ModalScript()
{
    // Polled rather than fired once: the code under test may let timers run (status texts let
    // queued events through) before its dialog is up.
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::tick);
    m_timer.start();
}

ModalScript::~ModalScript()
{
    for (const auto &step : m_steps)
        ADD_FAILURE() << "the dialog " << step.first.toStdString() << " never came up";
}

void ModalScript::expect(const QString &objectName, Action action)
{
    m_steps.emplace_back(objectName, std::move(action));
}

void ModalScript::tick()
{
    QWidget *dialog = QApplication::activeModalWidget();
    // A dialog whose action is running stays up while that action lets events through; a
    // disabled dialog is busy with what it was asked to do: it is acted on when it is done.
    if (m_acting || !dialog || !dialog->isVisible() || m_actingOn.contains(dialog) || !dialog->isEnabled())
        return;
    if (m_steps.empty() || m_steps.front().first != dialog->objectName()) {
        ADD_FAILURE() << "an unexpected modal dialog came up: "
                      << dialog->objectName().toStdString() << " (rejected)";
        if (auto *box = qobject_cast<QDialog *>(dialog))
            box->reject();
        else
            dialog->close();
        return;
    }
    Action action = std::move(m_steps.front().second);
    m_steps.pop_front();
    m_seen.append(dialog->objectName());
    // Queued, so that this tick is over when the action runs: a timer does not fire again while
    // its own handler runs, and the action may open the next dialog.
    QPointer<QWidget> target = dialog;
    m_acting = true;
    QMetaObject::invokeMethod(
        this,
        [this, target, action = std::move(action)] {
            m_acting = false;
            if (!target)
                return;
            m_actingOn.append(target);
            action(target);
            m_actingOn.removeAll(target);
        },
        Qt::QueuedConnection);
}

} // namespace testsupport
