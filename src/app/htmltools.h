#pragma once

#include <functional>
#include <memory>

class CommandRegistry;
class EditorContext;
class EditorHost;
class ImportHtmlWindow;

// The HTML converter's commands: "Import HTML File" shows the import window (made once, kept
// while it is only hidden), "Parse HTML" shows it and converts the editor's selection.
void defineHtmlCommands(CommandRegistry &commands, EditorHost &host, EditorContext &context);

// The import window alone, for the converter-only start (/draxil): no editor behind it;
// "Done", "Cancel", "&Exit" and the close box run ended.
std::unique_ptr<ImportHtmlWindow> showConverterOnly(EditorContext &context, std::function<void()> ended);
