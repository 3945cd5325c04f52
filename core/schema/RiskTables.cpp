/*
 * Builds the tables of the risk register together with the rows a new database needs to rate a
 * risk. Fixed scales and lists are numbered and seeded by one helper, while lists that users
 * maintain come from another and start empty. The matrix is filled from a small scoring function,
 * one row per combination of kind, likelihood and consequence. An item stores its likelihood, but
 * consequences are stored per criterion in the impacts table, so finding a matrix level takes a
 * row from each. Ids follow the order of the seeded names, so that order is part of the data.
 */
#include "core/schema/Tables.h"

namespace zav {

using tables::row;
using tables::kActive;

using db::ColumnType;
using db::TableDef;

namespace {

// A fixed scale or list of an id and a name, numbered from 1 in the order given.
TableDef fixedList(const char* table, const char* key, const char* name, std::initializer_list<const char*> names)
{
    TableDef def(QString::fromLatin1(table));
    def.column(QString::fromLatin1(key), ColumnType::Integer, 0, true)
        .column(QString::fromLatin1(name), ColumnType::Text, 100)
        .key({QString::fromLatin1(key)})
        .unique({QString::fromLatin1(name)});
    // The id comes from the position alone, raised before use: "Possible", third among the
    // likelihoods, gets 3. A name inserted in the middle would shift the ids after it, and stored
    // items would then point to the wrong entry, so new names belong at the end.
    int id = 0;
    for (const char* n : names)
        def.seed(row({{key, ++id}, {name, QString::fromLatin1(n)}}));
    return def;
}

// A list the risk configuration edits: key, a name no two rows share,
// optional details and the Active flag.
TableDef editedList(const char* table, const char* key, const char* name, const char* details)
{
    TableDef def(QString::fromLatin1(table));
    def.column(QString::fromLatin1(key), ColumnType::Integer, 0, true)
        .column(QString::fromLatin1(name), ColumnType::Text, 255);
    // Passing nullptr leaves the memo column out altogether; otherwise it sits between the name
    // and the Active flag.
    if (details)
        def.column(QString::fromLatin1(details), ColumnType::Memo);
    // A new entry is active unless it is saved otherwise. The name must be filled as well as
    // unique, because these lists are typed in by users, unlike the fixed ones.
    def.column(kActive, ColumnType::Flag, 0, false, 1)
        .key({QString::fromLatin1(key)})
        .unique({QString::fromLatin1(name)})
        .required({QString::fromLatin1(name)});
    return def;
}

// The level of a cell of the plain 5x5 matrix, from the product of the
// likelihood and the consequence (1-25); it never falls as either rises.
int matrixLevel(int likelihood, int consequence)
{
    // The limits below are tested in rising order, so each needs only its upper bound. Likelihood
    // 2 with consequence 3 scores 6 and gets level 2; 4 with 4 scores 16 and gets 3. Only 4 with
    // 5, 5 with 4 and 5 with 5 reach level 4.
    const int score = likelihood * consequence;
    if (score <= 2)
        return 0;
    if (score <= 4)
        return 1;
    if (score <= 9)
        return 2;
    if (score <= 16)
        return 3;
    return 4;
}

}  // namespace

// Adds the scales and lists first, then the grants, impacts and items that refer to them by id.
void addRiskTables(db::Schema& schema)
{
    // The scales the matrix is drawn on; the risk details propose "Possible".
    schema.add(fixedList("tblRisk_Likelihoods", "LikelihoodID", "Likelihood",
                         {"Rare", "Unlikely", "Possible", "Likely", "Almost Certain"}));
    schema.add(fixedList("tblRisk_Consequences", "ConsequenceID", "Consequence",
                         {"Insignificant", "Minor", "Moderate", "Major", "Catastrophic"}));

    // The kind is part of the key, so a risk and an opportunity with the same likelihood and
    // consequence have separate rows and can be given different levels.
    TableDef matrix(QStringLiteral("tblRisk_Matrix"));
    matrix.column(QStringLiteral("IsOpportunity"), ColumnType::Flag, 0, true, 0)
        .column(QStringLiteral("fLikelihoodID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("fConsequenceID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("RiskRewardLevelID"), ColumnType::Integer)
        .key({QStringLiteral("IsOpportunity"), QStringLiteral("fLikelihoodID"), QStringLiteral("fConsequenceID")});
    // Seeds 2 x 5 x 5 = 50 rows, with the same levels for both kinds. The limit of 5 has to match
    // the number of names in the two scales above, or some pairs would have no row.
    for (int kind : {0, 1})
        for (int likelihood = 1; likelihood <= 5; ++likelihood)
            for (int consequence = 1; consequence <= 5; ++consequence)
                matrix.seed(row({{"IsOpportunity", kind},
                                 {"fLikelihoodID", likelihood},
                                 {"fConsequenceID", consequence},
                                 {"RiskRewardLevelID", matrixLevel(likelihood, consequence)}}));
    schema.add(matrix);

    // The stages of an item, one per tab of its details; 1 is a new item's,
    // 7 the closed one.
    schema.add(fixedList("tblRisk_Status", "ROStatusID", "ROStatus",
                         {"Identified", "Analysed", "Evaluated", "Treatment Planned", "Treatment In Progress",
                          "Monitoring", "Closed"}));
    // Ids 2 and 3 each lower one side of the rating and 4 lowers both.
    schema.add(fixedList("tblRisk_ControlImpacts", "ControlImpactID", "ControlImpact",
                         {"No Change", "Reduces Likelihood", "Reduces Consequence", "Reduces Likelihood and Consequence",
                          "Eliminates the Risk"}));

    // An item's type is stored as its management system too, so types 1-3
    // carry the names of systems 1-3.
    TableDef types(QStringLiteral("tblRisk_Types"));
    types.column(QStringLiteral("ROTypeID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("ROType"), ColumnType::Text, 100)
        .column(QStringLiteral("TypeDetails"), ColumnType::Memo)
        .column(kActive, ColumnType::Flag, 0, false, 1)
        .key({QStringLiteral("ROTypeID")})
        .unique({QStringLiteral("ROType")})
        .required({QStringLiteral("ROType")});
    int id = 0;
    // Each entry is spelled out as a std::pair because the loop can only run over a braced list
    // whose elements share one type. Quality becomes 1 and Business 4; reordering the entries
    // would break the match with the systems.
    for (const auto& [name, details] :
         {std::pair{"Quality", "ISO 9001"}, std::pair{"Safety", "ISO 45001"}, std::pair{"Environment", "ISO 14001"},
          std::pair{"Business", "ISO 31000"}})
        types.seed(row({{"ROTypeID", ++id},
                        {"ROType", QString::fromLatin1(name)},
                        {"TypeDetails", QString::fromLatin1(details)},
                        {"Active", 1}}));
    schema.add(types);

    schema.add(editedList("tblRisk_Classifications", "ClassificationID", "Classification", "ClassificationDetails"));
    schema.add(editedList("tblRisk_Treatments", "ROTreatmentID", "ROTreatment", nullptr));
    schema.add(editedList("tblRisk_ControlLevels", "ControlID", "Control", nullptr));
    schema.add(editedList("tblRisk_Criteria", "CriteriaID", "CriteriaName", "CriteriaDescription"));

    // The row itself is the grant and carries no flag, so a right is withdrawn by deleting the
    // row. The double key prevents granting a type to the same user twice.
    schema.add(TableDef(QStringLiteral("tblRisk_UserAccess"))
                   .column(QStringLiteral("fUserID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fROTypeID"), ColumnType::Integer, 0, true)
                   .key({QStringLiteral("fUserID"), QStringLiteral("fROTypeID")}));

    // One impact per item and criterion.
    schema.add(TableDef(QStringLiteral("tblRisk_Impacts"))
                   .column(QStringLiteral("fROItemID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fCriteriaID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("IsOpportunity"), ColumnType::Flag, 0, false, 0)
                   .column(QStringLiteral("ImpactDetails"), ColumnType::Memo)
                   .column(QStringLiteral("fConsequenceID"), ColumnType::Integer)
                   .column(QStringLiteral("Mitigation"), ColumnType::Memo)
                   .column(QStringLiteral("fQADocID"), ColumnType::Integer, 0, false, 0)
                   .key({QStringLiteral("fROItemID"), QStringLiteral("fCriteriaID")}));

    TableDef items(QStringLiteral("tblRisk_ItemsRegister"));
    items.column(QStringLiteral("ROItemID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("ROReference"), ColumnType::Text, 50)
        .column(QStringLiteral("DateRaised"), ColumnType::Date)
        .column(QStringLiteral("RaisedBy"), ColumnType::Text, 255)
        .column(QStringLiteral("RODetails"), ColumnType::Memo)
        .column(QStringLiteral("RODetailsLink"), ColumnType::Text, 255)
        .column(QStringLiteral("ROCause"), ColumnType::Memo)
        .column(QStringLiteral("ControlStrategy"), ColumnType::Memo);
    // These twelve links share one shape, an integer without a default, so an item can be saved
    // before it is classified or treated. There is no consequence among them, as each impact has
    // its own.
    for (const char* column : {"fROTypeID", "fSystemID", "fClassificationID", "fLikelihoodID", "fResidualRiskID",
                           "fROStatusID", "fTreatmentID", "fControlID", "fControlImpactID", "fProjectID", "fLocationID",
                           "fDepartmentID"})
        items.column(QString::fromLatin1(column), ColumnType::Integer);
    items.column(QStringLiteral("Confidential"), ColumnType::Flag, 0, false, 0)
        .column(QStringLiteral("AssignedTo"), ColumnType::Text, 255)
        .column(QStringLiteral("AssignedToPosition"), ColumnType::Text, 255)
        .column(QStringLiteral("AssignedEmailAddress"), ColumnType::Text, 255)
        .column(QStringLiteral("AssignedByID"), ColumnType::Integer)
        .column(QStringLiteral("NextReviewDate"), ColumnType::Date)
        .column(QStringLiteral("ClosedOn"), ColumnType::Date)
        .column(QStringLiteral("ClosedBy"), ColumnType::Text, 255)
        .column(QStringLiteral("ROTracking"), ColumnType::Memo)
        .key({QStringLiteral("ROItemID")})
        .identifier(QStringLiteral("ROReference"));
    schema.add(items);
}

}  // namespace zav
