/*
 * Fills the documents fixture's database with three users, one per access level, and writes
 * requirements, clause texts, links and approved documents straight into their tables, without
 * going through the code under test. The stored state is read back the same way, as lines of text
 * joined with bars, so a test can compare whole tables with a literal list. SetUp has to run
 * first, since the helpers work on the connection and users it leaves behind. A link names a
 * requirement and a document by the ids the test chose itself.
 */
#include "ComplianceFixture.h"

#include "core/Globals.h"
#include "platform/db/Connection.h"

namespace compliancetest {

void ComplianceTest::SetUp()
{
    DocumentsTest::SetUp();
    // A skip or fatal failure in the base only leaves the base's SetUp, so it is asked for here
    // before the database is touched. Derived fixtures repeat the check for the same reason.
    if (IsSkipped() || HasFatalFailure())
        return;
    // Here 3 is the User, not the documents' officer.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess WHERE UserID = 3"));
    addUser(1, QStringLiteral("Ada Admin"), QStringLiteral("ada@example.com"), zav::kLevelAdministrator);
    addUser(2, QStringLiteral("Olga Officer"), QStringLiteral("olga@example.com"), zav::kLevelOfficer);
    addUser(3, QStringLiteral("Uma User"), QString(), zav::kLevelUser);
    logInAs(zav::kLevelAdministrator);
}

void ComplianceTest::logInAs(int level)
{
    // The names are indexed by level and the user ids run the other way: level 2 is Ada with id 3
    // - 2 = 1, level 0 is Uma with id 3. Only levels 0 to 2 are valid.
    const char* const names[] = {"Uma User", "Olga Officer", "Ada Admin"};
    logIn(3 - level, QLatin1String(names[level]), level);
}

void ComplianceTest::addRequirement(int id, const QString& title, const QString& how, const QStringList& clauses,
                                    bool active)
{
    insert(QStringLiteral("tblZAV_ISORequirements"),
           {{"ISORequirementID", id}, {"RequirementTitle", title}, {"HowImplemented", how}, {"SortIndex", 0},
            {"Active", active ? 1 : 0}});
    // Systems count from 1 and the list from 0. Null and empty differ here: {"7.3", QString("")}
    // writes two rows, the second with an empty text, while a null in second place would write
    // only the first.
    for (int system = 1; system <= clauses.size(); ++system)
        if (!clauses[system - 1].isNull())
            insert(QStringLiteral("tblZAV_ISOClauses"), {{"fRequirementID", id},
                                                          {"fZAVSystemID", system},
                                                          {"fOfficeLocationID", 0},
                                                          {"ISOClauseNos", clauses[system - 1]}});
}

void ComplianceTest::link(int requirement, int document)
{
    insert(QStringLiteral("tblZAV_ISOResponse"), {{"fISORequirementID", requirement}, {"fDocInfoID", document}});
}

// Each variant from 1 up to the number given gets a single version with status 4; with 2 the
// document has variants 1 and 2.
void ComplianceTest::addApprovedDocument(int id, const QString& code, const QString& title, int variants)
{
    addDocument(id, 1, code, title);
    for (int variant = 1; variant <= variants; ++variant) {
        addVariant(id, variant);
        documentstest::Version v;
        v.document = id;
        v.variant = variant;
        v.status = 4;
        v.fileType = QStringLiteral(".docx");
        v.repository = QStringLiteral("/records/Documented Information/");
        addVersion(v);
    }
}

// The left joins keep a requirement whose clause rows are absent. An absent row reads as <null>, a
// stored empty text as nothing between the bars, so tests can tell the two apart.
QStringList ComplianceTest::storedRequirements()
{
    QStringList out;
    const zav::db::RowSet rows = conn().select(QStringLiteral(
        "SELECT r.ISORequirementID, r.RequirementTitle, r.HowImplemented, c1.ISOClauseNos, c2.ISOClauseNos, c3.ISOClauseNos"
        " FROM tblZAV_ISORequirements r"
        " LEFT JOIN tblZAV_ISOClauses c1 ON c1.fRequirementID = r.ISORequirementID AND c1.fZAVSystemID = 1"
        " LEFT JOIN tblZAV_ISOClauses c2 ON c2.fRequirementID = r.ISORequirementID AND c2.fZAVSystemID = 2"
        " LEFT JOIN tblZAV_ISOClauses c3 ON c3.fRequirementID = r.ISORequirementID AND c3.fZAVSystemID = 3"
        " ORDER BY r.ISORequirementID"));
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c) {
            // The cells lie in one flat list, row after row: row 1, column 3 is cell 9. The 6 must
            // match the number of columns selected.
            const QVariant v = rows.cells[size_t(r * 6 + c)];
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList ComplianceTest::storedLinks()
{
    QStringList out;
    // Ordered by both ids, so the list does not depend on the order in which links were made or on
    // the engine.
    const zav::db::RowSet rows = conn().select(
        QStringLiteral("SELECT fISORequirementID, fDocInfoID FROM tblZAV_ISOResponse ORDER BY fISORequirementID, fDocInfoID"));
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        out << rows.cells[size_t(r * 2)].toString() + QLatin1Char('|') + rows.cells[size_t(r * 2 + 1)].toString();
    return out;
}

}  // namespace compliancetest
