#include "platform/ui/FormParts.h"

#include "platform/ui/DataCombo.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace zav::ui {

GridColumn designColumn(const char* name, const char* caption, int widthTwips, bool hidden)
{
    return GridColumn{QString::fromLatin1(name), QString::fromLatin1(caption ? caption : name), widthTwips, hidden};
}

DataCombo* namedCombo(const char* objectName, const QList<GridColumn>& columns, const char* displayColumn)
{
    auto* combo = new DataCombo(QString::fromLatin1(objectName));
    combo->setColumns(columns, QString::fromLatin1(displayColumn));
    return combo;
}

QLabel* requiredMark()
{
    auto* mark = new QLabel(QStringLiteral("*"));
    mark->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
    return mark;
}

int chosenId(const DataCombo* combo)
{
    const qint64 id = combo->currentId();
    return id == DataCombo::kNoId ? 0 : static_cast<int>(id);
}

QString storedLines(const QPlainTextEdit* box)
{
    QString text = box->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void showStoredLines(QPlainTextEdit* box, QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(text);
}

}  // namespace zav::ui
