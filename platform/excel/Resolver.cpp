/*
 * Turns a sheet's list of format calls into row bands and column segments with one style id each,
 * by sweeping over the edges of the calls' areas. forEachBand sweeps the rows and keeps the calls
 * that cover the current ones; cutIntoSegments sweeps the columns of such a band and folds its
 * calls, oldest first, into a style through step. Calls are reduced to numbered effects, so the
 * work done for one call serves others with the same effect. The sheet and the style table are
 * held by reference and must outlive the Resolver.
 */
#include "platform/excel/Resolver.h"

#include <algorithm>
#include <cstring>

namespace zav::excel {

size_t Resolver::EffectHash::operator()(const Effect& e) const noexcept
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &e.number, sizeof bits);
    return size_t(bits * 0x9e3779b97f4a7c15ULL) ^ (size_t(e.value) << 16) ^ (size_t(e.prop) << 8) ^ e.edge;
}

Resolver::Resolver(const SheetData& sheet, StyleTable& styles)
    : sheet_(sheet), styles_(styles), opEffect_(sheet.ops.size(), -1)
{
}

// Numbers effects from 0 as they are first met. emplace leaves a known key alone and returns its
// entry, so a second call that sets the same thing gets the first one's number.
int Resolver::effectOf(int op)
{
    int& effect = opEffect_[size_t(op)];
    if (effect < 0) {
        const StyleOp& o = sheet_.ops[size_t(op)];
        const Effect key{o.prop, o.edge, o.value, o.number};
        effect = effectIds_.emplace(key, int(effectIds_.size())).first->second;
    }
    return effect;
}

int Resolver::step(int style, int op)
{
    const int effect = effectOf(op);
    // Style in the upper half, effect in the lower: style 3 and effect 5 give 0x300000005.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(style)) << 32) | std::uint32_t(effect);
    const auto it = steps_.find(key);
    if (it != steps_.end())
        return it->second;
    // A copy, because intern may grow the vector that style() refers into.
    ResolvedStyle next = styles_.style(style);
    styles_.apply(next, sheet_.ops[size_t(op)]);
    const int id = styles_.intern(next);
    steps_.emplace(key, id);
    return id;
}

// Needs the calls in ascending order, each meeting the area. The segments cover the area's columns
// without gaps, with style 0 where no call reaches.
void Resolver::cutIntoSegments(const std::vector<int>& active, const Area& area)
{
    segments_.clear();
    struct Event
    {
        int col;
        int op;
        bool start;
    };
    std::vector<Event> events;
    events.reserve(active.size() * 2);
    for (int op : active) {
        const Area& a = sheet_.ops[size_t(op)].area;
        // A call ends one column past its last. In an area of columns 0 to 9, a call on 2 to 4
        // starts at 2 and ends at 5, which gives the segments 0-1, 2-4 and 5-9.
        events.push_back({std::max(a.firstCol, area.firstCol), op, true});
        events.push_back({std::min(a.lastCol, area.lastCol) + 1, op, false});
    }
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.col < y.col; });

    std::vector<int> covering;  // in the order of the calls
    int col = area.firstCol;
    size_t e = 0;
    while (col <= area.lastCol) {
        while (e < events.size() && events[e].col <= col) {
            const Event& ev = events[e++];
            // Inserting at the sorted place keeps call order whatever the order of events in one
            // column, so a later call still overrides an earlier one.
            const auto at = std::lower_bound(covering.begin(), covering.end(), ev.op);
            if (ev.start)
                covering.insert(at, ev.op);
            else if (at != covering.end() && *at == ev.op)
                covering.erase(at);
        }
        const int next = e < events.size() ? std::min(events[e].col, area.lastCol + 1) : area.lastCol + 1;
        Segment segment{col, next - 1, 0, 0};
        int rowStyle = 0;
        int columnStyle = 0;
        bool rowFormatted = false;
        for (int op : covering) {
            segment.style = step(segment.style, op);
            const Area& a = sheet_.ops[size_t(op)].area;
            if (a.spansAllColumns()) {
                rowStyle = step(rowStyle, op);
                rowFormatted = true;
            }
            if (a.spansAllRows())
                columnStyle = step(columnStyle, op);
        }
        // A whole-row format wins over a whole-column one even when the column's call came later.
        segment.fallback = rowFormatted ? rowStyle : columnStyle;
        segments_.push_back(segment);
        col = next;
    }
    segmentsFor_ = active;
    segmentsArea_ = area;
}

