#pragma once

#include <vector>

// The per-run marks of a grid batch: the grid's EmailSent column, True on
// the rows listed in this run's messages, never stored.
namespace zav {

namespace ui {
class GridModel;
}

class NoticeMarks
{
public:
    // The marks as the grid holds them (False after every load).
    explicit NoticeMarks(ui::GridModel& grid);

    int rowCount() const { return int(marks_.size()); }
    bool marked(int row) const { return marks_[size_t(row)] != 0; }
    void mark(int row, bool on);
    // Every mark cleared, in the grid too.
    void clearAll();

private:
    ui::GridModel& grid_;
    int column_;
    std::vector<char> marks_;
};

}  // namespace zav
