/*
 * Keeps the recovery copy in step with the text. Each change tells the schedule, and a single-shot
 * timer calls takeCopyNow when the schedule is due. The text is read on the event thread and
 * written through QtConcurrent, and three flags order the work around a write: m_writing blocks a
 * second write, m_writeAgain repeats the copy once it ends, and m_removeAfter deletes the file
 * once it ends. changesSettled from the document drops all pending work and removes the copy.
 */
#include "recoverykeeper.h"

#include "document/richtextcontrol.h"
#include "documentcontroller.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>

RecoveryKeeper::RecoveryKeeper(RichTextControl &text, DocumentController &document, RecoveryFolder folder,
                               std::function<void(const QString &)> hint, QObject *parent, RecoveryTiming timing)
    : QObject(parent), m_text(text), m_document(document), m_folder(std::move(folder)), m_hint(std::move(hint)),
      m_fileName(RecoveryCopy::fileName(QCoreApplication::applicationPid(), RecoveryCopy::newToken(),
                                        RecoveryCopy::Kind::Live)),
      m_schedule(timing.quietMs, timing.longestDelayMs)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::takeCopyNow);
    connect(&text, &RichTextControl::change, this, &RecoveryKeeper::onChange);
    connect(&document, &DocumentController::changesSettled, this, &RecoveryKeeper::onSettled);
    connect(&m_write, &QFutureWatcher<QString>::finished, this, &RecoveryKeeper::onWriteFinished);
}

RecoveryKeeper::~RecoveryKeeper()
{
    // The worker must finish first, or it could write the copy again after it was removed.
    m_write.waitForFinished();
    RecoveryFolder::remove(copyPath());
}

QString RecoveryKeeper::copyPath() const
{
    return m_folder.filePath(m_fileName);
}

void RecoveryKeeper::onChange()
{
    // Right after changed() the schedule has a due time, so it is read without a check; a time
    // already past gives 0. E.g. due at 12000 ms with the clock at 11500 ms gives a 500 ms wait,
    // and each change restarts the timer with the new wait.
    m_schedule.changed(m_clock.elapsed());
    m_timer.start(int(qMax<qint64>(0, *m_schedule.due() - m_clock.elapsed())));
}

void RecoveryKeeper::onSettled()
{
    // Nothing pending survives settling; a write already in flight cannot be stopped, so in that
    // case removal waits for onWriteFinished.
    m_schedule.clear();
    m_timer.stop();
    m_writeAgain = false;
    if (m_writing) {
        m_removeAfter = true;
        return;
    }
    tellOnce(RecoveryFolder::remove(copyPath()));
}

void RecoveryKeeper::takeCopyNow()
{
    m_schedule.clear();
    m_timer.stop();
    // The schedule and timer are cleared first either way; saved text needs no copy.
    if (!m_document.state().unsavedChanges)
        return;
    // Only one write runs at a time; a change during a write is remembered and copied when that
    // write ends.
    if (m_writing) {
        m_writeAgain = true;
        return;
    }
    startWrite();
}

void RecoveryKeeper::startWrite()
{
    const DocumentState &state = m_document.state();
    RecoveryHeader header;
    header.scriptPath = state.isUntitled() ? DocumentState::Untitled : state.path;
    header.format = state.format;
    header.diskStamp = m_document.diskStamp();
    header.pid = QCoreApplication::applicationPid();
    header.time = QDateTime::currentDateTimeUtc();
    // The one copy made on the event thread; the header is put before it on the worker.
    const QByteArray text = m_text.utf8Text();
    m_writing = true;
    // The lambda captures its own copies of the folder, name, header and text, so the worker uses
    // no member of the keeper.
    m_write.setFuture(QtConcurrent::run([folder = m_folder, name = m_fileName, header, text] {
        return folder.write(name, RecoveryCopy::fileBytes(header, text));
    }));
}

void RecoveryKeeper::onWriteFinished()
{
    m_writing = false;
    const QString error = m_write.result();
    tellOnce(error);
    // If both removal and a new copy are pending, the file goes first and takeCopyNow then checks
    // again for unsaved changes.
    if (m_removeAfter) {
        m_removeAfter = false;
        tellOnce(RecoveryFolder::remove(copyPath()));
    }
    if (m_writeAgain) {
        m_writeAgain = false;
        takeCopyNow();
    }
    // Emitted after any follow-up write has been started, carrying this write's error.
    emit copyWritten(error);
}

void RecoveryKeeper::tellOnce(const QString &error)
{
    // Only the first failure reaches the hint line during the keeper's life; later failures and
    // successes say nothing.
    if (error.isEmpty() || m_toldFailure)
        return;
    m_toldFailure = true;
    m_hint(QStringLiteral("Unsaved text cannot be kept for recovery: ") + error);
}

QString RecoveryKeeper::restore(const QString &file)
{
    RecoveryFolder::Read read = RecoveryFolder::read(file);
    // A copy that cannot be read is left where it is and the error is returned.
    if (!read.contents)
        return read.error;
    // Taken over before it is shown: from now on it is this editor's copy and goes with it.
    const QString error = RecoveryFolder::rename(file, copyPath());
    // If the rename fails, nothing is shown and the file keeps its old name.
    if (!error.isEmpty())
        return error;
    const RecoveryHeader &header = read.contents->header;
    m_document.restoreText(header.scriptPath, header.format, header.diskStamp, read.contents->utf8Text);
    return QString();
}
