#pragma once

#include "textfilecodec.h"

#include <QString>

// What the editor knows of its script beside the text: where it lives, how it is stored on
// disk, whether the text differs from what was last read or written successfully, and what
// waits behind the save-changes prompt.
struct DocumentState {
    // What the save-changes prompt continues with once it is answered.
    enum class Pending { None, Close, Open, End, OpenPath };

    inline static const QString Untitled = QStringLiteral("Untitled");

    QString path;          // CurrentFile: "" at start, "Untitled" after a close
    TextFileFormat format; // the file's encoding and line-end style
    bool unsavedChanges = false;
    bool fromRichText = false; // the file is RTF, of which the editor holds only the text
    Pending pending = Pending::None;
    QString pendingPath;   // the path a pending OpenPath opens

    bool isUntitled() const { return path.isEmpty() || path == Untitled; }

    // The modified flag as the editor's other windows know it: "OPEN" while an open waits
    // behind the save-changes prompt, "NO" while the text has unsaved changes, else "YES".
    QString savedFlag() const
    {
        if (pending == Pending::Open)
            return QStringLiteral("OPEN");
        return unsavedChanges ? QStringLiteral("NO") : QStringLiteral("YES");
    }
};
