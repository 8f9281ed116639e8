/*
 * Tests the HTML import window through Qt Test by driving its controls and menu actions by object
 * name. Each slot builds a Fixture that connects the window to scripted prompts, an in-memory
 * clipboard and a scripted HTTP fetch; a few slots instead use a real network fetch against a
 * local HTTP server. The slots then check the preview text, the status line, the recorded prompts
 * and requests, and the emitted signals. The expected strings show the conversion rules: a
 * backslash before quotes, `$` and `@`, an optional `print "` prefix and an optional `\n";`
 * suffix. Slots ending in `_data` supply rows to the slot of the same name.
 */
#include "document/richtextcontrol.h"
#include "htmlconv/importhtmlwindow.h"
#include "localhttpserver.h"
#include "memoryclipboard.h"
#include "scriptedfetch.h"
#include "scriptedprompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Only the start of the warning shown when a source cannot be opened; the reason follows it, so
// tests check with startsWith rather than equality.
const QString OpenError = QStringLiteral("Error encountered while trying to open file, please retry.");

// The window with doubles behind it, and what it handed to the editor.
struct Fixture {
    // Records every message and file request, and answers file dialogs from what was queued.
    ScriptedPrompts prompts;
    MemoryClipboard clipboard;
    // Returns its `answer` to every fetch and records each request's address, timeout and size
    // limit.
    ScriptedFetch http;
    // Texts the window passed to the editor's insert callback, in order.
    QStringList inserted;
    // Texts passed to the editor's hint callback, in order.
    QStringList hints;
    // Holds the source and output files; it is removed together with the fixture.
    QTemporaryDir folder;
    // Declared last, so it is destroyed before the members above it that were handed to it.
    std::unique_ptr<ImportHtmlWindow> window;

    // With realFetch, the window fetches through it instead of the scripted double.
    explicit Fixture(bool withEditor = true, HttpFetch *realFetch = nullptr)
    {
        // Left empty when withEditor is false, which builds the converter-only window (Save As in
        // place of Import Into Editor).
        std::optional<ImportHtmlWindow::Editor> editor;
        if (withEditor)
            editor = ImportHtmlWindow::Editor{[this](const QString &text) { inserted << text; },
                                              [this](const QString &text) { hints << text; }};
        // When realFetch is given, the scripted `http` is never used, so its request list stays
        // empty.
        window = std::make_unique<ImportHtmlWindow>(
            ImportHtmlWindow::Services{prompts, clipboard, realFetch ? *realFetch : http}, editor);
    }

    // Finds a control by object name and aborts the whole run if it is absent, so callers can
    // dereference the result without checking.
    template <typename T = QWidget> T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QLineEdit *field() const { return child<QLineEdit>("InFile"); }
    RichTextControl *preview() const { return child<RichTextControl>("ImWin"); }
    QString status() const { return window->status(); }
    void click(const char *button) const { child<QPushButton>(button)->click(); }
    void trigger(const char *item) const { child<QAction>(item)->trigger(); }

    // Truncates any file of the same name, so repeated calls with one name replace its content;
    // aborts on an open failure or a short write.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Converts the source through a file, as "Process HTML" does.
    void process(const QByteArray &source)
    {
        // Always reuses "page.html", so a second process call overwrites the first source.
        field()->setText(writeFile(QStringLiteral("page.html"), source));
        click("Command5");
    }
};

