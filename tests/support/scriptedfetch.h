#pragma once

#include "platform/httpfetch.h"

#include <QList>

// Answers every fetch with a settable result and records each address, time-out and size limit.
class ScriptedFetch : public HttpFetch {
public:
    struct Request {
        QString address;
        int timeoutMs = 0;
        qint64 sizeLimit = 0;
    };
    QList<Request> requests;
    Result answer{true, {}, {}, {}};

    Result get(const QString &address, int timeoutMs, qint64 sizeLimit) override
    {
        requests << Request{address, timeoutMs, sizeLimit};
        return answer;
    }
};
