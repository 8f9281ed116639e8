#pragma once

#include <QString>

// The desktop's register of file types and the programs that open them, written as the default
// value of a key: a type's description ("Ondrel"), an extension's type (".pl"), a type's open
// command ("Velmora\shell\open\command"). Writes are collected and take effect on commit().
class ClassRegistry {
public:
    struct Failure {
        QString file;   // what could not be written
        QString reason; // why, in a sentence the user can be shown
    };

    virtual ~ClassRegistry() = default;
    virtual void setDefault(const QString &key, const QString &value) = 0;
    // Returns false and fills failure when the writes could not all be made.
    virtual bool commit(Failure &failure) = 0;
};
