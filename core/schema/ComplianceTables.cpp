/*
 * Adds to the schema the tables for ISO requirements, their clause numbers, their controlling
 * documents and the office certificates. Clause and response rows point to a requirement by
 * number, while a certification row hangs on an office and a system alone. Nothing is seeded, and
 * the definitions declare no link between the tables, so code that deletes a requirement has to
 * see to its clause and response rows itself.
 */
#include "core/schema/Tables.h"

namespace zav {

using db::ColumnType;
using db::TableDef;

// The office is outside the key of tblZAV_ISOClauses: requirement 5 for system 2 has one row, so
// the same pair with another fOfficeLocationID clashes with it instead of standing beside it.
void addComplianceTables(db::Schema& schema)
{
    // SortIndex is not unique, and requirements added without one share 0; a list sorted by it
    // alone has no fixed order among them.
    schema.add(TableDef(QStringLiteral("tblZAV_ISORequirements"))
                   .column(QStringLiteral("ISORequirementID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("RequirementTitle"), ColumnType::Memo)
                   .column(QStringLiteral("HowImplemented"), ColumnType::Memo)
                   .column(QStringLiteral("SortIndex"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("Active"), ColumnType::Flag, 0, false, 1)
                   .key({QStringLiteral("ISORequirementID")}));

    // Every save leaves one row per requirement for systems 1, 2 and 3.
    schema.add(TableDef(QStringLiteral("tblZAV_ISOClauses"))
                   .column(QStringLiteral("fRequirementID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fZAVSystemID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fOfficeLocationID"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("ISOClauseNos"), ColumnType::Memo)
                   .key({QStringLiteral("fRequirementID"), QStringLiteral("fZAVSystemID")}));

    // A requirement's controlling documents: an own CatalogueID, or a vault
    // CatalogueID negated. The link dialog reads them by document.
    schema.add(TableDef(QStringLiteral("tblZAV_ISOResponse"))
                   .column(QStringLiteral("fISORequirementID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fDocInfoID"), ColumnType::Integer, 0, true)
                   .key({QStringLiteral("fISORequirementID"), QStringLiteral("fDocInfoID")})
                   .index({QStringLiteral("fDocInfoID")}));

    // Scope and expiry per office location and system; -1 stands for all.
    schema.add(TableDef(QStringLiteral("tblZAV_ISOCertification"))
                   .column(QStringLiteral("fOfficeID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fSystemID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("CertificateScope"), ColumnType::Memo)
                   .column(QStringLiteral("CertificateExpiry"), ColumnType::Date)
                   .key({QStringLiteral("fOfficeID"), QStringLiteral("fSystemID")}));
}

}  // namespace zav
