#pragma once

#include "platform/dataplaces.h"

#include <QDialog>

class Prompts;
class QLineEdit;

// The code wizard chooser (CodeWiz): the user names a wizard file, typed or browsed for (the user's
// own wizards first, then the delivered ones); "Next >>" checks that the file and its template
// can be read and asks for a run.
class WizardChooser : public QDialog {
    Q_OBJECT
public:
    WizardChooser(Prompts &prompts, DataPlaces places, QWidget *parent = nullptr);

    QString wizardFile() const;
    void setWizardFile(const QString &path);

    static QString aboutText();

    void reject() override;

signals:
    // Both files could be read; the chooser has hidden itself.
    void runRequested(const QString &wizardPath);

private:
    void browse();
    void next();

    Prompts &m_prompts;
    DataPlaces m_places;
    QLineEdit *m_file;
};
