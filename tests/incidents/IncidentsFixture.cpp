/*
 * Fills the register database with the lists an incident points at, and lets a test add incidents
 * and read single columns back. SetUp inserts the lists first, since the rows addIncident writes
 * refer to them by id; field then reads what the code under test has stored.
 */
#include "IncidentsFixture.h"

namespace incidentstest {

void IncidentsTest::SetUp()
{
    RegisterTest::SetUp();
    // A skip or fatal failure in the base ends only the base's own SetUp, so it must be asked for
    // here before any insert.
    if (IsSkipped() || HasFatalFailure())
        return;
    addPlaces();
    insert(QStringLiteral("tblHSE_IHClassifications1"),
           {{"ID", 1}, {"Code", "A"}, {"Classification1", "Slips"}, {"fSystemID", 0}, {"fTypeID", 0}, {"Active", 1}});
    insert(QStringLiteral("tblHSE_IHClassifications1"),
           {{"ID", 2}, {"Code", "B"}, {"Classification1", "Burns"}, {"fSystemID", 2}, {"fTypeID", 0}, {"Active", 1}});
    // The levels hang together by id: Kitchen 7 sits under Wet floor 5, which sits under Slips 1.
    insert(QStringLiteral("tblHSE_IHClassifications2"),
           {{"ID", 5}, {"fClassification1ID", 1}, {"Classification2", "Wet floor"}, {"Active", 1}});
    insert(QStringLiteral("tblHSE_IHClassifications3"),
           {{"ID", 7}, {"fClassification2ID", 5}, {"Classification3", "Kitchen"}, {"Active", 1}});
    insert(QStringLiteral("tblADI_Register"), {{"ADIID", 9}, {"ADIReference", "ADI-009"}});
    insert(QStringLiteral("tblZAV_DocInfoRegister"), {{"CatalogueID", 11}, {"fDocTypeID", 1}, {"DocCode", "QP-11"}, {"DocTitle", "Site Rules"}});
}

void IncidentsTest::addIncident(const Incident& i)
{
    // No date has to be stored as Null, not as an empty text.
    const auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    // DateRecorded repeats the reported date, and ADIReference is left empty, so an audit's
    // reference can be read only through fADIID.
    insert(QStringLiteral("tblHSE_IncidentsHazardsRegister"),
           {{"IHID", i.id},
            {"IHReference", i.reference},
            {"fIHStatusID", i.status},
            {"DateOccurred", orNull(i.occurred)},
            {"DateReported", orNull(i.reported)},
            {"ReportedBy", i.reportedBy},
            {"Details", i.details},
            {"fSystemID", i.system},
            {"fIHTypeID", i.type},
            {"fIHSeverityID", i.severity},
            {"RiskLevel", i.risk},
            {"TargetCloseOut", orNull(i.target)},
            {"DateClosed", orNull(i.closed)},
            {"DateNotified", orNull(i.notified)},
            {"IsNotifiable", i.notifiable},
            {"fLocationID", i.location},
            {"fDepartmentID", i.department},
            {"fProjectID", i.project},
            {"fADIID", i.adi},
            {"ADIReference", QString()},
            {"fQADocID", i.document},
            {"fClassification1ID", i.class1},
            {"fClassification2ID", i.class2},
            {"fClassification3ID", i.class3},
            {"IHTracking", i.tracking},
            {"DateRecorded", orNull(i.reported)},
            {"RecordedBy", QStringLiteral("Olga Officer")}});
}

void IncidentsTest::setPrefix(const QString& prefix)
{
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET IHReferencePrefix = ?"), {prefix});
}

QVariant IncidentsTest::field(int ihID, const QString& column)
{
    // A column name cannot be bound as a parameter, so it is put into the text; the id is bound.
    return value(QStringLiteral("SELECT %1 FROM tblHSE_IncidentsHazardsRegister WHERE IHID = ?").arg(column), {ihID});
}

}  // namespace incidentstest
