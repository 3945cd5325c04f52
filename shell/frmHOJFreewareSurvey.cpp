/*
 * Shows a survey of three questions with country, system and comments, and composes the replies
 * into a mail. The constructor builds the controls and presets country and system from the running
 * machine. Each toggle of an option runs updateSend, which enables Send once every question has an
 * answer. Send then goes through cmdResponse_Click to SendSurveyResponse, which gathers the fields
 * with answers(), asks for consent if there are comments and opens the mail window. The free
 * functions supply the system and country names and can be used without the dialog.
 */
#include "shell/frmHOJFreewareSurvey.h"

#include "core/Settings.h"
#include "platform/mail/MailWindow.h"
#include "platform/ui/Prompt.h"
#include "shell/ShellUi.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace zav {

namespace {

const QString kTitle = QStringLiteral("Zavora - Freeware Survey");

// Names offered in the system list, with the version number that identifies each. The order
// matters, as GetWindowsVersionName derives the list position from the index here. Entries with a
// null number can be chosen by hand but are not matched to the running system.
constexpr std::pair<const char*, const char*> kWindowsVersions[] = {
    {"Windows 10", "10.0"}, {"Windows 8.1", "6.3"},         {"Windows 8", "6.2"},  {"Windows 7", "6.1"},
    {"Windows Vista", "6.0"}, {"Windows Server 2003", "5.2"}, {"Windows XP", "5.1"}, {"Windows NT", "5.0"},
    {"Windows 98", nullptr},  {"Windows 95", nullptr},
};

// These texts become the question labels, and answers() copies them back from the labels, so a new
// wording here also changes the collected answers.
const char* kQuestions[3] = {"1. Does Zavora provide useful features for you?", "2. Will you continue to use Zavora?",
                             "3. Would you recommend Zavora to a colleague or friend?"};

}  // namespace

QString GetWindowsVersionNumber()
{
    if (QSysInfo::productType() != QLatin1String("windows"))
        return QString();
    // Keeps the first two parts of the kernel version, so "10.0.19045" gives "10.0". A version
    // with fewer than two parts gives an empty string.
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    return parts.size() >= 2 ? parts[0] + QLatin1Char('.') + parts[1] : QString();
}

// Fills the list if there is one, then looks the running version up in kWindowsVersions. Without a
// list it does the lookup alone. Any earlier content of the list is cleared.
QString GetWindowsVersionName(QComboBox* list)
{
    if (list) {
        list->clear();
        list->addItem(QSysInfo::prettyProductName());
        for (const auto& [name, version] : kWindowsVersions)
            list->addItem(QString::fromLatin1(name));
        // The running system's own name is the preselection, and it stays selected when no table
        // entry matches below.
        list->setCurrentIndex(0);
    }
    const QString running = GetWindowsVersionNumber();
    if (running.isEmpty())
        return QString();
    for (int i = 0; i < int(std::size(kWindowsVersions)); ++i)
        if (kWindowsVersions[i].second && running == QLatin1String(kWindowsVersions[i].second)) {
            // The table starts at list position 1, after the system's own name. "6.1" is table
            // index 3, so position 4 is selected.
            if (list)
                list->setCurrentIndex(i + 1);
            return QString::fromLatin1(kWindowsVersions[i].first);
        }
    return QString();
}

QString LocaleCountryName()
{
    const QLocale::Territory territory = QLocale::system().territory();
    // A locale without a territory, such as the C locale, would otherwise give no usable country
    // name.
    if (territory == QLocale::AnyTerritory)
        return QStringLiteral("United States");
    const QString name = QLocale::territoryToString(territory);
    return name.isEmpty() ? QStringLiteral("United States") : name;
}

