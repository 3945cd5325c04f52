// Two users edit one record at once, for every details dialog's save, every
// in-place update and every grid saver: each editor reads the record as its
// window does, then saves one change. When both change one field the second
// save is refused with a box and the first change stays (a tracking log,
// which only grows, keeps both lines); when each changes another field both
// changes stay. A new register adds its rows here.
#include "../documents/DocumentsFixture.h"
#include "actionservice/ActionsRegister.h"
#include "compliance/Certificates.h"
#include "compliance/ComplianceData.h"
#include "core/AccessRights.h"
#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "documents/DocDetailsSave.h"
#include "documents/DocumentRecord.h"
#include "documents/DocumentRegister.h"
#include "documents/DocumentTypes.h"
#include "equipment/EquipmentRegisterQuery.h"
#include "equipment/IMTEItemStore.h"
#include "equipment/IMTEServiceRecords.h"
#include "equipment/IMTESetupLists.h"
#include "equipment/IMTEVocabulary.h"
#include "improvements/ImprovementsRegister.h"
#include "incidents/IncidentReferenceLists.h"
#include "incidents/IncidentSave.h"
#include "incidents/IncidentsRegister.h"
#include "lists/ListControl.h"
#include "lists/UserAccessRules.h"
#include "lists/ReferenceLists.h"
#include "lists/ReferenceSavers.h"
#include "platform/db/Recordset.h"
#include "platform/ui/GridModel.h"
#include "review/MeetingsData.h"
#include "review/ObjectivesData.h"
#include "risk/RiskConfigSavers.h"
#include "risk/RiskImpacts.h"
#include "risk/RiskLists.h"
#include "risk/RiskItemSave.h"
#include "risk/RiskItems.h"
#include "support/RegisterFixture.h"
#include "surveillance/ADIAppointments.h"
#include "surveillance/ADIRegister.h"
#include "surveillance/ADITypes.h"
#include "surveillance/FindingRecord.h"
#include "users/UserAdmin.h"
#include "vault/VaultFormat.h"

#include <functional>
#include <memory>

using namespace zav;

namespace {

// One editor on the record, opened as its window opens it: save(field,
// value) changes field 0 (X) or 1 (Y) to the value as the user types it and
// saves as the window does; true when the routine stored it.
using Editor = std::function<bool(int field, const QString& value)>;

// One stored value that a row of the table puts to the test: the query that reads it back and the
// texts the two editors type. The runners use both texts for X alone; for Y and Z only b is typed,
// so their a is left empty throughout the table.
struct Field
{
    // Printed in failure messages. For a row's Z it is also the switch: a value-initialised Field
    // has a null name, and runEachChangesAnotherField stops before its second half when it finds
    // that.
    const char* name;
    // A whole query giving one value, which is compared as text. Flags are therefore wrapped in a
    // CASE that gives 1 and 0 (or True and False, where the grid cell holds those words), so that
    // the result can equal what the editor types whatever nonzero number is stored.
    QString sql;             // its stored value
    QString a, b;            // what editor A and editor B type
    bool within = false;     // the routine adds the text to a log: it is found inside
    // A log that only grows: the second editor's line is stored on top of
    // the first's, which stays.
    bool grows = false;
};

// One saver under test, as data for both runners. A runner calls seed, then open twice before
// anything is saved, so both editors hold the same state of the record; the first editor's save
// then makes the second one stale. The trailing members have defaults, so a plain row ends after
// y.
struct StaleRow
{
    // Shown as the trace of each failure, and also a lookup key: the test of a new version's
    // history picks its seed by the name "UpdateDocumentProfile". Rename that row without changing
    // the test and document 907 is no longer stored there.
    const char* saver;
    // Runs again before the Z half of runEachChangesAnotherField, in the same database, so the
    // seed of a row with a Z has to clear its own records first. Seeds that check with ASSERT must
    // be void lambdas; the ASSERT leaves only the lambda, which is why the runners ask
    // HasFatalFailure afterwards.
    std::function<void()> seed;    // stores the record, as before both users open it
    // Each call must read afresh and give the editor a state of its own. If two editors shared
    // what they read, the second would know of the first one's save and no conflict could arise.
    std::function<Editor()> open;  // one editor, reading the record
    Field x, y;
    // What the user is told of a refused save, when his window says it
    // rather than the routine: else the routine's boxes.
    std::function<QString()> told = {};
    // A field of another record in the same grid (field 2), which editor B
    // changes while A changes X: both kept, the other row never put back.
    Field z = {};
    // The record as the one refusal box names it.
    QString boxName = {};
};

// The fixture holds the table (rows), the helpers that turn a grid or a window into an Editor, and
// the two runners that play the conflict for one row. The tests at the end loop over the table
// inside one database, so records stored by an earlier row are still there for the later ones.
class StaleEditorsTest : public documentstest::DocumentsTest
{
protected:
    // Adds what the table's records refer to: users, a meeting type, a severity, a risk criterion
    // and a surveillance type. The seeds of the rows name these by fixed ids, so a change of an id
    // here has to be made there as well.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so the
        // state has to be asked here; otherwise the inserts below would run without a database
        // prepared for them.
        if (IsSkipped() || HasFatalFailure())
            return;
        addPlaces();
        // The documents fixture's officer gives way to this table's own.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess WHERE UserID = 3"));
        // Users 2 and 3 become the attendees of meeting 1 and user 2 also gets the appointment of
        // the surveillance rows. The users that the user rows edit are 21 to 23, so their changes
        // touch none of these three.
        addUser(1, QStringLiteral("Ann Admin"), QString(), kLevelAdministrator);
        addUser(2, QStringLiteral("Bob Stone"), QString(), kLevelUser);
        addUser(3, QStringLiteral("Cy Officer"), QString(), kLevelOfficer);
        logIn(1, QStringLiteral("Ann Admin"), kLevelAdministrator);
        // The type that meetingShown names as meetingTypeID 1. The row for SaveMeetingTypes edits
        // type 21 instead, so the meetings keep this one unchanged.
        insert(QStringLiteral("tblZAV_MeetingTypes"), {{"MeetingTypeID", 1},
                                                       {"MeetingType", "Board"},
                                                       {"FrequencyInWeeks", 52},
                                                       {"NoticeInDays", 14},
                                                       {"Active", 1}});
        // The lookups the incident and impact details join to.
        if (count(QStringLiteral("SELECT * FROM tblHSE_IHSeverity WHERE IHSeverityID = 1")) == 0)
            insert(QStringLiteral("tblHSE_IHSeverity"), {{"IHSeverityID", 1},
                                                         {"Severity", "Minor"},
                                                         {"SeverityRanking", 1},
                                                         {"fSystemID", 2},
                                                         {"Active", 1}});
        // Added only when criterion 1 is not there yet, since a second insert would repeat the
        // key. The impact rows store their impact under risk 5 and this criterion, while the
        // SaveROCriteria row deletes and inserts only 21 and 22.
        if (count(QStringLiteral("SELECT * FROM tblRisk_Criteria WHERE CriteriaID = 1")) == 0)
            insert(QStringLiteral("tblRisk_Criteria"), {{"CriteriaID", 1}, {"CriteriaName", "People"}});
        // The type that adiShown names. The rows that edit surveillance types work on 21 and 22.
        insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 1},
                                                {"ADIType", "Fire Drill"},
                                                {"FrequencyDays", 30},
                                                {"fRiskID", 3},
                                                {"Active", 1}});
    }

    // Read from the database at each call, never from an editor, so a check sees what was really
    // stored. The conversion to text lets numbers be compared with what was typed: a duration of
    // 2.5 hours has to come back as "2.5".
    QString stored(const Field& f) { return value(f.sql).toString(); }
    // For a plain field the stored text must equal the typed one, so "P" is not taken as held when
    // "PRC" is stored. For a log it is enough that the typed line is found somewhere in it, as
    // other lines stand around it.
    bool holds(const Field& f, const QString& typed)
    {
        const QString now = stored(f);
        return f.within ? now.contains(typed) : now == typed;
    }

    // A configuration grid as its window fills it.
    static std::shared_ptr<ui::GridModel> grid(const QStringList& columns,
                                               const std::function<void(ui::GridModel&)>& fill)
    {
        // A new model for each call, so two editors never share cells. It is held by a shared
        // pointer because an Editor is a std::function that may be copied, and the copies must go
        // on typing into the same grid.
        auto model = std::make_shared<ui::GridModel>();
        QList<ui::GridColumn> cols;
        // The order of the names matters to the callers: rowsEditor looks for the key in column 0,
        // and namedGrid takes column 0 as the key and column 1 as the name.
        for (const QString& name : columns)
            cols << ui::GridColumn{name, name};
        model->setColumns(cols);
        // This is the editor's only read. Nothing refills the model before a save, so whatever
        // another editor stores from here on leaves it stale.
        fill(*model);
        return model;
    }
    // An editor on a grid: the field's cell of the row whose key cell holds
    // `key` is typed, then the grid saved.
    static Editor gridEditor(const QStringList& columns, const std::function<void(ui::GridModel&)>& fill,
                             const QString& keyCell, int key, const QStringList& cells,
                             const std::function<bool(const ui::GridModel&)>& save)
    {
        // Filled when the editor is opened, not when it saves. Moving this into the lambda below
        // would make the second editor read the first one's change, and the refusal under test
        // would not come about.
        auto model = grid(columns, fill);
        return [model, keyCell, key, cells, save](int field, const QString& value) {
            for (int r = 0; r < model->count(); ++r)
                if (model->cell(r, keyCell).toInt() == key) {
                    // The field number picks the column: cells.at(0) is X and cells.at(1) is Y,
                    // both in the row of the one key. The rest of the grid goes to the saver as it
                    // was read, stale cells included, and the saver has to leave those alone.
                    model->setCell(r, cells.at(field), value);
                    return save(*model);
                }
            // Reported as a failure of its own, since a bare false would look like a refused save,
            // which is just what the runner expects of the second editor.
            ADD_FAILURE() << "no grid row of key " << key;
            return false;
        };
    }

    // An editor on a grid whose fields are cells of rows: field i types
    // the cell cells[i].second of the row whose first cell holds
    // cells[i].first, then the grid is saved.
    static Editor rowsEditor(const QStringList& columns, const std::function<void(ui::GridModel&)>& fill,
                             const QList<std::pair<int, const char*>>& cells,
                             const std::function<bool(const ui::GridModel&)>& save)
    {
        // Unlike gridEditor, each field here names its own row as well as its cell, so field 2 can
        // reach another record in the same grid. With the cells {33, Category}, {33,
        // ItemTypeName}, {34, ItemTypeName}, field 2 types into row 34 while X and Y stay on row
        // 33.
        auto model = grid(columns, fill);
        return [model, cells, save](int field, const QString& value) {
            // The key is looked up as text in the first column, so the column list given to grid
            // has to begin with the key.
            const int row = model->findRow(0, QString::number(cells.at(field).first));
            if (row < 0) {
                ADD_FAILURE() << "no grid row of key " << cells.at(field).first;
                return false;
            }
            model->setCell(row, QLatin1String(cells.at(field).second), value);
            return save(*model);
        };
    }
    // The providers grid's fifteen columns.
    static QList<ui::GridColumn> imteSupplierColumns()
    {
        // Shared by the row that writes one flag of a provider and the row that saves the whole
        // grid. The id has to stay first, because both find their provider through column 0.
        QList<ui::GridColumn> out;
        for (const char* name : {"SupplierID", "SupplierName", "Street", "City", "State", "Zip", "POAddress",
                                 "ContactName", "ContactPhone", "ContactEmail", "CertificateLink",
                                 "CertificateExpiry", "Notes", "Approved", "Active"})
            out << ui::GridColumn{QLatin1String(name), QLatin1String(name)};
        return out;
    }

    // Builds the table anew at each call. The seeds and editors capture the fixture or small
    // helper lambdas by value, so a row can be run after this function has returned, as long as
    // the test object lives.
    QList<StaleRow> rows();

    // Document 907 as its details window shows it, read now.
    DocumentRecord documentShown()
    {
        // The fixed values repeat what seedDocument stores for document 907, so an unchanged
        // window differs from the stored rows in nothing. Change the title, number, author or
        // owner in one place and the other must follow, or each save would seem to change that
        // field too.
        DocumentRecord d;
        d.CatalogueID = 907;
        d.VariantLevel = 1;
        d.VersionLevel = QStringLiteral("A");
        d.Author = QStringLiteral("Ann");
        d.Owner = QStringLiteral("Bob");
        d.Priority = GetPriorityName(1);
        d.WorkStatus = GetWorkStatusName(0);
        d.CategoryID = 1;
        d.ZAVSystemID = 1;
        d.Number = QStringLiteral("QA-907");
        d.Title = QStringLiteral("Manual");
        // The one value not fixed here: Subject carries the history log as it is stored at this
        // moment. A window opened before another user's save therefore keeps the older log, which
        // the test of a new version relies on.
        d.Subject = historyLog();
        return d;
    }
    QString historyLog()
    {
        return field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("HistoryLog"),
                     QStringLiteral("CatalogueID = 907"))
            .toString();
    }

    // Plays the conflict on X: both editors open, A saves, then B tries the same field. What is
    // expected of B depends on the field: stored on top for a growing log, accepted when both type
    // the same value, refused otherwise. In all three cases A's value must still be there at the
    // end.
    void runBothChangeOneField(const StaleRow& row);
    // Plays the case without a conflict: A saves X, then the stale B saves Y and both must stand.
    // Where the row has a Z, the record is stored again and B changes the other row of the grid
    // instead.
    void runEachChangesAnotherField(const StaleRow& row);
};

// The column may be any expression, such as a CASE for a flag or COUNT(*) to see whether a record
// is gone. The three texts go in with one call of arg, which fills the places in a single pass, so
// nothing inserted is searched for further places.
QString sql(const char* column, const char* table, const char* where)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
        .arg(QLatin1String(column), QLatin1String(table), QLatin1String(where));
}

// ------------------------------------------------------------------ records

SIRValues sirShown()
{
    // The same values store the record and then stand for the boxes of both windows, so a save
    // differs from the row as read only in the field that was typed. correctiveAction and
    // rootCause are left empty, as they are the fields X and Y.
    SIRValues v;
    v.reference = QStringLiteral("IR-7");
    v.raisedOn = QDate(2026, 3, 15);
    v.raisedBy = QStringLiteral("Ann Admin");
    v.details = QStringLiteral("Guard missing");
    v.scopeID = 1;
    v.typeID = 1;
    v.riskLevel = QStringLiteral("Major");
    v.locationID = 2;
    v.departmentID = 4;
    v.projectID = 6;
    v.systemID = 1;
    v.statusID = 1;
    v.statusName = QStringLiteral("Raised");
    v.issuedOn = QDate(2026, 3, 16);
    v.respondBy = QDate(2026, 3, 30);
    v.tracking = QStringLiteral("first note");
    return v;
}

