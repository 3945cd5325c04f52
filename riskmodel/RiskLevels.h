#pragma once

#include <QColor>
#include <QString>

// The colours of the levels 0-4 of risks and opportunities. Grids colour
// their cells through style sets named after the levels; there are three
// palettes, which differ only in the risk levels 0 and 1.
namespace zav {

namespace ui {
class GridModel;
}

enum class LevelPalette {
    Display,        // the matrix shown beside an assessment: "RISK_MAJOR", "REWARD_COMPELLING" ...
    Configuration,  // the matrix being configured: the bare level names, both kinds
    Register,       // the risk register grid: the bare risk level names only
};

// The back colour of a level (0-4) of one kind in one palette; invalid for a
// level outside 0-4, and for opportunities in the register palette.
QColor LevelColor(LevelPalette palette, bool opportunity, int level);

// The name of a level's style set in a palette: "RISK_MAJOR", or "Major".
QString LevelStyleSetName(LevelPalette palette, bool opportunity, int level);

// Defines the palette's style sets on a grid (a name defined before takes
// the palette's colour).
void DefineLevelStyleSets(ui::GridModel& model, LevelPalette palette);

// The style set of a cell by its text: the level name it holds in the
// palette's naming ("Major" -> "RISK_MAJOR" in the display palette), "" for
// a text that is no level name of the palette.
QString LevelStyleSetOf(LevelPalette palette, const QString& cellText);

}  // namespace zav
