#pragma once

// Finds the format every cell of an area ends up with, from the formats set
// on areas in the order of the calls. The area is walked in bands of rows
// over which the same calls apply, each band cut into column segments; the
// cells of one segment share one format.
#include "platform/excel/SheetData.h"

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace zav::excel {

struct Segment
{
    int firstCol = 0;
    int lastCol = 0;
    int style = 0;     // the format of the segment's cells
    int fallback = 0;  // what a cell without a record of its own shows there:
                       // its row's format when its row has one, else its column's
};

class Resolver
{
public:
    Resolver(const SheetData& sheet, StyleTable& styles);

    using BandFn = std::function<void(int firstRow, int lastRow, const std::vector<Segment>& segments)>;
    void forEachBand(const Area& area, const BandFn& fn);

private:
    struct Effect
    {
        Prop prop;
        std::uint8_t edge;
        std::int32_t value;
        double number;
        friend bool operator==(const Effect&, const Effect&) = default;
    };
    struct EffectHash
    {
        size_t operator()(const Effect& e) const noexcept;
    };
    // The style that one call makes of another; calls with the same effect
    // share their steps whatever their areas.
    int step(int style, int op);
    int effectOf(int op);
    void cutIntoSegments(const std::vector<int>& active, const Area& area);
    // What the segments of a band depend on: its calls' effects, columns
    // and whole-row or whole-column reach, in the order of the calls.
    void bandKey(const std::vector<int>& active, const Area& area, std::vector<std::uint64_t>& key);

    const SheetData& sheet_;
    StyleTable& styles_;
    std::vector<int> opEffect_;
    std::unordered_map<Effect, int, EffectHash> effectIds_;
    std::unordered_map<std::uint64_t, int> steps_;
    std::vector<Segment> segments_;
    std::vector<int> segmentsFor_;  // the active calls the segments were cut for
    Area segmentsArea_;
};

}  // namespace zav::excel