// Serves both as the seed and as the window's boxes. ActionReply is X and starts empty;
// ActionDescription is Y and starts as "On the press", so the second editor's "On press 2"
// replaces a text rather than filling a blank.
ActionValues actionShown()
{
    ActionValues v;
    v.ModuleNo = 4;
    v.DateRaised = QStringLiteral("2026-03-15");
    v.SystemID = 1;
    v.LocationID = 2;
    v.DepartmentID = 4;
    v.ProjectID = 6;
    v.ActionTitle = QStringLiteral("Fit a guard");
    v.ActionDescription = QStringLiteral("On the press");
    v.ActionTypeID = 1;
    v.ByWho = QStringLiteral("Bob Stone");
    v.ByWhen = QStringLiteral("2026-04-01");
    v.Priority = QStringLiteral("Medium");
    return v;
}

// Base values of the five risk records; the callers set a reference for each. The tracking text
// matters only for the first save, since saveRisk replaces it with the log as the editor read it.
RiskValues riskShown()
{
    RiskValues v;
    v.reference = QStringLiteral("RO-7");
    v.raisedOn = QDate(2026, 3, 15);
    v.raisedBy = QStringLiteral("Ann Admin");
    v.details = QStringLiteral("Falling loads");
    v.cause = QStringLiteral("Old slings");
    v.typeID = 1;
    // The row for UpdateROLikelihood types 4 and then 5 over this 2. All three differ, so the
    // second save is neither a repeat of the first nor a return to the value read.
    v.likelihoodID = 2;
    v.likelihood = QStringLiteral("Unlikely");
    v.residual = QStringLiteral("Minor");
    v.statusID = 1;
    v.status = QStringLiteral("Open");
    v.controlStrategy = QStringLiteral("Inspect");
    v.locationID = 2;
    v.departmentID = 4;
    v.projectID = 6;
    v.tracking = QStringLiteral("first note");
    return v;
}

// Both incident rows start from this. System 2 and severity 1 go together: SetUp makes sure of a
// severity 1, which it adds under system 2.
AIHValues incidentShown()
{
    AIHValues v;
    v.reference = QStringLiteral("IH-7");
    v.occurredOn = QDate(2026, 3, 14);
    v.reportedOn = QDate(2026, 3, 15);
    v.reportedBy = QStringLiteral("Bob Stone");
    v.recordedOn = QDate(2026, 3, 15);
    v.recordedBy = QStringLiteral("Ann Admin");
    v.details = QStringLiteral("Slipped on oil");
    v.locationID = 2;
    v.departmentID = 4;
    v.projectID = 6;
    v.systemID = 2;
    v.typeID = 1;
    v.severityID = 1;
    v.riskLevel = QStringLiteral("Minor");
    v.statusID = 1;
    v.tracking = QStringLiteral("first note");
    return v;
}

// The scope is X and the lead is Y in the SaveADIRow row. The findings and appointments stored
// later hang on this record, so it must have been saved first, under id 1.
ADIValues adiShown()
{
    ADIValues v;
    v.reference = QStringLiteral("ADI-7");
    v.company = QStringLiteral("Internal");
    v.lead = QStringLiteral("Olga");
    v.typeID = 1;
    v.systemID = 1;
    v.locationID = 2;
    v.departmentID = 4;
    v.projectID = 6;
    v.scope = QStringLiteral("Walk the site");
    v.plannedStart = QDate(2026, 3, 20);
    v.plannedEnd = QDate(2026, 3, 21);
    return v;
}

// Stored twice by the table: as "Board March" for meeting 1 and, with the name changed to "Board
// May", for meeting 2. The key points are X and the name is Y in the row that saves the whole
// window.
MeetingInput meetingShown()
{
    MeetingInput in;
    in.meetingTypeID = 1;
    in.meetingName = QStringLiteral("Board March");
    in.scheduledDate = QDate(2026, 3, 20);
    in.startTime = QStringLiteral("09:00 AM");
    in.duration = QStringLiteral("45");
    in.systemID = 1;
    in.locationID = 2;
    in.departmentID = 4;
    in.keyPoints = QStringLiteral("Budget");
    return in;
}

// Has no progress text. The editor takes that from the record it read and puts it in before each
// save.
ObjectiveInput objectiveShown()
{
    ObjectiveInput in;
    in.objective = QStringLiteral("Fewer slips");
    in.systemID = 2;
    in.priority = 2;
    in.targetDate = QDate(2026, 9, 1);
    in.outcome = QStringLiteral("Pending");
    return in;
}

// The id is left out, which makes the first save add a requirement; the editor sets it to "1" to
// save over that one. iso45001Clauses is empty too, because it is the field Y.
RequirementInput requirementShown()
{
    RequirementInput in;
    in.title = QStringLiteral("Control of documents");
    in.howImplemented = QStringLiteral("By the register");
    in.iso9001Clauses = QStringLiteral("7.5");
    in.sortIndex = 0;
    return in;
}

