// The filter dialog a register declares by its criteria, over a small filter
// of its own: what each kind of row makes, that the dialog fits its text at
// a small and a large font, the tab order, the box rows with their hover
// label, and the inputs read, shown and followed through the declared fields.
#include "core/FilterForm.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace zav;

namespace {

// One member for each kind of binding the form offers: texts, dates, a single check box and arrays
// of boxes. A default instance stands for a form with nothing entered.
struct TestInputs
{
    QString Reference;
    QString Client;
    QDate From;
    QDate To;
    bool Overdue = false;
    std::array<bool, 4> Status{};  // boxes 1-3 stand for elements 1-3
    std::array<bool, 3> Level{};
    std::array<bool, 5> Boxes{};
};

// These numbers index TestInputs::Boxes and appear in the names of the boxes, as in chkFilter(3).
// They do not follow the order on the pages: number 2 stands on the first page and number 1 on the
// second, so a mix-up of number and position would show.
constexpr int kReference = 0, kClient = 1, kList = 2, kDates = 3, kHiddenSwitch = 4;

// The index must be 0 to 2, as it is not checked. The '&' in the second name is there to show that
// captions escape it while the hover label gets the name as it is.
QString levelName(int i)
{
    static const char* const names[] = {"Low", "Middling & Worse", "Very High Indeed"};
    return QString::fromLatin1(names[i]);
}

// A text ticks its box, cleared it clears it; a date ticks its range's box.
void followText(TestInputs& in, int box, const QString& text)
{
    in.Boxes[size_t(box)] = !text.isEmpty();
}
void followDate(TestInputs& in, int box)
{
    // No date is passed in, so this rule can only tick the box; it has no way to clear it.
    in.Boxes[size_t(box)] = true;
}

// The form under test, built in a fixed order: the widgets first, then the pages that place them,
// then the frame with its buttons, and last the bindings between widgets and TestInputs. The
// bindings need the box rows, whose pointers are filled while the pages are declared. The using
// lines open inherited members to the tests, and the counters record which buttons reached their
// callbacks.
class TestFilter : public FilterForm<TestInputs>
{
public:
    // The 5 is the number of criteria and has to agree with the size of TestInputs::Boxes and with
    // the constants that index it.
    explicit TestFilter(int pointSize = 8, bool pointing = false)
        : FilterForm(nullptr, "frmTestFilter", QStringLiteral("ZAV - Test Filter"), 5)
    {
        setFont(QFont(QStringLiteral("Tahoma"), pointSize));
        reference = ui::named<QLineEdit>("txtReference");
        client = ui::named<QLineEdit>("txtClient");
        list = new ui::DataCombo(QStringLiteral("sscboList"));
        from = ui::named<ui::DatePicker>("dtpFrom", QStringLiteral("dtpFrom"));
        to = ui::named<ui::DatePicker>("dtpTo", QStringLiteral("dtpTo"));
        overdue = ui::named<QCheckBox>("chkOverdue", QStringLiteral("Show Overdue Items Only, However Long"));
        // Skipping three characters drops the "chk", so chkPassed is captioned "Passed".
        for (const char* name : {"chkPassed", "chkFailed", "chkOpen"})
            choices << ui::named<QCheckBox>(name, QString::fromLatin1(name + 3));
        // Three boxes numbered from 0, two to a line, so the third wraps. The row object comes
        // back through levelRow.
        FilterCriterion levels = FilterBoxes(QStringLiteral("Level:"), "chkLevel", 0, 3,
                                             MakeFilterHoverLabel("lblLevel"), levelName, &levelRow, 2);
        // This has to be set before addPage, because the braced list there takes a copy of the
        // criterion and would miss a later change.
        levels.hoverWhilePointing = pointing;
        FilterCriterion hiddenRow = FilterSwitch(kHiddenSwitch, QStringLiteral("Carried Through Unseen"));
        // The criterion keeps its number and its box, so its state still travels through inputs()
        // and showInputs() although the user does not see it.
        hiddenRow.hidden = true;
        addPage(QStringLiteral("By What"), "fraWhat",
                {FilterInput(kReference, QStringLiteral("Identifier:"), reference),
                 FilterInput(kList, QStringLiteral("A Rather Long Caption:"), list), levels, hiddenRow});
        // The status boxes are numbered from 1, which makes them chkStatus(1) to chkStatus(3), and
        // a line without a caption may stand between the rows.
        addPage(QStringLiteral("By Status"), "fraStatus",
                {FilterInput(kClient, QStringLiteral("Client:"), client),
                 FilterRange(kDates, QStringLiteral("Raised On:"), from, to), FilterLine({overdue}),
                 FilterBoxes(QStringLiteral("Status:"), "chkStatus", 1, 3, MakeFilterHoverLabel("lblStatus"), nullptr,
                             &statusRow),
                 FilterChoices(QStringLiteral("Include:"), choices, 2)});
        addFrame([this] { ++helps; }, [this] { ++resets; }, [this] { ++runs; }, true);
        levelRow->setNames({levelName(0), levelName(1), levelName(2)});
        text(reference, &TestInputs::Reference);
        text(client, &TestInputs::Client);
        date(from, &TestInputs::From);
        date(to, &TestInputs::To);
        // The closing flag decides whether showBoxes() sets the field as well. Overdue and Status
        // are bound with true and follow it; Level is bound with false and keeps what it shows.
        check(overdue, &TestInputs::Overdue, true);
        // The 1 shifts the array against the boxes: the first box is tied to Status[1], the third
        // to Status[3], and Status[0] has no box at all. Level, with 0, matches one to one.
        boxes(statusRow->boxes(), &TestInputs::Status, 1, true);
        boxes(levelRow->boxes(), &TestInputs::Level, 0, false);
        criterionBoxes(&TestInputs::Boxes);
        followTexts({{reference, kReference}, {client, kClient}}, followText);
        // Both ends of the range answer to the same criterion, so setting either date ticks the
        // one box.
        followDates({{from, kDates}, {to, kDates}}, followDate);
    }

