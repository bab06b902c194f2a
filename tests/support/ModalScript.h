#pragma once
// Plays the user for the program's own modal dialogs (the ones run by exec()): each step waits
// until the dialog of its object name is the modal window on top, then acts on it, as a user
// would fill in and close it; a disabled dialog is busy and is waited for. A modal dialog that
// no step expects is rejected and fails the test, so that a test never hangs on a dialog.
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

namespace testsupport {

class ModalScript : public QObject
{
public:
    using Action = std::function<void(QWidget *dialog)>;

    ModalScript();
    // A step left unplayed fails the test: the dialog the test expected never came up.
    ~ModalScript() override;

    void expect(const QString &objectName, Action action);
    // The dialogs acted on, in order.
    const QStringList &seen() const { return m_seen; }

private:
    void tick();

    QTimer m_timer;
    std::deque<std::pair<QString, Action>> m_steps;
    QStringList m_seen;
    // An action is queued and has not run yet.
    bool m_acting = false;
    // The dialogs whose actions are running (a dialog may open another one while acted on).
    QList<QWidget *> m_actingOn;
};

} // namespace testsupport