// The order of the rows is part of the table. All rows run in one database and many seeds assert
// the id their record gets: the second improvement must be number 2, the risks 1 to 5, the second
// meeting 2. Findings, appointments and attendees also need the records of rows above them. Add a
// row that stores into one of these registers after those already there.
QList<StaleRow> StaleEditorsTest::rows()
{
    QList<StaleRow> out;

    // --- improvements
    out << StaleRow{
        "SaveImprovementRequestRow",
        [] {
            // A new record has no row that was read, so an empty RowAsRead is passed; id 0 asks
            // for an insert. The id that comes back is asserted since the editors and the queries
            // of this row name record 1 outright.
            RowAsRead none;
            ASSERT_EQ(SaveImprovementRequestRow(0, sirShown(), 1, none), 1);
        },
        [] {
            // Held by a shared pointer so that copies of the editor work on one read, and so that
            // the saver can be given the object itself from inside a lambda whose captures are
            // const.
            auto read = std::make_shared<RowAsRead>();
            SIRRecord shown;
            // Only the row as read is kept. The values shown are dropped, because sirShown already
            // gives the same boxes.
            GetSIRDetails(1, shown, read.get());
            return Editor([read](int field, const QString& value) {
                SIRValues v = sirShown();
                (field == 0 ? v.correctiveAction : v.rootCause) = value;
                // The routine answers with the id of the record it saved, so anything but 1 means
                // this record was not stored.
                return SaveImprovementRequestRow(1, v, 1, *read) == 1;
            });
        },
        {"CorrectiveAction", sql("CorrectiveAction", "tblZAV_ImprovementsRegister", "SIRID = 1"), "Guard it", "Bin it"},
        {"RootCause", sql("RootCause", "tblZAV_ImprovementsRegister", "SIRID = 1"), "", "No guard"}};
    // X goes through the in-place log routine and Y through the save of the whole window. When B
    // saves the root cause, its values still carry the tracking text from before A's note; that
    // note has to be there afterwards, so the save must not put the old log back.
    out << StaleRow{
        "UpdateSIRTracking",
        [] {
            RowAsRead none;
            SIRValues v = sirShown();
            v.reference = QStringLiteral("IR-8");
            // Number 2 because the row above stored the first improvement in the same database.
            // Run this row alone or earlier and the assertion fails.
            ASSERT_EQ(SaveImprovementRequestRow(0, v, 1, none), 2);
        },
        [] {
            auto read = std::make_shared<RowAsRead>();
            SIRRecord shown;
            GetSIRDetails(2, shown, read.get());
            return Editor([read](int field, const QString& value) {
                // The line typed on top of the log shown.
                if (field == 0)
                    return UpdateSIRTracking(2, value + QStringLiteral("\r\n") + read->value(QStringLiteral("SIRTracking")).toString(), *read);
                // Field Y saves the whole window, so the reference must be that of record 2; with
                // the one from sirShown the save would change the reference as well.
                SIRValues v = sirShown();
                v.reference = QStringLiteral("IR-8");
                v.rootCause = value;
                return SaveImprovementRequestRow(2, v, 1, *read) == 2;
            });
        },
        {"SIRTracking", sql("SIRTracking", "tblZAV_ImprovementsRegister", "SIRID = 2"), "A's note", "B's note", true,
         true},
        {"RootCause", sql("RootCause", "tblZAV_ImprovementsRegister", "SIRID = 2"), "", "No guard"}};

    // --- actions
    out << StaleRow{
        "SaveActionRow",
        [] {
            RowAsRead none;
            ASSERT_EQ(SaveActionRow(0, actionShown(), 1, none), 1);
        },
        [] {
            // This getter hands the row back inside the record, as StoredRow, rather than through
            // a pointer. Wrapping it in a RowAsRead gives the saver the same kind of object the
            // other editors pass.
            ActionRecord record;
            GetActionDetails(1, record);
            auto read = std::make_shared<RowAsRead>(RowAsRead{record.StoredRow});
            return Editor([read](int field, const QString& value) {
                ActionValues v = actionShown();
                (field == 0 ? v.ActionReply : v.ActionDescription) = value;
                return SaveActionRow(1, v, 1, *read) == 1;
            });
        },
        {"ActionReply", sql("ActionReply", "tblZAV_ActionsRegister", "ActionID = 1"), "Fitted", "Ordered"},
        {"ActionDescription", sql("ActionDescription", "tblZAV_ActionsRegister", "ActionID = 1"), "", "On press 2"}};

    // --- risk
    const auto riskEditor = [](int id, const std::function<bool(RowAsRead&, int, const QString&)>& save) {
        // Two steps deep: riskEditor(id, save) gives the row's open function, and each call of
        // that reads the risk and gives one editor. The save function gets the editor's own read
        // by reference, so what a save does to it is still there for the next one.
        return [id, save] {
            auto read = std::make_shared<RowAsRead>();
            RiskItemRecord shown;
            GetROItemDetails(id, shown, read.get());
            return Editor([read, save](int field, const QString& value) { return save(*read, field, value); });
        };
    };
    // Returns the seed for one risk and does not run it. The risks are seeded in the order 1 to 5
    // down the table, and the assertion holds only if each insert gets the next number.
    const auto seedRisk = [](int id) {
        return [id] {
            RowAsRead none;
            RiskValues v = riskShown();
            v.reference = QStringLiteral("RO-%1").arg(id);
            ASSERT_EQ(SaveRiskOpportunityRow(0, v, gCurrentUser, none).roItemID, id);
        };
    };
    // Saves the whole risk window with one change. The answer counts as stored only when the
    // routine gives back this risk's id.
    const auto saveRisk = [](int id, RowAsRead& read, const std::function<void(RiskValues&)>& change) {
        RiskValues v = riskShown();
        v.reference = QStringLiteral("RO-%1").arg(id);
        // The notes box shows the notes as read, with the lines the saves put on top.
        v.tracking = read.value(QStringLiteral("ROTracking")).toString();
        // Applied last, so the typed field wins over the base values and over the tracking text
        // just copied from the read.
        change(v);
        return SaveRiskOpportunityRow(id, v, gCurrentUser, read).roItemID == id;
    };
    out << StaleRow{"SaveRiskOpportunityRow", seedRisk(1),
                    riskEditor(1,
                               [saveRisk](RowAsRead& read, int field, const QString& value) {
                                   return saveRisk(1, read, [&](RiskValues& v) {
                                       (field == 0 ? v.controlStrategy : v.cause) = value;
                                   });
                               }),
                    {"ControlStrategy", sql("ControlStrategy", "tblRisk_ItemsRegister", "ROItemID = 1"), "Replace",
                     "Retire"},
                    {"ROCause", sql("ROCause", "tblRisk_ItemsRegister", "ROItemID = 1"), "", "Worn slings"}};
    // The log is marked as within but not as growing: the line is looked for inside the stored
    // text, yet the second editor's line must be refused. Only the new line is passed here, unlike
    // UpdateSIRTracking, where the editor sends the whole log.
    out << StaleRow{"UpdateROTracking", seedRisk(2),
                    riskEditor(2,
                               [saveRisk](RowAsRead& read, int field, const QString& value) {
                                   if (field == 0)
                                       return UpdateROTracking(2, value, read);
                                   return saveRisk(2, read, [&](RiskValues& v) { v.cause = value; });
                               }),
                    {"ROTracking", sql("ROTracking", "tblRisk_ItemsRegister", "ROItemID = 2"), "A's note", "B's note",
                     true},
                    {"ROCause", sql("ROCause", "tblRisk_ItemsRegister", "ROItemID = 2"), "", "Worn slings"}};
    out << StaleRow{"UpdateROLikelihood", seedRisk(3),
                    riskEditor(3,
                               [saveRisk](RowAsRead& read, int field, const QString& value) {
                                   // This routine is not given the row but just the value the user
                                   // saw. A reads 2 and writes 4; B also read 2, and as 4 is now
                                   // stored its change to 5 has to be refused.
                                   if (field == 0)
                                       return UpdateROLikelihood(3, read.value(QStringLiteral("fLikelihoodID")).toInt(),
                                                                 value.toInt());
                                   return saveRisk(3, read, [&](RiskValues& v) { v.cause = value; });
                               }),
                    {"fLikelihoodID", sql("fLikelihoodID", "tblRisk_ItemsRegister", "ROItemID = 3"), "4", "5"},
                    {"ROCause", sql("ROCause", "tblRisk_ItemsRegister", "ROItemID = 3"), "", "Worn slings"}};
    out << StaleRow{"UpdateROResidualRisk", seedRisk(4),
                    riskEditor(4,
                               [saveRisk](RowAsRead& read, int field, const QString& value) {
                                   // Works as the likelihood does: the id shown travels with the
                                   // new one. A types 3 and B types 4, each over the id both had
                                   // read.
                                   if (field == 0)
                                       return UpdateROResidualRisk(
                                           4, read.value(QStringLiteral("fResidualRiskID")).toInt(), value.toInt());
                                   return saveRisk(4, read, [&](RiskValues& v) { v.cause = value; });
                               }),
                    {"fResidualRiskID", sql("fResidualRiskID", "tblRisk_ItemsRegister", "ROItemID = 4"), "3", "4"},
                    {"ROCause", sql("ROCause", "tblRisk_ItemsRegister", "ROItemID = 4"), "", "Worn slings"}};
    // An impact has no id of its own in these calls; risk 5 and criterion 1 together name it,
    // which is why the queries below use both columns.
    const auto impactInput = [] {
        RiskImpactInput in;
        in.riskID = 5;
        in.criteriaID = 1;
        in.criteriaName = QStringLiteral("People");
        in.consequenceID = 2;
        in.details = QStringLiteral("Crushed foot");
        in.mitigation = QStringLiteral("Boots");
        return in;
    };
    // Stores the risk first and then its impact. The doubled call is meant: seedRisk(5) builds the
    // seed, the second pair of brackets runs it. Added is asserted, so an impact left from an
    // earlier row would stop the run here.
    const auto seedImpact = [seedRisk, impactInput] {
        seedRisk(5)();
        RowAsRead none;
        ASSERT_EQ(SaveROImpact(impactInput(), QStringLiteral("Ann Admin"), none), ImpactSaveResult::Added);
    };
    // The flag decides only how X is saved: in the grid through UpdateImpactConsequence, in the
    // window through SaveROImpact. Y takes the window's way in both cases, so the second row also
    // checks that a window's save leaves a consequence changed in the grid alone.
    const auto impactEditor = [impactInput](bool inGrid) {
        return [impactInput, inGrid] {
            auto read = std::make_shared<RowAsRead>();
            RiskImpactRecord shown;
            GetImpactDetails(5, 0, 1, shown, read.get());
            return Editor([read, impactInput, inGrid](int field, const QString& value) {
                if (inGrid && field == 0)
                    return UpdateImpactConsequence(5, 1, read->value(QStringLiteral("fConsequenceID")).toInt(),
                                                   value.toInt());
                RiskImpactInput in = impactInput();
                (field == 0 ? in.details : in.mitigation) = value;
                // Updated is asked for, not just any success: had the save added an impact
                // instead, the editor would report it as not stored.
                return SaveROImpact(in, QStringLiteral("Ann Admin"), *read) == ImpactSaveResult::Updated;
            });
        };
    };
    out << StaleRow{"SaveROImpact", seedImpact, impactEditor(false),
                    {"ImpactDetails", sql("ImpactDetails", "tblRisk_Impacts", "fROItemID = 5 AND fCriteriaID = 1"),
                     "Broken toe", "Bruise"},
                    {"Mitigation", sql("Mitigation", "tblRisk_Impacts", "fROItemID = 5 AND fCriteriaID = 1"), "",
                     "Steel caps"}};
    // Uses the same impact as the row before, so it is removed and stored anew, the impact ahead
    // of the risk it belongs to. seedRisk then asserts id 5 again, which needs the number of the
    // deleted risk to be given out once more.
    out << StaleRow{"UpdateImpactConsequence",
                    [this, seedImpact] {
                        conn().exec(QStringLiteral("DELETE FROM tblRisk_Impacts WHERE fROItemID = 5"));
                        conn().exec(QStringLiteral("DELETE FROM tblRisk_ItemsRegister WHERE ROItemID = 5"));
                        seedImpact();
                    },
                    impactEditor(true),
                    {"fConsequenceID", sql("fConsequenceID", "tblRisk_Impacts", "fROItemID = 5 AND fCriteriaID = 1"),
                     "3", "4"},
                    {"Mitigation", sql("Mitigation", "tblRisk_Impacts", "fROItemID = 5 AND fCriteriaID = 1"), "",
                     "Steel caps"}};

    // --- incidents
    const auto incidentEditor = [](bool tracking) {
        // As with the risks, the result is the open function. With tracking set, X adds a line on
        // top of the log as read through UpdateAIHTracking; otherwise it is the corrective action,
        // saved with the window.
        return [tracking] {
            auto read = std::make_shared<AIHRowRead>();
            GetAIHDetails(1, read.get());
            return Editor([read, tracking](int field, const QString& value) {
                if (tracking && field == 0)
                    return UpdateAIHTracking(1, value + QStringLiteral("\r\n") + read->value(QStringLiteral("IHTracking")).toString(), *read);
                AIHValues v = incidentShown();
                (field == 0 ? v.correctiveAction : v.rootCause) = value;
                return SaveAIHItem(1, v, *read) == 1;
            });
        };
    };
    // Empties the whole register, because the two incident rows both use record 1 and the
    // assertion wants that id each time. No later row may count on an incident stored by an
    // earlier one.
    const auto seedIncident = [this] {
        conn().exec(QStringLiteral("DELETE FROM tblHSE_IncidentsHazardsRegister"));
        AIHRowRead none;
        ASSERT_EQ(SaveAIHItem(0, incidentShown(), none), 1);
    };
    out << StaleRow{"SaveAIHItem", seedIncident, incidentEditor(false),
                    {"CorrectiveAction", sql("CorrectiveAction", "tblHSE_IncidentsHazardsRegister", "IHID = 1"),
                     "Mop it", "Sand it"},
                    {"RootCause", sql("RootCause", "tblHSE_IncidentsHazardsRegister", "IHID = 1"), "", "Leak"}};
    out << StaleRow{"UpdateAIHTracking", seedIncident, incidentEditor(true),
                    {"IHTracking", sql("IHTracking", "tblHSE_IncidentsHazardsRegister", "IHID = 1"), "A's note",
                     "B's note", true, true},
                    {"RootCause", sql("RootCause", "tblHSE_IncidentsHazardsRegister", "IHID = 1"), "", "Leak"}};

    // --- surveillance
    out << StaleRow{
        "SaveADIRow",
        [] {
            // The record stored here is needed beyond this row: the finding and the appointment
            // below name it as number 1.
            RowAsRead none;
            ASSERT_EQ(SaveADIRow(0, adiShown(), none), 1);
        },
        [] {
            auto read = std::make_shared<RowAsRead>();
            ADIRecord shown;
            GetADIDetails(1, shown, read.get());
            return Editor([read](int field, const QString& value) {
                ADIValues v = adiShown();
                (field == 0 ? v.scope : v.lead) = value;
                return SaveADIRow(1, v, *read) == 1;
            });
        },
        {"PlannedScope", sql("PlannedScope", "tblADI_Register", "ADIID = 1"), "Walk the yard", "Walk the roof"},
        {"ADILead", sql("ADILead", "tblADI_Register", "ADIID = 1"), "", "Petra"}};
    // Gives a finding without an id, ready to be added. The clause is Y and the details X, so an
    // editor that changes one sends the other as first stored.
    const auto finding = [] {
        ADIFindingRecord r;
        r.ADIID = 1;
        r.SIRTypeID = 1;
        r.ClauseNo = QStringLiteral("7.5");
        r.FindingDetails = QStringLiteral("As found");
        return r;
    };
    out << StaleRow{
        "SaveADIFinding",
        [finding] {
            RowAsRead none;
            // A named variable rather than a temporary, because the routine writes the new id into
            // it. The next assertion checks that id, as the editors work on finding 1.
            ADIFindingRecord r = finding();
            ASSERT_TRUE(SaveADIFinding(r, none));
            ASSERT_EQ(r.FindingID, 1);
        },
        [finding] {
            auto read = std::make_shared<RowAsRead>();
            ADIFindingRecord shown;
            GetADIFindingDetails(1, shown, read.get());
            return Editor([read, finding](int field, const QString& value) {
                ADIFindingRecord r = finding();
                // The id turns the same values from a new finding into a save over finding 1;
                // without it the routine would be handed a record like the one the seed adds.
                r.FindingID = 1;
                (field == 0 ? r.FindingDetails : r.ClauseNo) = value;
                return SaveADIFinding(r, *read);
            });
        },
        {"FindingDetails", sql("FindingDetails", "tblADI_Findings", "FindingID = 1"), "Door blocked", "Door open"},
        {"ClauseNo", sql("ClauseNo", "tblADI_Findings", "FindingID = 1"), "", "8.1"}};
    // The cells of an appointment are written in place, one at a time. A sets the duration to 2.5
    // and B ticks the attendance; both have to be found in the same row.
    out << StaleRow{
        "UpdateADIAppointment",
        [] {
            ADIAppointmentValues v;
            v.adiID = 1;
            v.userID = 2;
            v.dateTime = QDateTime(QDate(2026, 3, 20), QTime(9, 0));
            v.durationHrs = 1.0;
            ASSERT_TRUE(UpdateADIAppointment(0, v));
        },
        [] {
            ui::GridModel shown;
            // The getter fills the grid and, by appointment id, the rows as read. Only the second
            // is wanted here, so the grid is given no columns. For an id that is not in the hash,
            // value gives an empty RowAsRead, hence one without a stored value to save against.
            QHash<int, RowAsRead> rows;
            GetADIAppointments(shown, 1, &rows);
            auto read = std::make_shared<RowAsRead>(rows.value(1));
            return Editor([read](int field, const QString& value) {
                // Only the typed cell is set and the rest of the values keep their defaults, as an
                // in-place write carries no other box. The check on the other field shows that
                // those defaults did not reach the row.
                ADIAppointmentValues v;
                if (field == 0)
                    v.durationHrs = value.toDouble();
                else
                    v.attended = value == QLatin1String("1");
                // Both parts are needed: the routine's own answer, and the mark on the read that
                // tells whether another user had changed the row. A save counts as stored only if
                // the answer is yes and the mark is not set.
                return UpdateADIAppointment(1, v, read.get()) && !read->changedMeanwhile;
            });
        },
        {"DurationHrs", sql("DurationHrs", "tblADI_Appointments", "AppointmentID = 1"), "2.5", "3.5"},
        {"AttendedOK", sql("CASE WHEN AttendedOK <> 0 THEN 1 ELSE 0 END", "tblADI_Appointments", "AppointmentID = 1"),
         "", "1"}};

    // --- review
    out << StaleRow{
        "SaveReviewMeeting",
        [] {
            // Stores meeting 1, which the attendees further down belong to.
            RowAsRead none;
            ASSERT_EQ(SaveReviewMeeting(0, meetingShown(), none), 1);
        },
        [] {
            auto read = std::make_shared<RowAsRead>();
            MeetingRecord shown;
            GetMeetingDetails(1, shown, read.get());
            return Editor([read](int field, const QString& value) {
                MeetingInput in = meetingShown();
                (field == 0 ? in.keyPoints : in.meetingName) = value;
                return SaveReviewMeeting(1, in, *read) == 1;
            });
        },
        {"KeyPoints", sql("KeyPoints", "tblZAV_Meetings", "MeetingID = 1"), "Budget 2027", "Budget cuts"},
        {"MeetingName", sql("MeetingName", "tblZAV_Meetings", "MeetingID = 1"), "", "Board April"}};
    out << StaleRow{
        "UpdateMeetingDetail",
        [] {
            RowAsRead none;
            MeetingInput in = meetingShown();
            // A name of its own for the second meeting; the id must come out as 2, after the one
            // stored by the row above.
            in.meetingName = QStringLiteral("Board May");
            ASSERT_EQ(SaveReviewMeeting(0, in, none), 2);
        },
        [] {
            auto read = std::make_shared<RowAsRead>();
            // The routine is given the record as well as the read, so each editor keeps both for
            // as long as it is used.
            auto record = std::make_shared<MeetingRecord>();
            GetMeetingDetails(2, *record, read.get());
            return Editor([read, record](int field, const QString& value) {
                const QString column = field == 0 ? QStringLiteral("NoticeGiven") : QStringLiteral("MinutesSent");
                // The routine answers with a text, and an empty one means that nothing was stored.
                // As with the appointments, the mark on the read is asked too.
                return !UpdateMeetingDetail(*record, column, QVariant(value == QLatin1String("1")), read.get())
                            .isEmpty()
                       && !read->changedMeanwhile;
            });
        },
        // A tick both users set is set either way: no change is lost.
        {"NoticeGiven", sql("CASE WHEN NoticeGiven <> 0 THEN 1 ELSE 0 END", "tblZAV_Meetings", "MeetingID = 2"), "1",
         "1"},
        {"MinutesSent", sql("CASE WHEN MinutesSent <> 0 THEN 1 ELSE 0 END", "tblZAV_Meetings", "MeetingID = 2"), "",
         "1"}};
    out << StaleRow{
        "UpdateMeetingAttendee",
        [this] {
            // The attendees join meeting 1, stored two rows above. X and Y are the same column
            // here, the one for user 2 and the other for user 3, so the case without a conflict
            // runs over two rows of the grid.
            for (int user : {2, 3})
                insert(QStringLiteral("tblZAV_MeetingAttendees"),
                       {{"fMeetingID", 1}, {"fUserID", user}, {"Chair", 0}, {"Appologies", 0}});
        },
        [this] {
            // The ticks as the attendees grid shows them.
            auto shown = std::make_shared<QHash<int, bool>>();
            for (int user : {2, 3})
                shown->insert(user, value(QStringLiteral("SELECT Appologies FROM tblZAV_MeetingAttendees WHERE "
                                                         "fMeetingID = 1 AND fUserID = ?"),
                                          {user})
                                        .toInt()
                                    != 0);
            return Editor([shown](int field, const QString& value) {
                // The field number stands for a person: 0 is user 2 and 1 is user 3.
                const int user = field == 0 ? 2 : 3;
                const bool tick = value == QLatin1String("1");
                // The tick shown goes along as the last argument, so the routine can tell what
                // this user saw from what is stored now.
                const bool ok = UpdateMeetingAttendee(1, user, QStringLiteral("UPDATE"), QVariant(tick),
                                                      QVariant(shown->value(user)));
                // Kept only after a save that went through. After a refusal the editor goes on
                // showing the tick it had read.
                if (ok)
                    (*shown)[user] = tick;
                return ok;
            });
        },
        {"Appologies 2",
         sql("CASE WHEN Appologies <> 0 THEN 1 ELSE 0 END", "tblZAV_MeetingAttendees",
             "fMeetingID = 1 AND fUserID = 2"),
         "1", "1"},
        {"Appologies 3",
         sql("CASE WHEN Appologies <> 0 THEN 1 ELSE 0 END", "tblZAV_MeetingAttendees",
             "fMeetingID = 1 AND fUserID = 3"),
         "", "1"}};
    out << StaleRow{
        "SaveObjective",
        [] {
            RowAsRead none;
            ASSERT_EQ(SaveObjective(0, objectiveShown(), QStringLiteral("Ann Admin"), none).objectiveID, 1);
        },
        [] {
            auto read = std::make_shared<RowAsRead>();
            ObjectiveRecord shown;
            GetObjectiveDetails(1, shown, read.get());
            // The progress text is part of what the window sends, and the routine gives back a new
            // one with each save. The editor puts that in its box, so that a second save from the
            // same window starts from the text just stored.
            auto progress = std::make_shared<QString>(shown.Progress);
            return Editor([read, progress](int field, const QString& value) {
                ObjectiveInput in = objectiveShown();
                in.progress = *progress;
                (field == 0 ? in.outcome : in.objective) = value;
                const ObjectiveSaved saved = SaveObjective(1, in, QStringLiteral("Ann Admin"), *read);
                if (saved.objectiveID == 1)
                    *progress = saved.progress;
                return saved.objectiveID == 1;
            });
        },
        {"Outcome", sql("Outcome", "tblZAV_ObjectivesTargets", "ObjectiveID = 1"), "Halved", "Doubled"},
        {"Objective", sql("Objective", "tblZAV_ObjectivesTargets", "ObjectiveID = 1"), "", "No slips"}};

    // --- compliance
    out << StaleRow{
        "SaveISORequirement",
        [] {
            RequirementRowsAsRead none;
            ASSERT_EQ(SaveISORequirement(requirementShown(), none), 1);
        },
        [] {
            // The read covers more than one table. X is a column of the requirement itself, while
            // Y, the clauses for ISO 45001, is stored in tblZAV_ISOClauses as the line of system
            // 2, so the stale save of one must not disturb the other. Reading all requirements
            // gives a hash, from which number 1 is taken.
            auto read = std::make_shared<RequirementRowsAsRead>(ReadISORequirementRows().value(1));
            return Editor([read](int field, const QString& value) {
                RequirementInput in = requirementShown();
                in.requirementID = QStringLiteral("1");
                (field == 0 ? in.howImplemented : in.iso45001Clauses) = value;
                return SaveISORequirement(in, *read) == 1;
            });
        },
        {"HowImplemented", sql("HowImplemented", "tblZAV_ISORequirements", "ISORequirementID = 1"), "By the vault",
         "By hand"},
        {"ISOClauseNos 2", sql("ISOClauseNos", "tblZAV_ISOClauses", "fRequirementID = 1 AND fZAVSystemID = 2"), "",
         "8.1"}};
    out << StaleRow{
        "SaveISOCertificate",
        [] {
            RowAsRead none;
            // A certificate is named by its office and system, here 2 and 1, so there is no id to
            // assert and the routine answers yes or no.
            ASSERT_TRUE(SaveISOCertificate(2, 1, QStringLiteral("Design"), QDate(2027, 1, 31), none));
        },
        [] {
            auto read = std::make_shared<RowAsRead>(ReadISOCertificateRow(2, 1));
            return Editor([read](int field, const QString& value) {
                // The box that is not typed in goes back as it was read. When B sets the expiry to
                // 2028-01-31 it still sends the scope "Design", while A has stored "Design and
                // build"; the routine must see that B did not change the scope and keep A's.
                const QString scope = field == 0 ? value : read->value(QStringLiteral("CertificateScope")).toString();
                const QDate expiry = field == 1 ? QDate::fromString(value, Qt::ISODate)
                                                : read->value(QStringLiteral("CertificateExpiry")).toDate();
                return SaveISOCertificate(2, 1, scope, expiry, *read);
            });
        },
        {"CertificateScope", sql("CertificateScope", "tblZAV_ISOCertification", "fOfficeID = 2 AND fSystemID = 1"),
         "Design and build", "Design only"},
        {"CertificateExpiry",
         sql("CertificateExpiry", "tblZAV_ISOCertification", "fOfficeID = 2 AND fSystemID = 1"), "",
         "2028-01-31"}};

    // --- the lists' grids
    const auto namedGrid = [this](const char* saver, const char* table, const char* key, const char* nameColumn,
                                  const QStringList& columns, const std::function<void(ui::GridModel&)>& fill,
                                  const std::function<bool(const ui::GridModel&)>& save, int id,
                                  const QString& activeSql, const QVariantMap& extra = {}) {
        // Turned into QString up front, as the lambdas below capture them by value and use them
        // long after this call.
        const QString t = QString::fromLatin1(table), k = QString::fromLatin1(key);
        const QString n = QString::fromLatin1(nameColumn);
        return StaleRow{
            saver,
            [this, t, k, n, id, extra] {
                // Starts from the columns given as extra and then sets the key, the name and the
                // active flag, so these three win if extra should hold them too. For id 21 the
                // stored name is "Name 21".
                QVariantMap stored = extra;
                stored.insert(k, id);
                stored.insert(n, QStringLiteral("Name %1").arg(id));
                stored.insert(QStringLiteral("Active"), 1);
                insert(t, stored);
            },
            [columns, fill, save, id] {
                // The key and the name are taken from the grid's first two columns, whose names
                // may differ from the table's: the locations have LocationName in the grid and
                // Location in the table. X is the name and Y the Active cell.
                return gridEditor(columns, fill, columns.at(0), id, {columns.at(1), QStringLiteral("Active")}, save);
            },
            {nameColumn, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(n, t, k).arg(id),
             QStringLiteral("Name A"), QStringLiteral("Name B")},
            {"Active", activeSql.arg(t, k).arg(id), "", "0"}};
    };
    // Filled in two steps: the table and key take places 1 and 2, then the number goes to the
    // lowest place left, which is 3.
    const QString activeSql = QStringLiteral("SELECT CASE WHEN Active <> 0 THEN 1 ELSE 0 END FROM %1 WHERE %2 = %3");
    out << namedGrid("SaveLocations", "tblZAV_OfficeLocations", "LocationID", "Location",
                     {"LocationID", "LocationName", "Active"},
                     [](ui::GridModel& g) { GetLocations(g, 0, QString(), false, false, false); }, SaveLocations, 21,
                     activeSql);
    out << namedGrid("SaveDepartments", "tblZAV_OfficeDepartments", "DepartmentID", "DepartmentName",
                     {"DepartmentID", "DepartmentName", "Active"},
                     [](ui::GridModel& g) { GetDepartments(g, 0, QString(), false, false); }, SaveDepartments, 21,
                     activeSql);
    out << namedGrid("SaveSIRScopes", "tblZAV_ImprovementsScope", "ScopeID", "ScopeName",
                     {"ScopeID", "ScopeName", "Active"},
                     [](ui::GridModel& g) { GetSIRScopes(g, QString(), false, false); }, SaveSIRScopes, 21,
                     activeSql);
    out << namedGrid("SaveSIRTypes", "tblZAV_ImprovementsType", "SIRTypeID", "SIRType",
                     {"SIRTypeID", "SIRType", "Active"},
                     [](ui::GridModel& g) { GetSIRTypes(g, QString(), false, false); }, SaveSIRTypes, 21, activeSql);
    out << namedGrid("SaveActionTypes", "tblZAV_ActionsType", "ActionTypeID", "ActionType",
                     {"ActionTypeID", "ActionType", "ArisingFromID", "ArisingFrom", "Active"},
                     [](ui::GridModel& g) { GetActionTypes(g, -1, QString(), false, false, false); }, SaveActionTypes,
                     21, activeSql, {{"ArisingFrom", 2}});
    // The grid and the table name the same things differently here: the key is SIRClassificationID
    // in the grid and ClassificationID in the table. The seed and the queries use the table's
    // names, the editor the grid's.
    out << namedGrid("SaveSIRClassifications", "tblZAV_ImprovementsClassification", "ClassificationID",
                     "ClassificationName", {"SIRClassificationID", "SIRClassification", "SIRType", "Active"},
                     [](ui::GridModel& g) { GetSIRClassifications(g, 0, QString(), false, false, true); },
                     SaveSIRClassifications, 21, activeSql);
    out << StaleRow{
        "SaveJobsProjects",
        [this] {
            insert(QStringLiteral("tblZAV_Jobs"), {{"ProjectID", 21},
                                                   {"ProjectNumber", "J-121"},
                                                   {"ProjectName", "Tower"},
                                                   {"ClientName", "Port"},
                                                   {"Active", 1}});
        },
        [] {
            // The fields are the project name and the client, both text in one row. The seed's
            // ProjectNumber appears in the grid as ProjectNo and is not edited.
            return gridEditor({"ProjectID", "ProjectNo", "ProjectName", "ClientName", "Active"},
                              [](ui::GridModel& g) { GetProjects(g, 0, QString(), false, false); },
                              QStringLiteral("ProjectID"), 21, {"ProjectName", "ClientName"}, SaveJobsProjects);
        },
        {"ProjectName", sql("ProjectName", "tblZAV_Jobs", "ProjectID = 21"), "Tower A", "Tower B"},
        {"ClientName", sql("ClientName", "tblZAV_Jobs", "ProjectID = 21"), "", "Harbour"}};
    out << StaleRow{
        "SaveLocationParameter",
        [this] {
            insert(QStringLiteral("tblZAV_OfficeLocations"),
                   {{"LocationID", 22}, {"Location", "Alice"}, {"Active", 1}});
        },
        [this] {
            // The location as shown, read from its row.
            auto shown = std::make_shared<QStringList>(QStringList{
                value(QStringLiteral("SELECT Location FROM tblZAV_OfficeLocations WHERE LocationID = 22")).toString(),
                value(QStringLiteral("SELECT Active FROM tblZAV_OfficeLocations WHERE LocationID = 22")).toInt() != 0
                    ? QStringLiteral("1")
                    : QStringLiteral("0")});
            return Editor([shown](int field, const QString& value) {
                const QString column = field == 0 ? QStringLiteral("Location") : QStringLiteral("Active");
                // The value as read is rebuilt in the type the column has: a text for the
                // location, a yes or no for the flag. Both arguments must agree in this, as the
                // routine is asked to write one over the other.
                const QVariant asRead = field == 0 ? QVariant(shown->at(0)) : QVariant(shown->at(1) == "1");
                const QVariant typed = field == 0 ? QVariant(value) : QVariant(value == "1");
                // On a refusal the editor leaves before it updates what it shows, so it goes on
                // holding the value it first read.
                if (!SaveLocationParameter(22, column, asRead, typed))
                    return false;
                (*shown)[field] = value;
                return true;
            });
        },
        {"Location", sql("Location", "tblZAV_OfficeLocations", "LocationID = 22"), "Alice Springs", "Alice Town"},
        {"Active", sql("CASE WHEN Active <> 0 THEN 1 ELSE 0 END", "tblZAV_OfficeLocations", "LocationID = 22"), "",
         "0"}};

    // --- the users grid
    out << StaleRow{
        "SaveUsersSettings",
        [this] { addUser(21, QStringLiteral("Dora Dee"), QString(), kLevelUser, QStringLiteral("Clerk")); },
        [] {
            // The whole users grid is saved though one cell changed. B's grid still holds the role
            // "Clerk" when it saves the location, and A's "Clerk A" has to survive that.
            return gridEditor({"UserID", "UserName", "NTUserName", "UserRole", "EmailContact", "ZAVAccessLevel",
                               "RiskAlertLevel", "PriorityAlertLevel", "Active", "AutoSendIMTE", "UserLocation",
                               "UserDiscipline", "NRVUserID"},
                              [](ui::GridModel& g) { GetUsersList(g, true); }, QStringLiteral("UserID"), 21,
                              {"UserRole", "UserLocation"}, SaveUsersSettings);
        },
        {"UserRole", sql("UserRole", "tblZAV_UserAccess", "UserID = 21"), "Clerk A", "Clerk B"},
        {"UserLocation", sql("UserLocation", "tblZAV_UserAccess", "UserID = 21"), "", "Perth"}};

    out << StaleRow{
        "SaveUserAccess",
        [this] { addUser(22, QStringLiteral("Eve Ames"), QString(), kLevelUser); },
        [this] {
            // The alert levels as the users grid shows them, for its in-place choices.
            auto shown = std::make_shared<QHash<int, int>>();
            for (int field : {0, 1}) {
                const QVariant level = value(
                    field == 0 ? QStringLiteral("SELECT RiskAlertLevel FROM tblZAV_UserAccess WHERE UserID = 22")
                               : QStringLiteral("SELECT PriorityAlertLevel FROM tblZAV_UserAccess WHERE UserID = 22"));
                // A level that was not read is kept as -1, so that it stays apart from a stored 0
                // when it is passed back as the value shown.
                shown->insert(field, level.isValid() ? level.toInt() : -1);
            }
            return Editor([shown](int field, const QString& value) {
                const QString column =
                    field == 0 ? QStringLiteral("RiskAlertLevel") : QStringLiteral("PriorityAlertLevel");
                if (!SaveUserAccess(22, column, shown->value(field), value.toInt()))
                    return false;
                shown->insert(field, value.toInt());
                return true;
            });
        },
        {"RiskAlertLevel", sql("RiskAlertLevel", "tblZAV_UserAccess", "UserID = 22"), "3", "4"},
        {"PriorityAlertLevel", sql("PriorityAlertLevel", "tblZAV_UserAccess", "UserID = 22"), "", "2"}};
    out << StaleRow{
        "SaveUserAccessLevel",
        [this] { addUser(23, QStringLiteral("Fay Fox"), QString(), kLevelUser); },
        [] {
            // The level is read through the routine meant for it and passed back with the new one.
            // The editor keeps it in a shared int, which moves on only after the change was
            // stored.
            auto shown = std::make_shared<int>(StoredAccessLevel(23));
            return Editor([shown](int field, const QString& value) {
                // The role takes the other routine, the one for single settings, with an empty
                // text as the role shown: the seed gives user 23 no role, while user 21 is stored
                // with "Clerk".
                if (field == 1)
                    return SaveUserAccess(23, QStringLiteral("UserRole"), QString(), value);
                // The result has more than a yes or no; whatever is not Stored counts as not
                // saved.
                if (SaveUserAccessLevel(23, value.toInt(), *shown) != LevelChange::Stored)
                    return false;
                *shown = value.toInt();
                return true;
            });
        },
        {"ZAVAccessLevel", sql("ZAVAccessLevel", "tblZAV_UserAccess", "UserID = 23"), "1", "2"},
        {"UserRole", sql("UserRole", "tblZAV_UserAccess", "UserID = 23"), "", "Clerk"}};

    // --- the review and surveillance grids
    out << StaleRow{
        "SaveMeetingTypes",
        [this] {
            insert(QStringLiteral("tblZAV_MeetingTypes"), {{"MeetingTypeID", 21},
                                                           {"MeetingType", "Safety"},
                                                           {"FrequencyInWeeks", 4},
                                                           {"NoticeInDays", 7},
                                                           {"Active", 1}});
        },
        [] {
            // The grid calls the key TypeID while the table has MeetingTypeID. X changes the name
            // "Safety", Y the notice from 7 days to 10.
            return gridEditor({"TypeID", "MeetingType", "Frequency", "Period", "NoticeInDays", "Days", "Active"},
                              [](ui::GridModel& g) { GetMeetingTypes(g, 0, false); }, QStringLiteral("TypeID"), 21,
                              {"MeetingType", "NoticeInDays"}, SaveMeetingTypes);
        },
        {"MeetingType", sql("MeetingType", "tblZAV_MeetingTypes", "MeetingTypeID = 21"), "Safety A", "Safety B"},
        {"NoticeInDays", sql("NoticeInDays", "tblZAV_MeetingTypes", "MeetingTypeID = 21"), "", "10"}};
    out << StaleRow{
        "SaveADITypes",
        [this] {
            insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 21},
                                                    {"ADIType", "Audit"},
                                                    {"FrequencyDays", 365},
                                                    {"fRiskID", 2},
                                                    {"Active", 1}});
        },
        [] {
            // Type 21 is edited, while type 1, added in SetUp, keeps its values for the
            // surveillance record. Here Y clears the active flag.
            return gridEditor({"TypeID", "ADIType", "Frequency", "Period", "RiskLevel", "StandardScope", "Active"},
                              [](ui::GridModel& g) { GetADITypes(g, 0, false, false); }, QStringLiteral("TypeID"), 21,
                              {"ADIType", "Active"}, SaveADITypes);
        },
        {"ADIType", sql("ADIType", "tblADI_Types", "ADITypeID = 21"), "Audit A", "Audit B"},
        {"Active", sql("CASE WHEN Active <> 0 THEN 1 ELSE 0 END", "tblADI_Types", "ADITypeID = 21"), "", "0"}};
    out << StaleRow{
        "SaveADITypeParameter",
        [this] {
            insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 22},
                                                    {"ADIType", "Drill"},
                                                    {"FrequencyDays", 30},
                                                    {"fRiskID", 2},
                                                    {"StandardScope", "Roll call"},
                                                    {"Active", 1}});
        },
        [] {
            // The scope box shows the grid's cell; the rest of the row goes
            // with the grid's save.
            auto model = grid({"TypeID", "ADIType", "Frequency", "Period", "RiskLevel", "StandardScope", "Active"},
                              [](ui::GridModel& g) { GetADITypes(g, 0, false, false); });
            // Two ways into one row: the scope is written alone by SaveADITypeParameter, the name
            // goes with the save of the whole grid. B's grid still shows the scope "Roll call"
            // when it renames the type, so the grid's save must not write that old text over A's
            // "Roll call A".
            return Editor([model](int field, const QString& value) {
                for (int r = 0; r < model->count(); ++r)
                    if (model->cell(r, QStringLiteral("TypeID")).toInt() == 22) {
                        if (field == 1) {
                            model->setCell(r, QStringLiteral("ADIType"), value);
                            return SaveADITypes(*model);
                        }
                        const QString shown = model->cell(r, QStringLiteral("StandardScope"));
                        if (!SaveADITypeParameter(22, QStringLiteral("StandardScope"), shown, value))
                            return false;
                        // The grid has to show what was just stored. Otherwise this editor's next
                        // write would give the older scope as the one it saw and look stale
                        // against its own change.
                        model->setCell(r, QStringLiteral("StandardScope"), value);
                        return true;
                    }
                return false;
            });
        },
        {"StandardScope", sql("StandardScope", "tblADI_Types", "ADITypeID = 22"), "Roll call A", "Roll call B"},
        {"ADIType", sql("ADIType", "tblADI_Types", "ADITypeID = 22"), "", "Drill B"}};

    // --- documents: the window stores the profile, then the variant's name
    const auto documentEditor = [this] {
        return [this] {
            auto shown = std::make_shared<DocumentRecord>(documentShown());
            auto read = std::make_shared<DocumentRowsAsRead>(ReadDocumentRowsAsRead(*shown));
            // documentShown leaves the variant's name out, so it is taken from the rows just read.
            // Without this a save of the owner or title would send an empty name, as if the user
            // had cleared it.
            shown->VariantDefinition = read->variantName;
            return Editor([shown, read](int field, const QString& value) {
                // The change is made on a copy, which replaces the shown record only after both
                // parts were stored; a refused save leaves the window's values as they were.
                DocumentRecord d = *shown;
                if (field == 0)
                    d.Owner = value;
                else if (field == 1)
                    d.Title = value;
                else
                    d.VariantDefinition = value;
                // The order follows the window: the profile comes first, and if it is refused the
                // name is not tried at all. Both routines get the same read.
                if (!UpdateDocumentProfile(d, *read) || !StoreVariantName(d, *read))
                    return false;
                // The profile's save adds to the history log, so the log is taken over from the
                // read. With the older text the next save from this window would carry a log that
                // is out of date.
                d.Subject = read->document.value(QStringLiteral("HistoryLog")).toString();
                *shown = d;
                return true;
            });
        };
    };
    // Two rows use document 907, and its parts are spread over several tables, so all of them are
    // emptied before it is stored again. The parts go first and the register last; the variants'
    // names need a statement of their own because their key column is CatalogueID, not
    // fCatalogueID.
    const auto seedDocument = [this] {
        conn().exec(QStringLiteral("DELETE FROM tblZAV_DocInfoVariantDefinitions WHERE CatalogueID = 907"));
        for (const char* table : {"tblZAV_DocInfoRegisterVersions", "tblZAV_DocInfoRegisterVariants"})
            conn().exec(QStringLiteral("DELETE FROM %1 WHERE fCatalogueID = 907").arg(QLatin1String(table)));
        conn().exec(QStringLiteral("DELETE FROM tblZAV_DocInfoRegister WHERE CatalogueID = 907"));
        addDocument(907, 1, QStringLiteral("QA-907"), QStringLiteral("Manual"));
        addVariant(907, 1, QStringLiteral("Ann"), QStringLiteral("Bob"));
        addVersion({.document = 907});
    };
    // The document routines leave their reason in gLastCommandError and the window tells the user.
    // The runner clears that text just before the second save, so what is found there belongs to
    // this refusal.
    const auto documentTold = [] { return gLastCommandError; };
    // Used twice: the owner is X in the row of the profile and Y in the row of the variant's name.
    const QString owner = sql("DocOwner", "tblZAV_DocInfoRegisterVariants", "fCatalogueID = 907 AND VariantLevel = 1");
    out << StaleRow{"UpdateDocumentProfile", seedDocument, documentEditor(),
                    {"DocOwner", owner, "Carl", "Dee"},
                    {"DocTitle", sql("DocTitle", "tblZAV_DocInfoRegister", "CatalogueID = 907"), "",
                     "Quality Manual"},
                    documentTold};
    out << StaleRow{"StoreVariantName", seedDocument,
                    [documentEditor] {
                        // Field X is the variant's name, Y the owner.
                        Editor e = documentEditor()();
                        // The document editor counts the owner as 0, the title as 1 and the
                        // variant's name as 2. This row's X becomes 2 and its Y becomes 0, so the
                        // two saves are the name against the owner.
                        return Editor([e](int field, const QString& value) { return e(field == 0 ? 2 : 0, value); });
                    },
                    {"Definition",
                     sql("Definition", "tblZAV_DocInfoVariantDefinitions", "CatalogueID = 907 AND VariantLevel = 1"),
                     "Site copy", "Office copy"},
                    {"DocOwner", owner, "", "Dee"},
                    documentTold};

    // --- equipment
    const auto seedEquipment = [this] {
        // The item types and the provider are shared by several rows, so they are added once and
        // then left alone. Types 31 and 32 go in together, which is why asking for 31 is enough.
        if (count(QStringLiteral("SELECT * FROM tblIMTE_ItemTypes WHERE ItemTypeID = 31")) == 0)
            for (int id : {31, 32})
                insert(QStringLiteral("tblIMTE_ItemTypes"), {{"ItemTypeID", id},
                                                             {"ItemTypeName", QStringLiteral("Gauge %1").arg(id)},
                                                             {"Category", "A"},
                                                             {"fServiceTypeRequired", 3},
                                                             {"RecommendedInterval", 365},
                                                             {"Active", 1}});
        if (count(QStringLiteral("SELECT * FROM tblIMTE_SuppliersList WHERE SupplierID = 31")) == 0)
            insert(QStringLiteral("tblIMTE_SuppliersList"),
                   {{"SupplierID", 31}, {"SupplierName", "Calib Co"}, {"Active", 1}, {"ApprovedSupplier", 1}});
    };
    // Puts one item back to its first state, with its service records removed ahead of it. Each
    // row has an item number of its own, 31 to 34, so no row finds another's changes.
    const auto seedItem = [this, seedEquipment](int id) {
        seedEquipment();
        conn().exec(QStringLiteral("DELETE FROM tblIMTE_ServiceRecords WHERE fItemID = ?"), {id});
        conn().exec(QStringLiteral("DELETE FROM tblIMTE_ItemsRegister WHERE ItemID = ?"), {id});
        insert(QStringLiteral("tblIMTE_ItemsRegister"), {{"ItemID", id},
                                                         {"fItemTypeID", 31},
                                                         {"ItemIdentifier", QStringLiteral("G-%1").arg(id)},
                                                         {"CurrentStatusID", 3},
                                                         {"PurchaseDate", "2020-01-01"},
                                                         {"CurrentLocation", "Store"},
                                                         {"Notes", "Our note"}});
    };
    out << StaleRow{
        "SaveIMTEItem",
        [seedItem] { seedItem(31); },
        [] {
            // As the details dialog opens: its boxes and the row its save
            // holds against come from the register's one read.
            EXPECT_TRUE(LoadCurrentIMTEItem(31));
            // The loaded item lies in a global that the next load overwrites. Copying it straight
            // away keeps the two editors apart, as both are opened before either saves.
            auto shown = std::make_shared<IMTEItemRecord>(gCurrentIMTEItem);
            // Takes the read that belongs to the load just made, so it has to come after
            // LoadCurrentIMTEItem for the same item and before any other load.
            auto read = std::make_shared<IMTEItemRowRead>(TakeCurrentIMTEItemRead(31));
            return Editor([shown, read](int field, const QString& value) {
                IMTEItemRecord r = *shown;
                (field == 0 ? r.Location : r.Notes) = value;
                if (!SaveIMTEItem(r, *read))
                    return false;
                *shown = r;
                return true;
            });
        },
        {"CurrentLocation", sql("CurrentLocation", "tblIMTE_ItemsRegister", "ItemID = 31"), "Yard", "Shed"},
        {"Notes", sql("Notes", "tblIMTE_ItemsRegister", "ItemID = 31"), "", "Their note"}};
    // The dialog's in-place writes: the notice stage and the holder history
    // line, each over the dialog's one read; Y the dialog's save.
    const auto itemDialog = [](int id, const std::function<bool(IMTEItemRowRead&, const QString&)>& write) {
        // Gives the open function for an item. X is handed to the given write together with the
        // dialog's read; Y changes the location and saves the whole dialog over the same read, so
        // it also shows whether the dialog's save undoes an in-place write.
        return [id, write] {
            EXPECT_TRUE(LoadCurrentIMTEItem(id));
            auto shown = std::make_shared<IMTEItemRecord>(gCurrentIMTEItem);
            auto read = std::make_shared<IMTEItemRowRead>(TakeCurrentIMTEItemRead(id));
            return Editor([shown, read, write](int field, const QString& value) {
                if (field == 0)
                    return write(*read, value);
                IMTEItemRecord r = *shown;
                r.Location = value;
                return SaveIMTEItem(r, *read);
            });
        };
    };
    out << StaleRow{"UpdateIMTENotification", [seedItem] { seedItem(33); },
                    itemDialog(33,
                               [](IMTEItemRowRead& read, const QString& value) {
                                   // The routine answers with a stage, and only the one asked for
                                   // counts as stored. A writes 2; B, whose read is older, asks
                                   // for 1 and must get another answer.
                                   return UpdateIMTENotification(33, value.toInt(), read) == value.toInt();
                               }),
                    {"NotificationSent", sql("NotificationSent", "tblIMTE_ItemsRegister", "ItemID = 33"), "2", "1"},
                    {"CurrentLocation", sql("CurrentLocation", "tblIMTE_ItemsRegister", "ItemID = 33"), "", "Yard"}};
    // Despite its name the routine is used to write: it is given the new history and answers with
    // one. The field is looked for inside the log but is not marked as growing, so the second
    // user's line is refused rather than put on top.
    out << StaleRow{"GetIMTEItemHistory", [seedItem] { seedItem(34); },
                    itemDialog(34,
                               [](IMTEItemRowRead& read, const QString& value) {
                                   // The new line goes on top of the history shown.
                                   const QString shown = read.value(QStringLiteral("HolderHistory")).toString();
                                   // Built from the history as this editor read it. B's text
                                   // therefore lacks A's line, and storing it would drop that
                                   // line.
                                   const QString history = value + QStringLiteral("\r\n") + shown;
                                   return GetIMTEItemHistory(34, history, read) == history;
                               }),
                    {"HolderHistory", sql("HolderHistory", "tblIMTE_ItemsRegister", "ItemID = 34"),
                     "Holder notified - Ann", "Holder notified - Bob", true},
                    {"CurrentLocation", sql("CurrentLocation", "tblIMTE_ItemsRegister", "ItemID = 34"), "", "Yard"}};
    // The service history grid: field X a record's inspector, or (typed
    // "(deleted)") its delete; Y another record's delete.
    out << StaleRow{
        "WriteIMTEServiceRecords",
        [this, seedItem] {
            seedItem(32);
            // Two records of item 32, so that one can be changed while the other is deleted. The
            // day is made from the number: 31 gives 2024-03-11 and 32 gives 2024-03-12.
            for (int record : {31, 32})
                insert(QStringLiteral("tblIMTE_ServiceRecords"), {{"RecordID", record},
                                                                  {"fItemID", 32},
                                                                  {"DateSent", QStringLiteral("2024-03-%1").arg(record - 20)},
                                                                  {"InspectorName", "Calib Co"}});
        },
        [] {
            auto grid = std::make_shared<ui::GridModel>();
            grid->setColumns(IMTEServiceGridColumns());
            auto read = std::make_shared<IMTEServiceRecordsRead>();
            GetIMTEServiceRecords(*grid, 32, read.get());
            return Editor([grid, read](int field, const QString& value) {
                // Y saves the grid unchanged and asks for record 32 to be deleted; the ids stand
                // between semicolons. Record 31 is still in this grid with the old inspector, and
                // A's "Theirs" must not be overwritten by it.
                if (field == 1)
                    return SaveIMTEServiceRecords(32, *grid, QStringLiteral(";32;"), *read);
                // The text "(deleted)" is never stored; it only tells the editor to delete record
                // 31 instead of typing. B tries this after A has changed the inspector, so the
                // delete must be refused and the record still hold "Theirs".
                if (value == QLatin1String("(deleted)"))
                    return SaveIMTEServiceRecords(32, *grid, QStringLiteral(";31;"), *read);
                const int row = grid->findRow(0, QStringLiteral("31"));
                EXPECT_GE(row, 0);
                grid->setCell(row, QStringLiteral("SupplierName"), value);
                // A lone semicolon is the list with no ids: nothing is to be deleted, only the
                // changed cell written.
                return SaveIMTEServiceRecords(32, *grid, QStringLiteral(";"), *read);
            });
        },
        {"InspectorName", sql("InspectorName", "tblIMTE_ServiceRecords", "RecordID = 31"), "Theirs", "(deleted)"},
        {"record 32", sql("COUNT(*)", "tblIMTE_ServiceRecords", "RecordID = 32"), "", "0"}};
    // Stores one provider for an item type, after removing those the type had. The editor counts
    // on finding exactly one line in the grid. The two rows use types 31 and 32, so each has its
    // own.
    const auto seedPreferred = [this, seedEquipment](int type) {
        return [this, seedEquipment, type] {
            seedEquipment();
            conn().exec(QStringLiteral("DELETE FROM tblIMTE_PreferredSuppliers WHERE fItemTypeID = ?"), {type});
            insert(QStringLiteral("tblIMTE_PreferredSuppliers"), {{"fItemTypeID", type},
                                                                  {"fSupplierID", 31},
                                                                  {"Rating", 1},
                                                                  {"EstLeadTime", 3},
                                                                  {"Instruction", "Ship boxed"}});
        };
    };
    // The preferred providers grid: field X is written in mode0 (the rating,
    // or the instruction), Y in mode1 (the turnaround), each over the row as
    // the grid shows it.
    const auto preferredEditor = [](int type, const char* mode0, const char* mode1) {
        return [type, mode0, mode1] {
            ui::GridModel g;
            g.setColumns({ui::GridColumn{QStringLiteral("Tag"), QString()},
                          ui::GridColumn{QStringLiteral("SupplierID"), QString()},
                          ui::GridColumn{QStringLiteral("SupplierName"), QString()},
                          ui::GridColumn{QStringLiteral("Rating"), QString()},
                          ui::GridColumn{QStringLiteral("LeadTime"), QString()},
                          ui::GridColumn{QStringLiteral("Instruction"), QString()}});
            GetIMTEPreferredSuppliers(g, type, true, true, false);
            EXPECT_EQ(g.count(), 1);
            // The members are filled by position: item type, provider, rating, lead time,
            // instruction. This is the row as the grid shows it and serves both as the base for a
            // change and as what the save is held against.
            auto shown = std::make_shared<IMTEPreferredSupplierRecord>(IMTEPreferredSupplierRecord{
                type, g.cell(0, QStringLiteral("SupplierID")).toInt(), g.cell(0, QStringLiteral("Rating")).toInt(),
                g.cell(0, QStringLiteral("LeadTime")).toInt(), g.cell(0, QStringLiteral("Instruction"))});
            return Editor([shown, mode0, mode1](int field, const QString& value) {
                IMTEPreferredSupplierRecord r = *shown;
                // Each field brings the mode its write is made in. In the first row both use
                // UPDATE, for the rating and the lead time; in the second X uses INSTRUCTION and Y
                // UPDATE, so writes in two different modes meet on one line.
                const QString mode = QLatin1String(field == 0 ? mode0 : mode1);
                if (mode == QLatin1String("INSTRUCTION"))
                    r.Instruction = value;
                else if (field == 0)
                    r.Rating = value.toInt();
                else
                    r.EstLeadTime = value.toInt();
                // The new values and the row as shown go in together. Since r is a copy, shown
                // still holds the older values at this point; it moves on only when the routine
                // says yes.
                if (!UpdateIMTEPreferredSupplier(r, mode, shown.get()))
                    return false;
                *shown = r;
                return true;
            });
        };
    };
    out << StaleRow{"UpdateIMTEPreferredSupplier UPDATE", seedPreferred(31), preferredEditor(31, "UPDATE", "UPDATE"),
                    {"Rating", sql("Rating", "tblIMTE_PreferredSuppliers", "fItemTypeID = 31"), "2", "3"},
                    {"EstLeadTime", sql("EstLeadTime", "tblIMTE_PreferredSuppliers", "fItemTypeID = 31"), "", "9"}};
    out << StaleRow{"UpdateIMTEPreferredSupplier INSTRUCTION", seedPreferred(32),
                    preferredEditor(32, "INSTRUCTION", "UPDATE"),
                    {"Instruction", sql("Instruction", "tblIMTE_PreferredSuppliers", "fItemTypeID = 32"), "Theirs",
                     "Mine"},
                    {"EstLeadTime", sql("EstLeadTime", "tblIMTE_PreferredSuppliers", "fItemTypeID = 32"), "", "9"}};
    out << StaleRow{
        "SaveIMTESupplierParameter",
        [this] {
            // Provider 32 is stored as active and not approved. Both users clear Active, which is
            // why the two texts of X are the same, and Y sets the approval.
            conn().exec(QStringLiteral("DELETE FROM tblIMTE_SuppliersList WHERE SupplierID = 32"));
            insert(QStringLiteral("tblIMTE_SuppliersList"),
                   {{"SupplierID", 32}, {"SupplierName", "Fast Labs"}, {"Active", 1}, {"ApprovedSupplier", 0}});
        },
        [] {
            // The flags as the providers grid shows them.
            ui::GridModel g;
            g.setColumns(imteSupplierColumns());
            GetIMTESuppliersList(g, false, false, false, QString());
            const int row = g.findRow(0, QStringLiteral("32"));
            EXPECT_GE(row, 0);
            // Kept in the order of the fields, 0 for Active and 1 for the approval. The grid calls
            // the second column Approved, while the table and the routine have ApprovedSupplier.
            auto shown = std::make_shared<QList<QVariant>>(
                QList<QVariant>{g.cell(row, QStringLiteral("Active")), g.cell(row, QStringLiteral("Approved"))});
            return Editor([shown](int field, const QString& value) {
                const QString column = field == 0 ? QStringLiteral("Active") : QStringLiteral("ApprovedSupplier");
                return SaveIMTESupplierParameter(32, column, value == QLatin1String("1") ? "True" : "False",
                                                 (*shown)[field]);
            });
        },
        // A tick both users clear is cleared either way: no change is lost.
        {"Active", sql("CASE WHEN Active <> 0 THEN 1 ELSE 0 END", "tblIMTE_SuppliersList", "SupplierID = 32"), "0",
         "0"},
        {"ApprovedSupplier",
         sql("CASE WHEN ApprovedSupplier <> 0 THEN 1 ELSE 0 END", "tblIMTE_SuppliersList", "SupplierID = 32"), "",
         "1"}};

    // --- the equipment configuration grids
    out << StaleRow{
        "SaveIMTETypes",
        [this] {
            // Needed because this row has a Z: runEachChangesAnotherField runs the seed twice, and
            // the second insert of 33 and 34 would otherwise meet the first.
            conn().exec(QStringLiteral("DELETE FROM tblIMTE_ItemTypes WHERE ItemTypeID IN (33, 34)"));
            for (int id : {33, 34})
                insert(QStringLiteral("tblIMTE_ItemTypes"), {{"ItemTypeID", id},
                                                             {"ItemTypeName", QStringLiteral("Probe %1").arg(id)},
                                                             {"Category", "A"},
                                                             {"fServiceTypeRequired", 3},
                                                             {"RecommendedInterval", 365},
                                                             {"Active", 1}});
        },
        [] {
            // Three cells over two rows: the category and the name of type 33, and the name of
            // type 34. When B renames 34, its grid still holds the old category of 33, and A's "B"
            // has to stay.
            return rowsEditor({"ItemTypeID", "ItemTypeName", "Category", "ServiceTypeID", "ServiceType",
                               "RecommendedInterval", "IntervalUnits", "DocID", "DocName", "DocLink", "Active"},
                              [](ui::GridModel& g) { GetIMTETypes(g, false, false, QString()); },
                              {{33, "Category"}, {33, "ItemTypeName"}, {34, "ItemTypeName"}},
                              [](const ui::GridModel& g) { return SaveIMTETypes(g, false); });
        },
        {"Category", sql("Category", "tblIMTE_ItemTypes", "ItemTypeID = 33"), "B", "C"},
        {"ItemTypeName", sql("ItemTypeName", "tblIMTE_ItemTypes", "ItemTypeID = 33"), "", "Long probe"},
        {},
        {"ItemTypeName 34", sql("ItemTypeName", "tblIMTE_ItemTypes", "ItemTypeID = 34"), "", "Short probe"},
        QStringLiteral("Probe 33")};
    // The queries turn the flag into the words True and False, because that is what the editor
    // types into the cell; with 1 and 0 the comparison would fail though the right value was
    // stored.
    out << StaleRow{
        "SaveIMTEServiceTypes",
        [this] {
            conn().exec(QStringLiteral("DELETE FROM tblIMTE_ServiceTypes WHERE ServiceID IN (31, 32)"));
            for (int id : {31, 32})
                insert(QStringLiteral("tblIMTE_ServiceTypes"),
                       {{"ServiceID", id}, {"ServiceName", QStringLiteral("Service %1").arg(id)}, {"Active", 1}});
        },
        [] {
            return rowsEditor({"ServiceID", "ServiceName", "Active"},
                              [](ui::GridModel& g) { GetIMTEServiceTypes(g, false, false, QString()); },
                              {{31, "ServiceName"}, {31, "Active"}, {32, "Active"}}, SaveIMTEServiceTypes);
        },
        {"ServiceName", sql("ServiceName", "tblIMTE_ServiceTypes", "ServiceID = 31"), "Service A", "Service B"},
        {"Active", sql("CASE WHEN Active <> 0 THEN 'True' ELSE 'False' END", "tblIMTE_ServiceTypes", "ServiceID = 31"),
         "", "False"},
        {},
        {"Active 32", sql("CASE WHEN Active <> 0 THEN 'True' ELSE 'False' END", "tblIMTE_ServiceTypes", "ServiceID = 32"),
         "", "False"},
        QStringLiteral("Service 31")};
    out << StaleRow{
        "SaveIMTESuppliers",
        [this] {
            // Both providers are removed and stored again each time, since the Z half seeds them a
            // second time.
            conn().exec(QStringLiteral("DELETE FROM tblIMTE_SuppliersList WHERE SupplierID IN (33, 34)"));
            for (int id : {33, 34})
                insert(QStringLiteral("tblIMTE_SuppliersList"), {{"SupplierID", id},
                                                                 {"SupplierName", QStringLiteral("Lab %1").arg(id)},
                                                                 {"ContactName", "Ann"},
                                                                 {"Active", 1},
                                                                 {"ApprovedSupplier", 1}});
        },
        [] {
            QStringList columns;
            // The column names are taken from the shared list, so this grid and the one for single
            // flags cannot drift apart.
            for (const ui::GridColumn& c : imteSupplierColumns())
                columns << c.name;
            return rowsEditor(columns, [](ui::GridModel& g) { GetIMTESuppliersList(g, false, false, false, QString()); },
                              {{33, "ContactName"}, {33, "Notes"}, {34, "Notes"}}, SaveIMTESuppliers);
        },
        {"ContactName", sql("ContactName", "tblIMTE_SuppliersList", "SupplierID = 33"), "Bea", "Cid"},
        {"Notes", sql("Notes", "tblIMTE_SuppliersList", "SupplierID = 33"), "", "Calls first"},
        {},
        {"Notes 34", sql("Notes", "tblIMTE_SuppliersList", "SupplierID = 34"), "", "Slow"},
        QStringLiteral("Lab 33")};

    // --- the configuration grids that write changed cells: rows 21 and 22
    // stored; X and Y are cells of row 21, Z row 22's Y cell
    const auto configGrid = [this](const char* saver, const char* table, const char* key, QList<QVariantMap> stored,
                                   const QStringList& columns, const std::function<void(ui::GridModel&)>& fill,
                                   const std::function<bool(const ui::GridModel&)>& save, const char* xCell,
                                   const char* yCell, Field x, Field y, Field z, const QString& boxName) {
        // The builder for grids where a refusal has to name the record. A caller gives two stored
        // rows, the names of the grid's cells and, separately, the queries on the table's columns,
        // as the two names often differ.
        const QString t = QString::fromLatin1(table), k = QString::fromLatin1(key);
        return StaleRow{saver,
                        [this, t, k, stored] {
                            conn().exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (21, 22)").arg(t, k));
                            // The counter is raised before it is used, so the first map given is
                            // stored under 21 and the second under 22. The order of the maps
                            // decides which record X and Y belong to, and the delete above covers
                            // just these two keys.
                            int id = 20;
                            for (QVariantMap row : stored) {
                                row.insert(k, ++id);
                                insert(t, row);
                            }
                        },
                        [columns, fill, save, xCell, yCell] {
                            // Z uses the same column as Y, one row further down. It shows that a
                            // stale grid changes the row it was typed in and does not put back the
                            // old cells of row 21.
                            return rowsEditor(columns, fill, {{21, xCell}, {21, yCell}, {22, yCell}}, save);
                        },
                        x,
                        y,
                        {},
                        z,
                        boxName};
    };
    // Like sql, but for a numeric key: the three names fill their places first and the number
    // takes the one left over.
    const auto at = [](const char* column, const char* table, const char* key, int id) {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
            .arg(QLatin1String(column), QLatin1String(table), QLatin1String(key))
            .arg(id);
    };
    const auto flagAt = [at](const char* column, const char* table, const char* key, int id) {
        // The temporary byte array lives until the end of this statement, and the inner function
        // has copied its text into a QString by then, so the pointer is not used after the array
        // is gone.
        return at(QStringLiteral("CASE WHEN %1 <> 0 THEN 1 ELSE 0 END").arg(QLatin1String(column)).toLatin1().constData(),
                  table, key, id);
    };
    const QStringList docTypeColumns{"DocTypeID",          "DocType",      "DocTemplatePath", "OpenAsPDF",
                                     "ReviewIntervalMonths", "CodeProforma", "Active"};
    // Shared by three rows. The first map becomes type 21 and the second type 22, as configGrid
    // numbers them; the queries below and the name "Procedure" expected in the box depend on that
    // order.
    const QList<QVariantMap> docTypes{
        {{"DocType", "Procedure"}, {"ReviewIntervalMonths", 12}, {"CodeProforma", "PR"}, {"Active", 1}, {"OpenAsPDF", 0}},
        {{"DocType", "Form"}, {"ReviewIntervalMonths", 12}, {"CodeProforma", "FM"}, {"Active", 1}, {"OpenAsPDF", 0}}};
    const auto fillDocTypes = [](ui::GridModel& g) { GetDocumentTypes(g, false); };
    const auto saveDocTypes = [](const ui::GridModel& g) { return SaveDocumentTypes(g); };
    // Here the name itself is not touched, so the box is bound to say "Procedure". The code PR
    // becomes "PRC" by A, and B's "P" is refused; as the comparison is for the whole text, "PRC"
    // is not mistaken for "P".
    out << configGrid("SaveDocumentTypes", "tblZAV_DocInfoTypes", "DocTypeID", docTypes, docTypeColumns, fillDocTypes,
                      saveDocTypes, "CodeProforma", "ReviewIntervalMonths",
                      {"CodeProforma", at("CodeProforma", "tblZAV_DocInfoTypes", "DocTypeID", 21), "PRC", "P"},
                      {"ReviewIntervalMonths", at("ReviewIntervalMonths", "tblZAV_DocInfoTypes", "DocTypeID", 21), "",
                       "6"},
                      {"ReviewIntervalMonths 22", at("ReviewIntervalMonths", "tblZAV_DocInfoTypes", "DocTypeID", 22),
                       "", "6"},
                      QStringLiteral("Procedure"));
    // X is the very name the box uses. A renames to "Procedures" and B types "Procedure (old)",
    // yet the box must say "Another user changed Procedure meanwhile", that is, the name as B had
    // read it and neither of the new ones.
    out << configGrid("SaveDocumentTypes, the name", "tblZAV_DocInfoTypes", "DocTypeID", docTypes, docTypeColumns,
                      fillDocTypes, saveDocTypes, "DocType", "OpenAsPDF",
                      {"DocType", at("DocType", "tblZAV_DocInfoTypes", "DocTypeID", 21), "Procedures",
                       "Procedure (old)"},
                      {"OpenAsPDF", flagAt("OpenAsPDF", "tblZAV_DocInfoTypes", "DocTypeID", 21), "", "1"},
                      {"OpenAsPDF 22", flagAt("OpenAsPDF", "tblZAV_DocInfoTypes", "DocTypeID", 22), "", "1"},
                      QStringLiteral("Procedure"));
    // A template installed (the type's parameter) while a stale grid renames the type.
    StaleRow parameter = configGrid(
        "SaveDocumentTypeParameter", "tblZAV_DocInfoTypes", "DocTypeID", docTypes, docTypeColumns, fillDocTypes,
        saveDocTypes, "DocTemplatePath", "DocType",
        {"DocTemplatePath", at("DocTemplatePath", "tblZAV_DocInfoTypes", "DocTypeID", 21), "/t/Template_A.docx",
         "/t/Template_B.docx"},
        {"DocType", at("DocType", "tblZAV_DocInfoTypes", "DocTypeID", 21), "", "Procedures"},
        {"DocType 22", at("DocType", "tblZAV_DocInfoTypes", "DocTypeID", 22), "", "Forms"}, QString());
    // Seed, fields and queries stay as configGrid made them and only the way an editor works is
    // replaced, since X is not saved with the grid here. The row has no box name, so the runner
    // checks the refusal's wording but not which record it names.
    parameter.open = [fillDocTypes, saveDocTypes, docTypeColumns] {
        auto model = grid(docTypeColumns, fillDocTypes);
        return Editor([model, saveDocTypes](int field, const QString& value) {
            const int row = model->findRow(0, QString::number(field == 2 ? 22 : 21));
            // Fields 1 and 2 both type a name, for type 21 or 22, and save the grid. The template
            // path in that grid may be older than the stored one and must not be written back.
            if (field != 0) {
                model->setCell(row, QStringLiteral("DocType"), value);
                return saveDocTypes(*model);
            }
            // As the window installs a template: over the path the grid shows.
            const QString shown = model->cell(row, QStringLiteral("DocTemplatePath"));
            if (!SaveDocumentTypeParameter(21, QStringLiteral("DocTemplatePath"), shown, value))
                return false;
            // Brings the grid up to the path just stored, which the next install from this window
            // will give as the one it saw.
            model->setCell(row, QStringLiteral("DocTemplatePath"), value);
            return true;
        });
    };
    out << parameter;
    out << configGrid("SaveDocumentThemes", "tblZAV_DocInfoThemesList", "ThemeID",
                      {{{"ThemeTitle", "Safety"}, {"ThemeDetails", "notes"}, {"Closed", 0}},
                       {{"ThemeTitle", "Quality"}, {"ThemeDetails", "more"}, {"Closed", 0}}},
                      {"ThemeID", "ThemeTitle", "ThemeDetails", "Closed"},
                      [](ui::GridModel& g) { GetDocumentThemes(g, true, 0); }, SaveDocumentThemes, "ThemeTitle",
                      "Closed", {"ThemeTitle", at("ThemeTitle", "tblZAV_DocInfoThemesList", "ThemeID", 21),
                                 "Safety First", "Health"},
                      {"Closed", flagAt("Closed", "tblZAV_DocInfoThemesList", "ThemeID", 21), "", "1"},
                      {"Closed 22", flagAt("Closed", "tblZAV_DocInfoThemesList", "ThemeID", 22), "", "1"},
                      QStringLiteral("Safety"));
    // The grid shows ClassificationDetails under the name Description. The cell names passed for
    // the editor are therefore the grid's, while the queries name the table's columns.
    out << configGrid("SaveROClassifications", "tblRisk_Classifications", "ClassificationID",
                      {{{"Classification", "Strategic"}, {"ClassificationDetails", "long"}, {"Active", 1}},
                       {{"Classification", "Financial"}, {"ClassificationDetails", "money"}, {"Active", 1}}},
                      {"ClassificationID", "Classification", "Description", "Active"},
                      [](ui::GridModel& g) { GetROClassifications(g, false, false); }, SaveROClassifications,
                      "Classification", "Description",
                      {"Classification", at("Classification", "tblRisk_Classifications", "ClassificationID", 21),
                       "Strategy", "Strategic plan"},
                      {"ClassificationDetails",
                       at("ClassificationDetails", "tblRisk_Classifications", "ClassificationID", 21), "", "changed"},
                      {"ClassificationDetails 22",
                       at("ClassificationDetails", "tblRisk_Classifications", "ClassificationID", 22), "", "changed"},
                      QStringLiteral("Strategic"));
    out << configGrid("SaveROTreatments", "tblRisk_Treatments", "ROTreatmentID",
                      {{{"ROTreatment", "Avoid"}, {"Active", 1}}, {{"ROTreatment", "Share"}, {"Active", 1}}},
                      {"TreatmentID", "Treatment", "Active"},
                      [](ui::GridModel& g) { GetROTreatments(g, false, false); }, SaveROTreatments, "Treatment",
                      "Active", {"ROTreatment", at("ROTreatment", "tblRisk_Treatments", "ROTreatmentID", 21),
                                 "Avoid it", "Evade"},
                      {"Active", flagAt("Active", "tblRisk_Treatments", "ROTreatmentID", 21), "", "0"},
                      {"Active 22", flagAt("Active", "tblRisk_Treatments", "ROTreatmentID", 22), "", "0"},
                      QStringLiteral("Avoid"));
    out << configGrid("SaveROControlLevels", "tblRisk_ControlLevels", "ControlID",
                      {{{"Control", "High"}, {"Active", 1}}, {{"Control", "Low"}, {"Active", 1}}},
                      {"ControlID", "Control", "Active"},
                      [](ui::GridModel& g) { GetROControlLevels(g, false, false); }, SaveROControlLevels, "Control",
                      "Active", {"Control", at("Control", "tblRisk_ControlLevels", "ControlID", 21), "Higher", "Top"},
                      {"Active", flagAt("Active", "tblRisk_ControlLevels", "ControlID", 21), "", "0"},
                      {"Active 22", flagAt("Active", "tblRisk_ControlLevels", "ControlID", 22), "", "0"},
                      QStringLiteral("High"));
    // X and Y are swapped against the grids around it: the description is the contested field and
    // the name is what the second user may change. Criterion 1, which the impacts use, is not
    // touched.
    out << configGrid("SaveROCriteria", "tblRisk_Criteria", "CriteriaID",
                      {{{"CriteriaName", "Money"}, {"CriteriaDescription", "costs"}, {"Active", 1}},
                       {{"CriteriaName", "Staff"}, {"CriteriaDescription", "harm"}, {"Active", 1}}},
                      {"CriteriaID", "Criteria", "Description", "Active"},
                      [](ui::GridModel& g) { GetROCriteria(g, false, false); }, SaveROCriteria, "Description",
                      "Criteria",
                      {"CriteriaDescription", at("CriteriaDescription", "tblRisk_Criteria", "CriteriaID", 21),
                       "all costs", "fees"},
                      {"CriteriaName", at("CriteriaName", "tblRisk_Criteria", "CriteriaID", 21), "", "Funds"},
                      {"CriteriaName 22", at("CriteriaName", "tblRisk_Criteria", "CriteriaID", 22), "", "Crew"},
                      QStringLiteral("Money"));
    // The list belongs to one system, so 4 appears three times: in the stored rows, in the fill
    // and in the save. If they differed, the grid would not show the rows the editors look for.
    out << configGrid("SaveAIHTypes", "tblHSE_IHType", "IHTypeID",
                      {{{"IHType", "Spill"}, {"fSystemID", 4}, {"Active", 1}},
                       {{"IHType", "Fall"}, {"fSystemID", 4}, {"Active", 1}}},
                      {"IHTypeID", "IHType", "Active"},
                      [](ui::GridModel& g) { GetIncidentTypes(g, 4, 0, false, false); },
                      [](const ui::GridModel& g) { return SaveAIHTypes(g, 4); }, "IHType", "Active",
                      {"IHType", at("IHType", "tblHSE_IHType", "IHTypeID", 21), "Oil spill", "Leak"},
                      {"Active", flagAt("Active", "tblHSE_IHType", "IHTypeID", 21), "", "0"},
                      {"Active 22", flagAt("Active", "tblHSE_IHType", "IHTypeID", 22), "", "0"},
                      QStringLiteral("Spill"));
    // Again bound to system 4, apart from severity 1 of SetUp, which belongs to system 2 and is
    // needed by the incidents.
    out << configGrid("SaveAIHSeverities", "tblHSE_IHSeverity", "IHSeverityID",
                      {{{"Severity", "Major"}, {"SeverityDefinition", "bad"}, {"SeverityRanking", 1},
                        {"fSystemID", 4}, {"Active", 1}},
                       {{"Severity", "Minor"}, {"SeverityDefinition", "small"}, {"SeverityRanking", 2},
                        {"fSystemID", 4}, {"Active", 1}}},
                      {"IHSeverityID", "IHSeverity", "IHSeverityDefinition", "Active"},
                      [](ui::GridModel& g) { GetIncidentSeverityList(4, g, 0, true, false); },
                      [](const ui::GridModel& g) { return SaveAIHSeverities(g, 4); }, "IHSeverity",
                      "IHSeverityDefinition",
                      {"Severity", at("Severity", "tblHSE_IHSeverity", "IHSeverityID", 21), "Severe", "Grave"},
                      {"SeverityDefinition", at("SeverityDefinition", "tblHSE_IHSeverity", "IHSeverityID", 21), "",
                       "harm"},
                      {"SeverityDefinition 22", at("SeverityDefinition", "tblHSE_IHSeverity", "IHSeverityID", 22), "",
                       "harm"},
                      QStringLiteral("Major"));
    // The contested field is the code, but the box names the record by its classification,
    // "Chemical".
    out << configGrid(
        "SaveAIHClassifications", "tblHSE_IHClassifications1", "ID",
        {{{"Code", "C1"}, {"Classification1", "Chemical"}, {"Description", "acids"}, {"fSystemID", 3}, {"fTypeID", 0},
          {"Active", 1}},
         {{"Code", "N1"}, {"Classification1", "Noise"}, {"Description", "loud"}, {"fSystemID", 3}, {"fTypeID", 0},
          {"Active", 1}}},
        {"ID", "Code", "Classification", "Description", "SystemID", "SystemName", "IHTypeID", "IHType", "Active"},
        [](ui::GridModel& g) { GetIncidentClassifications1(g, 0, 0, 0, false, false); },
        [](const ui::GridModel& g) { return SaveAIHClassifications(g); }, "Code", "Description",
        {"Code", at("Code", "tblHSE_IHClassifications1", "ID", 21), "CH", "K"},
        {"Description", at("Description", "tblHSE_IHClassifications1", "ID", 21), "", "bases"},
        {"Description 22", at("Description", "tblHSE_IHClassifications1", "ID", 22), "", "bases"},
        QStringLiteral("Chemical"));
    out << configGrid(
        "SaveLinkedNRVCategories", "tblZAV_DocInfoNRVSourced", "fNRVCategoryID",
        {{{"ShowApprovedOnly", 0}, {"OpenAsPDF", 0}}, {{"ShowApprovedOnly", 0}, {"OpenAsPDF", 0}}},
        {"CategoryID", "LinkToZAV", "CategoryName", "ApprovedOnly", "OpenAsPDF"},
        // As the vault link fills it: every category, the linked ones ticked.
        [](ui::GridModel& g) {
            // Nothing is read from the database here; the lines are written out, with the cells
            // parted by tabs in the order of the columns. 21, 1, Manuals, 0, 0 means category 21,
            // linked, not approved only, not opened as PDF. The two zeros must match what the seed
            // stores.
            g.setRows({QStringLiteral("21\t1\tManuals\t0\t0"), QStringLiteral("22\t1\tForms\t0\t0")});
        },
        [](const ui::GridModel& g) { return SaveLinkedNRVCategories(g); }, "ApprovedOnly", "OpenAsPDF",
        // A tick both users set is set either way: no change is lost.
        {"ShowApprovedOnly", flagAt("ShowApprovedOnly", "tblZAV_DocInfoNRVSourced", "fNRVCategoryID", 21), "1", "1"},
        {"OpenAsPDF", flagAt("OpenAsPDF", "tblZAV_DocInfoNRVSourced", "fNRVCategoryID", 21), "", "1"},
        {"OpenAsPDF 22", flagAt("OpenAsPDF", "tblZAV_DocInfoNRVSourced", "fNRVCategoryID", 22), "", "1"}, QString());
    return out;
}

