/*
 * Asks the user through message, input, file and folder boxes, all of them reached through one
 * replaceable Prompt that defaults to Qt dialogs. The free functions at the end are the entry
 * points: they hold whatever the wait guard returns until the prompt has answered. msgBox first
 * offers its text to the innermost BoxesToldLater, and a text accepted there is answered with OK
 * and no box. The prompt, the guard and the innermost BoxesToldLater are shared by the whole
 * process.
 */
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>

namespace zav::ui {

// The order of each list matters: defaultAnswer picks from it by position.
QList<Answer> buttonAnswers(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OKOnly: return {Answer::OK};
    case Buttons::OKCancel: return {Answer::OK, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::OK};
}

// The default button's numeric value is a position counted from 0. With YesNoCancel, 1 gives No;
// with YesNo, 2 lies past the end and falls back to the first button, Yes.
Answer defaultAnswer(Buttons buttons, DefaultButton defaultButton)
{
    const QList<Answer> answers = buttonAnswers(buttons);
    const auto i = static_cast<qsizetype>(defaultButton);
    return i < answers.size() ? answers.at(i) : answers.first();
}

// Turns pairs of description and patterns into Qt's form: "Text|*.txt;*.log|All|*.*" becomes "Text
// (*.txt *.log);;All (*)". An empty filter gives an empty string.
QString toQtFileFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    // Each step takes a description and the patterns after it. A last description without patterns
    // is kept and gets "*" below.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns;
        if (i + 1 < parts.size()) {
            for (const QString& raw : parts.at(i + 1).split(u';')) {
                QString p = raw.trimmed();
                if (p.isEmpty())
                    continue;
                // Windows matches "*.*" against names without a dot too.
                if (p == QLatin1String("*.*"))
                    p = QStringLiteral("*");
                // Tested after the rewrite above, so "*.*;*" leaves a single "*".
                if (!patterns.contains(p))
                    patterns << p;
            }
        }
        // Drops an empty pair, such as the one a trailing bar leaves.
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        const QString joined = patterns.join(u' ');
        // Both texts go in through one arg call, so a "%1" or "%2" inside a description is not
        // replaced in turn.
        filters << QStringLiteral("%1 (%2)").arg(description.isEmpty() ? joined : description, joined);
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

// An open modal dialog comes first, so that a box raised from it belongs to it and not to a window
// it blocks. The result may be nullptr, which gives a box without a parent.
QWidget* dialogParent()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// Texts come with Windows line ends ("\r\n"); a label shows only "\n".
QString plainLines(QString text)
{
    // The pairs must go first: replacing single "\r" before them would turn each "\r\n" into two
    // line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString boxTitle(const QString& title)
{
    if (!title.isEmpty())
        return title;
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Zavora") : name;
}

QMessageBox::StandardButton toStandard(Answer a)
{
    switch (a) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toQtIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// What closing the box without a button means: its Cancel button, or the one
// button that does nothing further.
Answer escapeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OKOnly: return Answer::OK;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::Cancel;
    }
}

// The width a window needs for its title to show whole beside the window
// manager's buttons.
int titleRoom(const QWidget& window, const QString& title)
{
    // Measured in bold, so that the width also suffices where title bars are drawn bold.
    QFont font = window.font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 160;
}

// Each call builds its dialog on the stack and blocks until the user closes it, so nothing carries
// over from one box to the next.
class QtPrompt final : public Prompt
{
public:
    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title,
                   DefaultButton defaultButton) override
    {
        QMessageBox box(dialogParent());
        box.setWindowTitle(boxTitle(title));
        // Messages carry user data and database texts: never read them as HTML.
        box.setTextFormat(Qt::PlainText);
        box.setText(plainLines(text));
        box.setIcon(toQtIcon(icon));
        // Maps each button made for this box to its answer, because the box reports the clicked
        // button as a pointer.
        QHash<QAbstractButton*, Answer> answerOf;
        const QList<Answer> answers = buttonAnswers(buttons);
        for (Answer a : answers)
            answerOf.insert(box.addButton(toStandard(a)), a);
        box.setDefaultButton(toStandard(defaultAnswer(buttons, defaultButton)));
        const Answer escape = escapeAnswer(buttons);
        // Set explicitly, so that Escape and the window's close button follow escapeAnswer instead
        // of Qt's own search for a suitable button.
        box.setEscapeButton(box.button(toStandard(escape)));
        // A short question under a long title ("Save changes?" in "ZAV -
        // Update Impact") would have its title cut by the window manager.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(titleRoom(box, box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
        // The spacer above sits in a new last row across all columns with height 0, so it widens
        // the box without making it taller.
        box.exec();
        // The fallback covers a box that ended without one of these buttons being clicked.
        return answerOf.value(box.clickedButton(), escape);
    }