    using FilterForm::follow;
    using FilterForm::loading_;
    using FilterForm::showBoxes;
    using FilterForm::showInputs;

    // The inputs are made without a parent. Placing them on a page makes that page's group box
    // their parent, and so their owner.
    QLineEdit* reference = nullptr;
    QLineEdit* client = nullptr;
    ui::DataCombo* list = nullptr;
    ui::DatePicker* from = nullptr;
    ui::DatePicker* to = nullptr;
    QCheckBox* overdue = nullptr;
    QList<QWidget*> choices;
    FilterBoxRow* levelRow = nullptr;
    FilterBoxRow* statusRow = nullptr;
    int helps = 0, resets = 0, runs = 0;
};

// The macro that stops a test cannot be used in a function returning a value, so a missing widget
// is recorded as a failure and null is handed back.
template <typename T>
T* child(QWidget* dialog, const QString& name)
{
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// What of the window shown now is cut: a caption narrower than its text, or
// a control standing partly outside its page.
QStringList cuts(QWidget* window)
{
    QStringList out;
    // Only direct children of the window or of a group box are judged. Visibility is asked
    // relative to the window, which leaves out the controls of pages that are not in front.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The parts of compound inputs lay out their own insides.
        if (!w->isVisibleTo(window) || w->isWindow() ||
            (w->parentWidget() != window && !qobject_cast<QGroupBox*>(w->parentWidget())))
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        const auto* button = qobject_cast<QAbstractButton*>(w);
        if (!label && !button)
            continue;
        // A control without text cannot be cut and is passed over. For the others the size hint is
        // the width the text needs in the current font.
        if ((label ? !label->text().isEmpty() : !button->text().isEmpty()) &&
            w->width() < w->sizeHint().width())
            out << QStringLiteral("%1 %2 %3 < %4").arg(w->objectName(), QLatin1String(w->metaObject()->className())).arg(w->width()).arg(w->sizeHint().width());
        // geometry() is given in the parent's coordinates and the parent's rect() starts at 0,0,
        // so the two can be compared directly.
        if (!w->parentWidget()->rect().contains(w->geometry()))
            out << QStringLiteral("%1 stands outside %2").arg(w->objectName(), w->parentWidget()->objectName());
    }
    return out;
}

// A page has to be in front to be judged, and its layout is settled only after the pending events
// have run. The first page is put back at the end so that the caller finds the dialog as it was.
QStringList cutsOnEveryPage(QWidget* window)
{
    QStringList out;
    auto* tabs = window->findChild<QTabWidget*>();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        out << cuts(window);
    }
    tabs->setCurrentIndex(0);
    return out;
}

