#pragma once

#include <algorithm>
#include <map>
#include <vector>

// A set of byte ranges [start, end), kept apart and merged where they meet.
class ByteIntervals {
public:
    struct Range {
        long start = 0;
        long end = 0;
        bool operator==(const Range &other) const { return start == other.start && end == other.end; }
    };

    bool isEmpty() const { return m_ranges.empty(); }

    void add(long start, long end)
    {
        if (start >= end)
            return;
        auto it = m_ranges.upper_bound(start);
        if (it != m_ranges.begin() && std::prev(it)->second >= start)
            --it;
        while (it != m_ranges.end() && it->first <= end) {
            start = std::min(start, it->first);
            end = std::max(end, it->second);
            it = m_ranges.erase(it);
        }
        m_ranges.emplace(start, end);
    }

    // Removes [start, end) and returns the pieces that were in the set, ascending.
    std::vector<Range> take(long start, long end)
    {
        std::vector<Range> taken;
        if (start >= end)
            return taken;
        auto it = m_ranges.upper_bound(start);
        if (it != m_ranges.begin() && std::prev(it)->second > start)
            --it;
        while (it != m_ranges.end() && it->first < end) {
            const Range range{it->first, it->second};
            it = m_ranges.erase(it);
            if (range.start < start)
                m_ranges.emplace(range.start, start);
            if (range.end > end)
                it = m_ranges.emplace(end, range.end).first;
            taken.push_back(Range{std::max(range.start, start), std::min(range.end, end)});
        }
        return taken;
    }

    // After the bytes [position, position + removed) became `inserted` bytes: what was inside the
    // removed bytes is dropped, what follows them moves along, and a range an insertion falls
    // into is split around the new bytes.
    void shift(long position, long removed, long inserted)
    {
        take(position, position + removed);
        auto it = m_ranges.lower_bound(position);
        if (it != m_ranges.begin() && std::prev(it)->second > position) {
            const auto split = std::prev(it);
            const long end = split->second;
            split->second = position;
            it = m_ranges.emplace_hint(it, position, end);
        }
        std::vector<Range> moved;
        while (it != m_ranges.end()) {
            moved.push_back(Range{it->first, it->second});
            it = m_ranges.erase(it);
        }
        const long delta = inserted - removed;
        for (const Range &range : moved)
            add(range.start + delta, range.end + delta);
    }

    std::vector<Range> ranges() const
    {
        std::vector<Range> out;
        for (const auto &[start, end] : m_ranges)
            out.push_back(Range{start, end});
        return out;
    }

private:
    std::map<long, long> m_ranges; // start -> end
};
