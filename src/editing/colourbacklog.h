#pragma once

#include "byteintervals.h"
#include "colourmatcher.h"
#include "colourtable.h"
#include "document/deferredstyles.h"
#include "document/richtextcontrol.h"

#include <QByteArray>
#include <QVector>

#include <functional>
#include <vector>

// The colouring passes whose colours are not all written yet. A pass is recorded at once, and
// its colours are written where the text control needs them: where it paints, reads or restyles,
// and around a text change; so a pass over megabytes costs what the screen shows. Each byte
// ends up as the passes, made one after the other when they were asked for, would have left it:
// a pass writes each byte once, from its matches that cover the byte, older passes first.
class ColourBacklog : public DeferredStyles {
public:
    using Runs = QVector<RichTextControl::ByteColourRun>;
    // The text's bytes [from, to), clipped to the text; and the writing of colour runs.
    using Bytes = std::function<QByteArray(long from, long to)>;
    using Write = std::function<void(const Runs &runs)>;

    ColourBacklog(Bytes bytes, Write write);

    // A pass colouring the matches of the table's words beginning at bytes from..to (both
    // included, valid positions) of a text of `length` bytes.
    void add(const ColourTable &table, long from, long to, long length);
    bool isEmpty() const { return m_passes.empty(); }

    void complete(long from, long to) override;
    void textChanging(long position, long removed, long inserted) override;
    void clear() override { m_passes.clear(); }

private:
    struct Pass {
        ColourTable table;
        ColourMatcher::Utf8Words words;
        long from = 0; // match starts, both included
        long to = 0;
        ByteIntervals owed; // bytes whose colour this pass has not written yet
    };
    void write(const Pass &pass, long from, long to);
    void dropFinished();

    Bytes m_bytes;
    Write m_write;
    std::vector<Pass> m_passes; // oldest first
};
