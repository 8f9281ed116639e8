/*
 * Holds the table of extensions the association utility offers and turns the chosen ones into
 * registry entries. recordAssociations walks the table in its order and skips any extension not
 * chosen. For each remaining one it records the type name, the extension's type and the open
 * command that openCommand builds.
 */
#include "filetypes.h"

#include "platform/classregistry.h"

#include <QDir>

const QList<FileType> &fileTypes()
{
    // Built once, on the first call, and the same list is returned after that; its order decides
    // the order in which entries are recorded.
    static const QList<FileType> types = {
        {"Chkmod2", QStringLiteral("Perl Modules (*.mod)"), QStringLiteral(".mod"), false},
        {"chkMod", QStringLiteral("Perl Modules (*.pm)"), QStringLiteral(".pm"), true},
        {"chkPerl", QStringLiteral("Perl Scripts (*.pl)"), QStringLiteral(".pl"), true},
        {"chkCGI", QStringLiteral("CGI Programs (*.cgi)"), QStringLiteral(".cgi"), true},
        {"chkText", QStringLiteral("Text Files (*.txt)"), QStringLiteral(".txt"), false},
        {"chkLib", QStringLiteral("Perl Libraries (*.lib)"), QStringLiteral(".lib"), true},
    };
    return types;
}

QString openCommand(const QString &editorFolder)
{
    QString editor = QDir::cleanPath(editorFolder + QStringLiteral("/ondrel"));
    // cleanPath also folds a doubled slash from a folder ending in one. A folder such as "/home/a
    // b" gives "/home/a b/ondrel" in quotes, so the blank cannot split the program from its
    // arguments.
    if (editor.contains(QLatin1Char(' ')))
        editor = QLatin1Char('"') + editor + QLatin1Char('"');
    return editor + QStringLiteral(" %1 %2");
}

void recordAssociations(ClassRegistry &registry, const QStringList &extensions, const QString &editorFolder)
{
    const QString typeName = QStringLiteral("Velmora");
    const QString command = openCommand(editorFolder);
    for (const FileType &type : fileTypes()) {
        if (!extensions.contains(type.extension))
            continue;
        // Set again for each chosen extension rather than once in all; with no extension chosen,
        // no entry at all is recorded.
        registry.setDefault(QStringLiteral("Ondrel"), typeName);
        registry.setDefault(type.extension, typeName);
        registry.setDefault(typeName + QStringLiteral("\\shell\\open\\command"), command);
    }
}
