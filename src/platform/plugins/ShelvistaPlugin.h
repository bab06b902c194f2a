/* The plain C contract between Shelvista and its plug-ins: a plug-in is a shared object in the
   program's "plugins" folder that exports one of the two registration functions below. */
#ifndef SHELVISTA_PLUGIN_H
#define SHELVISTA_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* The contract version this program's loader speaks; a plug-in that needs a newer one is refused. */
#define SHELVISTA_PLUGIN_VERSION 1

typedef void (*ShelvistaCommandClick)(void *context);

/* One command of a plug-in: it becomes an item of the "Additional" menu. */
typedef struct ShelvistaPluginCommand {
    const char *name;          /* the command's own name */
    const char *caption;       /* UTF-8; shown as it stands, never translated */
    const char *hint;          /* UTF-8, may be null */
    ShelvistaCommandClick click;
    void *context;             /* handed to click */
} ShelvistaPluginCommand;

typedef struct ShelvistaPlugin {
    int version;               /* the contract version the plug-in needs */
    const char *name;          /* identifies the plug-in across files, for maxInstances */
    int maxInstances;          /* 0: no limit */
    int (*init)(void);         /* may be null; 0 means the initialisation failed */
    int (*accept)(void);       /* may be null; 0 means the plug-in declines to be loaded */
    void (*done)(void);        /* may be null; called before the library is unloaded */
    int commandCount;
    const ShelvistaPluginCommand *commands;
} ShelvistaPlugin;

/* A normal plug-in exports this; it returns its description or null. */
typedef const ShelvistaPlugin *(*ShelvistaRegistration)(void);
/* mxPlugInRegistration, or mxSmallPlugInRegistration for a small plug-in. */

#ifdef __cplusplus
}
#endif

#endif