// ------------------------------------------------------------------ runner

void StaleEditorsTest::runBothChangeOneField(const StaleRow& row)
{
    SCOPED_TRACE(row.saver);
    // Clears the boxes of earlier rows, because the checks below want none at all, or exactly one,
    // for this row.
    prompt().clear();
    row.seed();
    // HasFatalFailure looks at the whole test, not just this row. Once a seed has failed, this and
    // the following rows stop here, which is right since later ids build on earlier records.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // Both editors are opened before the first save. That order is the whole point: opened after
    // it, B would have read A's value and its save would be a plain change.
    Editor a = row.open();
    Editor b = row.open();
    EXPECT_TRUE(a(0, row.x.a)) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(holds(row.x, row.x.a)) << row.x.name << " holds " << stored(row.x).toStdString();
    if (row.x.grows) {
        EXPECT_TRUE(b(0, row.x.b)) << row.x.name << ": " << boxes().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
        // With a growing log the stored text must begin with B's line directly followed by A's,
        // for example "B's note", a line break, "A's note". B sent its line over the log from
        // before A's save, so the routine has to put it on top of what is stored now.
        EXPECT_TRUE(stored(row.x).startsWith(row.x.b + QStringLiteral("\r\n") + row.x.a))
            << row.x.name << " holds " << stored(row.x).toStdString();
    } else if (row.x.a == row.x.b) {
        // A tick, which both users can only set the same way: the second
        // save finds it set as it sets it, which is no conflict.
        EXPECT_TRUE(b(0, row.x.b)) << row.x.name;
        // Since both typed the same value, a box here would report a conflict where nothing can be
        // lost.
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    } else {
        // Without this a reason left by an earlier command could pass for the reason of this
        // refusal.
        gLastCommandError.clear();
        // The heart of the test: B still holds the old value and must not get its own stored.
        EXPECT_FALSE(b(0, row.x.b)) << row.x.name << ": the stale editor's save went through";
        // Told that another user changed it, not refused for another reason.
        const QString told = row.told ? row.told() : boxes().join(QLatin1Char('\n'));
        // Two wordings are accepted, as the routines do not all say it alike: one speaks of the
        // time since it was last read, the other of a change made meanwhile. Any other reason,
        // such as a missing value, fails the test although the save was refused.
        EXPECT_TRUE(told.contains(QLatin1String("since it was last read")) || told.contains(QLatin1String("meanwhile")))
            << row.x.name << ": refused saying \"" << told.toStdString() << "\"";
        EXPECT_FALSE(holds(row.x, row.x.b)) << row.x.name << " holds " << stored(row.x).toStdString();
        if (!row.boxName.isEmpty()) {
            // One box for the whole save, even though a grid is saved row by row; a second box
            // would mean that unchanged rows were complained about too.
            EXPECT_EQ(boxes().size(), 1) << boxes().join(QLatin1Char('\n')).toStdString();
            // The name stands between fixed words, so it must match in full: "Procedures" in place
            // of "Procedure" would not be found.
            EXPECT_TRUE(boxes().value(0).contains(QStringLiteral("Another user changed %1 meanwhile").arg(row.boxName)))
                << boxes().join(QLatin1Char('\n')).toStdString();
        }
    }
    // Checked after all three branches: whatever became of the second save, the first user's value
    // is in place.
    EXPECT_TRUE(holds(row.x, row.x.a)) << row.x.name << " holds " << stored(row.x).toStdString();
}

