#pragma once

#include "platform/ui/Prompt.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <memory>

namespace zav::ui {

// A prompt for tests: records every box and answers from a plan. A step of
// the plan is an answer, a text (for an input or file box) or a cancel.
//
// Steps are matched to boxes in order:
//   message box  <- an answer among the box's buttons, or a cancel (= Cancel)
//   input box    <- a text, a cancel, Answer::OK (keeps the default text) or
//                   Answer::Cancel
//   file boxes   <- a text (the path), a cancel, or Answer::Cancel; a save
//                   box also takes a path with the filter the user left
//                   chosen (queueSaveFile); a text keeps the filter it opened on
// A step that does not fit is left in the plan and noted in planErrors(); the
// box then gets the answer it gets when the plan is empty.
//
// With the plan empty a message box answers with its default button, an input
// box with OK and its default text, a file box as cancelled (""); the box is
// marked as not from the plan, ranDry() turns true and planErrors() names it.
// Texts are recorded as the caller gave them.
class ScriptedPrompt final : public Prompt
{
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, ChooseFolder };

    struct Box
    {
        Kind kind = Kind::Message;
        QString title;
        QString text;  // the message, or the input box's prompt
        Icon icon = Icon::None;
        Buttons buttons = Buttons::OKOnly;
        DefaultButton defaultButton = DefaultButton::First;
        QString defaultText;  // input box
        bool multiline = false;
        QString folder;  // file boxes
        QString suggestedName;
        QString filter;
        int filterIndex = 0;   // save box: the filter it opened on (from 1)
        int chosenFilter = 0;  // save box: the filter given back, 0 when cancelled
        // What the box gave back: a message box's answer; for input and file
        // boxes OK or Cancel, with the text or path in reply ("" when cancelled).
        Answer answer = Answer::OK;
        QString reply;
        bool fromPlan = true;
    };

    ScriptedPrompt& queueAnswer(Answer answer);
    ScriptedPrompt& queueText(const QString& text);
    ScriptedPrompt& queueCancel();
    // A save box answered with the path and the filter (from 1) chosen in it.
    ScriptedPrompt& queueSaveFile(const QString& path, int filterIndex);

    const QList<Box>& boxes() const { return boxes_; }
    qsizetype boxCount() const { return boxes_.size(); }
    const Box& lastBox() const;  // aborts when no box was shown
    qsizetype remainingSteps() const { return static_cast<qsizetype>(plan_.size()); }
    bool ranDry() const { return ranDry_; }
    const QStringList& planErrors() const { return errors_; }
    // Every step was used, none was refused, and no box found the plan empty.
    bool planUsedExactly() const { return plan_.empty() && !ranDry_ && errors_.isEmpty(); }
    void clear();  // forgets the boxes, the plan and the flags

    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title,
                   DefaultButton defaultButton) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& defaultText,
                                 bool multiline) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    SaveFileChoice saveFile(const QString& title, const QString& folder, const QString& suggestedName,
                            const QString& filter, int filterIndex) override;
    QString chooseFolder(const QString& title, const QString& folder) override;

private:
    struct Step
    {
        enum { AnswerStep, TextStep, CancelStep } type;
        Answer answer = Answer::OK;
        QString text;
        int filterIndex = 0;  // 0: the filter the box opened on
    };

    Box fileBox(Box box);
    const Step* nextStep(const Box& box);
    void refuse(const Box& box, const QString& why);

    std::deque<Step> plan_;
    QList<Box> boxes_;
    QStringList errors_;
    bool ranDry_ = false;
};

// Installs a fresh ScriptedPrompt for the life of the object and puts the
// previous prompt back afterwards.
class ScopedScriptedPrompt
{
public:
    ScopedScriptedPrompt();
    ~ScopedScriptedPrompt();
    ScopedScriptedPrompt(const ScopedScriptedPrompt&) = delete;
    ScopedScriptedPrompt& operator=(const ScopedScriptedPrompt&) = delete;

    ScriptedPrompt& operator*() const { return *scripted_; }
    ScriptedPrompt* operator->() const { return scripted_; }
    ScriptedPrompt& get() const { return *scripted_; }

private:
    ScriptedPrompt* scripted_;
    std::unique_ptr<Prompt> previous_;
};

QString toString(ScriptedPrompt::Kind kind);
QString toString(Answer answer);

}  // namespace zav::ui
