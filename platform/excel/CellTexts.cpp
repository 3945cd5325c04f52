#include "platform/excel/SheetData.h"
#include "platform/excel/ExcelError.h"

#include <QStringEncoder>
#include <algorithm>
#include <numeric>

namespace zav::excel {

std::uint32_t CellTexts::add(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // UTF-8 takes at most three bytes for a UTF-16 unit.
    const std::uint32_t need = std::uint32_t(text.size()) * 3 + 1;
    // A text begins within the first kBlockMask bytes of its block; a long
    // one has a block of its own.
    if (blocks_.empty() || used_ > kBlockMask || capacity_ - used_ < need) {
        if (blocks_.size() >= (size_t(1) << (32 - kBlockBits)))
            fail(QStringLiteral("The sheet holds more text than a workbook can."));
        capacity_ = std::max(kBlockMask + 1, need + 1);
        blocks_.push_back(Block{std::unique_ptr<char[]>(new char[capacity_]), -1});
        // Place 0 stands for the empty text.
        used_ = blocks_.size() == 1 ? 1 : 0;
    }
    char* start = blocks_.back().block.get() + used_;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    char* end = encoder.appendToBuffer(start, text);
    *end = '\0';
    const std::uint32_t where = (std::uint32_t(blocks_.size() - 1) << kBlockBits) | used_;
    used_ += std::uint32_t(end - start) + 1;
    return where;
}

void CellTexts::useAll(int row)
{
    for (Block& b : blocks_)
        b.lastRow = std::max(b.lastRow, row);
}

void CellTexts::releaseThrough(int row)
{
    if (released_ == 0 && releaseOrder_.empty()) {
        releaseOrder_.resize(blocks_.size());
        std::iota(releaseOrder_.begin(), releaseOrder_.end(), 0u);
        std::stable_sort(releaseOrder_.begin(), releaseOrder_.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return blocks_[a].lastRow < blocks_[b].lastRow; });
    }
    while (released_ < releaseOrder_.size() && blocks_[releaseOrder_[released_]].lastRow <= row)
        blocks_[releaseOrder_[released_++]].block.reset();
}

}  // namespace zav::excel
