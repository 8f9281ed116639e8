#pragma once

// Styling the text control owes: writes put off until the styles are needed. Before the control
// shows, reads or changes the styles of a byte range, or changes the text near it, it has what
// is owed there written; a text change moves what is owed further on along with the text.
class DeferredStyles {
public:
    virtual ~DeferredStyles() = default;

    // Writes what is owed in bytes [from, to).
    virtual void complete(long from, long to) = 0;
    // Before `removed` bytes at `position` are replaced by `inserted` bytes: writes what is owed
    // where the change could alter it, then moves the rest along.
    virtual void textChanging(long position, long removed, long inserted) = 0;
    // The whole text is replaced: nothing is owed any more.
    virtual void clear() = 0;
};