TEST(FilterDialogTest, EachKindOfRowMakesItsControlsOnItsPage)
{
    TestFilter dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("frmTestFilter"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - Test Filter"));
    auto* tabs = child<QTabWidget>(&dialog, QStringLiteral("SSTab1"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("By Status"));
    auto* what = child<QGroupBox>(&dialog, QStringLiteral("fraWhat"));
    auto* status = child<QGroupBox>(&dialog, QStringLiteral("fraStatus"));

    // Box, caption and input in a row, each straight on its page.
    const struct
    {
        int box;
        QWidget* input;
        QWidget* page;
    } rows[] = {{kReference, dialog.reference, what}, {kList, dialog.list, what}, {kClient, dialog.client, status},
                {kDates, dialog.from, status}};
    // The page is brought to the front first, since the positions on a page not yet shown need not
    // be laid out.
    for (const auto& r : rows) {
        tabs->setCurrentWidget(r.page);
        QApplication::processEvents();
        QCheckBox* box = child<QCheckBox>(&dialog, QStringLiteral("chkFilter(%1)").arg(r.box));
        EXPECT_EQ(box->parentWidget(), r.page) << r.box;
        EXPECT_EQ(r.input->parentWidget(), r.page) << r.box;
        EXPECT_LT(box->geometry().right(), r.input->geometry().left()) << r.box;
        // The centres may differ by half the input's height, which allows for rounding and for
        // unequal heights but not for a neighbouring row.
        EXPECT_NEAR(box->geometry().center().y(), r.input->geometry().center().y(), r.input->height() / 2) << r.box;
    }
    // Both inputs have the same page as parent, so their positions can be compared without
    // mapping.
    EXPECT_LT(dialog.client->geometry().bottom(), dialog.from->geometry().top()) << "top down";
    // A range: "from", "to", "to" on one line.
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    QLabel* toLabel = nullptr;
    // The caption between the two dates has no name to look for, so it is found by its exact text.
    for (QLabel* label : status->findChildren<QLabel*>())
        if (label->text() == QLatin1String("to"))
            toLabel = label;
    ASSERT_NE(toLabel, nullptr);
    EXPECT_LT(dialog.from->geometry().right(), toLabel->geometry().left());
    EXPECT_LT(toLabel->geometry().right(), dialog.to->geometry().left());
    // Choices: two to a line under their caption.
    EXPECT_EQ(dialog.choices.at(0)->y(), dialog.choices.at(1)->y());
    EXPECT_LT(dialog.choices.at(0)->x(), dialog.choices.at(1)->x());
    EXPECT_GT(dialog.choices.at(2)->y(), dialog.choices.at(0)->y());
    EXPECT_EQ(dialog.choices.at(2)->x(), dialog.choices.at(0)->x());
    EXPECT_EQ(dialog.choices.at(0)->parentWidget(), status);
    // The switch kept unseen, its box too.
    EXPECT_FALSE(dialog.criterionBox(kHiddenSwitch)->isVisibleTo(&dialog));
    // The caption of a hidden row has to disappear with its box, or a text without a control would
    // be left on the page.
    for (QLabel* label : what->findChildren<QLabel*>())
        if (label->text() == QLatin1String("Carried Through Unseen"))
            EXPECT_FALSE(label->isVisibleTo(&dialog));
    // The buttons, and the hidden Close that closes as the close box does.
    EXPECT_EQ(child<QPushButton>(&dialog, QStringLiteral("cmdReset"))->text(), QStringLiteral("Re&set"));
    EXPECT_EQ(child<QPushButton>(&dialog, QStringLiteral("cmdRun"))->text(), QStringLiteral("&Run"));
    EXPECT_EQ(child<QPushButton>(&dialog, QStringLiteral("cmdHelp"))->toolTip(), QStringLiteral("Help on NRV setup "));
    for (const char* name : {"cmdHelp", "cmdReset", "cmdRun"})
        child<QPushButton>(&dialog, QLatin1String(name))->click();
    // Each callback adds one to its own counter, so three clicks must give a sum of 3.
    EXPECT_EQ(dialog.helps + dialog.resets + dialog.runs, 3);
    auto* close = child<QPushButton>(&dialog, QStringLiteral("cmdClose"));
    EXPECT_FALSE(close->isVisible());
    // click() works on a button that is not visible, so the hidden Close can be tried like the
    // others.
    close->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

// The layout sizes the window to its text: at 8 points and at 16 nothing is
// cut, and the larger font makes the larger window.
TEST(FilterDialogTest, TheDialogFitsItsTextAtAnyFontSize)
{
    QSize small;
    // The order matters: the pass at 8 points stores the size that the pass at 16 is measured
    // against.
    for (int points : {8, 16}) {
        TestFilter dialog(points);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(cutsOnEveryPage(&dialog), QStringList()) << points << " points";
        EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
        if (points == 8)
            small = dialog.size();
        else
            EXPECT_TRUE(dialog.width() > small.width() && dialog.height() > small.height())
                << dialog.width() << "x" << dialog.height();
    }
    // The window cannot be shrunk below what its text needs.
    TestFilter dialog(16);
    dialog.show();
    // The request is far below the minimum, so the layout has to hold the window at the size its
    // text needs.
    dialog.resize(50, 50);
    QApplication::processEvents();
    EXPECT_EQ(cutsOnEveryPage(&dialog), QStringList());
}

// At a font too large for the form's place, the dialog moves up and left
// until it lies whole on the screen; where it fits it stays at its place.
TEST(FilterDialogTest, TheDialogLiesWholeOnTheScreen)
{
    TestFilter fitting(8);
    fitting.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fitting));
    ASSERT_TRUE(fitting.screen()->availableGeometry().contains(fitting.frameGeometry()));
    // The form's place is given in twips and converted for the dialog, so the expected position is
    // computed the same way and not written in pixels.
    EXPECT_EQ(fitting.pos(), QPoint(ui::twips(&fitting, 2000), ui::twips(&fitting, 3000)));

    // The smallest font that makes it too wide for its place.
    const QRect room = fitting.screen()->availableGeometry();
    int points = 10;
    // The size wanted is too wide for the space to the right of the form's place but narrower than
    // the whole screen. Only then does the dialog have to move and still have room to fit. How
    // wide a font makes it depends on the system, so it is searched for and not fixed.
    for (; points < 40; points += 2) {
        const TestFilter trial(points);
        if (trial.sizeHint().width() > room.right() - ui::twips(&trial, 2000) && trial.sizeHint().width() < room.width())
            break;
    }
    // Reaching 40 means that no size met both conditions, and the check below would then prove
    // nothing.
    ASSERT_LT(points, 40);
    TestFilter large(points);
    large.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&large));
    // Waiting runs the event loop, so that a move still pending after the window is shown can take
    // effect before its place is read.
    QTest::qWait(10);
    EXPECT_TRUE(room.contains(large.frameGeometry())) << large.x() << "," << large.y() << " " << large.width() << "x"
                                                      << large.height();
}

