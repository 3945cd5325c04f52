// Every window of the program opened offscreen and walked child by child: no
// caption may be narrower than its text needs, nor stand partly outside the
// widget that holds it, and no grid column header may be cut. A window added
// to the program is covered by adding it to the list at the bottom.
#include "../shell/ShellFixture.h"

#include "actions/ActionsModule.h"
#include "actions/frmZAVConfigActions.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/frmZAVDetailsActions.h"
#include "actionservice/frmZAVFilterActions.h"
#include "core/StartUp.h"
#include "improvements/ImprovementLookups.h"
#include "improvements/frmZAVFilterSIR.h"
#include "incidents/IncidentsModule.h"
#include "incidents/IncidentsRegister.h"
#include "incidents/frmZAVDetailsHSE.h"
#include "incidents/frmZAVFilterHSE.h"
#include "lists/ConfigState.h"
#include "lists/frmZAVConfig.h"
#include "platform/mail/MailSettingsPage.h"
#include "platform/mail/MailWindow.h"
#include "review/ReviewModule.h"
#include "review/frmZAVConfigLeadership.h"
#include "review/frmZAVDetailsObjectives.h"
#include "review/frmZAVDetailsReview.h"
#include "risk/RiskPanel.h"
#include "risk/frmZAVDetailsRisk.h"
#include "risk/frmZAVFilterRisk.h"
#include "setup/frmHOJSetUp.h"
#include "setup/frmZAVMigrateSQL.h"
#include "shell/InstallShell.h"
#include "shell/ShellRegistry.h"
#include "shell/frmHOJEmailEnquiry.h"
#include "shell/frmHOJFreewareSurvey.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVAbout.h"
#include "shell/frmZAVAlertPanel.h"
#include "shell/frmZAVMain.h"
#include "shell/frmZAVMonitor.h"
#include "shell/frmZAVSplash.h"
#include "surveillance/FindingRecord.h"
#include "surveillance/SurveillanceModule.h"
#include "surveillance/frmZAVConfigADI.h"
#include "surveillance/frmZAVDetailsADI.h"
#include "surveillance/frmZAVDetailsADIFinding.h"
#include "surveillance/frmZAVFilterADI.h"
#include "surveillance/frmZAVFilterADIFindings.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QScreen>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <cmath>
#include <functional>
#include <memory>

using namespace shelltest;

namespace {

// The text as drawn: "&&" shows "&", a single "&" marks the mnemonic.
QString shownText(const QString& text, bool mnemonics)
{
    if (!mnemonics)
        return text;
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

int textWidth(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The width a caption needs; -1 for widgets that hold no caption to check.
int neededWidth(const QWidget* w)
{
    const QStyle* style = w->style();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap())
            return -1;
        int needed = 0;
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(label->text());
            needed = int(std::ceil(doc.idealWidth()));
        } else {
            needed = textWidth(label->fontMetrics(), shownText(label->text(), label->buddy() != nullptr));
        }
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0 && !(label->alignment() & Qt::AlignHCenter))
            needed += indent;
        return needed + 2 * label->margin() + 2 * label->frameWidth();
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(check);
        int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, check);
        if (!check->text().isEmpty())
            needed += style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, check) +
                      textWidth(check->fontMetrics(), shownText(check->text(), true));
        return needed;
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(radio);
        int needed = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, radio);
        if (!radio->text().isEmpty())
            needed += style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, radio) +
                      textWidth(radio->fontMetrics(), shownText(radio->text(), true));
        return needed;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().isEmpty() || button->property("wrapsCaption").toBool())
            return -1;
        QStyleOptionButton opt;
        opt.initFrom(button);
        int needed = textWidth(button->fontMetrics(), shownText(button->text(), true));
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        if (button->menu())
            needed += style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button);
        // As the style sizes a push button: the margin once, the frame on
        // both sides.
        return needed + style->pixelMetric(QStyle::PM_ButtonMargin, &opt, button) +
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, button);
    }
    return -1;
}

// Parts of compound widgets, which lay out their own insides.
bool insideCompound(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QCalendarWidget*>(p))
            return true;
    }
    return false;
}

QString nameOf(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    if (const QWidget* p = w->parentWidget(); p && !p->objectName().isEmpty())
        name = p->objectName() + QLatin1Char('/') + name;
    return name;
}

