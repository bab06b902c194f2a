/*
 * Loads shared-object plug-ins from a folder and keeps each accepted one in a Loaded record that
 * owns its QLibrary. Each plug-in's commands are reported through OnNewAction and each failed file
 * through OnLoadError. load runs a fixed series of checks, and any refusal after the library has
 * loaded unloads it again. unloadAll, which the destructor also runs, calls each plug-in's done
 * and unloads the libraries newest first.
 */
#include "platform/plugins/PluginLoader.h"

#include <QDir>
#include <QLibrary>

namespace plugins {

// Owns the library so that plugin, which points into it, and the command pointers reported from it
// stay valid while the record lives; name is what maxInstances counts.
struct PluginLoader::Loaded {
    std::unique_ptr<QLibrary> library;
    const ShelvistaPlugin *plugin = nullptr;
    QString name;
};

void Command::run() const
{
    // A command without click does nothing when run.
    if (click)
        click(context);
}

PluginLoader::PluginLoader() = default;

PluginLoader::~PluginLoader()
{
    unloadAll();
}

void PluginLoader::loadFolder(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Name order decides which files sharing a plug-in name get in when maxInstances limits them:
    // the earlier names win.
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (file.suffix().compare(QLatin1String("so"), Qt::CaseInsensitive) != 0)
            continue;
        const LoadError code = load(file.absoluteFilePath());
        if (code != NoProblem && OnLoadError)
            OnLoadError(file.absoluteFilePath(), code);
    }
}

LoadError PluginLoader::load(const QString &path)
{
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load())
        return CannotLoad;
    // The normal symbol is tried first, so a library exporting both registration functions counts
    // as Normal.
    Kind kind = Kind::Normal;
    auto registration = reinterpret_cast<ShelvistaRegistration>(library->resolve("mxPlugInRegistration"));
    if (!registration) {
        registration = reinterpret_cast<ShelvistaRegistration>(library->resolve("mxSmallPlugInRegistration"));
        kind = Kind::Small;
    }
    // Every refusal from here on unloads the library first; CannotLoad returns earlier because
    // nothing was loaded.
    const auto refuse = [&](LoadError code) {
        library->unload();
        return code;
    };
    if (!registration)
        return refuse(NoRegistration);
    if ((kind == Kind::Small && !smallEnabled) || (kind == Kind::Normal && !normalEnabled))
        return refuse(KindNotEnabled);
    const ShelvistaPlugin *plugin = registration();
    if (!plugin)
        return refuse(NoPlugin);
    // Equal or older contract versions pass: a plug-in needing 2 is refused by a loader speaking
    // 1.
    if (plugin->version > SHELVISTA_PLUGIN_VERSION)
        return refuse(NewerVersion);
    const QString name = QString::fromUtf8(plugin->name ? plugin->name : "");
    // Counts loaded plug-ins with the same name; with maxInstances 1 and one already loaded, 1 >=
    // 1 refuses the file. A null name counts as "".
    if (plugin->maxInstances > 0) {
        int instances = 0;
        for (const auto &loaded : m_loaded)
            instances += loaded->name == name ? 1 : 0;
        if (instances >= plugin->maxInstances)
            return refuse(TooManyInstances);
    }
    // accept is asked before init, so a plug-in that declines is never initialised.
    if (plugin->accept && !plugin->accept())
        return refuse(Declined);
    if (plugin->init && !plugin->init())
        return refuse(InitFailed);

    // Stored before its commands are reported, so loadedCount already includes it during
    // OnNewAction.
    auto loaded = std::make_unique<Loaded>();
    loaded->library = std::move(library);
    loaded->plugin = plugin;
    loaded->name = name;
    m_loaded.push_back(std::move(loaded));
    // A null commands array reports nothing, whatever commandCount says.
    for (int i = 0; i < plugin->commandCount && plugin->commands; ++i) {
        const ShelvistaPluginCommand &c = plugin->commands[i];
        if (OnNewAction)
            OnNewAction({QString::fromUtf8(c.caption ? c.caption : ""), QString::fromUtf8(c.hint ? c.hint : ""),
                         c.click, c.context});
    }
    return NoProblem;
}

void PluginLoader::unloadAll()
{
    // Reverse order: the newest plug-in gets done first.
    for (auto it = m_loaded.rbegin(); it != m_loaded.rend(); ++it) {
        if ((*it)->plugin->done)
            (*it)->plugin->done();
        (*it)->library->unload();
    }
    m_loaded.clear();
}

} // namespace plugins
