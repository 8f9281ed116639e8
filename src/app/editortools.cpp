/*
 * Runs each tool's command definer in table order against one registry, host and context, so every
 * tool has attached its handlers to the shared registry by the time defineToolCommands returns to
 * its caller.
 */
#include "editortools.h"

#include "accessorytools.h"
#include "browsertools.h"
#include "cgitools.h"
#include "edittools.h"
#include "filetools.h"
#include "helptools.h"
#include "htmltools.h"
#include "librarytools.h"
#include "optiontools.h"
#include "perldoctools.h"
#include "printtools.h"
#include "programtools.h"
#include "snippettools.h"
#include "tidytools.h"
#include "wizardtools.h"

namespace {
using DefineCommands = void (*)(CommandRegistry &, EditorHost &, EditorContext &);

// Definers run in exactly this order, one call each; a tool whose definer is not listed here gets
// no handlers for its commands.
constexpr DefineCommands Definers[] = {
    defineFileCommands,    definePrintCommands,   defineEditCommands,    defineAccessoryCommands,
    defineProgramCommands, defineHtmlCommands,    defineBrowserCommands, defineSnippetCommands,
    defineLibraryCommands, defineWizardCommands,  defineOptionCommands,  defineHelpCommands,
    defineTidyCommands,
    definePerlDocCommands,
    defineCgiCommands,
};
} // namespace

void defineToolCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context)
{
    // Each definer receives the same three references; none of them is copied per tool.
    for (DefineCommands define : Definers)
        define(commands, host, context);
}