void StaleEditorsTest::runEachChangesAnotherField(const StaleRow& row)
{
    SCOPED_TRACE(row.saver);
    prompt().clear();
    row.seed();
    ASSERT_FALSE(HasFatalFailure());
    Editor a = row.open();
    Editor b = row.open();
    EXPECT_TRUE(a(0, row.x.a));
    // B's read is older than the stored row, but not for the field it changes, so the save has to
    // go through without a box. A saver that compared whole rows and refused on a difference
    // anywhere would fail here.
    EXPECT_TRUE(b(1, row.y.b)) << row.y.name << ": " << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // Read after B's save. It fails if B's window wrote its unchanged boxes back as they were when
    // it was opened.
    EXPECT_TRUE(holds(row.x, row.x.a)) << row.x.name << " holds " << stored(row.x).toStdString();
    EXPECT_TRUE(holds(row.y, row.y.b)) << row.y.name << " holds " << stored(row.y).toStdString();
    if (!row.z.name)
        return;
    // Another row of the grid, changed by the stale editor.
    prompt().clear();
    // Stores the records again, so the second half starts from the first state and not from what A
    // and B left. The seeds of rows with a Z delete their records first for this reason.
    row.seed();
    ASSERT_FALSE(HasFatalFailure());
    Editor c = row.open();
    Editor d = row.open();
    EXPECT_TRUE(c(0, row.x.a));
    // Field 2 is typed only here, so an editor has to know it only if its row names a Z.
    EXPECT_TRUE(d(2, row.z.b)) << row.z.name << ": " << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(holds(row.x, row.x.a)) << row.x.name << " holds " << stored(row.x).toStdString();
    EXPECT_TRUE(holds(row.z, row.z.b)) << row.z.name << " holds " << stored(row.z).toStdString();
}

