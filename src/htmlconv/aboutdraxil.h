#pragma once

#include <QDialog>

// The converter's about window (AboutDRAXIL): its name, version and "OK", which closes it.
class AboutDraxil : public QDialog {
    Q_OBJECT
public:
    explicit AboutDraxil(QWidget *owner);
};
