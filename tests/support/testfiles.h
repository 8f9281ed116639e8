#pragma once

#include <QFile>
#include <QTest>

// Writes bytes to a new file at path, failing the running test when it cannot; executable makes
// it a program its owner can run.
inline void writeTestFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), qPrintable(path));
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}
