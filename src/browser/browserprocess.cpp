/*
 * Runs the browser program as a child process and speaks the line protocol with it. open and
 * showPage start the process when none is running, and open sends the window size settings before
 * each open message. Output is fed to a Reader and each message is dispatched. Page events become
 * signals, and set messages reach the settings only for the window size keys. When the process
 * ends, its remaining output is read and ended() reports a failure text, empty on a clean exit.
 */
#include "browserprocess.h"

#include "settings/settings.h"

#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

namespace {

// The settings a browser window reads and writes; nothing else the program sends is stored.
const SettingKey WindowKeys[] = {keys::BrowserWidth, keys::BrowserHeight};

// A linear search over the window keys; null for any other pair, which receive then refuses.
const SettingKey *windowKey(const QString &section, const QString &name)
{
    for (const SettingKey &key : WindowKeys) {
        if (section == QLatin1String(key.section) && name == QLatin1String(key.name))
            return &key;
    }
    return nullptr;
}

// How long the program may take to close its windows once the editor ends.
constexpr int EndingMs = 3000;
// An error line longer than this is kept only up to here for the message.
constexpr qsizetype ErrorLineLimit = 500;

} // namespace

BrowserProcess::BrowserProcess(QString program, SettingsStore &settings, QObject *parent)
    : QObject(parent), m_program(std::move(program)), m_settings(settings)
{
}

BrowserProcess::~BrowserProcess()
{
    if (!m_process)
        return;
    QProcess *process = m_process;
    // Settings the closing windows send still arrive while waiting; the end is no failure.
    disconnect(process, &QProcess::finished, this, nullptr);
    // Closing the program's input lets it end. It gets EndingMs to do so, is then killed and
    // waited for once more.
    process->closeWriteChannel();
    if (!process->waitForFinished(EndingMs)) {
        process->kill();
        process->waitForFinished(EndingMs);
    }
}

qint64 BrowserProcess::processId() const
{
    // Zero while no process is running.
    return m_process ? m_process->processId() : 0;
}

bool BrowserProcess::open(const QString &address, const QPoint &near, QString &error)
{
    // Starts the program on first use or after it has ended; if the start fails, error is set and
    // nothing is sent.
    if (!m_process && !start(error))
        return false;
    // The sizes go out before every open, so each new window reads the editor's current values
    // rather than ones sent earlier.
    for (const SettingKey &key : WindowKeys) {
        const QString section = QLatin1String(key.section);
        const QString name = QLatin1String(key.name);
        send({browserchannel::Set, section, name, m_settings.read(section, name)});
    }
    send({browserchannel::Open, address, QString::number(near.x()), QString::number(near.y())});
    return true;
}

bool BrowserProcess::showPage(const QString &id, const QString &file, const QString &type, const QString &base,
                              const QString &caption, const QPoint &near, QString &error)
{
    if (!m_process && !start(error))
        return false;
    send({browserchannel::Page, id, file, type, base, caption, QString::number(near.x()), QString::number(near.y())});
    return true;
}

void BrowserProcess::closePage(const QString &id)
{
    // With no process running, nothing is started just to close a view.
    if (m_process)
        send({browserchannel::PageClose, id});
}

bool BrowserProcess::start(QString &error)
{
    const QFileInfo file(m_program);
    // A missing or non-executable file is reported before any process object is made.
    if (!file.isFile() || !file.isExecutable()) {
        error = QStringLiteral("The browser program %1 is missing or cannot be run.").arg(m_program);
        return false;
    }
    auto *process = new QProcess(this);
    process->setProgram(m_program);
    // Should the editor die without closing the input (killed), the program ends as well.
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(process, &QProcess::readyReadStandardOutput, this, &BrowserProcess::readOutput);
    connect(process, &QProcess::readyReadStandardError, this, &BrowserProcess::readErrors);
    connect(process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        finished(exitCode, status == QProcess::CrashExit);
    });
    process->start();
    // Blocks until the program runs or fails. On failure the process object is deleted and
    // m_process stays null, so the next call tries again.
    if (!process->waitForStarted()) {
        error = QStringLiteral("The browser program %1 could not be started: %2.").arg(m_program, process->errorString());
        delete process;
        return false;
    }
    m_process = process;
    // A fresh Reader drops any partial line left over from an earlier run.
    m_reader = browserchannel::Reader();
    m_lastErrorLine.clear();
    m_errorLine.clear();
    return true;
}

