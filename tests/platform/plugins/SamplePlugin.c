/* A plug-in for the loader's tests. One source makes every variant the tests need: the compile
   definition SAMPLE_VARIANT picks how the plug-in behaves. */
#include "platform/plugins/ShelvistaPlugin.h"

#include <stddef.h>

#define NORMAL 0
#define NO_EXPORT 1
#define RETURNS_NULL 2
#define INIT_FAILS 3
#define TOO_NEW 4
#define DECLINES 5
#define ONE_INSTANCE 6
#define SMALL 7

static int clicks[2];

static void click(void *context)
{
    ++*(int *)context;
}

/* How often each of the two commands ran: read by the tests. */
__attribute__((visibility("default"))) int sampleClicks(int command)
{
    return clicks[command];
}

__attribute__((unused)) static int fails(void) { return 0; }

static const ShelvistaPluginCommand commands[] = {
    {"first", "Первая команда", "the first", click, &clicks[0]},
    {"second", "Second command", NULL, click, &clicks[1]},
};

__attribute__((unused)) static const ShelvistaPlugin plugin = {
#if SAMPLE_VARIANT == TOO_NEW
    SHELVISTA_PLUGIN_VERSION + 1,
#else
    SHELVISTA_PLUGIN_VERSION,
#endif
    "sample",
#if SAMPLE_VARIANT == ONE_INSTANCE
    1,
#else
    0,
#endif
#if SAMPLE_VARIANT == INIT_FAILS
    fails,
#else
    NULL,
#endif
#if SAMPLE_VARIANT == DECLINES
    fails,
#else
    NULL,
#endif
    NULL,
    2,
    commands,
};

#if SAMPLE_VARIANT == SMALL
__attribute__((visibility("default"))) const ShelvistaPlugin *mxSmallPlugInRegistration(void)
{
    return &plugin;
}
#elif SAMPLE_VARIANT != NO_EXPORT
__attribute__((visibility("default"))) const ShelvistaPlugin *mxPlugInRegistration(void)
{
#if SAMPLE_VARIANT == RETURNS_NULL
    return NULL;
#else
    return &plugin;
#endif
}
#endif
