#pragma once

#include <QWidget>

class ClassRegistry;
class Prompts;
class QGroupBox;
class QLabel;
class QPushButton;

// The association utility's window (Form1): the explanation, the file types to associate, and
// "Associate", which records the checked types for the editor in editorFolder and reports the
// outcome, or "Cancel", which writes nothing. Either ends the window's work.
class AssociateWindow : public QWidget {
    Q_OBJECT
public:
    AssociateWindow(ClassRegistry &registry, Prompts &prompts, QString editorFolder, QWidget *parent = nullptr);

    void associate();

signals:
    // succeeded is false when the associations could not be written.
    void finished(bool succeeded);

private:
    ClassRegistry &m_registry;
    Prompts &m_prompts;
    QString m_editorFolder;
    QLabel *m_explanation = nullptr;
    QGroupBox *m_types = nullptr;
    QPushButton *m_cancel = nullptr;
};