void BrowserProcess::send(const QStringList &message)
{
    // A program that has just ended takes nothing more; finished() reports that.
    m_process->write(browserchannel::encode(message));
}

void BrowserProcess::readOutput()
{
    // Complete lines are dispatched at once; a partial one waits for more output.
    m_reader.feed(m_process->readAllStandardOutput());
    while (const auto message = m_reader.next())
        receive(*message);
}

// The program's error output (the web engine's messages among it) goes on to the editor's,
// and its last line is kept for the message should the program fail.
void BrowserProcess::readErrors()
{
    const QByteArray bytes = m_process->readAllStandardError();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    // Each error line is cut at ErrorLineLimit bytes, and only the last non-blank complete line is
    // kept, so a trailing blank line does not erase it.
    for (const char c : bytes) {
        if (c == '\n') {
            if (!m_errorLine.trimmed().isEmpty())
                m_lastErrorLine = m_errorLine.trimmed();
            m_errorLine.clear();
        } else if (m_errorLine.size() < ErrorLineLimit) {
            m_errorLine += c;
        }
    }
}

void BrowserProcess::receive(const browserchannel::Received &message)
{
    const QStringList &fields = message.fields;
    // Each page message is matched by its exact field count. pageform needs id, method, action and
    // enctype, then name and value pairs, so the total is odd and at least five: 5 fields carry no
    // form fields, 7 carry one pair.
    if (message.error.isEmpty() && fields.size() == 3 && fields.first() == browserchannel::PageShown) {
        emit pageShown(fields.at(1), fields.at(2) == QLatin1String("1"));
        return;
    }
    if (message.error.isEmpty() && fields.size() >= 5 && fields.size() % 2 == 1 && fields.first() == browserchannel::PageForm) {
        emit pageForm(fields.at(1), fields.at(2), fields.at(3), fields.at(4), fields.mid(5));
        return;
    }
    if (message.error.isEmpty() && fields.size() == 3 && fields.first() == browserchannel::PageLink) {
        emit pageLink(fields.at(1), fields.at(2));
        return;
    }
    // Anything left that is not a four-field "set" is refused with a warning and otherwise
    // ignored.
    if (!message.error.isEmpty() || fields.size() != 4 || fields.first() != browserchannel::Set) {
        qWarning("The browser program sent a message the editor does not take: %s",
                 qPrintable(message.error.isEmpty() ? fields.value(0) : message.error));
        return;
    }
    // Only the window size keys are written, so the browser's messages change no other setting.
    if (!windowKey(fields.at(1), fields.at(2))) {
        qWarning("The browser program sent a setting the editor does not take: %s/%s", qPrintable(fields.at(1)),
                 qPrintable(fields.at(2)));
        return;
    }
    m_settings.write(fields.at(1), fields.at(2), fields.at(3));
}

void BrowserProcess::finished(int exitCode, bool crashed)
{
    // Output still buffered is read first, so messages and error lines sent just before the end
    // are still handled.
    readOutput();
    readErrors();
    // deleteLater, because this runs inside the process's own finished signal; m_process goes null
    // at once, so the next open starts a new process.
    m_process->deleteLater();
    m_process = nullptr;
    QString failure;
    if (crashed)
        failure = QStringLiteral("The browser program %1 ended abnormally.").arg(m_program);
    else if (exitCode != 0)
        failure = QStringLiteral("The browser program %1 ended with exit code %2.").arg(m_program).arg(exitCode);
    // The unfinished last error line is used when it holds text; otherwise the last complete one
    // is used.
    const QByteArray last = m_errorLine.trimmed().isEmpty() ? m_lastErrorLine : m_errorLine.trimmed();
    if (!failure.isEmpty() && !last.isEmpty())
        failure += QStringLiteral(" It said: ") + QString::fromLocal8Bit(last);
    // ended carries an empty text when the program exits with code 0 and does not crash.
    emit ended(failure);
}