// Builds the list from Qt's territory names, so it follows the Qt version in use and not a table
// kept here.
QStringList CountryNames()
{
    // Qt counts these groupings among its territories, but they are not countries. They are
    // compared by their exact English names, so a different spelling in Qt would let one through.
    static const QStringList regions = {QStringLiteral("World"),          QStringLiteral("Europe"),
                                        QStringLiteral("European Union"), QStringLiteral("Eurozone"),
                                        QStringLiteral("Latin America"),  QStringLiteral("Outlying Oceania"),
                                        QStringLiteral("United Nations")};
    QStringList names;
    // Counting starts at 1 because 0 is AnyTerritory.
    for (int t = 1; t <= int(QLocale::LastTerritory); ++t) {
        const QString name = QLocale::territoryToString(QLocale::Territory(t));
        if (!name.isEmpty() && !regions.contains(name) && !names.contains(name))
            names << name;
    }
    // Compares by the rules of the user's locale, so accented letters sort where the user expects
    // them and not after Z.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    return names;
}

frmHOJFreewareSurvey::frmHOJFreewareSurvey(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHOJFreewareSurvey"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    shellui::setBackground(this, Qt::white);
    auto* layout = new QVBoxLayout(this);

    auto* image = new QLabel(QStringLiteral("Zavora"), this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setStyleSheet(QStringLiteral("color: rgb(31, 78, 121); font-size: 20pt; font-weight: bold;"));
    layout->addWidget(image);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    auto* instructions = new QLabel(this);
    instructions->setObjectName(QStringLiteral("lblInstructions"));
    layout->addWidget(instructions);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const char* captions[3] = {"Yes", "No", "Maybe"};
    // Indexed by option number, not by position: option 1 (No) goes to column 3 and option 2
    // (Maybe) to column 2. The option numbers keep the order that options_ and GetSurveyAnswer
    // rely on.
    const int columns[3] = {1, 3, 2};  // left to right: Yes, Maybe, No
    for (int q = 0; q < 3; ++q) {
        auto* question = new QLabel(QString::fromLatin1(kQuestions[q]), this);
        question->setObjectName(shellui::arrayName(QStringLiteral("lblSurveyQuestion"), q));
        grid->addWidget(question, q, 0);
        // Each question needs a group of its own. Radio buttons with the same parent exclude one
        // another by default, so without the groups one answer would clear those of the other
        // questions.
        auto* group = new QButtonGroup(this);
        for (int o = 0; o < 3; ++o) {
            auto* option = new QRadioButton(QString::fromLatin1(captions[o]), this);
            // The question number in the name counts from 1 and the option from 0, so No for the
            // first question is "optYesNo1(1)".
            option->setObjectName(shellui::arrayName(QStringLiteral("optYesNo%1").arg(q + 1), o));
            group->addButton(option, o);
            grid->addWidget(option, q, columns[o]);
            // updateSend uses the Send button, which is created further down. That works because
            // no option is checked while the dialog is being built.
            connect(option, &QRadioButton::toggled, this, [this] { updateSend(); });
            options_[size_t(q)][size_t(o)] = option;
        }
        lblSurveyQuestion_[size_t(q)] = question;
    }

    auto* details = new QGridLayout;
    layout->addLayout(details);
    details->addWidget(new QLabel(QStringLiteral("Country:"), this), 0, 0);
    cboCountries_ = new QComboBox(this);
    cboCountries_->setObjectName(QStringLiteral("cboCountries"));
    cboCountries_->setEditable(true);
    cboCountries_->addItems(CountryNames());
    details->addWidget(cboCountries_, 0, 1);
    details->addWidget(new QLabel(QStringLiteral("O/System"), this), 1, 0);
    cboOSys_ = new QComboBox(this);
    cboOSys_->setObjectName(QStringLiteral("cboOSys"));
    cboOSys_->setEditable(true);
    details->addWidget(cboOSys_, 1, 1);
    details->addWidget(new QLabel(QStringLiteral("Comments:"), this), 2, 0, Qt::AlignTop);
    txtComments_ = new QPlainTextEdit(this);
    txtComments_->setObjectName(QStringLiteral("txtComments"));
    txtComments_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    details->addWidget(txtComments_, 2, 1);

    auto* privacy = new QLabel(QStringLiteral("The information you give is protected under the Orlix privacy policy, "
                                              "published on our web site."),
                               this);
    privacy->setObjectName(QStringLiteral("lblPrivacy"));
    privacy->setWordWrap(true);
    layout->addWidget(privacy);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch(1);
    // Created before Send although its index is higher, because Qt's tab order follows creation
    // and this button stands to the left.
    cmdResponse_[1] = new QPushButton(QStringLiteral("Maybe &Later"), this);
    cmdResponse_[0] = new QPushButton(QStringLiteral("&Send"), this);
    for (int i = 0; i < 2; ++i) {
        cmdResponse_[size_t(i)]->setObjectName(shellui::arrayName(QStringLiteral("cmdResponse"), i));
        connect(cmdResponse_[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdResponse_Click(i); });
    }
    cmdResponse_[0]->setEnabled(false);
    buttons->addWidget(cmdResponse_[1]);
    buttons->addWidget(cmdResponse_[0]);

    // Load.
    cboCountries_->setEditText(LocaleCountryName());
    // Runs after the combo box is created; the name it returns is not needed, as the selection is
    // made in the list itself.
    GetWindowsVersionName(cboOSys_);
    instructions->setText(QStringLiteral("Thank you for installing Zavora freeware.\nPlease help us to help you by "
                                         "completing the following survey."));
}

void frmHOJFreewareSurvey::updateSend()
{
    bool all = true;
    // A question counts as answered when any of its three buttons is checked. Country, system and
    // comments are not required.
    for (const auto& question : options_)
        all = all && std::any_of(question.begin(), question.end(), [](QRadioButton* b) { return b->isChecked(); });
    cmdResponse_[0]->setEnabled(all);
}

// Question numbers count from 1 here, while options_ counts from 0.
QString frmHOJFreewareSurvey::GetSurveyAnswer(int question) const
{
    if (question < 1 || question > 3)
        return QString();
    const auto& buttons = options_[size_t(question - 1)];
    if (buttons[0]->isChecked())
        return QStringLiteral("Yes");
    if (buttons[1]->isChecked())
        return QStringLiteral("No");
    // Also the result for a question with no button checked. From the Send button this cannot
    // arise, since updateSend keeps it disabled until each question is answered, but a direct
    // caller can meet it.
    return QStringLiteral("Maybe");
}

SurveyAnswers frmHOJFreewareSurvey::answers() const
{
    SurveyAnswers a;
    for (int q = 0; q < 3; ++q) {
        a.questions[size_t(q)] = lblSurveyQuestion_[size_t(q)]->text();
        a.answers[size_t(q)] = GetSurveyAnswer(q + 1);
    }
    a.country = cboCountries_->currentText();
    a.system = cboOSys_->currentText();
    a.comments = txtComments_->toPlainText();
    return a;
}

bool frmHOJFreewareSurvey::SendSurveyResponse()
{
    SurveyAnswers a = answers();
    // Consent concerns publishing the comments, so without comments the question is skipped and
    // the field keeps its initial value.
    if (!a.comments.isEmpty())
        a.consent = ui::msgBox(QStringLiteral("Your privacy is always important to us.\r\n\r\nFrom time to time we "
                                              "publish comments from Customers for Zavora promotions only.\r\n\r\n"
                                              "Do you give your consent to Orlix publishing your valued comments for "
                                              "promotional purposes only?"),
                               ui::Buttons::YesNo, ui::Icon::Question, kTitle) == ui::Answer::Yes;
    // The mail window gets this dialog's parent, not the dialog itself, because the dialog closes
    // right after sending.
    if (modalMail_)
        mail::displayModal(SurveyMessage(a), parentWidget());
    else
        mail::display(SurveyMessage(a), parentWidget());
    return true;
}

// Index 0 is Send and 1 is Maybe Later, as in cmdResponse_.
void frmHOJFreewareSurvey::cmdResponse_Click(int index)
{
    if (index == 0) {
        if (SendSurveyResponse()) {
            SaveZAVSetting(QStringLiteral("SurveySent"), 1);
            ui::msgBox(QStringLiteral("Thank you. Your opinion is important to us."), ui::Buttons::OKOnly,
                       ui::Icon::Information, kTitle);
        } else {
            ui::msgBox(QStringLiteral("Sorry, your survey could not be emailed to us."), ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, kTitle);
        }
    }
    // Both buttons end here with the same dialog result. Maybe Later leaves SurveySent untouched,
    // so that setting, not the result, tells them apart.
    accept();
}

}  // namespace zav
