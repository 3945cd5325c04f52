#include "lists/FilterDialogParts.h"

#include "lists/frmZAVConfigCommon.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

namespace zav {

FilterDialogFrame MakeFilterDialogFrame(QDialog* dialog, int tabsWidthTwips, int tabsHeightTwips,
                                        const char* resetName, const char* runName,
                                        const FilterDialogHandlers& handlers)
{
    using config_detail::named;
    const auto tw = [dialog](int value) { return config_detail::twips(dialog, value); };
    constexpr int kLeft = 120;
    constexpr int kButtonWidth = 1215;
    const int below = kLeft + tabsHeightTwips;
    const int right = kLeft + tabsWidthTwips;

    FilterDialogFrame frame;
    frame.tabs = named<QTabWidget>("SSTab1", dialog);
    frame.tabs->setGeometry(tw(kLeft), tw(kLeft), tw(tabsWidthTwips), tw(tabsHeightTwips));
    frame.help = named<QPushButton>("cmdHelp", dialog);
    frame.help->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogHelpButton));
    frame.help->setToolTip(QStringLiteral("Help on NRV setup "));
    frame.help->setGeometry(tw(kLeft), tw(below + 135), tw(450), tw(450));
    frame.reset = named<QPushButton>(resetName, QStringLiteral("Re&set"), dialog);
    frame.reset->setGeometry(tw(right - 2 * kButtonWidth - 105), tw(below + 180), tw(kButtonWidth), tw(375));
    frame.run = named<QPushButton>(runName, QStringLiteral("&Run"), dialog);
    frame.run->setGeometry(tw(right - kButtonWidth), tw(below + 180), tw(kButtonWidth), tw(375));
    const std::pair<QPushButton*, std::function<void()>> buttons[] = {
        {frame.help, handlers.help}, {frame.reset, handlers.reset}, {frame.run, handlers.run}};
    for (const auto& [button, handler] : buttons) {
        button->setAutoDefault(false);
        button->setDefault(false);
        if (handler)
            QObject::connect(button, &QPushButton::clicked, dialog, handler);
    }
    return frame;
}

void SetUpFilterDialog(QDialog* dialog, const char* formName, const QString& title)
{
    dialog->setObjectName(QLatin1String(formName));
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    dialog->setFont(QFont(QStringLiteral("Tahoma"), 8));
    dialog->setWindowTitle(title);
    dialog->move(ui::twips(dialog, 2000), ui::twips(dialog, 3000));
}

WhereInputs MakeWhereInputs()
{
    using namespace filterinputs;
    WhereInputs in;
    in.location = combo("sscboLocation", {hidden("LocationID"), shown("Location", "Office/Location", 3500), hidden("Active")},
                        "Location");
    in.department = combo("sscboDepartment",
                          {hidden("DepartmentID"), shown("DepartmentName", "Department", 3500), hidden("Active")},
                          "DepartmentName");
    in.projectNo = ui::named<QLineEdit>("txtProjectNo");
    in.projectName = ui::named<QLineEdit>("txtProjectName");
    in.clientName = ui::named<QLineEdit>("txtClientName");
    for (QLineEdit* edit : {in.projectNo, in.projectName, in.clientName})
        edit->setToolTip(QStringLiteral("Like this text "));
    return in;
}

QList<FilterCriterion> WhereCriteria(const WhereInputs& in, const WhereBoxes& boxes)
{
    return {FilterInput(boxes.location, QStringLiteral("Office/Location:"), in.location),
            FilterInput(boxes.department, QStringLiteral("Department:"), in.department),
            FilterInput(boxes.projectNo, QStringLiteral("Project No:"), in.projectNo),
            FilterInput(boxes.projectName, QStringLiteral("Project Name:"), in.projectName),
            FilterInput(boxes.client, QStringLiteral("Client Name:"), in.clientName)};
}

WhereInputs FilterRowPlacer::addWhereRows(const WhereBoxes& boxes)
{
    const WhereInputs in = MakeWhereInputs();
    add(boxes.location, QStringLiteral("Office/Location:"), in.location, 3500);
    add(boxes.department, QStringLiteral("Department:"), in.department, 3500);
    add(boxes.projectNo, QStringLiteral("Project No:"), in.projectNo, 2000);
    add(boxes.projectName, QStringLiteral("Project Name:"), in.projectName, 4500);
    add(boxes.client, QStringLiteral("Client Name:"), in.clientName, 4500);
    return in;
}

QLabel* FilterRowPlacer::add(int criterion, const QString& label, QWidget* input, int inputWidth)
{
    if (criterion >= 0) {
        QCheckBox* check = criterionBox(criterion);
        check->setParent(page);
        check->setGeometry(tw(240), tw(y), tw(255), tw(285));
    }
    // A switch without an input ("Exclude Confidential Items") takes the row.
    const int labelWidth = criterion >= 0 && !input ? 5400 : inputLeft - labelLeft - 60;
    auto* caption = new QLabel(label, page);
    caption->setGeometry(tw(labelLeft), tw(y), tw(labelWidth), tw(285));
    if (input) {
        input->setParent(page);
        input->setGeometry(tw(inputLeft), tw(y - 15), tw(inputWidth), tw(315));
    }
    y += rowStep;
    return caption;
}

