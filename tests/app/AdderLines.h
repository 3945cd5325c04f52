#pragma once

// What a concurrent adder prints, one line per event, read by the test that
// started it.
#include "platform/ui/ScriptedPrompt.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace zavtest {

inline void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The boxes shown since the last call, as one line.
inline QString boxesShown(zav::ui::ScriptedPrompt& prompt)
{
    QStringList texts;
    for (const auto& box : prompt.boxes())
        texts << box.title + QStringLiteral(": ") + box.text;
    prompt.clear();
    return texts.join(QStringLiteral(" / "));
}

}  // namespace zavtest
