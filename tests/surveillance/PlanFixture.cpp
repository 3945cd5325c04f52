/*
 * Builds the register rows that the surveillance tests start from and reads single fields or whole
 * columns back. SetUp runs the base fixture first, then adds the places and a second job, and
 * calls seedPlan last so that a derived class can add rows on top of them. Activity rows are
 * written straight to the register table, past the program's own save code.
 */
#include "PlanFixture.h"

#include "platform/db/Recordset.h"

namespace plantest {

void PlanTest::SetUp()
{
    RegisterTest::SetUp();
    // A skip or fatal failure in the base SetUp ends only that call, so it is tested here before
    // rows are written.
    if (IsSkipped() || HasFatalFailure())
        return;
    addPlaces();
    addJob(7, QStringLiteral("J-200"), QStringLiteral("Tunnel"), QStringLiteral("Port Authority"));
    seedPlan();
}

// SetUp does not call this. SurveillanceTest writes its own types under the same ids 1 to 3, so a
// class uses one set or the other.
void PlanTest::addTypes()
{
    insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 1}, {"ADIType", "Fire Drill"}, {"FrequencyDays", 30},
                                            {"fRiskID", 3}, {"StandardScope", "Evacuate all floors"}, {"Active", 1}});
    insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 2}, {"ADIType", "Internal Audit"}, {"FrequencyDays", 365},
                                            {"fRiskID", 1}, {"StandardScope", "ISO 9001 clauses 4-10"}, {"Active", 1}});
    insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 3}, {"ADIType", "Spot Check"}, {"FrequencyDays", 0},
                                            {"fRiskID", 4}, {"StandardScope", "Any"}, {"Active", 0}});
}

void PlanTest::addActivity(const Activity& a)
{
    // Empty text is passed as an invalid QVariant, so a missing date is not stored as an empty
    // string.
    const auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    insert(QStringLiteral("tblADI_Register"), {{"ADIID", a.id},
                                               {"ADIReference", a.reference},
                                               {"ADICompany", a.company},
                                               {"ADILead", a.lead},
                                               {"fADITypeID", a.type},
                                               {"fZAVSystemID", a.system},
                                               {"fLocationID", a.location},
                                               {"fDepartmentID", a.department},
                                               {"fProjectID", a.project},
                                               {"PlannedStart", orNull(a.plannedStart)},
                                               {"PlannedEnd", orNull(a.plannedEnd)},
                                               {"ActualStart", orNull(a.actualStart)},
                                               {"ActualEnd", orNull(a.actualEnd)},
                                               {"PlannedScope", a.scope},
                                               {"KeyFindings", QString()},
                                               {"Cancelled", a.cancelled},
                                               {"Discontinued", a.discontinued}});
}

void PlanTest::setPrefix(const QString& prefix)
{
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET ADIReferencePrefix = ?"), {prefix});
}

QVariant PlanTest::field(int adiID, const QString& column)
{
    // A placeholder can bind a value but not a column name, so the name is spliced into the SQL
    // and must come from the test's own code.
    return value(QStringLiteral("SELECT %1 FROM tblADI_Register WHERE ADIID = ?").arg(column), {adiID});
}

QStringList PlanTest::column(const QString& name)
{
    QStringList out;
    zav::db::Recordset rs;
    // ADIID is selected first, so the wanted column is read by index 1 below, whatever it is
    // called.
    rs.open(conn(), QStringLiteral("SELECT ADIID, %1 FROM tblADI_Register ORDER BY ADIID").arg(name));
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("ADIID")) + QLatin1Char('|') + rs.value(1).toString();
    return out;
}

}  // namespace plantest
