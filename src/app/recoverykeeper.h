#pragma once

#include "document/recoveryfolder.h"
#include "document/recoveryschedule.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <functional>

class DocumentController;
class RichTextControl;

// How long the keeper waits after a change before taking a copy, and how long at most while
// changes keep coming.
struct RecoveryTiming {
    int quietMs = 2000;
    int longestDelayMs = 10000;
};

// Keeps a recovery copy of the script's text while it has unsaved changes. The text is taken on
// the event thread when the schedule says so and written on a worker thread, one write at a
// time. The copy goes once the changes are saved or let go, and when the editor ends normally.
// A copy that cannot be written is told once on the hint line; typing goes on regardless.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    RecoveryKeeper(RichTextControl &text, DocumentController &document, RecoveryFolder folder,
                   std::function<void(const QString &)> hint, QObject *parent, RecoveryTiming timing = {});
    // Waits for a write under way, then removes the copy.
    ~RecoveryKeeper() override;

    // Where this editor's copy lives (whether or not it exists now).
    QString copyPath() const;
    // Takes the text now and writes it, if there are unsaved changes; no wait for the schedule.
    void takeCopyNow();
    // Shows the text of a copy an ended editor left (claimed by whoever offered it) as this
    // editor's script, unsaved, and makes that file this editor's copy. Returns "" or why not.
    QString restore(const QString &file);

signals:
    // A write has finished; error is "" when the copy is on disk.
    void copyWritten(const QString &error);

private:
    void onChange();
    void onSettled();
    void startWrite();
    void onWriteFinished();
    void tellOnce(const QString &error);

    RichTextControl &m_text;
    DocumentController &m_document;
    RecoveryFolder m_folder;
    std::function<void(const QString &)> m_hint;
    QString m_fileName;
    RecoverySchedule m_schedule;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QFutureWatcher<QString> m_write;
    bool m_writing = false;
    bool m_writeAgain = false;   // changes came in while a write was under way
    bool m_removeAfter = false;  // the copy is to go once the write under way is done
    bool m_toldFailure = false;
};