    std::optional<QString> input(const QString& title, const QString& prompt, const QString& defaultText,
                                 bool multiline) override
    {
        QInputDialog dialog(dialogParent());
        dialog.setWindowTitle(boxTitle(title));
        dialog.setInputMode(QInputDialog::TextInput);
        if (multiline)
            dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
        dialog.setLabelText(plainLines(prompt));
        // Runs after setLabelText, when the label exists. As in message, the prompt text must not
        // be read as HTML.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            label->setTextFormat(Qt::PlainText);
        dialog.setTextValue(defaultText);
        if (multiline)
            dialog.resize(720, 480);
        // A cancelled box gives nullopt, which callers can tell from an empty text that was
        // accepted.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    QString openFile(const QString& title, const QString& folder, const QString& filter) override
    {
        QFileDialog dialog(dialogParent(), title.isEmpty() ? QFileDialog::tr("Open") : title, folder,
                           toQtFileFilter(filter));
        // Shows the descriptions without their patterns; the patterns still filter the files.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return run(dialog);
    }

    SaveFileChoice saveFile(const QString& title, const QString& folder, const QString& suggestedName,
                            const QString& filter, int filterIndex) override
    {
        QFileDialog dialog(dialogParent(), title.isEmpty() ? QFileDialog::tr("Save As") : title, folder,
                           toQtFileFilter(filter));
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QStringList filters = dialog.nameFilters();
        // filterIndex counts from 1, so 2 selects filters.at(1). A number out of range leaves the
        // dialog's own selection.
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(filterIndex - 1));
        if (!suggestedName.isEmpty())
            dialog.selectFile(suggestedName);
        SaveFileChoice choice;
        choice.path = run(dialog);
        // Only a confirmed save looks up the filter; after a cancel the path is empty.
        if (!choice.path.isEmpty()) {
            // Without details the dialog names its filter without the patterns.
            const QString chosen = dialog.selectedNameFilter();
            choice.filterIndex = 1;
            // Finds the filter by its full text or by its description: "All files" matches "All
            // files (*)". Without a match the index stays 1.
            for (int i = 0; i < filters.size(); ++i)
                if (filters.at(i) == chosen || filters.at(i).startsWith(chosen + QStringLiteral(" (")))
                    choice.filterIndex = i + 1;
        }
        return choice;
    }

    QString chooseFolder(const QString& title, const QString& folder) override
    {
        QFileDialog dialog(dialogParent(), title.isEmpty() ? QFileDialog::tr("Select Folder") : title, folder);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return run(dialog);
    }

private:
    // Gives the first selected path with forward slashes, or an empty string when the dialog was
    // cancelled.
    static QString run(QFileDialog& dialog)
    {
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        const QStringList files = dialog.selectedFiles();
        return files.isEmpty() ? QString() : QDir::fromNativeSeparators(files.first());
    }
};

// Starts empty. prompt() fills it on first use, so a prompt installed before any box is shown
// saves making the Qt one.
std::unique_ptr<Prompt>& currentPrompt()
{
    static std::unique_ptr<Prompt> current;
    return current;
}

}  // namespace

