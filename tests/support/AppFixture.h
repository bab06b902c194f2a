#pragma once
// A program folder of its own for each test: SHELVISTA_HOME and SHELVISTA_SHARED point at a fresh
// temporary folder, optionally with a settings file and language files, and App is made there.
#include "core/UApp.h"
#include "core/UFrmLogo.h"
#include "core/Uerrmess.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class AppFixture : public ::testing::Test
{
protected:
    AppFixture()
        : guard(prompter)
    {
        home.setAutoRemove(true);
        qputenv("SHELVISTA_HOME", home.path().toUtf8());
        qputenv("SHELVISTA_SHARED", home.path().toUtf8());
    }

    ~AppFixture() override
    {
        delete App;
        App = nullptr;
        delete FrmLogo;
        FrmLogo = nullptr;
        delete frmerrmess;
        frmerrmess = nullptr;
        qunsetenv("SHELVISTA_HOME");
        qunsetenv("SHELVISTA_SHARED");
    }

    QString homePath(const QString &name) const { return home.path() + QLatin1Char('/') + name; }

    void writeFile(const QString &name, const QByteArray &content) const
    {
        QDir().mkpath(QFileInfo(homePath(name)).absolutePath());
        QFile file(homePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    TApp &makeApp()
    {
        App = new TApp;
        return *App;
    }

    QTemporaryDir home;
    testsupport::ScriptedPrompter prompter;
    testsupport::PrompterGuard guard;
};
