#pragma once

#include "perltools/toolprocess.h"

#include <QObject>
#include <QString>

#include <functional>

class RichTextControl;

// Runs one program for a command on the script (Tidy, Critique): the hourglass over the text and
// a hint while it runs, Esc stops it, and a second command is refused until it ends. done()
// learns whether the text changed while the program ran, when its result no longer fits the text.
class BusyToolRun : public QObject {
public:
    using Done = std::function<void(const ToolResult &result, bool textChanged)>;

    BusyToolRun(RichTextControl &text, std::function<void(const QString &)> setHint, QObject *parent);

    // False, starting nothing, while a run is going on.
    bool start(const ToolRequest &request, const QString &busyHint, Done done);
    bool isRunning() const { return m_process.isRunning(); }
    void stop() { m_process.stop(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finished(const ToolResult &result);

    RichTextControl &m_text;
    std::function<void(const QString &)> m_setHint;
    ToolProcess m_process;
    Done m_done;
    bool m_textChanged = false;
};