// A details window fills its boxes and saves from one read: its getter gives
// the row as read from the very recordset the boxes are filled from, every
// column of the register's table as stored, so that no change another user
// stores between two reads is shown without being read.
struct OneReadRow
{
    // Used as the trace, so a failure names the getter.
    const char* getter;
    QString table, keyColumn;
    // 0 means there is no single key: the impact is found by its risk and criterion instead, and
    // its key column is left empty.
    int key;
    // The getter's record field shown in a box, and the row as read with it.
    std::function<std::pair<QString, RowAsRead>()> read;
    // Named as in the table, which may differ from the record's member: the surveillance type's
    // box for the duration, for one, shows DurationHrs.
    const char* column;  // the column that box shows
};

// Runs all seeds in the table's order into one database and then looks at each getter once. The
// numbers below are the ids those seeds give, so a change of a seed's record must be followed
// here.
TEST_P(StaleEditorsTest, EveryDetailsWindowFillsItsBoxesFromTheReadItSavesAgainst)
{
    // The records of the stale editors' table.
    for (const StaleRow& row : rows())
        row.seed();
    ASSERT_FALSE(HasFatalFailure());
    const OneReadRow windows[] = {
        {"GetSIRDetails", "tblZAV_ImprovementsRegister", "SIRID", 1,
         [] {
             SIRRecord r;
             RowAsRead read;
             GetSIRDetails(1, r, &read);
             return std::pair{r.SIRDetails, read};
         },
         "SIRDetails"},
        {"GetADIDetails", "tblADI_Register", "ADIID", 1,
         [] {
             ADIRecord r;
             RowAsRead read;
             GetADIDetails(1, r, &read);
             return std::pair{r.PlannedScope, read};
         },
         "PlannedScope"},
        {"GetADIFindingDetails", "tblADI_Findings", "FindingID", 1,
         [] {
             ADIFindingRecord r;
             RowAsRead read;
             GetADIFindingDetails(1, r, &read);
             return std::pair{r.FindingDetails, read};
         },
         "FindingDetails"},
        {"GetMeetingDetails", "tblZAV_Meetings", "MeetingID", 1,
         [] {
             MeetingRecord r;
             RowAsRead read;
             GetMeetingDetails(1, r, &read);
             return std::pair{r.KeyPoints, read};
         },
         "KeyPoints"},
        {"GetAIHDetails", "tblHSE_IncidentsHazardsRegister", "IHID", 1,
         [] {
             RowAsRead read;
             const AIHRecord r = GetAIHDetails(1, &read);
             return std::pair{r.Details, read};
         },
         "Details"},
        {"GetROItemDetails", "tblRisk_ItemsRegister", "ROItemID", 1,
         [] {
             RiskItemRecord r;
             RowAsRead read;
             GetROItemDetails(1, r, &read);
             return std::pair{r.RODetails, read};
         },
         "RODetails"},
        {"GetImpactDetails", "tblRisk_Impacts", "", 0,
         [] {
             // Risk 5 has been deleted and stored once more by the second impact row, so this
             // reads the later of the two, again under criterion 1.
             RiskImpactRecord r;
             RowAsRead read;
             GetImpactDetails(5, 0, 1, r, &read);
             return std::pair{r.ImpactDetails, read};
         },
         "ImpactDetails"},
        {"GetADIAppointments", "tblADI_Appointments", "AppointmentID", 1,
         [] {
             ui::GridModel grid;
             // Unlike the appointment editor, this needs a cell of the grid, so the columns must
             // be set before the getter fills it.
             QList<ui::GridColumn> columns;
             for (const ui::GridColumn& c : ADIAppointmentColumns())
                 columns << c;
             grid.setColumns(columns);
             QHash<int, RowAsRead> rows;
             GetADIAppointments(grid, 1, &rows);
             return std::pair{grid.cell(0, QStringLiteral("Duration")), rows.value(1)};
         },
         "DurationHrs"},
        {"LoadCurrentIMTEItem", "tblIMTE_ItemsRegister", "ItemID", 31,
         [] {
             EXPECT_TRUE(LoadCurrentIMTEItem(31));
             // The location is copied out first and the read taken after it, both from the one
             // load above.
             const QString shown = gCurrentIMTEItem.Location;
             return std::pair{shown, TakeCurrentIMTEItemRead(31)};
         },
         "CurrentLocation"},
        {"GetIMTEServiceRecords", "tblIMTE_ServiceRecords", "RecordID", 31,
         [] {
             ui::GridModel grid;
             grid.setColumns(IMTEServiceGridColumns());
             IMTEServiceRecordsRead read;
             GetIMTEServiceRecords(grid, 32, &read);
             const int row = grid.findRow(0, QStringLiteral("31"));
             // Pairs the cell in the grid with the row kept for the same record. The grid shows
             // the table's InspectorName under SupplierName.
             return std::pair{grid.cell(row, QStringLiteral("SupplierName")), read.records.value(31)};
         },
         "InspectorName"},
        {"GetObjectiveDetails", "tblZAV_ObjectivesTargets", "ObjectiveID", 1,
         [] {
             ObjectiveRecord r;
             RowAsRead read;
             GetObjectiveDetails(1, r, &read);
             return std::pair{r.Objective, read};
         },
         "Objective"},
    };
    for (const OneReadRow& w : windows) {
        SCOPED_TRACE(w.getter);
        const QVariantMap impact{{QStringLiteral("fROItemID"), 5}, {QStringLiteral("fCriteriaID"), 1}};
        // A separate read straight from the table, to hold the getter's against. Nothing is saved
        // in between, so the two have to agree in each column.
        const QVariantMap stored =
            w.key > 0 ? ReadStoredRow(conn(), w.table, w.keyColumn, w.key) : ReadRowAsRead(w.table, impact).row;
        // An empty row would let the loop below pass without comparing anything.
        ASSERT_FALSE(stored.isEmpty());
        const auto [shown, read] = w.read();
        // The loop goes over the stored columns and cannot see one the getter has in addition,
        // such as a name joined from a lookup; the count does.
        EXPECT_EQ(read.row.size(), stored.size()) << "every column of the table, and no other";
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            EXPECT_TRUE(db::sameFieldValue(read.value(it.key()), it.value()))
                << it.key().toStdString() << ": " << read.value(it.key()).toString().toStdString() << " as read, "
                << it.value().toString().toStdString() << " stored";
        // Compared as text, in the form the box shows it.
        EXPECT_EQ(shown, read.value(QLatin1String(w.column)).toString()) << "the box shows the row as read";
    }
    // No row: nothing read, so that a save refuses to write.
    SIRRecord none;
    RowAsRead read;
    // A value is planted first, so that the empty row at the end proves the getter cleared it and
    // did not merely leave it untouched. The seeds store only improvements 1 and 2, so 99 is not
    // found.
    read.row.insert(QStringLiteral("SIRID"), 99);
    GetSIRDetails(99, none, &read);
    EXPECT_TRUE(read.row.isEmpty());
}