std::unique_ptr<Prompt> makeQtPrompt()
{
    return std::make_unique<QtPrompt>();
}

// The reference holds only while this prompt stays installed; setPrompt hands its ownership to the
// caller.
Prompt& prompt()
{
    std::unique_ptr<Prompt>& current = currentPrompt();
    if (!current)
        current = makeQtPrompt();
    return *current;
}

std::unique_ptr<Prompt> setPrompt(std::unique_ptr<Prompt> next)
{
    std::unique_ptr<Prompt>& current = currentPrompt();
    // This is nullptr if no prompt was in use yet. Passing that back to setPrompt later installs
    // the Qt prompt, so restoring works either way.
    std::unique_ptr<Prompt> previous = std::move(current);
    current = next ? std::move(next) : makeQtPrompt();
    return previous;
}

namespace {

BoxWaitGuard& boxWaitGuard()
{
    static BoxWaitGuard guard;
    return guard;
}

// Calls the guard anew for each box. The caller keeps the result alive while the box is open, and
// its release marks the end of the wait. Without a guard there is nothing to hold.
std::shared_ptr<void> boxWaits()
{
    return boxWaitGuard() ? boxWaitGuard()() : nullptr;
}

// Points to the innermost living BoxesToldLater without owning it; the objects link outwards
// through outer_.
BoxesToldLater*& boxesToldLater()
{
    static BoxesToldLater* current = nullptr;
    return current;
}

}  // namespace

void setBoxWaitGuard(BoxWaitGuard guard)
{
    boxWaitGuard() = std::move(guard);
}

// outer_ reads the current object before the body replaces it. These objects must therefore be
// destroyed in reverse order, or the pointer would be set back to one that is already gone.
BoxesToldLater::BoxesToldLater(std::function<bool(const QString& text)> later)
    : later_(std::move(later)), outer_(boxesToldLater())
{
    boxesToldLater() = this;
}

BoxesToldLater::~BoxesToldLater()
{
    boxesToldLater() = outer_;
}

// Only a box with a lone OK button can be held, since its answer is known without asking. For
// other buttons later_ is not even called. held_ counts the texts that were accepted.
bool BoxesToldLater::holds(const QString& text, Buttons buttons)
{
    if (buttons != Buttons::OKOnly || !later_ || !later_(text))
        return false;
    ++held_;
    return true;
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, DefaultButton defaultButton)
{
    // Only the innermost object is asked; if it declines, the box is shown and outer ones are not
    // tried.
    if (BoxesToldLater* later = boxesToldLater(); later && later->holds(text, buttons))
        return Answer::OK;
    // The result needs a name: an unnamed one would be released at once, before the box opens. The
    // functions below do the same.
    const auto waiting = boxWaits();
    return prompt().message(text, buttons, icon, title, defaultButton);
}

std::optional<QString> inputBox(const QString& title, const QString& promptText, const QString& defaultText,
                                bool multiline)
{
    const auto waiting = boxWaits();
    return prompt().input(title, promptText, defaultText, multiline);
}

QString openFileBox(const QString& title, const QString& folder, const QString& filter)
{
    const auto waiting = boxWaits();
    return prompt().openFile(title, folder, filter);
}

QString saveFileBox(const QString& title, const QString& folder, const QString& suggestedName, const QString& filter)
{
    const auto waiting = boxWaits();
    // Starts on the first filter and drops the index of the one chosen; saveFileChoiceBox returns
    // both.
    return prompt().saveFile(title, folder, suggestedName, filter, 1).path;
}

SaveFileChoice saveFileChoiceBox(const QString& title, const QString& folder, const QString& suggestedName,
                                 const QString& filter, int filterIndex)
{
    const auto waiting = boxWaits();
    return prompt().saveFile(title, folder, suggestedName, filter, filterIndex);
}

QString chooseFolderBox(const QString& title, const QString& folder)
{
    const auto waiting = boxWaits();
    return prompt().chooseFolder(title, folder);
}

}  // namespace zav::ui
