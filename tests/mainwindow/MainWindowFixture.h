#pragma once
// The main window started as the program starts it, in a program folder of its own. A library
// already in place spares a start the making of one; a first start finds none.
#include "mainwindow/UFrmMain.h"

#include "core/UFrmLogo.h"
#include "core/ULogin.h"
#include "core/UNewUser.h"
#include "core/UUsers.h"
#include "core/Uerrmess.h"
#include "database/UDMLibrary.h"
#include "database/UFrmPortal.h"
#include "database/Unewlibrary.h"
#include "platform/text/IniFile.h"
#include "support/AppFixture.h"
#include "support/NewLibrary.h"

#include <QFile>

class MainWindowTest : public AppFixture
{
protected:
    ~MainWindowTest() override
    {
        stop();
        delete DMLibrary;
        DMLibrary = nullptr;
    }

    TFrmMain &start(bool withLibrary = true)
    {
        if (withLibrary && !QFile::exists(homePath("Library/library.fdb"))) {
            QDir().mkpath(homePath("Library"));
            QFile::copy(templateLibraryPath(), homePath("Library/library.fdb"));
        }
        // As the program's entry does, before the first window.
        TApp::ApplyFontOfSettings();
        window = new TFrmMain;
        window->show();
        return *window;
    }

    // Ends a run without the close query, freeing what start-up made.
    void stop()
    {
        delete window;
        window = nullptr;
        delete App;
        App = nullptr;
        for (QWidget *made : std::initializer_list<QWidget *>{FrmLogo, frmerrmess, FrmPortal, frmNewLibrary,
                                                              frmLogin, frmUsers, frmNewUser})
            delete made;
        frmLogin = nullptr;
        frmUsers = nullptr;
        frmNewUser = nullptr;
        FrmLogo = nullptr;
        frmerrmess = nullptr;
        FrmPortal = nullptr;
        frmNewLibrary = nullptr;
    }

    QString setting(const QString &section, const QString &key) const
    {
        return text::IniFile(homePath("tomestack.ini")).readString(section, key, "<missing>");
    }

    TFrmMain *window = nullptr;
};