// A window opened to add a version of a document while another user saves
// its profile: the new version's history line goes before the other user's
// lines, which stay; a log the user edited in that window is not written
// over lines stored since.
TEST_P(StaleEditorsTest, ANewVersionKeepsTheHistoryLinesAnotherUserStoredMeanwhile)
{
    // Only document 907 is needed, so the one seed is picked out of the table by its saver's name.
    for (const StaleRow& row : rows())
        if (QByteArray(row.saver) == "UpdateDocumentProfile")
            row.seed();
    const QString first = historyLog();
    // The window that will add the version is opened here, ahead of the other user's save, and its
    // Subject keeps the older log.
    DocumentRecord adding = documentShown();
    const QString shownLog = adding.Subject;

    DocumentRecord other = documentShown();
    DocumentRowsAsRead otherRead = ReadDocumentRowsAsRead(other);
    other.Owner = QStringLiteral("Carl");
    ASSERT_TRUE(UpdateDocumentProfile(other, otherRead)) << gLastCommandError.toStdString();
    const QString theirs = historyLog();
    // Makes sure the other user's save did add to the log. If both logs were the same, the checks
    // below would hold without proving anything.
    ASSERT_NE(theirs, first);

    // The log edited in the window is refused, nothing is added.
    DocumentRecord edited = adding;
    QString history, failure;
    // The window's record carries the log as first shown and the third argument the text now in
    // its box. The two differ, so the user has edited the log, and the stored one has moved on as
    // well; writing it would lose the other user's line.
    EXPECT_FALSE(AddDocumentRows(edited, kNewVersion, QStringLiteral("My own log"), history, failure));
    EXPECT_TRUE(failure.contains(QLatin1String("since it was last read"))) << failure.toStdString();
    EXPECT_EQ(historyLog(), theirs);
    // Still the single version the seed stored, so the refusal came with no rows left behind.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = 907")), 1);

    // Left as shown, the new line goes on top of the log as stored.
    ASSERT_TRUE(AddDocumentRows(adding, kNewVersion, shownLog, history, failure)) << failure.toStdString();
    // The routine gives back the log it stored through history, which must be the very text now in
    // the register.
    EXPECT_EQ(historyLog(), history);
    // The other user's log is the end of the new one, whole and after a line break, so the new
    // line stands on top of it.
    EXPECT_TRUE(history.endsWith(QStringLiteral("\r\n") + theirs)) << history.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = 907")), 2);
}

TEST_P(StaleEditorsTest, BothChangeOneFieldTheSecondIsRefusedWithABoxAndTheFirstKept)
{
    // One database for all rows, run in order, which is what the ids asserted in the seeds count
    // on. Each row carries its own trace, so a failure can be told apart without a test per saver.
    for (const StaleRow& row : rows())
        runBothChangeOneField(row);
}

TEST_P(StaleEditorsTest, EachChangesAnotherFieldBothAreKept)
{
    // Runs in a test of its own, apart from the conflicts above, because the seeds expect the
    // first free ids and could not be run a second time on top of those records.
    for (const StaleRow& row : rows())
        runEachChangesAnotherField(row);
}

}  // namespace

// The tests are written with TEST_P and run only for the parameters an instantiation gives them,
// so without this line none of them would be carried out.
ZAV_INSTANTIATE_DB_TEST(StaleEditorsTest);
