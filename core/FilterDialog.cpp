/*
 * Turns declared criterion rows into the pages of a tabbed dialog. The Filter... builders only
 * record what a row holds; addPage creates its captions, places its controls in a three-column
 * grid and notes captions and controls in two lists. addFrame then uses those lists to align the
 * captions across pages and to chain the tab order, so it has to come after the last addPage. A
 * row of boxes gets a FilterBoxRow, which follows the mouse through an event filter and moves a
 * name label under the box pointed at.
 */
#include "core/FilterDialog.h"

#include "platform/ui/WidgetHelpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zav {

namespace {

constexpr int kCaptionColumn = 1;
constexpr int kInputColumn = 2;

QString boxName(const QString& array, int index)
{
    return QStringLiteral("%1(%2)").arg(array).arg(index);
}

// The widget, or the parts of it that take the focus by Tab, in their order.
void focusParts(QWidget* w, QList<QWidget*>& out)
{
    // A widget that takes Tab itself goes in whole and its children are not visited. Otherwise the
    // search goes down into the children, so a compound control contributes its inner editors.
    // Children that are windows, such as popups, are left out.
    if (w->focusPolicy() & Qt::TabFocus) {
        out << w;
        return;
    }
    for (QObject* child : w->children())
        if (auto* part = qobject_cast<QWidget*>(child); part && !part->isWindow())
            focusParts(part, out);
}

}  // namespace

FilterCriterion FilterInput(int box, const QString& caption, QWidget* input)
{
    FilterCriterion row;
    row.kind = FilterCriterion::Kind::Input;
    row.box = box;
    row.caption = caption;
    row.widgets = {input};
    return row;
}

FilterCriterion FilterRange(int box, const QString& caption, QWidget* from, QWidget* to)
{
    FilterCriterion row;
    row.kind = FilterCriterion::Kind::Range;
    row.box = box;
    row.caption = caption;
    row.widgets = {from, to};
    return row;
}

FilterCriterion FilterSwitch(int box, const QString& caption)
{
    FilterCriterion row;
    row.kind = FilterCriterion::Kind::Switch;
    row.box = box;
    row.caption = caption;
    return row;
}

FilterCriterion FilterLine(const QList<QWidget*>& widgets)
{
    // No box is set, so it stays -1 and column 0 is free for the controls, which addPage spreads
    // across the whole row.
    FilterCriterion row;
    row.kind = FilterCriterion::Kind::Line;
    row.widgets = widgets;
    return row;
}

FilterCriterion FilterChoices(const QString& caption, const QList<QWidget*>& widgets, int columns)
{
    FilterCriterion row;
    row.kind = FilterCriterion::Kind::Choices;
    row.caption = caption;
    row.widgets = widgets;
    // At least 1, because addPage divides by this count to find each control's cell.
    row.count = std::max(1, columns);
    return row;
}

FilterCriterion FilterBoxes(const QString& caption, const char* array, int first, int count, QLabel* hover,
                            std::function<QString(int index)> hoverName, FilterBoxRow** made, int lines)
{
    FilterCriterion row;
    row.kind = FilterCriterion::Kind::Boxes;
    row.caption = caption;
    row.array = QString::fromLatin1(array);
    row.first = first;
    row.count = count;
    row.hover = hover;
    row.hoverName = std::move(hoverName);
    // Only stored here. addPage writes the new row through this pointer, so what it points to must
    // still exist then.
    row.made = made;
    // At least 1, because FilterBoxRow::arrange divides by it.
    row.lines = std::max(1, lines);
    return row;
}

QLabel* MakeFilterHoverLabel(const char* name, const QString& text)
{
    auto* label = ui::named<QLabel>(name, text);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    label->setPalette(grey);
    return label;
}

// --- the box row ---

FilterBoxRow::FilterBoxRow(QWidget* page, const FilterCriterion& row)
    : QObject(page), hovers_(row.hovers), lines_(row.lines), whilePointing_(row.hoverWhilePointing),
      hoverName_(row.hoverName)
{
    // A single label becomes a list of one, so the code below handles one list in both cases. The
    // row must bring at least one label, since the first is used without a test.
    if (hovers_.isEmpty())
        hovers_ << row.hover;
    hover_ = hovers_.first();
    grid_ = new QGridLayout;
    grid_->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < row.count; ++i) {
        auto* check = new QCheckBox(page);
        check->setObjectName(boxName(row.array, row.first + i));
        // Without tracking, a box would report mouse moves only while a button is held down.
        check->setMouseTracking(true);
        check->installEventFilter(this);
        boxes_ << check;
    }
    // Shown once it names a box.
    for (QLabel* label : hovers_) {
        // The label belongs to the page but to no layout; place() positions it by hand in the
        // page's coordinates.
        label->setParent(page);
        label->hide();
    }
    // The label's line under the boxes.
    room_ = new QSpacerItem(0, hover_->sizeHint().height(), QSizePolicy::Minimum, QSizePolicy::Fixed);
    arrange();
}