TEST(FilterDialogTest, TabGoesFromTheTabsToTheButtonsThenRowByRow)
{
    TestFilter dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QStringList chain;
    QWidget* w = child<QTabWidget>(&dialog, QStringLiteral("SSTab1"));
    // The focus chain is a ring. The walk ends when it comes back to the dialog, and the limit of
    // 100 keeps a chain that misses it from running endlessly.
    for (int i = 0; i < 100 && w; ++i) {
        // Widgets that do not take the Tab key, have no name or belong to Qt's own insides are
        // left out. The focus inside a date picker sits on a child, so the picker's name is
        // recorded instead.
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QLatin1String("qt_")) && !w->objectName().startsWith(QLatin1String("Scroll")))
            chain << (w->parentWidget() && qobject_cast<ui::DatePicker*>(w->parentWidget())
                          ? w->parentWidget()->objectName()
                          : w->objectName());
        w = w->nextInFocusChain();
        if (w == &dialog)
            break;
    }
    // The rows follow their order on the pages, not their numbers: boxes 0, 2 and 4 of the first
    // page come before 1 and 3 of the second. Hidden widgets stay in the chain and the walk does
    // not ask for visibility, which is why chkFilter(4) and cmdClose are listed.
    EXPECT_EQ(chain, (QStringList{"SSTab1", "cmdHelp", "cmdReset", "cmdRun", "chkFilter(0)", "txtReference",
                                  "chkFilter(2)", "sscboList", "chkLevel(0)", "chkLevel(1)", "chkLevel(2)",
                                  "chkFilter(4)", "chkFilter(1)", "txtClient", "chkFilter(3)", "dtpFrom", "dtpTo",
                                  "chkOverdue", "chkStatus(1)", "chkStatus(2)", "chkStatus(3)", "chkPassed", "chkFailed",
                                  "chkOpen", "cmdClose"}));
}

