#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "support/DbFixture.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// Small things the database tests share.
namespace dbtest {

// The layer's own tests write as the layer's users do once their permit is
// open: every test here holds the fixture's for all it writes.
class LayerTest : public zavtest::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            writeFreely();
    }
};

// The values of one field over all rows of a recordset that pass its filter,
// from the first row on. Moves the cursor to EOF.
inline QVariantList column(zav::db::Recordset& rs, const QString& field)
{
    QVariantList out;
    if (rs.recordCount() == 0)
        return out;
    rs.moveFirst();
    while (!rs.eof()) {
        out << rs.value(field);
        rs.moveNext();
    }
    return out;
}

inline QList<int> ids(zav::db::Recordset& rs, const QString& field = QStringLiteral("ID"))
{
    QList<int> out;
    for (const QVariant& v : column(rs, field))
        out << v.toInt();
    return out;
}

// All values of the first column of a query, as ints.
inline QList<int> queryIds(zav::db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    QList<int> out;
    const zav::db::RowSet rows = c.select(sql, params);
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        out << rows.cells[size_t(r * rows.names.size())].toInt();
    return out;
}

// tblPeople: ID integer key, Name Text(50) with a case-insensitive unique
// index, Code Text(20), Raised Date, Stamp DateTime, Active Flag, Score Integer.
inline zav::db::TableDef peopleTable()
{
    using zav::db::ColumnType;
    zav::db::TableDef t(QStringLiteral("tblPeople"));
    t.column(QStringLiteral("ID"), ColumnType::Integer)
        .column(QStringLiteral("Name"), ColumnType::Text, 50)
        .column(QStringLiteral("Code"), ColumnType::Text, 20)
        .column(QStringLiteral("Raised"), ColumnType::Date)
        .column(QStringLiteral("Stamp"), ColumnType::DateTime)
        .column(QStringLiteral("Active"), ColumnType::Flag)
        .column(QStringLiteral("Score"), ColumnType::Integer)
        .key({QStringLiteral("ID")});
    return t;
}

inline void createPeople(zav::db::Connection& c, bool uniqueName = false)
{
    zav::db::TableDef t = peopleTable();
    if (uniqueName)
        t.unique({QStringLiteral("Name")});
    zav::db::Schema().add(t).create(c);
}

inline void addPerson(zav::db::Connection& c, int id, const QVariant& name, const QVariant& code = {},
                      const QVariant& raised = {}, const QVariant& active = {}, const QVariant& score = {})
{
    c.exec(QStringLiteral("INSERT INTO tblPeople (ID, Name, Code, Raised, Active, Score) VALUES (?, ?, ?, ?, ?, ?)"),
           {id, name, code, raised, active, score});
}

}  // namespace dbtest