QLabel* FilterRowPlacer::addRange(int criterion, const QString& label, QWidget* from, QWidget* to)
{
    QLabel* caption = add(criterion, label, from, 1800);
    (new QLabel(QStringLiteral("to"), page))->setGeometry(tw(inputLeft + 1920), tw(y - rowStep), tw(300), tw(285));
    to->setParent(page);
    to->setGeometry(tw(inputLeft + 2280), tw(y - rowStep - 15), tw(1800), tw(315));
    return caption;
}

QList<QCheckBox*> FilterRowPlacer::addBoxRow(const QString& label, const char* array, int first,
                                             const QList<int>& leftsTwips, QLabel* hover, QObject* watcher)
{
    add(-1, label, nullptr, 0);
    QList<QCheckBox*> row;
    for (int i = 0; i < leftsTwips.size(); ++i) {
        auto* check = config_detail::named<QCheckBox>(
            QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(first + i).toLatin1().constData(), page);
        check->setGeometry(tw(leftsTwips.at(i)), tw(y - rowStep), tw(255), tw(285));
        check->setMouseTracking(true);
        check->installEventFilter(watcher);
        row << check;
    }
    hover->setParent(page);
    hover->move(0, tw(y - rowStep + 285));
    y += 150;
    return row;
}

QList<QCheckBox*> FilterRowPlacer::addBoxRow(const QString& label, const char* array, int first, int count,
                                             QLabel* hover, QObject* watcher)
{
    QList<int> lefts;
    for (int i = 0; i < count; ++i)
        lefts << inputLeft + i * kBoxStep;
    return addBoxRow(label, array, first, lefts, hover, watcher);
}

QList<QCheckBox*> FilterRowPlacer::addNamedBoxRow(const QString& label, const char* array, int first, int count,
                                                  int lines, QLabel* hover, QObject* watcher)
{
    QList<QCheckBox*> row = addBoxRow(label, array, first, count, hover, watcher);
    const int extra = std::max(0, lines - 1) * kNamedLineStep;
    hover->move(hover->x(), hover->y() + tw(extra));
    y += extra;
    return row;
}

void NameBoxRow(const QList<QCheckBox*>& boxes, const QStringList& names, int rightPixels, int lineStepPixels)
{
    if (boxes.isEmpty())
        return;
    const int startLeft = boxes.first()->x();
    const int gap = boxes.first()->fontMetrics().averageCharWidth() * 2;
    int left = startLeft;
    int top = boxes.first()->y();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        QCheckBox* box = boxes.at(i);
        // A name with '&' shows it instead of making a mnemonic.
        box->setText(i < names.size() ? QString(names.at(i)).replace(QLatin1Char('&'), QStringLiteral("&&")) : QString());
        const int width = box->sizeHint().width();
        if (left > startLeft && left + width > rightPixels) {
            left = startLeft;
            top += lineStepPixels;
        }
        box->setGeometry(left, top, width, box->height());
        left += width + gap;
    }
}

QLabel* MakeHoverLabel(const char* name, QWidget* parent, int widthPixels, int heightPixels)
{
    auto* label = config_detail::named<QLabel>(name, QString(), parent);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    label->setPalette(grey);
    label->resize(widthPixels, heightPixels);
    return label;
}

void ShowHoverLabel(QLabel* label, const QWidget* box, const QString& text)
{
    label->setText(text);
    label->move(box->x() + box->width() / 2 - label->width() / 2, label->y());
    label->show();
}

void SelectRowNamed(ui::DataCombo& list, const QString& name)
{
    list.setText(name);
    if (list.currentRow() < 0 && list.rowCount() > 0)
        list.setCurrentRow(0);
}

namespace filterinputs {

ui::GridColumn hidden(const char* name)
{
    return ui::GridColumn{QString::fromLatin1(name), QString(), 0, true};
}

ui::GridColumn shown(const char* name, const char* caption, int width)
{
    return ui::GridColumn{QString::fromLatin1(name), QString::fromLatin1(caption), width};
}

ui::DataCombo* combo(const char* name, const QList<ui::GridColumn>& columns, const char* display)
{
    return ui::namedCombo(name, columns, QString::fromLatin1(display));
}

ui::DatePicker* picker(const char* name)
{
    return ui::named<ui::DatePicker>(name, QString::fromLatin1(name));
}

int rowId(const ui::DataCombo* list)
{
    return ui::chosenId(list);
}

QString rowText(const ui::DataCombo* list, const char* column)
{
    const int row = list->currentRow();
    return row < 0 ? QString() : list->cellText(row, QLatin1String(column));
}

}  // namespace filterinputs

}  // namespace zav