TEST(FilterDialogTest, NamedBoxesWrapOntoTheirLinesAndTheLabelNamesTheBoxPointedAt)
{
    TestFilter dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto level = [&](int i) { return child<QCheckBox>(&dialog, QStringLiteral("chkLevel(%1)").arg(i)); };
    // A single '&' in a button's text marks a mnemonic and would not be seen; doubled, it is shown
    // as one.
    EXPECT_EQ(level(1)->text(), QStringLiteral("Middling && Worse")) << "the '&' shown";
    // Three names on two lines: two, then one.
    EXPECT_EQ(level(0)->y(), level(1)->y());
    EXPECT_GT(level(2)->y(), level(0)->y());
    EXPECT_EQ(level(2)->x(), level(0)->x());

    auto* label = child<QLabel>(&dialog, QStringLiteral("lblLevel"));
    EXPECT_EQ(label->parentWidget(), level(0)->parentWidget());
    // The boxes are visited out of order, so the label has to move back and forth between the
    // lines and cannot pass by merely advancing.
    for (int i : {2, 0, 1}) {
        // The event is sent straight to the box, so the test does not depend on where the real
        // mouse pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(level(i), &enter);
        EXPECT_EQ(label->text(), levelName(i));
        EXPECT_TRUE(label->isVisible());
        // One pixel is allowed because halving an odd width rounds.
        EXPECT_NEAR(label->geometry().center().x(), level(i)->geometry().center().x(), 1) << i;
        // Box 2 stands on the lower line, so its bottom edge is the limit even when a box of the
        // upper line is pointed at.
        EXPECT_GT(label->y(), level(2)->geometry().bottom()) << "under the boxes, not over them";
    }
    // Renamed, the boxes move and the label goes with its box.
    dialog.levelRow->setNames({QStringLiteral("A"), QStringLiteral("A much longer first name"), QStringLiteral("C")});
    // New names change the size hints, and the boxes move only when the layout has run, so the
    // events are processed before the label is measured. The label is still on box 1, the last one
    // entered.
    QApplication::processEvents();
    EXPECT_NEAR(label->geometry().center().x(), level(1)->geometry().center().x(), 1);
    EXPECT_EQ(cuts(&dialog), QStringList());
}

TEST(FilterDialogTest, AWhilePointingLabelShowsOnlyWhileTheMouseIsOnABox)
{
    // With the second argument true, a leaving mouse hides the label again. The ordinary label in
    // the test before was not asked to do so.
    TestFilter dialog(8, true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* label = child<QLabel>(&dialog, QStringLiteral("lblLevel"));
    EXPECT_FALSE(label->isVisible()) << "no stray name under the row";
    QCheckBox* box = child<QCheckBox>(&dialog, QStringLiteral("chkLevel(1)"));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(box, &enter);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), levelName(1));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(box, &leave);
    EXPECT_FALSE(label->isVisible());
}

// A caption names its input, so that its mnemonic takes the user there; a
// row may give each box a label of its own, the one pointed at shown alone.
TEST(FilterDialogTest, CaptionsNameTheirInputsAndEachBoxMayHaveItsOwnLabel)
{
    // Derives from FilterDialog directly, since only layout and labels are tried and no inputs are
    // read or shown. It has 0 criteria, and so its one input passes -1 to stand without a box.
    struct OwnLabels : FilterDialog
    {
        OwnLabels() : FilterDialog(nullptr, "frmOwnLabels", QStringLiteral("ZAV - Own Labels"), 0)
        {
            owner = ui::named<QLineEdit>("txtOwner");
            // The shared hover label is left null, because the row gets a list of labels instead.
            FilterCriterion row = FilterBoxes(QStringLiteral("&Status:"), "chkState", 0, 3, nullptr, nullptr, &states);
            for (const char* name : {"First", "Second", "Third"}) {
                auto* label = new QLabel(QString::fromLatin1(name));
                label->setObjectName(QStringLiteral("lbl") + QLatin1String(name));
                labels << label;
                // The labels belong to the boxes by position, the first to box 0, so they have to
                // be appended in the order of the boxes and before the row is handed to addPage.
                row.hovers << label;
            }
            addPage(QStringLiteral("Page"), "fraPage", {FilterInput(-1, QStringLiteral("&Owner:"), owner), row});
            addFrame({}, {}, {}, false);
        }
        QLineEdit* owner = nullptr;
        FilterBoxRow* states = nullptr;
        QList<QLabel*> labels;
    } dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLabel* ownerCaption = nullptr;
    QLabel* statusCaption = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == QLatin1String("&Owner:"))
            ownerCaption = label;
        if (label->text() == QLatin1String("&Status:"))
            statusCaption = label;
    }
    ASSERT_TRUE(ownerCaption && statusCaption);
    EXPECT_EQ(ownerCaption->buddy(), dialog.owner);
    // A row of boxes has no single input, so its caption leads to the first box.
    EXPECT_EQ(statusCaption->buddy(), dialog.states->box(0));
    for (QLabel* label : dialog.labels)
        EXPECT_FALSE(label->isVisible()) << label->objectName().toStdString();
    // No Leave is sent between the boxes, so entering one has to hide the label of the one before
    // by itself.
    for (int i : {1, 2, 0}) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(dialog.states->box(i), &enter);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(dialog.labels.at(j)->isVisible(), j == i) << i << " " << j;
        EXPECT_NEAR(dialog.labels.at(i)->geometry().center().x(), dialog.states->box(i)->geometry().center().x(), 1);
    }
}

