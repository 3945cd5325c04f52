/*
 * Turns a level from 0 to 4 into its cell colour and its style-set name, and a cell's text back
 * into that name. DefineLevelStyleSets registers on a grid the names and colours that
 * LevelStyleSetOf later hands out for cell texts; both take the name from LevelStyleSetName, so
 * they agree. The bare level names come from MapRiskLevel.
 */
#include "riskmodel/RiskLevels.h"

#include "core/Names.h"
#include "platform/ui/GridModel.h"

namespace zav {

namespace {

bool validLevel(int level)
{
    return level >= 0 && level <= 4;
}

}  // namespace

QColor LevelColor(LevelPalette palette, bool opportunity, int level)
{
    if (!validLevel(level))
        return QColor();
    if (opportunity) {
        if (palette == LevelPalette::Register)
            return QColor();
        static const QColor reward[5] = {QColor(191, 191, 255), QColor(145, 186, 255), QColor(151, 255, 239),
                                         QColor(120, 241, 192), QColor(128, 255, 128)};
        return reward[level];
    }
    // Risk levels 2 to 4 look alike in all palettes: level 2 takes upper[0], level 4 takes
    // upper[2].
    static const QColor upper[3] = {QColor(255, 178, 102), QColor(255, 153, 51), QColor(255, 102, 102)};
    if (level >= 2)
        return upper[level - 2];
    switch (palette) {
    case LevelPalette::Display: return level == 1 ? QColor(255, 255, 0) : QColor(255, 255, 149);
    case LevelPalette::Configuration: return level == 1 ? QColor(255, 255, 102) : QColor(151, 255, 151);
    case LevelPalette::Register: return level == 1 ? QColor(255, 255, 102) : QColor(102, 255, 102);
    }
    return QColor();
}

QString LevelStyleSetName(LevelPalette palette, bool opportunity, int level)
{
    // The empty name makes DefineLevelStyleSets pass over a level that has no style set in the
    // palette.
    if (!validLevel(level) || (opportunity && palette == LevelPalette::Register))
        return QString();
    const QString name = MapRiskLevel(opportunity ? 1 : 0, std::nullopt, level);
    if (palette != LevelPalette::Display)
        return name;
    return (opportunity ? QStringLiteral("REWARD_") : QStringLiteral("RISK_")) + name.toUpper();
}

void DefineLevelStyleSets(ui::GridModel& model, LevelPalette palette)
{
    for (bool opportunity : {false, true})
        for (int level = 0; level <= 4; ++level) {
            const QString name = LevelStyleSetName(palette, opportunity, level);
            if (!name.isEmpty())
                model.setStyleSet(name, LevelColor(palette, opportunity, level));
        }
}

QString LevelStyleSetOf(LevelPalette palette, const QString& cellText)
{
    // The bare names are compared exactly, case included, and risks come first, so a name shared
    // by both kinds would get the risk's style set.
    for (bool opportunity : {false, true})
        for (int level = 0; level <= 4; ++level)
            if (cellText == MapRiskLevel(opportunity ? 1 : 0, std::nullopt, level))
                return LevelStyleSetName(palette, opportunity, level);
    return QString();
}

}  // namespace zav