QString captionOf(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return {};
}

// What is cut among the widgets of the window shown now.
void collectCuts(QWidget* window, QSet<QString>& cuts)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || insideCompound(w, window))
            continue;
        if (auto* table = qobject_cast<QTableView*>(w)) {
            QHeaderView* head = table->horizontalHeader();
            if (head->isHidden() || !table->model())
                continue;
            for (int c = 0; c < head->count(); ++c) {
                if (head->isSectionHidden(c) || head->sectionSize(c) == 0)
                    continue;
                const QString caption = table->model()->headerData(c, Qt::Horizontal).toString();
                // A column the user sees says what it holds (a tick column
                // with its box in the header aside).
                if (caption.isEmpty() && !table->property("headerless").toBool())
                    cuts << QStringLiteral("%1 column %2 has no header").arg(nameOf(table)).arg(c);
                if (!caption.isEmpty() && head->sectionSize(c) < head->sectionSizeHint(c))
                    cuts << QStringLiteral("%1 column \"%2\": %3 < %4")
                                .arg(nameOf(table), caption)
                                .arg(head->sectionSize(c))
                                .arg(head->sectionSizeHint(c));
            }
            continue;
        }
        // A mnemonic belongs at the start of a word or syllable the eye finds,
        // never on the last letter ("Cance&l").
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            const QString text = button->text();
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            if (amp >= 0 && amp + 2 == text.size() && text.size() > 3 && text.at(amp + 1) != QLatin1Char('&'))
                cuts << QStringLiteral("%1 \"%2\" has its mnemonic on the last letter").arg(nameOf(w), text);
        }
        const int needed = neededWidth(w);
        if (needed < 0)
            continue;
        if (w->width() < needed)
            cuts << QStringLiteral("%1 \"%2\": %3 < %4").arg(nameOf(w), captionOf(w)).arg(w->width()).arg(needed);
        // A caption standing partly outside its holder is cut as well.
        const QWidget* holder = w->parentWidget();
        if (holder && !holder->rect().contains(w->geometry()) &&
            !qobject_cast<const QAbstractScrollArea*>(holder->parentWidget()))
            cuts << QStringLiteral("%1 \"%2\" stands outside %3").arg(nameOf(w), captionOf(w), nameOf(holder));
    }
}

// Walks every page of the window's tab controls and stacks, so that what
// the user reaches by a tab is checked too.
QStringList cutCaptions(QWidget* window)
{
    QSet<QString> cuts;
    QApplication::processEvents();
    collectCuts(window, cuts);
    for (auto* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            collectCuts(window, cuts);
        }
        tabs->setCurrentIndex(was);
    }
    QStringList out = cuts.values();
    out.sort();
    return out;
}

struct WindowCase
{
    const char* name;
    std::function<QWidget*()> open;  // the window, shown; owned by the caller
};

// Widgets a window's design places out of sight on purpose.
QStringList outOfSight(const QString& window)
{
    // "Open Zavora" lies below the expanded monitor tab; its timer clicks it.
    if (window == QLatin1String("frmZAVMonitor"))
        return {QStringLiteral("cmdOpenZAV")};
    return {};
}

class WindowLayoutTest : public ShellTest
{
protected:
    // A logged-in shell with every module, as each window expects.
    void logInWithEveryModule()
    {
        logIn(1);
        zav::InstallShell();
        zav::InstallActionsModule();
        zav::InstallImprovementActionParents();
        zav::InstallIncidentsModule();
        zav::InstallSurveillanceModule();
        zav::InstallReviewModule();
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(1, QStringLiteral("Ann Lee"), zav::kLevelAdministrator, QStringLiteral("ann@zavora.org"));
        insert(QStringLiteral("tblZAV_OfficeLocations"),
               {{QStringLiteral("LocationID"), 2}, {QStringLiteral("Location"), QStringLiteral("Perth")},
                {QStringLiteral("Active"), 1}});
        logInWithEveryModule();
    }

    void startAgain()
    {
        resetShellState();
        logInWithEveryModule();
    }

