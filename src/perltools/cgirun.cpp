/*
 * Runs a CGI script's unsaved text under perl and turns the end of the run into a CgiResult. start
 * checks the folder and writes the run file, then builds the environment and body with
 * cgi::prepare. Only after all of that succeeds does it record m_runFile and m_script, which
 * onFinished reads when the ToolProcess reports back. onFinished parses the output, runs the
 * server checks, maps perl's messages, then removes the run file before emitting finished. Only
 * one run goes at a time.
 */
#include "cgirun.h"

#include "cgichecks.h"
#include "execution/runfile.h"
#include "platform/regularfile.h"
#include "shebangswitches.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The largest file a file field sends.
constexpr qint64 FieldFileLimit = qint64(256) << 20;

// With CR LF line ends the '\r' stays at the end of the returned text.
QString firstLineOf(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    return QString::fromUtf8(bytes.left(end < 0 ? bytes.size() : end));
}

} // namespace

CgiRun::CgiRun(const UserFolders &folders, QStringList editorEnvironment, QObject *parent)
    : QObject(parent), m_folders(folders), m_editorEnvironment(std::move(editorEnvironment)), m_process(this)
{
    connect(&m_process, &ToolProcess::finished, this, &CgiRun::onFinished);
}

CgiRun::~CgiRun()
{
    // A window closed during a run: the process group ends with m_process, the file goes here.
    removeRunFile();
}

cgi::ScriptPlace CgiRun::placeOf(const QString &scriptPath)
{
    if (scriptPath.isEmpty())
        return {QString(), QDir::homePath(), QStringLiteral("untitled.pl")};
    const QFileInfo file(scriptPath);
    return {file.absoluteFilePath(), file.absolutePath(), file.fileName()};
}

cgi::FileRead CgiRun::readFieldFile(const QString &path)
{
    const FileBytes file = readRegularFile(path, FieldFileLimit, QStringLiteral("sent"));
    return {file.ok, file.bytes, file.error};
}

bool CgiRun::start(const CgiScript &script, const cgi::Request &request, int timeoutMs, QString *error)
{
    // Refusing here keeps m_runFile and m_script intact for the run still going.
    if (m_process.isRunning()) {
        *error = tr("A run is still going on.");
        return false;
    }
    cgi::ScriptPlace place = placeOf(script.path);
    const QFileInfo folder(place.folder);
    // For a folder, isExecutable means it can be entered.
    if (!folder.isDir() || !folder.isExecutable()) {
        *error = tr("The script's folder %1 cannot be entered, so the script cannot run there.").arg(place.folder);
        return false;
    }
    const runfile::TempFilePlace runFile = runfile::placeTempFile(script.bytes, m_folders);
    if (!runFile.ok()) {
        *error = tr("The run file could not be written:\n%1").arg(runFile.error);
        return false;
    }
    if (place.path.isEmpty())
        place.path = runFile.path;
    const cgi::Prepared prepared = cgi::prepare(request, place, m_editorEnvironment, readFieldFile);
    if (!prepared.ok()) {
        QString ignored; // a leftover run file is no reason to hide why the request was refused
        // m_runFile is not set yet, so removeRunFile would not remove this file; it is removed
        // here instead.
        runfile::removeTempFile(runFile.path, &ignored);
        *error = prepared.error;
        return false;
    }
    // Set only once nothing can fail, so a refused start leaves the fields of an earlier run
    // untouched.
    m_runFile = runFile.path;
    m_script = script;

    ToolRequest tool;
    tool.program = QStringLiteral("perl");
    tool.debianPackage = QStringLiteral("perl");
    // The "#!" switches go before the run file, as perl expects them on its command line.
    tool.arguments = shebang::commandLineSwitches(firstLineOf(script.bytes));
    tool.arguments << m_runFile;
    tool.workingFolder = place.folder;
    tool.environment = prepared.environment;
    // The script sees only the prepared meta-variables, not the editor's own environment.
    tool.inheritEnvironment = false;
    tool.standardInput = prepared.body;
    tool.timeoutMs = timeoutMs;
    tool.outputCap = OutputCap;
    m_clock.start();
    m_process.start(tool);
    return true;
}

void CgiRun::stop()
{
    m_process.stop();
}

void CgiRun::removeRunFile()
{
    QString error;
    if (!m_runFile.isEmpty() && !runfile::removeTempFile(m_runFile, &error))
        qWarning("%s", qPrintable(error));
    m_runFile.clear();
}

void CgiRun::onFinished(const ToolResult &run)
{
    CgiResult result;
    result.elapsedMs = m_clock.elapsed();
    result.run = run;
    const QString name = placeOf(m_script.path).name;
    // An untitled script is named "untitled.pl", so it never runs as nph.
    result.response = cgi::parseResponse(run.standardOutput, name.startsWith(QLatin1String("nph-")));

    cgi::RunFacts facts;
    facts.firstLine = firstLineOf(m_script.bytes);
    facts.savedWithCrLf = m_script.savedWithCrLf;
    facts.standardOutput = run.standardOutput;
    facts.standardError = run.standardError;
    facts.response = result.response;
    facts.runnable = [](const QString &path) {
        const QFileInfo file(path);
        return file.isFile() && file.isExecutable();
    };
    facts.onPath = [this](const QString &program) { return ToolProcess::resolveProgram(program, m_editorEnvironment, false); };
    result.checks = cgi::serverChecks(facts);

    // Kept because removeRunFile below clears m_runFile.
    const QString runFile = m_runFile;
    const RunLineMap map(runfile::Scope::WholeScript, 1, m_script.lineCount, {runFile, QFileInfo(runFile).fileName()});
    result.errors = QString::fromUtf8(run.standardError);
    // With an untitled script the run file's path stays in the text, since there is no script path
    // to put in its place.
    if (!m_script.path.isEmpty())
        result.errors.replace(runFile, m_script.path);
    // A run that did not exit normally is parsed as if it had exited with status 1.
    result.messages = perlmessages::parse(QString::fromUtf8(run.standardError), run.exited() ? run.exitCode : 1, map.names());
    result.map = map;
    removeRunFile();
    emit finished(result);
}
