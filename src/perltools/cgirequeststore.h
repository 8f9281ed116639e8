#pragma once

#include "cgirequest.h"

#include <QList>
#include <QString>

// The last requests of the CGI workbench for each script, newest first, in one small file per
// script in the user's data folder ("cgi-requests/<hash of the script's path>.json"), written
// whole and renamed into place so that a crash leaves the old list or the new one.
class CgiRequestStore {
public:
    static constexpr int Kept = 10;

    // folder: where the files go (made when first written).
    explicit CgiRequestStore(QString folder) : m_folder(std::move(folder)) {}

    // The script's requests, newest first; none when the file is missing or unreadable.
    QList<cgi::Request> load(const QString &scriptPath) const;
    // Puts the request first (an equal one kept before moves up), keeps Kept of them and writes
    // the file; false, with the reason, when it could not be written.
    bool remember(const QString &scriptPath, const cgi::Request &request, QString *error) const;

    QString fileFor(const QString &scriptPath) const;

    // The JSON text of a list and back; public for tests.
    static QByteArray toJson(const QString &scriptPath, const QList<cgi::Request> &requests);
    static QList<cgi::Request> fromJson(const QByteArray &json, const QString &scriptPath);

private:
    QString m_folder;
};
