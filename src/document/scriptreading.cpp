/*
 * Works out a size limit from the memory available and reads a script under it through
 * readRegularFile, turning the file result into a ScriptBytes.
 */
#include "scriptreading.h"

#include "platform/regularfile.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <utility>

qint64 editableSizeLimit(qint64 availableMemory)
{
    constexpr qint64 positionLimit = INT_MAX / 2;
    if (availableMemory < 0)
        return positionLimit;
    // For example, 8 GiB available gives 2 GiB, capped to INT_MAX / 2; 200 MiB gives 50 MiB,
    // raised to 64 MiB.
    return std::clamp(availableMemory / 4, qint64(64) * 1024 * 1024, positionLimit);
}

qint64 editableSizeLimit()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return editableSizeLimit(-1);
    for (const QByteArray &line : meminfo.readAll().split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        // A line like "MemAvailable:   123456 kB" gives 123456; an unreadable number falls back to
        // the unknown case.
        const qint64 kilobytes = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        return editableSizeLimit(ok ? kilobytes * 1024 : -1);
    }
    return editableSizeLimit(-1);
}

ScriptBytes readScriptBytes(const QString &path, qint64 sizeLimit)
{
    FileBytes file = readRegularFile(path, sizeLimit, QStringLiteral("edited"));
    ScriptBytes result;
    result.ok = file.ok;
    result.error = file.error;
    if (file.ok) {
        result.bytes = std::move(file.bytes);
        result.stamp = stampOf(file.status);
    }
    return result;
}
