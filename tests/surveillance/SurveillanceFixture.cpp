/*
 * Extends the plan fixture with findings, improvement types and a second department, and supplies
 * its own activity types. Its SetUp runs the plan's SetUp first and adds the lists afterwards.
 * Activities are converted to the plan fixture's struct and stored by the base class, while
 * findings are inserted directly.
 */
#include "SurveillanceFixture.h"

#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"

namespace surveillancetest {

// Tests whose filter ranges move with the current day use this, since fixed dates would drop out
// of range in time.
QString daysFromToday(int days)
{
    return zav::sys::today().addDays(days).toString(Qt::ISODate);
}

void SurveillanceTest::SetUp()
{
    PlanTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    addDepartment(5, QStringLiteral("Office"));
    insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 1}, {"SIRType", "Opportunity"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 2}, {"SIRType", "NCR"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 3}, {"SIRType", "Old Type"}, {"Active", 0}});
    // The ids 1 to 3 are free because the plan's SetUp leaves addTypes uncalled.
    const auto type = [this](int id, const char* name, int days, int risk) {
        insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", id},
                                                {"ADIType", name},
                                                {"FrequencyDays", days},
                                                {"fRiskID", risk},
                                                {"StandardScope", QString()},
                                                {"Active", 1}});
    };
    type(1, "Internal Audit", 365, 2);
    // The slash in this name matters: the panel test expects the records folder to be called
    // "Fire-Evac Drill".
    type(2, "Fire/Evac Drill", 91, 4);
    type(3, "Site Inspection", 30, 1);
}

// Copies by name because the two structs order their fields differently. The scope and the
// discontinued flag are not offered here and keep the base defaults, "Site walk" and 0.
void SurveillanceTest::addActivity(const Activity& a)
{
    plantest::Activity row;
    row.id = a.id;
    row.reference = a.reference;
    row.type = a.type;
    row.system = a.system;
    row.location = a.location;
    row.department = a.department;
    row.project = a.project;
    row.plannedStart = a.plannedStart;
    row.plannedEnd = a.plannedEnd;
    row.actualStart = a.actualStart;
    row.actualEnd = a.actualEnd;
    row.company = a.company;
    row.lead = a.lead;
    row.cancelled = a.cancelled;
    // The class name is needed, as this method hides the base one of the same name.
    PlanTest::addActivity(row);
}

void SurveillanceTest::addFinding(const Finding& f)
{
    insert(QStringLiteral("tblADI_Findings"), {{"FindingID", f.id},
                                               {"fADIID", f.adi},
                                               {"FindingDetails", f.details},
                                               {"ClauseNo", f.clause},
                                               {"fSIRTypeID", f.sirType},
                                               {"fQADocID", f.document},
                                               {"Failed", f.failed},
                                               {"Resolved", f.resolved}});
}

void SurveillanceTest::logInAs(int level)
{
    // Each level gets its own user id, so level 0 is user 10. Every call adds the user again, so a
    // test should use a level once.
    const int id = 10 + level;
    const QString name = QStringLiteral("Level%1 User").arg(level);
    addUser(id, name, QStringLiteral("level%1@example.com").arg(level), level);
    logIn(id, name, level);
}

QVariant SurveillanceTest::findingField(int findingID, const QString& column)
{
    return zav::db::scalar(conn(), QStringLiteral("SELECT %1 FROM tblADI_Findings WHERE FindingID = ?").arg(column),
                           {findingID});
}

}  // namespace surveillancetest
