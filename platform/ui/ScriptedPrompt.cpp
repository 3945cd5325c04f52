/*
 * Stands in for the real boxes: it answers each one from a queue of planned steps and records what
 * the box was given and gave back. The queue methods append to plan_; a box method fills a Box,
 * looks at the front step through nextStep(), removes it only when it fits, and appends the Box to
 * boxes_ before returning. A step that does not fit stays in front and meets the next box too, so
 * one mismatch can put several entries in errors_. ScopedScriptedPrompt swaps such a prompt in and
 * out of the process-wide place.
 */
#include "platform/ui/ScriptedPrompt.h"

#include <algorithm>
#include <cstdlib>

namespace zav::ui {

QString toString(ScriptedPrompt::Kind kind)
{
    switch (kind) {
    case ScriptedPrompt::Kind::Message: return QStringLiteral("message");
    case ScriptedPrompt::Kind::Input: return QStringLiteral("input");
    case ScriptedPrompt::Kind::OpenFile: return QStringLiteral("open file");
    case ScriptedPrompt::Kind::SaveFile: return QStringLiteral("save file");
    case ScriptedPrompt::Kind::ChooseFolder: return QStringLiteral("choose folder");
    }
    return QString();
}

QString toString(Answer answer)
{
    switch (answer) {
    case Answer::OK: return QStringLiteral("OK");
    case Answer::Cancel: return QStringLiteral("Cancel");
    case Answer::Abort: return QStringLiteral("Abort");
    case Answer::Retry: return QStringLiteral("Retry");
    case Answer::Ignore: return QStringLiteral("Ignore");
    case Answer::Yes: return QStringLiteral("Yes");
    case Answer::No: return QStringLiteral("No");
    }
    return QString();
}

ScriptedPrompt& ScriptedPrompt::queueAnswer(Answer answer)
{
    plan_.push_back({Step::AnswerStep, answer, QString(), 0});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::queueText(const QString& text)
{
    // Answer::OK only fills the field: message() tests for a text step before it uses the answer,
    // so a text never passes as a press of OK.
    plan_.push_back({Step::TextStep, Answer::OK, text, 0});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::queueCancel()
{
    plan_.push_back({Step::CancelStep, Answer::Cancel, QString(), 0});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::queueSaveFile(const QString& path, int filterIndex)
{
    // An ordinary text step with an index added, so an input or open-file box takes it as well and
    // ignores the index.
    plan_.push_back({Step::TextStep, Answer::OK, path, filterIndex});
    return *this;
}

const ScriptedPrompt::Box& ScriptedPrompt::lastBox() const
{
    // constLast() on an empty list is undefined behaviour, so this stops in every build. The
    // reference returned points into boxes_ and may not outlive the next box or clear().
    if (boxes_.isEmpty())
        std::abort();
    return boxes_.constLast();
}

void ScriptedPrompt::clear()
{
    plan_.clear();
    boxes_.clear();
    errors_.clear();
    ranDry_ = false;
}

void ScriptedPrompt::refuse(const Box& box, const QString& why)
{
    // One arg() call takes all four texts, so a "%1" inside a title or message is not mistaken for
    // a placeholder.
    errors_ << QStringLiteral("%1 box \"%2\" (%3): %4").arg(toString(box.kind), box.title, box.text, why);
}

// The next step when there is one; nullptr (and the box marked) when the plan
// is empty.
const ScriptedPrompt::Step* ScriptedPrompt::nextStep(const Box& box)
{
    // The step stays in the plan and the pointer dies with pop_front(), so callers take what they
    // need from it before they pop.
    if (!plan_.empty())
        return &plan_.front();
    ranDry_ = true;
    errors_ << QStringLiteral("%1 box \"%2\" (%3): the plan is empty").arg(toString(box.kind), box.title, box.text);
    return nullptr;
}

Answer ScriptedPrompt::message(const QString& text, Buttons buttons, Icon icon, const QString& title,
                               DefaultButton defaultButton)
{
    Box box;
    box.kind = Kind::Message;
    box.title = title;
    box.text = text;
    box.icon = icon;
    box.buttons = buttons;
    box.defaultButton = defaultButton;
    // Set before the plan is consulted, so that an empty plan and a refused step both leave the
    // default answer standing.
    box.answer = defaultAnswer(buttons, defaultButton);
    box.fromPlan = false;
    if (const Step* step = nextStep(box)) {
        // A cancel step must match a button like any other answer: YesNoCancel takes it, YesNo
        // refuses it.
        const Answer wanted = step->type == Step::CancelStep ? Answer::Cancel : step->answer;
        if (step->type == Step::TextStep)
            refuse(box, QStringLiteral("the plan gives the text \"%1\"").arg(step->text));
        else if (!buttonAnswers(buttons).contains(wanted))
            refuse(box, QStringLiteral("the plan answers %1, which the box has no button for").arg(toString(wanted)));
        else {
            box.answer = wanted;
            box.fromPlan = true;
            plan_.pop_front();
        }
    }
    boxes_ << box;
    return box.answer;
}

std::optional<QString> ScriptedPrompt::input(const QString& title, const QString& prompt,
                                             const QString& defaultText, bool multiline)
{
    Box box;
    box.kind = Kind::Input;
    box.title = title;
    box.text = prompt;
    box.buttons = Buttons::OKCancel;
    box.defaultText = defaultText;
    box.multiline = multiline;
    box.answer = Answer::OK;
    box.reply = defaultText;
    box.fromPlan = false;
    if (const Step* step = nextStep(box)) {
        // Answer::OK enters none of the branches below: it fits and keeps the default text set
        // above. Another answer, such as Yes, is refused, and the box still returns OK with that
        // text.
        bool fits = true;
        if (step->type == Step::TextStep) {
            box.reply = step->text;
        } else if (step->type == Step::CancelStep || step->answer == Answer::Cancel) {
            box.answer = Answer::Cancel;
            box.reply.clear();
        } else if (step->answer != Answer::OK) {
            fits = false;
            refuse(box, QStringLiteral("the plan answers %1").arg(toString(step->answer)));
        }
        if (fits) {
            box.fromPlan = true;
            plan_.pop_front();
        }
    }
    boxes_ << box;
    // nullopt keeps a cancel apart from an OK with an empty text.
    if (box.answer == Answer::Cancel)
        return std::nullopt;
    return box.reply;
}

ScriptedPrompt::Box ScriptedPrompt::fileBox(Box box)
{
    box.buttons = Buttons::OKCancel;
    // Cancelled with an empty reply unless a step fits; even Answer::OK is refused here, as it
    // brings no path.
    box.answer = Answer::Cancel;
    box.fromPlan = false;
    if (const Step* step = nextStep(box)) {
        if (step->type == Step::TextStep) {
            box.answer = Answer::OK;
            box.reply = step->text;
            // A planned index of 2 gives 2. With none planned, a box opened on 3 gives 3, and one
            // opened on 0 gives 1, as filters count from 1.
            if (box.kind == Kind::SaveFile)
                box.chosenFilter = step->filterIndex > 0 ? step->filterIndex : std::max(1, box.filterIndex);
            box.fromPlan = true;
            plan_.pop_front();
        } else if (step->type == Step::CancelStep || step->answer == Answer::Cancel) {
            box.fromPlan = true;
            plan_.pop_front();
        } else {
            refuse(box, QStringLiteral("the plan answers %1 instead of giving a path").arg(toString(step->answer)));
        }
    }
    boxes_ << box;
    return box;
}

QString ScriptedPrompt::openFile(const QString& title, const QString& folder, const QString& filter)
{
    Box box;
    box.kind = Kind::OpenFile;
    box.title = title;
    box.folder = folder;
    box.filter = filter;
    return fileBox(box).reply;
}

SaveFileChoice ScriptedPrompt::saveFile(const QString& title, const QString& folder, const QString& suggestedName,
                                        const QString& filter, int filterIndex)
{
    Box box;
    box.kind = Kind::SaveFile;
    box.title = title;
    box.folder = folder;
    box.suggestedName = suggestedName;
    box.filter = filter;
    box.filterIndex = filterIndex;
    const Box shown = fileBox(box);
    return {shown.reply, shown.chosenFilter};
}

QString ScriptedPrompt::chooseFolder(const QString& title, const QString& folder)
{
    Box box;
    box.kind = Kind::ChooseFolder;
    box.title = title;
    box.folder = folder;
    return fileBox(box).reply;
}

ScopedScriptedPrompt::ScopedScriptedPrompt()
{
    auto scripted = std::make_unique<ScriptedPrompt>();
    // Taken before the move: from then on setPrompt() has the ownership, and scripted_ is valid
    // only while that prompt lives.
    scripted_ = scripted.get();
    previous_ = setPrompt(std::move(scripted));
}

ScopedScriptedPrompt::~ScopedScriptedPrompt()
{
    // The prompt handed back is dropped at the end of this statement. Nested scopes must therefore
    // end in reverse order, or the wrong prompt is put back.
    setPrompt(std::move(previous_));
}

}  // namespace zav::ui
