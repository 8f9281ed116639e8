#pragma once

#include <QRgb>
#include <QString>
#include <QVector>

// Text with its colours and base font, as the RTF writer takes it and the RTF reader gives it.
struct RtfContent {
    struct ColourRun {
        int start = 0; // UTF-16 index into text
        int length = 0;
        QRgb colour = 0;
        bool operator==(const ColourRun &other) const
        {
            return start == other.start && length == other.length && colour == other.colour;
        }
    };

    QString text;              // line breaks as CR LF
    QVector<ColourRun> colours; // ascending, not overlapping; text outside them is black
    QString fontName;          // "" when not known
    int fontSize = 0;          // points, 0 when not known
};

// The same colouring with black runs left out and touching runs of one colour joined, so two
// colourings that show alike compare equal.
QVector<RtfContent::ColourRun> normalisedColours(const QVector<RtfContent::ColourRun> &runs);