    // Checks the window as it opens and, for the windows that can be
    // resized, at the two screen sizes a user has.
    void check(const WindowCase& c)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window(c.open());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QStringList cuts;
        if (window->minimumSize() != window->maximumSize()) {
            // A window that can be resized is judged at the sizes a user has,
            // not at whatever size the offscreen platform first gives it.
            for (const QSize size : {QSize(1366, 768 - 80), QSize(1920, 1080 - 80)}) {
                window->resize(size);
                cuts += cutCaptions(window.get());
            }
        } else {
            cuts = cutCaptions(window.get());
        }
        cuts.removeDuplicates();
        for (const QString& name : outOfSight(QString::fromLatin1(c.name)))
            cuts.removeIf([&name](const QString& cut) {
                return cut.contains(QLatin1Char('/') + name + QStringLiteral(" \"")) &&
                       cut.contains(QStringLiteral("stands outside"));
            });
        EXPECT_TRUE(cuts.isEmpty()) << c.name << ":\n  " << cuts.join(QStringLiteral("\n  ")).toStdString();
    }
};

template <typename W, typename... Args>
QWidget* shown(Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)...);
    w->show();
    return w;
}

QWidget* configDialog(int mode)
{
    zav::gConfigMode = mode;
    return shown<zav::frmZAVConfig>();
}

QWidget* actionDetails(int actionID)
{
    zav::gCurrentActionID = actionID;
    zav::gActionModuleNo = -1;
    zav::gActionParentID = 0;
    return shown<zav::frmZAVDetailsActions>();
}

QWidget* riskDetails(int riskID)
{
    zav::gCurrentRiskID = riskID;
    return shown<zav::frmZAVDetailsRisk>();
}

QWidget* incidentDetails(int ihID)
{
    zav::gCurrentIHID = ihID;
    return shown<zav::frmZAVDetailsHSE>();
}

QWidget* loadedMain()
{
    auto* main = new zav::frmZAVMain;
    main->MDIForm_Load();
    main->tmrFormLoad()->stop();
    main->label100()->stop();
    main->show();
    return main;
}

QWidget* expandedMonitor()
{
    auto* monitor = new zav::frmZAVMonitor;
    monitor->show();
    monitor->btnExposeMonitor_Click();
    return monitor;
}

QWidget* dashboard(int panel)
{
    auto* board = new zav::frmZAV;
    board->ShowPanel(panel);
    board->show();
    return board;
}

QWidget* riskDashboard()
{
    zav::InstallRiskPanel();
    return dashboard(3);
}

// Every window the program has.
const WindowCase kWindows[] = {
    {"frmZAVMain", loadedMain},
    {"frmZAV dashboard", [] { return dashboard(zav::frmZAV::kDashboardPanel); }},
    {"frmZAV corrective actions", [] { return dashboard(8); }},
    {"frmZAV incidents", [] { return dashboard(6); }},
    {"frmZAV leadership", [] { return dashboard(2); }},
    {"frmZAV risk and opportunity", riskDashboard},
    // Checked expanded, as the user sees its buttons.
    {"frmZAVMonitor", expandedMonitor},
    {"frmZAVSplash", [] { return shown<zav::frmZAVSplash>(); }},
    {"frmZAVAlertPanel", [] { return shown<zav::frmZAVAlertPanel>(); }},
    {"frmZAVAbout", [] { return shown<zav::frmZAVAbout>(); }},
    {"frmHOJWhatsNew", [] { return shown<zav::frmHOJWhatsNew>(); }},
    {"frmZAVSystemInfo", [] { return shown<zav::frmZAVSystemInfo>(); }},
    {"frmHOJEmailEnquiry", [] { return shown<zav::frmHOJEmailEnquiry>(); }},
    {"frmHOJFreewareSurvey", [] { return shown<zav::frmHOJFreewareSurvey>(); }},
    {"frmZAVConfig lists", [] { return configDialog(zav::kConfigLists); }},
    {"frmZAVConfig user access", [] { return configDialog(zav::kConfigUserAccess); }},
    {"frmZAVConfig options", [] { return configDialog(zav::kConfigOptions); }},
    {"frmHOJSetUp", [] { return shown<zav::frmHOJSetUp>(); }},
    {"frmZAVMigrateSQL", [] { return shown<zav::frmZAVMigrateSQL>(); }},
    {"frmZAVDetailsActions new", [] { return actionDetails(0); }},
    {"frmZAVDetailsHSE new", [] { return incidentDetails(0); }},
    {"frmZAVFilterHSE", [] { return shown<zav::frmZAVFilterHSE>(); }},
    {"frmZAVDetailsADI new", [] { zav::gCurrentADIID = 0; return shown<zav::frmZAVDetailsADI>(); }},
    {"frmZAVFilterActions", [] { return shown<zav::frmZAVFilterActions>(false); }},
    {"frmZAVFilterActions review", [] { return shown<zav::frmZAVFilterActions>(true); }},
    {"frmZAVConfigActions", [] { return shown<zav::frmZAVConfigActions>(); }},
    {"frmZAV surveillance", [] { return dashboard(5); }},
    {"frmZAVDetailsADIFinding new", [] {
         zav::gCurrentFindingID = 0;
         return shown<zav::frmZAVDetailsADIFinding>();
     }},
    {"frmZAVConfigADI", [] { return shown<zav::frmZAVConfigADI>(); }},
    {"frmZAVFilterADI", [] { return shown<zav::frmZAVFilterADI>(); }},
    {"frmZAVFilterADIFindings", [] { return shown<zav::frmZAVFilterADIFindings>(); }},
    {"frmZAVDetailsObjectives new", [] {
         zav::gCurrentObjectiveID = 0;
         return shown<zav::frmZAVDetailsObjectives>();
     }},
    {"frmZAVDetailsReview new", [] {
         zav::gCurrentMeetingID = 0;
         return shown<zav::frmZAVDetailsReview>();
     }},
    {"frmZAVConfigLeadership", [] { return shown<zav::frmZAVConfigLeadership>(); }},
    {"frmZAVFilterRisk", [] { return shown<zav::frmZAVFilterRisk>(); }},
    {"frmZAVFilterSIR", [] { return shown<zav::frmZAVFilterSIR>(); }},
    {"frmZAVDetailsRisk new", [] { return riskDetails(0); }},
    {"MailWindow", [] { return shown<zav::mail::MailWindow>(zav::mail::Message()); }},
    {"MailSettingsPage", [] { return shown<zav::mail::MailSettingsPage>(); }},
};