TEST(FilterDialogTest, TheDeclaredFieldsAreReadShownAndFollowed)
{
    TestFilter dialog;
    TestInputs in;
    in.Reference = QStringLiteral("R-1");
    in.Client = QStringLiteral("Acme");
    in.From = QDate(2026, 1, 2);
    in.To = QDate(2026, 3, 4);
    in.Overdue = true;
    // Status[0] has to be false here: no box stands for it, so it could not come back as true.
    in.Status = {false, true, false, true};
    in.Level = {true, false, true};
    in.Boxes = {true, false, false, true, true};
    // Filling the inputs changes texts and dates, which would normally tick their boxes. Client
    // and From are filled while boxes 1 and 2 are false, so the comparison of Boxes below would
    // show a rule that had fired.
    dialog.showInputs(in);
    const TestInputs back = dialog.inputs();
    EXPECT_EQ(back.Reference, in.Reference);
    EXPECT_EQ(back.Client, in.Client);
    EXPECT_EQ(back.From, in.From);
    EXPECT_EQ(back.To, in.To);
    EXPECT_EQ(back.Overdue, in.Overdue);
    EXPECT_EQ(back.Status, (std::array<bool, 4>{false, true, false, true})) << "element 0 stands for no box";
    EXPECT_EQ(back.Level, in.Level);
    EXPECT_EQ(back.Boxes, in.Boxes);
    EXPECT_EQ(dialog.inputs().Boxes, in.Boxes) << "showing answered no rule";

    // Showing the boxes alone leaves the texts and levels as they are.
    TestInputs other;
    other.Boxes = {false, true, false, false, false};
    other.Status = {false, false, true, false};
    dialog.showBoxes(other);
    EXPECT_EQ(dialog.reference->text(), QStringLiteral("R-1"));
    EXPECT_EQ(dialog.inputs().Level, in.Level);
    EXPECT_EQ(dialog.inputs().Boxes, other.Boxes);
    EXPECT_EQ(dialog.inputs().Status, other.Status);
    EXPECT_FALSE(dialog.overdue->isChecked());

    // A user's change goes through its rule: typing ticks the box, clearing
    // clears it, a date ticks its range's box; while loading, nothing does.
    dialog.show();
    QTest::keyClicks(dialog.reference, QStringLiteral("X"));
    EXPECT_TRUE(dialog.criterionBox(kReference)->isChecked());
    // clear() raises textChanged but not textEdited, so the rule has to hear changes made by the
    // program as well. That is why loading needs a flag of its own to keep the rules quiet.
    dialog.reference->clear();
    EXPECT_FALSE(dialog.criterionBox(kReference)->isChecked());
    dialog.to->setDate(QDate(2026, 5, 5));
    EXPECT_TRUE(dialog.criterionBox(kDates)->isChecked());
    // All the boxes are cleared first, so that a tick on the client's box could come only from the
    // text set below.
    dialog.showBoxes(TestInputs());
    dialog.loading_ = true;
    dialog.client->setText(QStringLiteral("typed while loading"));
    EXPECT_FALSE(dialog.criterionBox(kClient)->isChecked());
}

}  // namespace
