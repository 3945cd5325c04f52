#include "platform/excel/SheetData.h"
#include "platform/excel/ExcelError.h"

#include <QStringEncoder>
#include <algorithm>

namespace zav::excel {

std::uint32_t CellTexts::add(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // UTF-8 takes at most three bytes for a UTF-16 unit.
    const std::uint32_t need = std::uint32_t(text.size()) * 3 + 1;
    if (need > kBlockMask)
        fail(QStringLiteral("A text is too long for a cell."));
    if (blocks_.empty() || capacity_ - used_ < need) {
        if (blocks_.size() >= (size_t(1) << (32 - kBlockBits)))
            fail(QStringLiteral("The sheet holds more text than a workbook can."));
        const std::uint32_t grown = std::uint32_t(64 * 1024) << std::min<size_t>(blocks_.size(), 4);
        capacity_ = std::min<std::uint32_t>(kBlockMask + 1, std::max(grown, need + 1));
        blocks_.push_back(std::unique_ptr<char[]>(new char[capacity_]));
        // Place 0 stands for the empty text.
        used_ = blocks_.size() == 1 ? 1 : 0;
    }
    char* start = blocks_.back().get() + used_;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    char* end = encoder.appendToBuffer(start, text);
    *end = '\0';
    const std::uint32_t where = (std::uint32_t(blocks_.size() - 1) << kBlockBits) | used_;
    used_ += std::uint32_t(end - start) + 1;
    return where;
}

}  // namespace zav::excel
