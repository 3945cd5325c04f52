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
