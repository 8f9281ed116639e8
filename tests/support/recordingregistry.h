#pragma once

#include "platform/classregistry.h"

#include <QPair>
#include <QStringList>

#include <optional>

// A class registry that records the writes in order; commit() can be told to fail.
class RecordingRegistry : public ClassRegistry {
public:
    QList<QPair<QString, QString>> writes;
    int commits = 0;
    std::optional<Failure> failure;

    void setDefault(const QString &key, const QString &value) override { writes.append({key, value}); }
    bool commit(Failure &result) override
    {
        ++commits;
        if (!failure)
            return true;
        result = *failure;
        return false;
    }
};
