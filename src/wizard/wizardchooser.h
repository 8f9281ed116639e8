#pragma once

#include <QDialog>

class Prompts;
class QLineEdit;

// The code wizard chooser (CodeWiz): the user names a wizard file, typed or browsed for in the
// program folder; "Next >>" checks that the file and its template can be read and asks for a run.
class WizardChooser : public QDialog {
    Q_OBJECT
public:
    WizardChooser(Prompts &prompts, QString programFolder, QWidget *parent = nullptr);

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
    QString m_programFolder;
    QLineEdit *m_file;
};
