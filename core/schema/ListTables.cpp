#include "core/schema/Tables.h"

namespace zav {

using tables::row;
using tables::kActive;

using db::ColumnType;
using db::TableDef;

namespace {

// A list of a key, a name that no two rows share, and an Active flag.
TableDef namedList(const char* table, const char* key, const char* name, int size)
{
    return TableDef(QString::fromLatin1(table))
        .column(QString::fromLatin1(key), ColumnType::Integer, 0, true)
        .column(QString::fromLatin1(name), ColumnType::Text, size)
        .column(kActive, ColumnType::Flag, 0, false, 1)
        .key({QString::fromLatin1(key)})
        .unique({QString::fromLatin1(name)})
        .required({QString::fromLatin1(name)});
}


}  // namespace

void addListTables(db::Schema& schema)
{
    // Location 1 is the head office; the set-up names it.
    schema.add(namedList("tblZAV_OfficeLocations", "LocationID", "Location", 255)
                   .seed(row({{"LocationID", 1}, {"Location", QStringLiteral("Head Office Location")}, {"Active", 1}})));
    schema.add(namedList("tblZAV_OfficeDepartments", "DepartmentID", "DepartmentName", 255));

    // Jobs without a number store none (NULL), so that they do not clash.
    schema.add(TableDef(QStringLiteral("tblZAV_Jobs"))
                   .column(QStringLiteral("ProjectID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("ProjectNumber"), ColumnType::Text, 50)
                   .column(QStringLiteral("ProjectName"), ColumnType::Text, 255)
                   .column(QStringLiteral("ClientName"), ColumnType::Text, 255)
                   .column(kActive, ColumnType::Flag, 0, false, 1)
                   .key({QStringLiteral("ProjectID")})
                   .unique({QStringLiteral("ProjectNumber")}));

    schema.add(namedList("tblZAV_ImprovementsScope", "ScopeID", "ScopeName", 255));
    schema.add(namedList("tblZAV_ImprovementsType", "SIRTypeID", "SIRType", 255));

    // A classification's name is unique within its type; type 0 is common
    // to every type.
    schema.add(TableDef(QStringLiteral("tblZAV_ImprovementsClassification"))
                   .column(QStringLiteral("ClassificationID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("ClassificationName"), ColumnType::Text, 255)
                   .column(QStringLiteral("fSIRTypeID"), ColumnType::Integer, 0, true, 0)
                   .column(kActive, ColumnType::Flag, 0, false, 1)
                   .key({QStringLiteral("ClassificationID")})
                   .unique({QStringLiteral("fSIRTypeID"), QStringLiteral("ClassificationName")})
                   .required({QStringLiteral("ClassificationName")}));

    // The workflow of an improvement request; the program refers to these
    // names, and lists them in the order of their ids.
    TableDef statuses = namedList("tblZAV_ImprovementsStatus", "SIRStatusID", "SIRStatus", 50);
    int id = 0;
    for (const char* status : {"Raised", "Issued", "Response Received", "Re-issued", "Closed"})
        statuses.seed(row({{"SIRStatusID", ++id}, {"SIRStatus", QString::fromLatin1(status)}, {"Active", 1}}));
    schema.add(statuses);

    // ArisingFrom: 0 every kind of item, 1 management review, 2 improvement
    // request, 3 incident, 4 risk.
    schema.add(TableDef(QStringLiteral("tblZAV_ActionsType"))
                   .column(QStringLiteral("ActionTypeID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("ActionType"), ColumnType::Text, 255)
                   .column(QStringLiteral("ArisingFrom"), ColumnType::Integer)
                   .column(kActive, ColumnType::Flag, 0, false, 1)
                   .key({QStringLiteral("ActionTypeID")})
                   .unique({QStringLiteral("ActionType")})
                   .required({QStringLiteral("ActionType")}));

    // The management systems the records belong to; incident lists leave out
    // system 1 (quality).
    TableDef systems(QStringLiteral("tblZAV_Systems"));
    systems.column(QStringLiteral("SystemID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("SystemCode"), ColumnType::Text, 20)
        .column(QStringLiteral("SystemName"), ColumnType::Text, 100)
        .column(kActive, ColumnType::Flag, 0, false, 1)
        .key({QStringLiteral("SystemID")})
        .unique({QStringLiteral("SystemName")})
        .required({QStringLiteral("SystemName")});
    id = 0;
    for (const auto& [code, name] : {std::pair{"ISO 9001", "Quality"}, std::pair{"ISO 45001", "Safety"},
                                     std::pair{"ISO 14001", "Environment"}})
        systems.seed(row({{"SystemID", ++id},
                          {"SystemCode", QString::fromLatin1(code)},
                          {"SystemName", QString::fromLatin1(name)},
                          {"Active", 1}}));
    schema.add(systems);

    // The highest key the configuration grids have given in each table (and
    // group of a table numbered by group), so that the key of a row deleted
    // since is never given again.
    schema.add(TableDef(QStringLiteral("tblZAV_KeysGiven"))
                   .column(QStringLiteral("TableName"), ColumnType::Text, 128, true)
                   .column(QStringLiteral("KeyGroup"), ColumnType::Text, 255, true)
                   .column(QStringLiteral("HighestKey"), ColumnType::BigInt, 0, true, 0)
                   .key({QStringLiteral("TableName"), QStringLiteral("KeyGroup")}));
}

}  // namespace zav
