#pragma once

#include "document/recoveryfolder.h"

#include <QDialog>
#include <QList>

class Launcher;
class Prompts;

// "Recover Unsaved Text" (frmRecover): lists the recovery copies this editor has claimed from
// editors that ended without saving, and restores them (each in an editor of its own, started
// as File > New starts one), discards them, or keeps them for the next start ("Later", also Esc
// and the close box).
class RecoveryWindow : public QDialog {
    Q_OBJECT
public:
    RecoveryWindow(QList<RecoveryFolder::Claimed> copies, Launcher &launcher, Prompts &prompts,
                   QWidget *parent = nullptr);

private:
    void restore();
    void discard();
    // One message naming the copies an action failed on; they stay for the next start.
    void reportFailures(const QString &what, const QStringList &failures);

    QList<RecoveryFolder::Claimed> m_copies;
    Launcher &m_launcher;
    Prompts &m_prompts;
};

// What a start found of editors that ended: a message names the damaged copies that were set
// aside, then the window offers those that can be restored (none: no window).
void offerAbandonedCopies(RecoveryFolder::Abandoned abandoned, Launcher &launcher, Prompts &prompts,
                          QWidget *parent);
