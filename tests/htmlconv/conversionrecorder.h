#pragma once

#include "htmlconv/htmlconversion.h"

#include <QList>
#include <QPair>

// Records what a conversion shows: the progress maximum, every (value, status) in order, and
// the result with the number of steps shown before it.
struct ConversionRecorder : htmlconv::ConversionDisplay {
    int maximum = -1;
    QList<QPair<int, QString>> steps;
    QString result;
    int stepsBeforeResult = -1;

    void setProgressMaximum(int value) override { maximum = value; }
    void showProgress(int value, const QString &status) override { steps << qMakePair(value, status); }
    void showResult(const QString &text) override
    {
        result = text;
        stepsBeforeResult = steps.size();
    }
};
