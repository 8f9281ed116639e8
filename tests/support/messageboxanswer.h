#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

// For tests that run a real QMessageBox (through DialogPrompts): once the next modal message box
// runs, hands it to look, which notes what the test checks, and presses its OK button. Polls the
// event loop every 10 ms, so the code under test may block in the box's exec().
inline void answerNextMessageBox(QObject *context, std::function<void(QMessageBox &)> look)
{
    auto *poll = new QTimer(context);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, context, [poll, look = std::move(look)] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        look(*box);
        box->button(QMessageBox::Ok)->click();
    });
    poll->start();
}