void FilterBoxRow::arrange()
{
    // Runs again once the names are known, so each box leaves its old cell before it gets a new
    // one.
    for (QCheckBox* check : boxes_)
        grid_->removeWidget(check);
    const int count = int(boxes_.size());
    // Rounded up so that no box is left over: 7 named boxes on 2 lines give (7 + 2 - 1) / 2 = 4
    // columns, that is 4 boxes and then 3. Unnamed boxes stay on one line.
    const int columns = named_ ? (count + lines_ - 1) / lines_ : count;
    // The boxes stand two letters apart, named or not.
    if (!boxes_.isEmpty())
        grid_->setHorizontalSpacing(boxes_.first()->fontMetrics().averageCharWidth() * 2);
    for (int i = 0; i < count; ++i)
        grid_->addWidget(boxes_.at(i), i / std::max(1, columns), i % std::max(1, columns), Qt::AlignLeft);
    // The empty column after the last box takes the spare width, which keeps the boxes together at
    // the left.
    grid_->setColumnStretch(columns, 1);
}

void FilterBoxRow::setNames(const QStringList& names)
{
    // Boxes beyond the end of the list get an empty text, and surplus names are ignored. Doubling
    // '&' keeps it from being taken as a shortcut mark.
    for (qsizetype i = 0; i < boxes_.size(); ++i)
        boxes_.at(i)->setText(i < names.size() ? QString(names.at(i)).replace(QLatin1Char('&'), QStringLiteral("&&"))
                                               : QString());
    named_ = true;
    arrange();
}

void FilterBoxRow::point(int index, bool rename)
{
    if (index < 0 || index >= boxes_.size())
        return;
    pointed_ = index;
    // With more than one label, each box has its own at the same index, so there must be no fewer
    // labels than boxes. The others are hidden first, leaving one name in view.
    if (hovers_.size() > 1) {
        for (QLabel* label : hovers_)
            if (label != hovers_.at(index))
                label->hide();
        hover_ = hovers_.at(index);
    }
    // The text is set before place(), which takes the label's width from it.
    if (rename && hoverName_)
        hover_->setText(hoverName_(index));
    place();
    hover_->show();
}

void FilterBoxRow::place()
{
    if (pointed_ < 0)
        return;
    const QCheckBox* check = boxes_.at(pointed_);
    const QRect room = room_->geometry();
    // The spacer has no height until the layout has run; until then the label takes its own height
    // and stands directly below the box.
    hover_->resize(hover_->sizeHint().width(), room.height() > 0 ? room.height() : hover_->sizeHint().height());
    const int top = room.height() > 0 ? room.top() : check->geometry().bottom() + 1;
    // QRect::center() rounds down for an even width, and the added 1 makes up for it. A box at x
    // 100, 20 wide, has its centre at 109; a label 60 wide then starts at 109 - 30 + 1 = 80 and
    // reaches 20 pixels past the box on both sides.
    hover_->move(check->geometry().center().x() - hover_->width() / 2 + (check->width() % 2 == 0 ? 1 : 0), top);
}

bool FilterBoxRow::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer is only compared, so an object that is not one of the boxes gives -1 and is
    // passed on.
    const int index = int(boxes_.indexOf(static_cast<QCheckBox*>(watched)));
    if (index >= 0) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            point(index);
            break;
        case QEvent::Leave:
            // Leaving a box that is no longer the pointed one must not hide the label, which by
            // then names another box.
            if (whilePointing_ && index == pointed_)
                hover_->hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // No layout moves the label, so it has to follow its box whenever the layout shifts or
            // resizes that box.
            if (index == pointed_)
                place();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- the dialog ---

FilterDialog::FilterDialog(QWidget* parent, const char* formName, const QString& title, int boxCount,
                           const char* tabsName, const char* boxArray)
    : QDialog(parent)
{
    setObjectName(QLatin1String(formName));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setWindowTitle(title);
    move(ui::twips(this, 2000), ui::twips(this, 3000));
    for (int i = 0; i < boxCount; ++i) {
        // Made without a parent; addPage gives a box its page by putting it into the grid. Until
        // then it can already be reached by its index.
        auto* check = new QCheckBox;
        check->setObjectName(boxName(QString::fromLatin1(boxArray), i));
        chkFilter_.push_back(check);
    }
    tabs_ = ui::named<QTabWidget>(tabsName, this);
}

