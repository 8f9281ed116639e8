#pragma once

#include <QWidget>

// The clipboard enhancer's options window (RunOptions): logo, web address, version, and the
// buttons that end the program or hide this window again.
class OptionsWindow : public QWidget {
    Q_OBJECT
public:
    explicit OptionsWindow(QWidget *parent = nullptr);

signals:
    void endRequested();
};
