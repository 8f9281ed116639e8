#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The printer the editor prints on: its name, the device a job is drawn on, and its setup
// dialog.
class Printer {
public:
    virtual ~Printer() = default;
    // "" when no printer is installed.
    virtual QString name() const = 0;
    // The device for the next job; nullptr when there is no printer to print on.
    virtual QPrinter *device() = 0;
    // A device that writes the job to a PDF file at path (a desktop without print queues).
    virtual QPrinter *pdfDevice(const QString &path) = 0;
    // The printer and page setup dialog; Cancel keeps the current settings.
    virtual void setup(QWidget *parent) = 0;
};