QWidget* FilterDialog::addPage(const QString& caption, const char* frameName, const QList<FilterCriterion>& rows)
{
    auto* page = ui::named<QGroupBox>(frameName);
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(kInputColumn, 1);
    int line = 0;
    const auto input = [&](QWidget* w) {
        w->setSizePolicy(QSizePolicy::Expanding, w->sizePolicy().verticalPolicy());
        order_ << w;
    };
    // Collects the caption so that addFrame can bring all collected captions to one width.
    const auto captionLabel = [&](const QString& text) {
        auto* label = new QLabel(text, page);
        captions_ << label;
        return label;
    };
    for (const FilterCriterion& row : rows) {
        // The widgets that the steps after the switch search for the caption and hide for a hidden
        // row.
        QList<QWidget*> shown;
        if (row.box >= 0) {
            // The row's box number must be below the boxCount given to the constructor; at()
            // throws otherwise.
            QCheckBox* check = chkFilter_.at(size_t(row.box));
            grid->addWidget(check, line, 0);
            order_ << check;
            shown << check;
        }
        switch (row.kind) {
        case FilterCriterion::Kind::Input: {
            QLabel* label = captionLabel(row.caption);
            // A shortcut letter in the caption moves the focus to the input.
            label->setBuddy(row.widgets.first());
            grid->addWidget(label, line, kCaptionColumn);
            grid->addWidget(row.widgets.first(), line, kInputColumn);
            input(row.widgets.first());
            shown << label << row.widgets.first();
            break;
        }
        case FilterCriterion::Kind::Range: {
            QLabel* label = captionLabel(row.caption);
            label->setBuddy(row.widgets.at(0));
            grid->addWidget(label, line, kCaptionColumn);
            auto* range = new QHBoxLayout;
            auto* to = new QLabel(QStringLiteral("to"), page);
            range->addWidget(row.widgets.at(0));
            range->addWidget(to);
            range->addWidget(row.widgets.at(1));
            range->addStretch(1);
            grid->addLayout(range, line, kInputColumn);
            order_ << row.widgets.at(0) << row.widgets.at(1);
            shown << label << to << row.widgets.at(0) << row.widgets.at(1);
            break;
        }
        case FilterCriterion::Kind::Switch: {
            // Made without captionLabel: the text spans the caption and input columns, and a long
            // one would otherwise widen the captions of every page.
            QLabel* label = new QLabel(row.caption, page);
            grid->addWidget(label, line, kCaptionColumn, 1, 2);
            shown << label;
            break;
        }
        case FilterCriterion::Kind::Line: {
            auto* across = new QHBoxLayout;
            for (QWidget* w : row.widgets) {
                across->addWidget(w);
                order_ << w;
                shown << w;
            }
            across->addStretch(1);
            grid->addLayout(across, line, 0, 1, 3);
            break;
        }
        case FilterCriterion::Kind::Choices: {
            QLabel* label = captionLabel(row.caption);
            grid->addWidget(label, line, kCaptionColumn, Qt::AlignTop);
            auto* choices = new QGridLayout;
            for (int i = 0; i < int(row.widgets.size()); ++i) {
                choices->addWidget(row.widgets.at(i), i / row.count, i % row.count);
                order_ << row.widgets.at(i);
            }
            choices->setColumnStretch(row.count, 1);
            grid->addLayout(choices, line, kInputColumn);
            shown << label << row.widgets;
            break;
        }
        case FilterCriterion::Kind::Boxes: {
            QLabel* label = captionLabel(row.caption);
            grid->addWidget(label, line, kCaptionColumn, Qt::AlignTop);
            auto* boxRow = new FilterBoxRow(page, row);
            label->setBuddy(boxRow->boxes().isEmpty() ? nullptr : boxRow->box(0));
            auto* column = new QVBoxLayout;
            column->setSpacing(0);
            column->addLayout(boxRow->layout());
            // The spacer keeps a line free under the boxes, so the rows below do not shift when
            // the name label appears.
            column->addItem(boxRow->room());
            grid->addLayout(column, line, kInputColumn);
            for (QCheckBox* check : boxRow->boxes())
                order_ << check;
            if (row.made)
                *row.made = boxRow;
            shown << label;
            break;
        }
        }
        // Compared by text because a range row also shows the label "to". Without a match the
        // caller's pointer is left as it was.
        if (row.captionMade)
            for (QWidget* w : shown)
                if (auto* label = qobject_cast<QLabel*>(w); label && label->text() == row.caption)
                    *row.captionMade = label;
        // Hidden explicitly, so the widgets stay hidden when the page is shown, yet they keep
        // their values and can still be read.
        if (row.hidden)
            for (QWidget* w : shown)
                w->hide();
        ++line;
    }
    // The empty line after the last row takes the spare height and keeps the rows at the top.
    grid->setRowStretch(line, 1);
    tabs_->addTab(page, caption);
    return page;
}

