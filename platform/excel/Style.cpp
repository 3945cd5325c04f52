/*
 * Holds the rules by which one format call changes a cell's complete format, and gives equal
 * formats and number-format texts one shared id. Ids are positions in lists that only grow, so
 * they stay valid as long as the table. apply changes the style it is given and leaves the table
 * alone; the caller interns the result to get its id.
 */
#include "platform/excel/Style.h"

#include <cstring>

namespace zav::excel {

Rgb ResolvedStyle::shownFontColor() const
{
    // A tint needs a colour to work on, so an automatic font colour counts as black once it is
    // tinted and stays automatic otherwise.
    if (fontColor == kAutomaticColor)
        return fontTint == 0 ? kAutomaticColor : applyTintAndShade(0x000000, fontTint);
    return applyTintAndShade(fontColor, fontTint);
}

Rgb ResolvedStyle::shownFillColor() const
{
    // A solid fill without a colour of its own is Excel's default white.
    return applyTintAndShade(fillColor == kAutomaticColor ? 0xFFFFFF : fillColor, fillTint);
}

// Must use only fields that operator== compares, or equal styles could hash apart and be interned
// twice.
size_t qHash(const ResolvedStyle& s, size_t seed)
{
    seed = qHashMulti(seed, s.numberFormat, s.fontSize, s.bold, s.italic, s.underline, s.fontColor, s.fontTint,
                      s.solidFill, s.fillColor, s.fillTint, s.hAlign, s.vAlign, s.wrap);
    for (const BorderLine& line : s.edges)
        seed = qHashMulti(seed, line.lineStyle, line.weight, line.color);
    return seed;
}

StyleTable::StyleTable()
{
    // The default style has to be the first one interned to get id 0, and "General" the first
    // format, to match the 0 in ResolvedStyle::numberFormat.
    intern(ResolvedStyle{});
    numberFormats_ << QStringLiteral("General");
    numberFormatIds_.insert(QStringLiteral("General"), 0);
}

// Adding a style may move the others, so a reference from style() must not be held across this
// call.
int StyleTable::intern(const ResolvedStyle& style)
{
    const auto it = ids_.constFind(style);
    if (it != ids_.constEnd())
        return it.value();
    const int id = int(styles_.size());
    styles_.push_back(style);
    ids_.insert(style, id);
    return id;
}

int StyleTable::numberFormatId(const QString& format)
{
    // "General" in any letter case is the default format.
    if (format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return 0;
    // Other formats are compared exactly: "0.00" is found again, but "DD" and "dd" get separate
    // ids.
    const auto it = numberFormatIds_.constFind(format);
    if (it != numberFormatIds_.constEnd())
        return it.value();
    const int id = int(numberFormats_.size());
    numberFormats_ << format;
    numberFormatIds_.insert(format, id);
    return id;
}

// The result depends on the order of the calls, as several properties reset or switch on others.
// For border properties op.edge must be below EdgeCount, as it indexes the edges directly.
void StyleTable::apply(ResolvedStyle& s, const StyleOp& op) const
{
    switch (op.prop) {
    case Prop::NumberFormat:
        s.numberFormat = op.value;
        break;
    case Prop::FontSize:
        s.fontSize = op.number;
        break;
    case Prop::Bold:
        s.bold = op.value != 0;
        break;
    case Prop::Italic:
        s.italic = op.value != 0;
        break;
    case Prop::Underline:
        s.underline = std::int16_t(op.value);
        break;
    case Prop::FontColor:
        s.fontColor = Rgb(op.value);
        // A new colour starts untinted, so a tint has to be set after its colour to last.
        s.fontTint = 0;
        break;
    case Prop::FontTint:
        s.fontTint = op.number;
        break;
    case Prop::FillPattern:
        s.solidFill = op.value == int(Pattern::Solid);
        if (!s.solidFill) {
            s.fillColor = kAutomaticColor;
            s.fillTint = 0;
        }
        break;
    case Prop::FillColor:
        s.solidFill = true;
        s.fillColor = Rgb(op.value);
        s.fillTint = 0;
        break;
    case Prop::FillNone:
        s.solidFill = false;
        s.fillColor = kAutomaticColor;
        s.fillTint = 0;
        break;
    case Prop::FillTint:
        // Leaves solidFill as it is: a tint alone does not create a fill.
        s.fillTint = op.number;
        break;
    case Prop::HAlign:
        s.hAlign = std::int16_t(op.value);
        break;
    case Prop::VAlign:
        s.vAlign = std::int16_t(op.value);
        break;
    case Prop::Wrap:
        s.wrap = op.value != 0;
        break;
    case Prop::BorderLineStyle: {
        BorderLine& line = s.edges[op.edge];
        line.lineStyle = std::int16_t(op.value);
        if (op.value == int(LineStyle::None)) {
            // Back to the defaults, so that edges without a line compare equal and their styles
            // share one id.
            line.weight = std::int16_t(BorderWeight::Thin);
            line.color = kAutomaticColor;
        }
        break;
    }
    case Prop::BorderWeight: {
        // A weight given to an edge without a line draws a continuous one.
        BorderLine& line = s.edges[op.edge];
        line.weight = std::int16_t(op.value);
        if (line.lineStyle == int(LineStyle::None))
            line.lineStyle = std::int16_t(LineStyle::Continuous);
        break;
    }
    case Prop::BorderColor: {
        BorderLine& line = s.edges[op.edge];
        line.color = Rgb(op.value);
        // A colour also draws a missing line, at the thin weight that removing a line leaves
        // behind.
        if (line.lineStyle == int(LineStyle::None))
            line.lineStyle = std::int16_t(LineStyle::Continuous);
        break;
    }
    case Prop::Snapshot:
        // Replaces the whole format, so earlier calls no longer count while later ones build on
        // it. The value must be an id from this table.
        s = styles_[size_t(op.value)];
        break;
    }
}

}  // namespace zav::excel
