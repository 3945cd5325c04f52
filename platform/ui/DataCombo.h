#pragma once

#include "platform/ui/GridModel.h"

#include <QComboBox>
#include <limits>

namespace zav::ui {

// A combo box over rows with columns: the first column holds the row's id
// and is hidden, one column is shown as the combo's text. It is filled with
// the program's TAB-separated rows, id first ("-1\tAll Office Locations" or
// "0\tNot Applicable" are rows like any other). After a fill nothing is
// chosen until the program chooses a row.
//
// Until setColumns is called the combo has the columns "ID" and "Text".
class DataCombo : public QComboBox
{
    Q_OBJECT

public:
    // currentId() when no row is chosen; -1 cannot serve, it is the id of
    // the "All ..." rows.
    static constexpr qint64 kNoId = std::numeric_limits<qint64>::min();

    explicit DataCombo(const QString& objectName = QString(), QWidget* parent = nullptr);

    GridModel* gridModel() const { return model_; }

    // The first column is made hidden; an empty displayColumn shows the
    // second column (the first when there is only one).
    void setColumns(const QList<GridColumn>& columns, const QString& displayColumn = QString());
    void setColumns(const QStringList& names, const QString& displayColumn = QString());
    QStringList columnNames() const;
    int columnIndex(const QString& name) const { return model_->columnIndex(name); }
    void setDisplayColumn(const QString& name);
    QString displayColumn() const;

    // Some combos take typed text besides their rows.
    void setAllowFreeText(bool allow);
    bool allowsFreeText() const { return isEditable(); }

    // Rows.
    void addItem(const QString& row);
    void addItems(const QStringList& rows);
    void setRows(QStringList rows);
    void removeAll();
    int rowCount() const { return model_->count(); }
    QString cellText(int row, const QString& columnName) const { return model_->cell(row, columnName); }
    qint64 idOfRow(int row) const;  // the id column read as a number; blank reads 0

    // The id of the chosen row, kNoId when none. In a combo that takes typed
    // text, the id is that of the row whose text is shown (compared without
    // regard to case), kNoId for text no row holds.
    qint64 currentId() const;
    // Chooses the first row whose id equals `id` (as numbers); false, with the
    // choice left as it was, when no row holds it.
    bool selectId(qint64 id);

    int currentRow() const { return currentIndex(); }
    void setCurrentRow(int row);  // -1 chooses nothing

    QString text() const { return currentText(); }
    // Typed text in a combo that takes it; otherwise chooses the row showing
    // the text (nothing when none does).
    void setText(const QString& text);

    void showPopup() override;

private:
    int rowOfText(const QString& text) const;

    GridModel* model_;
};

}  // namespace zav::ui
