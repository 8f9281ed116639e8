#pragma once

#include <QString>

class Clipboard;

// The two texts of the clipboard enhancer: the primary text, which mirrors the system clipboard
// and goes back to it on close, and the alternate text parked beside it. No widgets.
class ClipboardEnhancer {
public:
    explicit ClipboardEnhancer(Clipboard &clipboard);

    QString primary() const { return m_primary; }
    QString alternate() const { return m_alternate; }

    // Takes the system clipboard's text as the primary text (start, opening the window, Refresh).
    void loadPrimary();
    // The user typed in the primary box.
    void editPrimary(const QString &text);
    void editAlternate(const QString &text);
    void copyToAlternate();
    void copyToPrimary();
    void clearPrimary();
    void clearAlternate();
    // Hands the primary text to the system clipboard (clear, then set) when the user changed it
    // since it was loaded: typed, cleared or brought back from the alternate text. An unchanged
    // text is not written, so nothing copied elsewhere meanwhile (nor a picture) is replaced by it.
    void close();

private:
    void setPrimary(const QString &text);

    Clipboard &m_clipboard;
    QString m_primary;
    QString m_alternate;
    bool m_primaryEdited = false;
};
