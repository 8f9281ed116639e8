#pragma once

#include "platform/httpfetch.h"

#include <QList>

// Answers every fetch with a settable result and records each address and time-out.
class ScriptedFetch : public HttpFetch {
public:
    struct Request {
        QString address;
        int timeoutMs = 0;
    };
    QList<Request> requests;
    Result answer{true, {}, {}};

    Result get(const QString &address, int timeoutMs) override
    {
        requests << Request{address, timeoutMs};
        return answer;
    }
};
