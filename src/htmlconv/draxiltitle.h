#pragma once

#include <QFont>

// The converter's name is drawn in a bold italic sans face: Tahoma where it is installed,
// else DejaVu Sans (always there with Qt on Linux), else the desktop's sans face.
QFont draxilTitleFont(qreal points);
