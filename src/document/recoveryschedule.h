#pragma once

#include <QtGlobal>

#include <optional>

// When the next recovery copy is due: a quiet moment after the last change, but never later than
// a longest delay after the first change no copy holds yet, so steady typing still gets copies.
// Times are milliseconds on any clock that only goes forward.
class RecoverySchedule {
public:
    RecoverySchedule(qint64 quietMs, qint64 longestDelayMs) : m_quiet(quietMs), m_longest(longestDelayMs) {}

    void changed(qint64 now)
    {
        if (!m_firstPending)
            m_firstPending = now;
        m_lastChange = now;
    }
    // A copy has taken every change so far (or none is wanted any more).
    void clear() { m_firstPending.reset(); }

    // When the next copy is to be taken; nothing while no change waits.
    std::optional<qint64> due() const
    {
        if (!m_firstPending)
            return std::nullopt;
        return qMin(m_lastChange + m_quiet, *m_firstPending + m_longest);
    }

private:
    qint64 m_quiet;
    qint64 m_longest;
    std::optional<qint64> m_firstPending;
    qint64 m_lastChange = 0;
};