void FilterDialog::addFrame(const std::function<void()>& help, const std::function<void()>& reset,
                            const std::function<void()>& run, bool keepClose, const char* resetName,
                            const char* runName)
{
    cmdHelp_ = ui::named<QPushButton>("cmdHelp", this);
    cmdHelp_->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    cmdHelp_->setToolTip(QStringLiteral("Help on NRV setup "));
    cmdReset_ = ui::named<QPushButton>(resetName, QStringLiteral("Re&set"), this);
    cmdRun_ = ui::named<QPushButton>(runName, QStringLiteral("&Run"), this);
    const std::pair<QPushButton*, std::function<void()>> buttons[] = {
        {cmdHelp_, help}, {cmdReset_, reset}, {cmdRun_, run}};
    for (const auto& [button, handler] : buttons) {
        // QDialog would otherwise let Enter in an input press one of these buttons.
        button->setAutoDefault(false);
        button->setDefault(false);
        // An empty handler leaves its button without an action; calling an empty std::function
        // would throw.
        if (handler)
            connect(button, &QPushButton::clicked, this, handler);
    }
    // Reset and Run as wide as each other.
    const int wide = std::max(cmdReset_->sizeHint().width(), cmdRun_->sizeHint().width());
    for (QPushButton* button : {cmdReset_, cmdRun_})
        button->setMinimumWidth(std::max(wide, ui::twips(this, 1215)));

    auto* layout = new QVBoxLayout(this);
    // The user can enlarge the dialog but not shrink it below what its contents need.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(tabs_);
    auto* under = new QHBoxLayout;
    under->addWidget(cmdHelp_);
    under->addStretch(1);
    under->addWidget(cmdReset_);
    under->addWidget(cmdRun_);
    layout->addLayout(under);

    if (keepClose) {
        // Kept for its click; the window's close box stands in for it.
        cmdClose_ = ui::named<QPushButton>("cmdClose", QStringLiteral("&Close"), this);
        cmdClose_->setAutoDefault(false);
        cmdClose_->hide();
        connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    }

    // Every page's captions as wide as the widest, so that the inputs line up
    // from page to page.
    int captionWidth = 0;
    // With widest captions of 80 and 120 pixels on two pages, both pages use 120. Captions of
    // hidden rows count too.
    for (const QLabel* label : captions_)
        captionWidth = std::max(captionWidth, label->sizeHint().width());
    for (QLabel* label : captions_)
        label->setMinimumWidth(captionWidth);

    // The tabs, the buttons under them, then the rows page by page.
    QList<QWidget*> chain{tabs_};
    chain << cmdHelp_ << cmdReset_ << cmdRun_;
    // Compound controls are opened into their focusable parts here, since setTabOrder below links
    // neighbours in the chain pair by pair.
    for (QWidget* w : order_)
        focusParts(w, chain);
    if (cmdClose_)
        chain << cmdClose_;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

void FilterDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    keepOnScreen();
    // Again once the first layout and the window manager's frame have settled.
    QTimer::singleShot(0, this, &FilterDialog::keepOnScreen);
}

void FilterDialog::keepOnScreen()
{
    const QScreen* shown = screen();
    if (!shown)
        return;
    const QRect room = shown->availableGeometry();
    // Before the window manager has framed it, allow for a title bar.
    const int titleBar = frameGeometry().height() > height() ? 0 : style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect frame = frameGeometry().adjusted(0, -titleBar, 0, 0);
    QPoint at = pos();
    // The shift is the overrun, but no more than the distance to the left edge. On a screen 1920
    // wide, a frame 400 wide at 1700 overruns by 180 and moves to 1520; one 2000 wide at 100 moves
    // by 100 only, so its left edge stays in view. The height below works the same way.
    if (frame.right() > room.right())
        at.rx() -= std::min(frame.right() - room.right(), frame.left() - room.left());
    if (frame.bottom() > room.bottom())
        at.ry() -= std::min(frame.bottom() - room.bottom(), frame.top() - room.top());
    if (at != pos())
        move(at);
}

void FilterDialog::cmdClose_Click()
{
    reject();
}

}  // namespace zav