TEST_P(WindowLayoutTest, NoCaptionIsCut)
{
    for (const WindowCase& c : kWindows) {
        check(c);
        startAgain();
    }
}

// A filter's level boxes each carry their level's name, so that none has to
// be found by pointing at it.
TEST_P(WindowLayoutTest, EveryLevelBoxOfTheFiltersNamesItsLevel)
{
    const QStringList levels = {"Insignificant", "Minor", "Moderate", "Major", "Catastrophic"};
    const QStringList likelihoods = {"Rare", "Unlikely", "Possible", "Likely", "Almost Certain"};
    const struct {
        const char* window;
        std::function<QWidget*()> open;
        const char* boxes;
        int first;
        QStringList names;
    } cases[] = {
        {"incidents", [] { return shown<zav::frmZAVFilterHSE>(); }, "chkRisk", 0, levels},
        {"improvements", [] { return shown<zav::frmZAVFilterSIR>(); }, "chkRisk", 0, levels},
        {"surveillance plan", [] { return shown<zav::frmZAVFilterADI>(); }, "chkRisk", 0, levels},
        {"surveillance findings", [] { return shown<zav::frmZAVFilterADIFindings>(); }, "chkRisk", 0, levels},
        {"risk residual", [] { return shown<zav::frmZAVFilterRisk>(); }, "chkResidualRisk", 0, levels},
        {"risk likelihood", [] { return shown<zav::frmZAVFilterRisk>(); }, "chkLikelihood", 1, likelihoods},
        {"risk impact", [] { return shown<zav::frmZAVFilterRisk>(); }, "chkImpactRisk", 0,
         {"Insignificant", "Minor", "Moderate", "Major", "Catastrophic/Transformative"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> window(c.open());
        for (int i = 0; i < c.names.size(); ++i) {
            const QString name = QStringLiteral("%1(%2)").arg(QLatin1String(c.boxes)).arg(c.first + i);
            const auto* box = window->findChild<QCheckBox*>(name);
            ASSERT_NE(box, nullptr) << c.window << " " << name.toStdString();
            EXPECT_EQ(shownText(box->text(), true), c.names.at(i)) << c.window << " " << name.toStdString();
        }
    }
}

// Every window's title takes one of the program's two forms: "ZAV - " for
// the registers' and settings' windows, "Zavora" for the program's own.
TEST_P(WindowLayoutTest, EveryWindowTitleTakesTheProgramsForm)
{
    // The main window adds the user in brackets.
    const QRegularExpression form(QStringLiteral("^(ZAV - \\S.*|Zavora( - \\S.*|   \\[.+\\])?|About Zavora)$"));
    for (const WindowCase& c : kWindows) {
        std::unique_ptr<QWidget> window(c.open());
        // Not checked: the dashboard's panels (child windows), the caption-less
        // splash, a settings page shown inside another window, and the mail
        // window, which the message's subject titles.
        const QString name = QString::fromLatin1(c.name);
        if (name.startsWith(QStringLiteral("frmZAV ")) ||
            QStringList{"frmZAVSplash", "MailSettingsPage", "MailWindow"}.contains(name))
            continue;
        EXPECT_TRUE(form.match(window->windowTitle()).hasMatch())
            << c.name << ": \"" << window->windowTitle().toStdString() << "\"";
        window.reset();
        startAgain();
    }
}

// The monitor tab stays on top at the screen's right edge: the register
// panels of a full-width dashboard end before it, collapsed and expanded
// (its buttons out), and take the room back when it collapses again. The
// dashboard is as wide as the screens the program is used on, its right edge
// on the screen's.
TEST_P(WindowLayoutTest, TheMonitorTabCoversNoRegisterPanel)
{
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        std::unique_ptr<QWidget> board(dashboard(8));
        std::unique_ptr<zav::frmZAVMonitor> monitor(new zav::frmZAVMonitor);
        monitor->show();
        const QRect screen = monitor->screen()->geometry();
        board->setGeometry(QRect(QPoint(screen.right() - size.width() + 1, screen.top()), size));
        QApplication::processEvents();
        ASSERT_NEAR(board->geometry().right(), screen.right(), 4) << "the dashboard reaches the screen's edge";
        const auto visiblePanel = [&board]() -> QFrame* {
            for (QFrame* frame : board->findChildren<QFrame*>())
                if (frame->objectName().startsWith(QStringLiteral("fraZAV(")) && frame->isVisible())
                    return frame;
            return nullptr;
        };
        QList<int> widths;
        for (const bool expanded : {false, true, false}) {
            SCOPED_TRACE(expanded);
            if (monitor->isExpanded() != expanded)
                monitor->btnExposeMonitor_Click();
            QApplication::processEvents();
            ASSERT_EQ(monitor->isExpanded(), expanded);
            ASSERT_EQ(board->width(), size.width());
            QFrame* frame = visiblePanel();
            ASSERT_NE(frame, nullptr);
            const QRect panel(frame->mapToGlobal(QPoint(0, 0)), frame->size());
            EXPECT_FALSE(panel.intersects(monitor->geometry())) << frame->objectName().toStdString();
            // The grid, its right-hand columns and scroll bar with it.
            for (const QWidget* grid : frame->findChildren<QAbstractScrollArea*>())
                if (grid->isVisible())
                    EXPECT_FALSE(QRect(grid->mapToGlobal(QPoint(0, 0)), grid->size()).intersects(monitor->geometry()))
                        << grid->objectName().toStdString();
            widths << frame->width();
        }
        EXPECT_EQ(widths.at(2), widths.at(0)) << "the room comes back";
        monitor.reset();
        board.reset();
    }
}

// The splash picture's texts stand whole: no text pixel touches its left or
// right edge.
TEST_P(WindowLayoutTest, TheSplashTextsAreNotCutAtTheEdges)
{
    std::unique_ptr<zav::frmZAVSplash> splash(new zav::frmZAVSplash);
    splash->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* picture = splash->findChild<QLabel*>(QStringLiteral("imgSplash"));
    ASSERT_NE(picture, nullptr);
    const QImage image = picture->pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    int touching = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x : {0, 1, 2, image.width() - 3, image.width() - 2, image.width() - 1}) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() > 180 && c.blue() > 200)
                ++touching;
        }
    EXPECT_EQ(touching, 0) << "text pixels at the picture's edges";
}

// The layout does not depend on the engine.
INSTANTIATE_TEST_SUITE_P(Db, WindowLayoutTest, ::testing::Values(zav::db::Engine::SQLite), zavtest::dbEngineName);

}  // namespace
