#pragma once

#include <QString>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

// The one way the program shows message, input and file boxes. Callers use
// the short free functions at the bottom; tests swap the process-wide prompt
// for a ScriptedPrompt (see ScriptedPrompt.h).
namespace zav::ui {

// Button sets of a message box, in the order the buttons are counted for the
// default button.
enum class Buttons { OKOnly, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

enum class Icon { None, Critical, Question, Exclamation, Information };

enum class DefaultButton { First, Second, Third };

// Answers keep the numbers callers compare against.
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The answers of a button set, first button first.
QList<Answer> buttonAnswers(Buttons buttons);

// The answer of the default button; a default past the last button falls
// back to the first one.
Answer defaultAnswer(Buttons buttons, DefaultButton defaultButton);

// Turns a file filter in the Windows form
//   "Images (.bmp .gif)|*.bmp;*.gif|All files|*.*"
// into QFileDialog's form
//   "Images (.bmp .gif) (*.bmp *.gif);;All files (*)".
// "*.*" means every file. A description without patterns gets "(*)";
// patterns without a description are described by themselves.
QString toQtFileFilter(const QString& windowsFilter);

// What a save-file box gives back: the path ("" when cancelled) and the
// filter chosen in it, counted from 1 in the order of the filter text (0 when
// cancelled).
struct SaveFileChoice
{
    QString path;
    int filterIndex = 0;
};

class Prompt
{
public:
    virtual ~Prompt() = default;

    // A message box; an empty title shows the application's name.
    virtual Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title,
                           DefaultButton defaultButton) = 0;

    // An input box pre-filled with defaultText; nullopt when cancelled.
    // multiline gives a large plain-text editor for long texts.
    virtual std::optional<QString> input(const QString& title, const QString& prompt, const QString& defaultText,
                                         bool multiline) = 0;

    // File boxes: the chosen path, or "" when cancelled. The filter is in the
    // Windows form (see toQtFileFilter). The save box opens on the filter
    // numbered filterIndex (from 1) and tells which one the user left chosen.
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual SaveFileChoice saveFile(const QString& title, const QString& folder, const QString& suggestedName,
                                    const QString& filter, int filterIndex) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;
};

// The process-wide prompt. At start it is the real one, which shows Qt's boxes
// over the active window: texts as plain text (never HTML), "\r\n" as a line
// break, the Windows filters converted, name-filter details hidden as on
// Windows.
Prompt& prompt();

// Installs a prompt and hands back the previous one; nullptr installs the real
// one again.
std::unique_ptr<Prompt> setPrompt(std::unique_ptr<Prompt> next);

// A new real prompt, for whoever needs to restore it explicitly.
std::unique_ptr<Prompt> makeQtPrompt();

// What holds while a box waits for the user: made before each box by the
// function installed here, ended when the box closes (the database layer
// closes every write scope of this thread meanwhile, so that nothing done
// while the user reads is covered by the permit of the routine that asked).
using BoxWaitGuard = std::function<std::shared_ptr<void>()>;
void setBoxWaitGuard(BoxWaitGuard guard);

// While it lives, an OK-only box whose text `later` picks is held back and
// counted, for a window that says the same in one box of its own once the
// work is done (so that the user reads it once, in its words).
class BoxesToldLater
{
public:
    explicit BoxesToldLater(std::function<bool(const QString& text)> later);
    ~BoxesToldLater();
    BoxesToldLater(const BoxesToldLater&) = delete;
    BoxesToldLater& operator=(const BoxesToldLater&) = delete;

    int held() const { return held_; }
    // Whether the box is held back (counted); for msgBox.
    bool holds(const QString& text, Buttons buttons);

private:
    std::function<bool(const QString&)> later_;
    BoxesToldLater* outer_;
    int held_ = 0;
};

Answer msgBox(const QString& text, Buttons buttons = Buttons::OKOnly, Icon icon = Icon::None,
              const QString& title = QString(), DefaultButton defaultButton = DefaultButton::First);

std::optional<QString> inputBox(const QString& title, const QString& prompt, const QString& defaultText = QString(),
                                bool multiline = false);

QString openFileBox(const QString& title, const QString& folder, const QString& filter);
QString saveFileBox(const QString& title, const QString& folder, const QString& suggestedName, const QString& filter);
SaveFileChoice saveFileChoiceBox(const QString& title, const QString& folder, const QString& suggestedName,
                                 const QString& filter, int filterIndex = 1);
QString chooseFolderBox(const QString& title, const QString& folder);

}  // namespace zav::ui
