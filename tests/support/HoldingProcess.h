#pragma once
// Another program holding a local database, as a second instance of Shelvista on the same folder
// would: isql in a process of its own keeps the file attached through its embedded engine, which
// locks it against every other process, until the object goes.
#include <QProcess>
#include <QString>

class HoldingProcess
{
public:
    // Returns once the other process has the file; throws std::runtime_error when it cannot.
    explicit HoldingProcess(const QString &databasePath);
    ~HoldingProcess();
    HoldingProcess(const HoldingProcess &) = delete;
    HoldingProcess &operator=(const HoldingProcess &) = delete;

private:
    QProcess m_process;
};
