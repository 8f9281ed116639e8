#pragma once

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// The text of the page a view shows, read through the page (not pixels); "" when it does not
// answer within five seconds.
inline QString pageText(QWebEngineView *view)
{
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString &result) {
        text = result;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        return {};
    return text;
}