void Resolver::bandKey(const std::vector<int>& active, const Area& area, std::vector<std::uint64_t>& key)
{
    key.clear();
    for (int op : active) {
        const Area& a = sheet_.ops[size_t(op)].area;
        const std::uint64_t reach = (a.spansAllColumns() ? 2u : 0u) | (a.spansAllRows() ? 1u : 0u);
        // Effect from bit 30, reach in bits 28-29, first column in bits 14-27, last column in bits
        // 0-13, so a column must stay below 16384. The reach needs its own bits because the
        // clipped columns no longer tell whether the call spans the whole sheet.
        key.push_back((std::uint64_t(effectOf(op)) << 30) | (reach << 28) |
                      (std::uint64_t(std::max(a.firstCol, area.firstCol)) << 14) |
                      std::uint64_t(std::min(a.lastCol, area.lastCol)));
    }
}

void Resolver::forEachBand(const Area& area, const BandFn& fn)
{
    // Calls may have been added since the last walk. Those already numbered keep their effect, so
    // only their area may have changed.
    if (opEffect_.size() != sheet_.ops.size())
        opEffect_.resize(sheet_.ops.size(), -1);
    struct Event
    {
        int row;
        int op;
        bool start;
    };
    std::vector<Event> events;
    for (size_t i = 0; i < sheet_.ops.size(); ++i) {
        const Area& a = sheet_.ops[i].area;
        if (!a.intersects(area))
            continue;
        events.push_back({std::max(a.firstRow, area.firstRow), int(i), true});
        events.push_back({std::min(a.lastRow, area.lastRow) + 1, int(i), false});
    }
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.row < y.row; });

    segmentsFor_.clear();
    segments_.clear();
    // Forces a cut for the first band: with no active calls it would otherwise match the cleared
    // segmentsFor_ and be passed on without segments.
    bool cut = false;
    // Rows formatted one by one alike (a report's continuation rows) make
    // bands of their own whose segments are the same: each cut is kept by
    // what it depends on.
    std::map<std::vector<std::uint64_t>, std::vector<Segment>> cuts;
    std::vector<std::uint64_t> key;
    std::vector<int> active;
    int row = area.firstRow;
    size_t e = 0;
    while (row <= area.lastRow) {
        while (e < events.size() && events[e].row <= row) {
            const Event& ev = events[e++];
            const auto at = std::lower_bound(active.begin(), active.end(), ev.op);
            if (ev.start)
                active.insert(at, ev.op);
            else if (at != active.end() && *at == ev.op)
                active.erase(at);
        }
        const int next = e < events.size() ? std::min(events[e].row, area.lastRow + 1) : area.lastRow + 1;
        if (!cut || active != segmentsFor_ || !(area == segmentsArea_)) {
            bandKey(active, area, key);
            const auto known = cuts.find(key);
            if (known != cuts.end()) {
                segments_ = known->second;
                segmentsFor_ = active;
                segmentsArea_ = area;
            } else {
                cutIntoSegments(active, area);
                // Bounds the memory of a long walk; a dropped cut is simply made again.
                if (cuts.size() >= 256)
                    cuts.clear();
                cuts.emplace(key, segments_);
            }
            cut = true;
        }
        // The segments are overwritten by later bands, so fn must copy what it wants to keep.
        fn(row, next - 1, segments_);
        row = next;
    }
}

}  // namespace zav::excel
