#pragma once

#include "app/editorcontext.h"
#include "fixedlockkeys.h"
#include "memoryclipboard.h"
#include "pdfprinter.h"
#include "recordinglauncher.h"
#include "recordingstore.h"
#include "scriptedfetch.h"
#include "scriptedprompts.h"

#include <QTemporaryDir>

// Every service the editor needs, as test doubles over a real settings file and an empty
// program folder, a home folder for the per-user folders, and the editor context built on them.
struct EditorFixture {
    RecordingStore store;
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    MemoryClipboard clipboard;
    FixedLockKeys lockKeys;
    ScriptedFetch http;
    PdfPrinter printer;
    QTemporaryDir programFolder;
    QTemporaryDir userHome;
    EditorContext context{Services{store, launcher, prompts, clipboard, lockKeys, http, programFolder.path(),
                                   UserFolders({userHome.path(), {}, {}, {}}), printer}};

    // Writes the keys a later start would find, so start-up shows only the main window.
    void skipFirstRunTipsAndWelcome()
    {
        store.write("Options", "First Run", "0");
        store.write("Options", "Show Tips at Startup", "0");
        store.write("Options", "Startup Dialog", "0");
        store.writes.clear();
    }
};
