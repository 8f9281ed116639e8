/*
 * Watches the script's text control and its viewport and turns their events into the editor's side
 * effects. Every event except a right-button press is passed on to the control. Key presses feed
 * autoindent's key-down step. Key releases refresh the line number, colour typed text, move the
 * start mark after navigation keys, and insert the indentation autoindent returns after Return.
 * Mouse moves refresh the hint line, the file panel and the line number. A right press shows the
 * popup menu with items enabled by the selection. Keys arrive at the control and mouse events at
 * its viewport, so both filters installed in the constructor are needed.
 */
#include "typingaids.h"

#include "commandregistry.h"
#include "document/richtextcontrol.h"
#include "documentcontroller.h"
#include "editing/autoindent.h"
#include "editing/colourcoding.h"
#include "editing/editorstate.h"
#include "editorcontext.h"
#include "editorhost.h"
#include "statuspanels.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

TypingAids::TypingAids(EditorHost &host, EditorContext &context, CommandRegistry &commands, QMenu &popup,
                       StatusPanels &status, std::function<void(int)> lineShown)
    : m_host(host), m_context(context), m_commands(commands), m_popup(popup), m_status(status),
      m_lineShown(std::move(lineShown))
{
    RichTextControl *text = &host.textControl();
    // The right button belongs to our own menu, not Scintilla's.
    text->useOwnContextMenu();
    // Without tracking, the viewport sends MouseMove only while a button is held, and the hint and
    // line would not follow the mouse.
    text->viewport()->setMouseTracking(true);
    text->installEventFilter(this);
    text->viewport()->installEventFilter(this);
    // ColourSelection starts disabled, which is the state mousePressed leaves it in after each
    // press.
    setPopupItem(Command::ColourSelection, false);
}

int TypingAids::caret() const
{
    // With a selection, the caret here is the selection's start, so the line shown is where the
    // selection begins.
    return m_host.textControl().selStart();
}

void TypingAids::showLine()
{
    // getLineFromChar counts from 0: a caret in the first line shows "Line:1".
    const int line = m_host.textControl().getLineFromChar(caret()) + 1;
    m_status.setPanelText(StatusPanels::Line, QStringLiteral("Line:") + QString::number(line));
    m_lineShown(line);
}

bool TypingAids::eventFilter(QObject *watched, QEvent *event)
{
    RichTextControl *text = &m_host.textControl();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == text) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Only printable text counts as a character: Return's text is a carriage return and
            // arrows have none, so they skip showLine on press.
            keyPressed(autoindent::normalisedKey(key->key()), !key->text().isEmpty() && key->text().at(0).isPrint());
        }
        break;
    case QEvent::KeyRelease:
        // A held key repeats its key-down steps only; its key-up steps run once, when it is let go.
        if (watched == text && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            keyReleased(autoindent::normalisedKey(static_cast<QKeyEvent *>(event)->key()));
        break;
    case QEvent::MouseButtonPress:
        if (watched == text->viewport()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                mousePressed(mouse->button(), mouse->globalPosition().toPoint());
                // Returning true keeps the control from acting on the right press.
                return true;
            }
            // Other buttons only refresh the items' enabling; the position is not used for them.
            mousePressed(mouse->button(), {});
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == text->viewport())
            m_host.editorState().txtStart = caret();
        break;
    case QEvent::MouseMove:
        if (watched == text->viewport()) {
            // Over a script with a line shown in pieces, the hint line says why it looks wrapped.
            m_host.setHint(text->showsLongLinesInPieces()
                               ? QStringLiteral("Lines over %1 KB are shown in pieces of %2 KB")
                                     .arg(LongLineBreaks::LongLine / 1024)
                                     .arg(LongLineBreaks::Piece / 1024)
                               : QString());
            m_status.setPanelText(StatusPanels::File, m_host.document().currentFile());
            showLine();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TypingAids::keyPressed(Qt::Key keyCode, bool isCharacter)
{
    if (isCharacter)
        showLine();
    // Shares state.indent with the keyUp call made on release.
    autoindent::keyDown(m_host.editorState().indent, keyCode, m_context.preferences().autoTab);
}

void TypingAids::keyReleased(Qt::Key keyCode)
{
    EditorState &state = m_host.editorState();
    RichTextControl *text = &m_host.textControl();
    showLine();

    PreferencesState &preferences = m_context.preferences();
    // The setting is read again on every release, so changing it takes effect at the next key.
    preferences.colourDuringEdit = m_context.settings.isOn(keys::ColorCodeDuringEdit);
    if (preferences.colourDuringEdit && (keyCode == Qt::Key_Space || keyCode == Qt::Key_Return))
        m_host.colourCoding().colourTyped();

    // Only these six keys move the start mark; others leave txtStart as it was.
    switch (keyCode) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
        state.txtStart = caret();
        showLine();
        break;
    default:
        break;
    }

    // keyUp runs for every key, even with autoTab off, so the indent state follows each release.
    const QString indentation =
        autoindent::keyUp(state.indent, keyCode, preferences.autoTab, preferences.backspaceEscapes);
    if (keyCode == Qt::Key_Return && preferences.autoTab) {
        showLine();
        m_host.setHint(QStringLiteral("Script Area"));
        // The indentation replaces the selection at the caret, which is at the start of the new
        // line after Return.
        if (!indentation.isEmpty())
            text->setSelText(indentation);
    }
}

void TypingAids::setPopupItem(Command command, bool enabled)
{
    QAction *item = m_commands.actionIn(&m_popup, command);
    // An item whose command is not built yet stays disabled.
    item->setEnabled(enabled && m_commands.isDefined(command));
}

void TypingAids::mousePressed(Qt::MouseButton button, const QPoint &globalPosition)
{
    RichTextControl *text = &m_host.textControl();
    // The selection length decides the three items before the menu can appear.
    const bool hasSelection = text->selLength() > 0;
    setPopupItem(Command::ColourSelection, hasSelection);
    setPopupItem(Command::SendToScratchpad, hasSelection);
    setPopupItem(Command::ParseHtml, hasSelection);
    if (button == Qt::RightButton) {
        // The script is disabled while the menu is up; frozen redrawing keeps it from
        // flickering grey meanwhile.
        text->setUpdatesEnabled(false);
        // exec blocks until the menu closes, and the control stays disabled for that time.
        text->setEnabled(false);
        // Lets the control handle the pending disable and freeze before the modal menu starts.
        QCoreApplication::processEvents();
        m_popup.exec(globalPosition);
        text->setEnabled(true);
        text->setUpdatesEnabled(true);
        // Disabling took the keyboard focus away; typing goes on in the script.
        text->setFocus(Qt::PopupFocusReason);
    }
    // Restores the resting state whatever the selection was: these two items enabled if defined,
    // colour selection disabled.
    setPopupItem(Command::SendToScratchpad, true);
    setPopupItem(Command::ParseHtml, true);
    setPopupItem(Command::ColourSelection, false);
}
