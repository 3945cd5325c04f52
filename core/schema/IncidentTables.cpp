#include "core/schema/Tables.h"

namespace zav {

using tables::row;
using tables::kActive;

using db::ColumnType;
using db::TableDef;

namespace {

// The systems a new database starts with that keep incidents: every seeded
// system but 1 (quality).
constexpr int kIncidentSystems[] = {2, 3};

// Levels 2 and 3 hang under a parent of the level above; 0 under every one.
TableDef lowerLevel(int level)
{
    return TableDef(QStringLiteral("tblHSE_IHClassifications%1").arg(level))
        .column(QStringLiteral("ID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("fClassification%1ID").arg(level - 1), ColumnType::Integer, 0, true, 0)
        .column(QStringLiteral("Code"), ColumnType::Text, 20)
        .column(QStringLiteral("Classification%1").arg(level), ColumnType::Text, 255)
        .column(kActive, ColumnType::Flag, 0, false, 1)
        .key({QStringLiteral("ID")});
}

}  // namespace

void addIncidentTables(db::Schema& schema)
{
    // Types and severities are numbered within their management system, and
    // named once in it.
    TableDef types(QStringLiteral("tblHSE_IHType"));
    types.column(QStringLiteral("IHTypeID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("IHType"), ColumnType::Text, 100)
        .column(QStringLiteral("fSystemID"), ColumnType::Integer, 0, true)
        .column(kActive, ColumnType::Flag, 0, false, 1)
        .key({QStringLiteral("fSystemID"), QStringLiteral("IHTypeID")})
        .unique({QStringLiteral("fSystemID"), QStringLiteral("IHType")})
        .required({QStringLiteral("IHType")});
    TableDef severities(QStringLiteral("tblHSE_IHSeverity"));
    severities.column(QStringLiteral("IHSeverityID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("Severity"), ColumnType::Text, 100)
        .column(QStringLiteral("SeverityDefinition"), ColumnType::Text, 255)
        .column(QStringLiteral("SeverityRanking"), ColumnType::Integer)
        .column(QStringLiteral("fSystemID"), ColumnType::Integer, 0, true)
        .column(kActive, ColumnType::Flag, 0, false, 1)
        .key({QStringLiteral("fSystemID"), QStringLiteral("IHSeverityID")})
        .unique({QStringLiteral("fSystemID"), QStringLiteral("Severity")})
        .required({QStringLiteral("Severity")});
    // The register lists no incident without a type and a severity of its
    // own system: every system starts with a plain set.
    for (int system : kIncidentSystems) {
        int id = 0;
        for (const char* type : {"Accident", "Incident", "Hazard"})
            types.seed(row({{"IHTypeID", ++id}, {"IHType", QString::fromLatin1(type)}, {"fSystemID", system},
                            {"Active", 1}}));
        id = 0;
        for (const char* severity : {"Catastrophic", "Major", "Moderate", "Minor", "Insignificant"}) {
            ++id;
            severities.seed(row({{"IHSeverityID", id}, {"Severity", QString::fromLatin1(severity)},
                                 {"SeverityRanking", id}, {"fSystemID", system}, {"Active", 1}}));
        }
    }
    schema.add(types);
    schema.add(severities);

    // Level 1: system 0 is every system, type 0 every type (a type number of
    // the classification's own system).
    schema.add(TableDef(QStringLiteral("tblHSE_IHClassifications1"))
                   .column(QStringLiteral("ID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("Code"), ColumnType::Text, 20)
                   .column(QStringLiteral("Classification1"), ColumnType::Text, 255)
                   .column(QStringLiteral("Description"), ColumnType::Text, 255)
                   .column(QStringLiteral("fSystemID"), ColumnType::Integer, 0, true, 0)
                   .column(QStringLiteral("fTypeID"), ColumnType::Integer, 0, true, 0)
                   .column(kActive, ColumnType::Flag, 0, false, 1)
                   .key({QStringLiteral("ID")})
                   .unique({QStringLiteral("fSystemID"), QStringLiteral("Classification1")})
                   .required({QStringLiteral("Classification1")}));
    schema.add(lowerLevel(2));
    schema.add(lowerLevel(3));

    // The stages of an incident; the program knows 7 by its name.
    TableDef statuses(QStringLiteral("tblHSE_IHStatus"));
    statuses.column(QStringLiteral("IHStatusID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("IHStatus"), ColumnType::Text, 50)
        .key({QStringLiteral("IHStatusID")})
        .unique({QStringLiteral("IHStatus")});
    int id = 0;
    for (const char* status : {"Raised", "Initial Response", "Preparing Investigation", "Under Investigation",
                               "Actions Initiated", "Providing Feedback", "Closed"})
        statuses.seed(row({{"IHStatusID", ++id}, {"IHStatus", QString::fromLatin1(status)}}));
    schema.add(statuses);
}

}  // namespace zav
