#include "platform/ui/Prompter.h"

#include "platform/ui/QtPrompter.h"

namespace ui {
namespace {

Prompter *g_installed = nullptr;

} // namespace

Prompter &prompter()
{
    static QtPrompter qtPrompter;
    return g_installed ? *g_installed : qtPrompter;
}

void setPrompter(Prompter *prompter)
{
    g_installed = prompter;
}

} // namespace ui