// Gives a marker instead of empty bytes when the file cannot be read, so a comparison fails
// visibly rather than matching an empty expectation.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestImportHtmlWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs controls once for each window variant.
    void controls_data()
    {
        QTest::addColumn<bool>("withEditor");
        QTest::newRow("with the editor") << true;
        QTest::newRow("converter only") << false;
    }
    void controls()
    {
        QFETCH(bool, withEditor);
        Fixture f(withEditor);
        f.window->show();
        QCOMPARE(f.window->objectName(), QStringLiteral("ImportHtml"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("DRAXIL For Windows"));
        QCOMPARE(f.status(), QStringLiteral("DRAXIL 32 Ready..."));
        // Import Into Editor and Save As occupy the same geometry, and only one of them is shown,
        // depending on whether an editor was given.
        QCOMPARE(f.child<QPushButton>("Command2")->isVisible(), withEditor);
        QCOMPARE(f.child<QPushButton>("Command8")->isVisible(), !withEditor);
        QCOMPARE(f.child<QPushButton>("Command8")->geometry(), f.child<QPushButton>("Command2")->geometry());
        // In the last entry, the C++ escapes make the expected caption read: Add \n";
        const QList<QPair<const char *, QString>> captions{
            {"Label1", "HTML File or URL To Import"}, {"Label2", "Converted HTML Document Preview"},
            {"Command6", "Browse"}, {"Command5", "Process HTML"}, {"Command7", "Copy To Clipboard"},
            {"Command3", "Cancel"}, {"Command4", "Done"}, {"Command2", "Import Into Editor"}, {"Command8", "Save As"},
            {"dollarsign", "Treat $ As Special Char"}, {"AtSign", "Treat @ As Special Char."},
            {"AddPrint", "Add print statement"}, {"AddCR", "Add \\n\";"}};
        for (const auto &[name, caption] : captions) {
            const QWidget *control = f.child(name);
            // Check boxes and push buttons both derive from QAbstractButton, so any control that
            // is not a QLabel is read as a button.
            const QString text = control->inherits("QLabel") ? static_cast<const QLabel *>(control)->text()
                                                              : static_cast<const QAbstractButton *>(control)->text();
            QCOMPARE(text, caption);
        }
        // By default `@` and `$` are escaped, and neither the print prefix nor the line-end suffix
        // is added.
        QVERIFY(f.child<QCheckBox>("AtSign")->isChecked());
        QVERIFY(f.child<QCheckBox>("dollarsign")->isChecked());
        QVERIFY(!f.child<QCheckBox>("AddPrint")->isChecked());
        QVERIFY(!f.child<QCheckBox>("AddCR")->isChecked());
        QVERIFY(f.child<QLabel>("Label3")->text().contains(QLatin1String("1.61")));
    }

    // The rows cover both entry points (the button and the Conversion menu), the escaping rules
    // and the two decodings a file can get.
    void processFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("entry");
        // Example: `<a href="x">$5 @home</a>` becomes `<a href=\"x\">\$5 \@home</a>`, with one
        // backslash before each quote, `$` and `@`.
        QTest::newRow("html") << QByteArray("<a href=\"x\">$5 @home</a>") << false
                              << "<a href=\\\"x\\\">\\$5 \\@home</a>" << "Command5";
        // With print on, `print "` is prepended, and the closing quote of the source is escaped
        // like any other.
        QTest::newRow("UTF-8, print, Conversion menu")
            << QByteArray("caf\xc3\xa9 \"") << true << QStringLiteral("print \"caf\u00e9 \\\"") << "mnuProc";
        // These bytes are not valid UTF-8, so the expected text is their Windows-1252 reading.
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80") << false << QStringLiteral("caf\u00e9 \u20ac")
                                      << "Command5";
        // An empty source still gets the prefix, giving just `print "`.
        QTest::newRow("empty file, print") << QByteArray() << true << "print \"" << "Command5";
    }
    void processFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, print);
        QFETCH(QString, expected);
        QFETCH(QString, entry);
        Fixture f;
        f.child<QCheckBox>("AddPrint")->setChecked(print);
        f.field()->setText(f.writeFile(QStringLiteral("page.html"), bytes));
        // Moves the field's cursor to the end, so the later check that conversion returns it to 0
        // actually shows a change.
        f.field()->end(false);
        if (entry == QLatin1String("mnuProc"))
            f.trigger("mnuProc");
        else
            f.click("Command5");
        // After conversion, the selection starts at 0, the progress bar is back at 0, and no
        // message appears. A plain path never reaches the fetch.
        QCOMPARE(f.preview()->text(), expected);
        QCOMPARE(f.preview()->selStart(), 0);
        QCOMPARE(f.status(), QStringLiteral("Conversion Complete..."));
        QCOMPARE(f.field()->cursorPosition(), 0);
        QCOMPARE(f.child<QProgressBar>("Progress2")->value(), 0);
        QVERIFY(f.prompts.messages.isEmpty());
        QVERIFY(f.http.requests.isEmpty());
    }

    // A web address is recognised by its scheme in any case; anything else names a file.
    void webAddressOrFile_data()
    {
        // The rows cover every letter case of http and https, plus entries that must be read as
        // file names.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("http:") << "http://example.org/a.html" << true;
        QTest::newRow("HTTP:") << "HTTP://EXAMPLE.ORG/" << true;
        QTest::newRow("Http: mixed case") << "Http://example.org/" << true;
        QTest::newRow("https:") << "https://example.org/" << true;
        QTest::newRow("hTtPs: mixed case") << "hTtPs://example.org/" << true;
        QTest::newRow("no colon: a file") << "http.html" << false;
        QTest::newRow("other scheme: a file") << "ftp://example.org/" << false;
        QTest::newRow("empty field: a file") << "" << false;
    }
    void webAddressOrFile()
    {
        QFETCH(QString, field);
        QFETCH(bool, fetched);
        Fixture f;
        // The answer's fields are success, body and error text; this body contains quotes, so
        // escaping can be seen on fetched text.
        f.http.answer = {true, "<b>\"hi\"</b>", {}, {}};
        f.field()->setText(field);
        // The test never creates these file names, so opening them is expected to fail with the
        // open warning.
        if (!fetched)
            f.prompts.expectMessage(OpenError);
        f.click("Command5");
        if (fetched) {
            QCOMPARE(f.http.requests.size(), 1);
            QCOMPARE(f.http.requests.at(0).address, field);
            // A fetch is requested with a 30000 ms timeout and a size cap of at most 256 * 1024 *
            // 1024 = 268435456 bytes.
            QCOMPARE(f.http.requests.at(0).timeoutMs, 30000);
            QVERIFY(f.http.requests.at(0).sizeLimit <= 256 * 1024 * 1024);
            // Fetched text is converted like file text, so each quote gets a backslash.
            QCOMPARE(f.preview()->text(), QStringLiteral("<b>\\\"hi\\\"</b>"));
            QVERIFY(f.prompts.messages.isEmpty());
        } else {
            QVERIFY(f.http.requests.isEmpty());
            QCOMPARE(f.prompts.messages.size(), 1);
            QVERIFY(f.prompts.messages.at(0).text.startsWith(OpenError));
        }
    }

    // A source that cannot be read converts nothing: one message with the reason, the preview
    // keeps its text.
    void unreadableSourceConvertsNothing_data()
    {
        QTest::addColumn<QString>("name");
        // The make column says how the test creates the path: as a FIFO, as a 3 GiB file, or not
        // at all.
        QTest::addColumn<QString>("make"); // "fifo", "3 GiB" (sparse) or "" (nothing)
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "missing.html" << "" << "No such file or directory";
        QTest::newRow("a folder") << "." << "" << "It is a folder, not a file.";
        // An empty field is reported the same way as a missing file.
        QTest::newRow("empty field") << "" << "" << "No such file or directory";
        QTest::newRow("a pipe") << "pipe.html" << "fifo" << "It is a pipe (FIFO), not a file that can be imported.";
        // Only the tail of the too-large reason is checked.
        QTest::newRow("too large") << "huge.html" << "3 GiB" << "can be imported.";
    }
    void unreadableSourceConvertsNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, make);
        QFETCH(QString, reason);
        Fixture f;
        // Puts known text in the preview first, so the test can show that a failed source leaves
        // it untouched.
        f.process("first \"page\"");
        const QString before = f.preview()->text();
        // Keeps the empty row as an empty field instead of joining it to the folder path.
        const QString path = name.isEmpty() ? name : f.folder.filePath(name);
        if (make == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (make == QLatin1String("3 GiB")) {
            QFile huge(path);
            // Extends the file to 3 << 30 = 3221225472 bytes by resizing rather than by writing
            // data.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(3) << 30));
        }
        f.field()->setText(path);
        f.prompts.expectMessage(OpenError);
        f.trigger("mnuProc");
        QCOMPARE(f.prompts.messages.size(), 1);
        const Prompts::Message &message = f.prompts.messages.at(0);
        QVERIFY2(message.text.startsWith(OpenError), qPrintable(message.text));
        QVERIFY2(message.text.contains(reason), qPrintable(message.text));
        QVERIFY2(!message.text.contains(QLatin1String("edited")), qPrintable(message.text));
        // The failure warning carries its own title and the warning icon.
        QCOMPARE(message.title, QStringLiteral("KOR Velmora"));
        QCOMPARE(message.icon, Prompts::Icon::Warning);
        QCOMPARE(f.preview()->text(), before);
    }

    // A page is decoded by the charset its server or its <meta> tag declares; without one, like
    // a file: UTF-8 when it is valid UTF-8, else Windows-1252.
    void webPageDecoding_data()
    {
        // Each row pairs a Content-Type header (possibly empty) with raw body bytes and the
        // preview text expected after decoding.
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("preview");
        QTest::newRow("undeclared Windows-1252") << QByteArray("text/html") << QByteArray("<p>caf\xe9 \x80</p>")
                                                 << QStringLiteral("<p>caf\u00e9 \u20ac</p>");
        QTest::newRow("undeclared UTF-8") << QByteArray("text/html") << QByteArray("<p>caf\xc3\xa9</p>")
                                          << QStringLiteral("<p>caf\u00e9</p>");
        QTest::newRow("no type") << QByteArray() << QByteArray("caf\xe9") << QStringLiteral("caf\u00e9");
        // Read as Latin-1, the two UTF-8 bytes of é become two characters, which is what the
        // expected string shows.
        QTest::newRow("header declares Latin-1 over UTF-8 bytes")
            << QByteArray("text/html; charset=iso-8859-1") << QByteArray("caf\xc3\xa9") << QStringLiteral("caf\u00c3\u00a9");
        QTest::newRow("<meta> declares Windows-1252 over UTF-8 bytes")
            << QByteArray("text/html") << QByteArray("<meta charset=windows-1252>caf\xc3\xa9")
            << QStringLiteral("<meta charset=windows-1252>caf\u00c3\u00a9");
        // The declared UTF-8 wins over the fallback, so the invalid byte becomes the U+FFFD
        // replacement character and is not read as Windows-1252.
        QTest::newRow("<meta> declares UTF-8 over a Windows-1252 byte")
            << QByteArray("text/html") << QByteArray("<meta charset=utf-8>caf\xe9")
            << QStringLiteral("<meta charset=utf-8>caf\ufffd");
    }
    void webPageDecoding()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, preview);
        LocalHttpServer server;
        // An empty type sends no Content-Type line at all, rather than an empty one.
        const QByteArray header = contentType.isEmpty() ? QByteArray() : "Content-Type: " + contentType + "\r\n";
        server.answers.insert("/page", {LocalHttpServer::response("200 OK", header, body)});
        // A real network fetch, so the page really travels over HTTP from the local server and the
        // scripted fetch is bypassed.
        NetworkHttpFetch http;
        Fixture f(true, &http);
        f.field()->setText(server.url("/page"));
        f.click("Command5");
        QVERIFY(f.prompts.messages.isEmpty());
        QCOMPARE(f.preview()->text(), preview);
    }

    // A page larger than can be held is refused as soon as its size is announced.
    void oversizedPageConvertsNothing()
    {
        LocalHttpServer server;
        // Announces a body of 10,000,000,000 bytes, far above the 256 MiB cap checked earlier.
        server.answers.insert("/huge", {LocalHttpServer::head("200 OK", "Content-Length: 10000000000\r\n"), 0, 0, false});
        NetworkHttpFetch http;
        Fixture f(true, &http);
        f.process("kept");
        f.field()->setText(server.url("/huge"));
        f.prompts.expectMessage(QStringLiteral("can be fetched"));
        QElapsedTimer clock;
        clock.start();
        f.click("Command5");
        // The refusal must come within 10 seconds, well under the 30 s fetch timeout, so it has to
        // come from the announced length rather than from downloading or timing out.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f.prompts.messages.size(), 1);
        const QString text = f.prompts.messages.at(0).text;
        // The message names both the address and the size reason.
        QVERIFY2(text.contains(server.url("/huge")) && text.contains(QLatin1String("can be fetched")), qPrintable(text));
        QCOMPARE(f.preview()->text(), QStringLiteral("kept"));
    }

    // The scripted fetch reports failure, so nothing is ever sent to the port-9 address.
    void failedFetchConvertsNothing()
    {
        Fixture f;
        f.process("kept");
        f.http.answer = {false, {}, QStringLiteral("The server refused the connection."), {}};
        f.field()->setText(QStringLiteral("http://127.0.0.1:9/page"));
        f.prompts.expectMessage(QStringLiteral("The server refused the connection."));
        f.click("Command5");
        QCOMPARE(f.prompts.messages.size(), 1);
        const Prompts::Message &message = f.prompts.messages.at(0);
        QVERIFY(message.text.contains(QLatin1String("http://127.0.0.1:9/page")));
        QVERIFY(message.text.contains(QLatin1String("The server refused the connection.")));
        QCOMPARE(message.icon, Prompts::Icon::Warning);
        QCOMPARE(f.preview()->text(), QStringLiteral("kept"));
        // The wait cursor is removed on the failure path as well.
        QVERIFY(!QApplication::overrideCursor());
    }

    // While the fetch waits: the hourglass and "Downloading" with the address; then the result.
    void fetchShowsHourglassAndStatus()
    {
        // Runs `during` just before answering, so the test can observe the window's state while
        // the fetch is still pending.
        struct Watching : ScriptedFetch {
            std::function<void()> during;
            Result get(const QString &address, int timeoutMs, qint64 sizeLimit) override
            {
                during();
                return ScriptedFetch::get(address, timeoutMs, sizeLimit);
            }
        };
        ScriptedPrompts prompts;
        MemoryClipboard clipboard;
        Watching http;
        http.answer = {true, {}, {}, {}};
        // Built directly, without a Fixture or an editor, so the hook can capture this window and
        // these services.
        ImportHtmlWindow window({prompts, clipboard, http}, std::nullopt);
        Qt::CursorShape shape = Qt::ArrowCursor;
        QString status;
        http.during = [&] {
            // Records Arrow when no override cursor is set, so the check below fails unless a wait
            // cursor was pushed.
            shape = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            status = window.status();
        };
        window.findChild<QCheckBox *>("AddCR")->setChecked(true);
        window.findChild<QLineEdit *>("InFile")->setText(QStringLiteral("http://h/x"));
        // Called directly instead of through a button, so the fetch runs synchronously inside this
        // call.
        window.processHtml();
        QCOMPARE(shape, Qt::WaitCursor);
        QCOMPARE(status, QStringLiteral("Downloading http://h/x"));
        QVERIFY(!QApplication::overrideCursor());
        // An empty body converts like any text.
        QCOMPARE(window.findChild<RichTextControl *>("ImWin")->text(), QStringLiteral("\\n\";"));
    }

    void browse_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("Browse") << "Command6";
        QTest::newRow("File > Open File") << "mnuOpen";
    }
    // The Browse button and File > Open File must open the same dialog, with the same request.
    void browse()
    {
        QFETCH(QString, entry);
        Fixture f;
        auto run = [&] {
            if (entry == QLatin1String("Command6"))
                f.click("Command6");
            else
                f.trigger("mnuOpen");
        };
        f.field()->setText(QStringLiteral("before"));
        f.prompts.queueFile(QStringLiteral("/somewhere/page.htm"));
        run();
        QCOMPARE(f.field()->text(), QStringLiteral("/somewhere/page.htm"));
        const Prompts::FileRequest &request = f.prompts.openRequests.at(0);
        QCOMPARE(request.title, QStringLiteral("File To Import"));
        // Seven filters, with the zero-based index 5 (HTML) preselected and PHP last.
        QCOMPARE(request.filters.size(), 7);
        QCOMPARE(request.selectedFilter, 5);
        QCOMPARE(request.filters.at(5),
                 (Prompts::FileFilter{QStringLiteral("Hypertext Markup (*.htm;*.html)"), QStringLiteral("*.htm;*.html")}));
        QCOMPARE(request.filters.at(6), (Prompts::FileFilter{QStringLiteral("PHP Files (*.php*)"), QStringLiteral("*.php*")}));

        // A cancelled dialog leaves the field as it was.
        f.prompts.queueFile(std::nullopt);
        run();
        QCOMPARE(f.field()->text(), QStringLiteral("/somewhere/page.htm"));
    }

    // Import Into Editor sends the escaped text with its CRLF kept, and the window stays open.
    void importIntoEditor()
    {
        Fixture f;
        f.window->show();
        f.process("<p class=\"a\">\r\n");
        f.click("Command2");
        QCOMPARE(f.inserted, QStringList{QStringLiteral("<p class=\\\"a\\\">\r\n")});
        QVERIFY(f.window->isVisible());
    }

    void copyToClipboard_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("button") << "Command7";
        QTest::newRow("Conversion menu") << "mnuCopyClp";
    }
    // Copy replaces the clipboard content and selects the whole preview, even though the selection
    // started at 1, then confirms with a message.
    void copyToClipboard()
    {
        QFETCH(QString, entry);
        Fixture f;
        f.process("say \"@x\"");
        f.preview()->setSelStart(1);
        f.clipboard.content = QStringLiteral("old");
        if (entry == QLatin1String("Command7"))
            f.click("Command7");
        else
            f.trigger("mnuCopyClp");
        QCOMPARE(f.clipboard.content, QStringLiteral("say \\\"\\@x\\\""));
        QCOMPARE(f.preview()->selLength(), f.preview()->text().size());
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages.at(0).text, QStringLiteral("File Copied To Clipboard"));
        QCOMPARE(f.prompts.messages.at(0).title, QStringLiteral("Velmora Editor"));
    }

    // Trace: in "one two", copy 0..3 puts "one" on the clipboard; cut 4..7 moves "two" there and
    // leaves "one "; paste at 0 gives "twoone "; select all then covers 7 characters.
    void editMenu()
    {
        Fixture f;
        f.process("one two");
        f.preview()->setSelStart(0);
        f.preview()->setSelLength(3);
        f.trigger("mnuCopy");
        QCOMPARE(f.clipboard.content, QStringLiteral("one"));
        f.preview()->setSelStart(4);
        f.preview()->setSelLength(3);
        f.trigger("mnuCut");
        QCOMPARE(f.clipboard.content, QStringLiteral("two"));
        QCOMPARE(f.preview()->text(), QStringLiteral("one "));
        f.preview()->setSelStart(0);
        f.trigger("mnuPaste");
        QCOMPARE(f.preview()->text(), QStringLiteral("twoone "));
        f.trigger("mnuSelAll");
        QCOMPARE(f.preview()->selLength(), 7);
    }

    // Saved like a new script: UTF-8, LF line ends, one final line end.
    void saveAs()
    {
        Fixture f(false);
        f.child<QCheckBox>("AddPrint")->setChecked(true);
        f.child<QCheckBox>("AddCR")->setChecked(true);
        // The source has UTF-8 é, a CRLF and quotes, so the check below can show line-end
        // conversion, encoding and escaping together.
        f.process("<p>caf\xc3\xa9</p>\r\n<a href=\"x\">");
        const QString target = f.folder.filePath(QStringLiteral("out.pl"));
        f.prompts.queueFile(target);
        f.click("Command8");
        // The CRLF became LF, é stays as UTF-8 bytes, and a single LF ends the file after the
        // `\n";` suffix.
        QCOMPARE(fileBytes(target), QByteArray("print \"<p>caf\xc3\xa9</p>\n<a href=\\\"x\\\">\\n\";\n"));
        const Prompts::FileRequest &request = f.prompts.saveRequests.at(0);
        QCOMPARE(request.title, QStringLiteral("File To Import"));
        // Saving offers five filters, with index 4 preselected.
        QCOMPARE(request.filters.size(), 5);
        QCOMPARE(request.selectedFilter, 4);
        QVERIFY(f.prompts.messages.isEmpty());

        // A cancelled save shows nothing and writes nothing: only the output and the source
        // remain, listed by name.
        f.prompts.queueFile(std::nullopt);
        f.click("Command8");
        QVERIFY(f.prompts.messages.isEmpty());
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), (QStringList{"out.pl", "page.html"}));
    }

    void saveAsFailure()
    {
        Fixture f(false);
        f.process("x");
        // The target's folder does not exist, so the write fails.
        f.prompts.queueFile(f.folder.filePath(QStringLiteral("no such folder/out.pl")));
        f.prompts.expectMessage(QStringLiteral("Error occurred while trying to close file, please retry."));
        f.click("Command8");
        QCOMPARE(f.prompts.messages.size(), 1);
        QVERIFY(f.prompts.messages.at(0).text.startsWith(
            QLatin1String("Error occurred while trying to close file, please retry.")));
        QCOMPARE(f.prompts.messages.at(0).title, QStringLiteral("Velmora Editor"));
        QCOMPARE(f.prompts.messages.at(0).icon, Prompts::Icon::Warning);
    }

    // Every way of leaving hides the window, but only Done emits done; all the others emit
    // discarded.
    void doneHidesTheRestDiscard_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("discards");
        QTest::newRow("Done") << "Command4" << false;
        QTest::newRow("Cancel") << "Command3" << true;
        QTest::newRow("File > Exit") << "mnuExit" << true;
        QTest::newRow("close box") << "close" << true;
        QTest::newRow("Esc in the preview") << "Esc" << true;
    }
    void doneHidesTheRestDiscard()
    {
        QFETCH(QString, way);
        QFETCH(bool, discards);
        Fixture f;
        f.window->show();
        // Waits until the window is active, so the Escape key and the close request reach it.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QSignalSpy done(f.window.get(), &ImportHtmlWindow::done);
        QSignalSpy discarded(f.window.get(), &ImportHtmlWindow::discarded);
        if (way == QLatin1String("close")) {
            f.window->close();
        } else if (way == QLatin1String("Esc")) {
            f.preview()->setFocus();
            QTest::keyClick(f.preview(), Qt::Key_Escape);
        } else if (way.startsWith(QLatin1String("mnu"))) {
            f.trigger(qPrintable(way));
        } else {
            f.click(qPrintable(way));
        }
        QTRY_VERIFY(!f.window->isVisible()); // a button's shortcut clicks it after a moment
        QCOMPARE(done.size(), discards ? 0 : 1);
        QCOMPARE(discarded.size(), discards ? 1 : 0);
    }

    // Each area, when the mouse moves over it, sends its own hint to the editor callback; the list
    // must match in the order visited.
    void hints()
    {
        Fixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto moveOver = [](QWidget *widget) {
            // The move is sent at local point (2, 2), just inside each widget.
            QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &move);
        };
        moveOver(f.window->centralWidget());
        moveOver(f.preview()->viewport());
        moveOver(f.child("Command2"));
        moveOver(f.child("Command4"));
        QCOMPARE(f.hints, (QStringList{"Import HTML File", "Conversion Preview/Editor", "Import Preview Into File",
                                       "Done with Import Filter"}));
    }

    // About opens a non-modal child dialog; Command1 hides it, and a second trigger shows the same
    // dialog again instead of creating another.
    void about()
    {
        Fixture f;
        f.window->show();
        f.trigger("mnuAbout");
        auto *about = f.window->findChild<QDialog *>(QStringLiteral("AboutDRAXIL"));
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(!about->isModal());
        QCOMPARE(about->windowTitle(), QStringLiteral("DRAXIL 99"));
        QStringList texts;
        // The order of the labels follows findChildren, so the expected list depends on that
        // order.
        for (const QLabel *label : about->findChildren<QLabel *>())
            texts << label->text();
        QCOMPARE(texts, (QStringList{"DRAXIL32", "Version 1.61", "For Windows"}));
        QVERIFY(about->findChild<QLabel *>(QStringLiteral("Label1"))->font().bold());
        QVERIFY(about->findChild<QLabel *>(QStringLiteral("Label1"))->font().italic());
        about->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QVERIFY(!about->isVisible());
        f.trigger("mnuAbout");
        QCOMPARE(f.window->findChildren<QDialog *>(QStringLiteral("AboutDRAXIL")).size(), 1);
        QVERIFY(about->isVisible());
    }
};

// Generates main, which creates the application object and runs every private slot; the moc
// include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestImportHtmlWindow)
#include "tst_importhtmlwindow.moc"
