#pragma once
// Loads the plug-ins of a folder (shared objects exporting mxPlugInRegistration or
// mxSmallPlugInRegistration) and reports their commands and their load failures.
#include "platform/plugins/ShelvistaPlugin.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLibrary;

namespace plugins {

// Why a file was not loaded.
enum LoadError {
    NoProblem = 0,
    CannotLoad = 1,       // the system could not load the library
    NoRegistration = 2,   // it exports neither registration function
    NoPlugin = 3,         // the registration function returned nothing
    InitFailed = 4,
    NewerVersion = 5,     // the plug-in needs a newer contract than this loader's
    Declined = 6,         // the plug-in declined to be loaded
    TooManyInstances = 7,
    KindNotEnabled = 8,
};

enum class Kind { Normal, Small };

struct Command {
    QString caption;
    QString hint;
    ShelvistaCommandClick click = nullptr;
    void *context = nullptr;

    void run() const;
};

class PluginLoader
{
public:
    PluginLoader();
    ~PluginLoader();
    PluginLoader(const PluginLoader &) = delete;
    PluginLoader &operator=(const PluginLoader &) = delete;

    bool smallEnabled = true;
    bool normalEnabled = true;

    // Called for each command of each loaded plug-in, in the plug-in's order.
    std::function<void(const Command &command)> OnNewAction;
    // Called for each file that could not be loaded, with its path and the reason.
    std::function<void(const QString &fileName, LoadError code)> OnLoadError;

    // Loads every file of `folder` (no subfolders) whose extension is "so" in any letter case, in
    // name order. A missing folder loads nothing and reports nothing.
    void loadFolder(const QString &folder);
    // Calls each plug-in's done and unloads every library.
    void unloadAll();
    int loadedCount() const { return int(m_loaded.size()); }

private:
    struct Loaded;
    LoadError load(const QString &path);

    std::vector<std::unique_ptr<Loaded>> m_loaded;
};

} // namespace plugins
