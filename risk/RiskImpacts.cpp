/*
 * Reads the impacts of risks and opportunities for the grid and the impact dialog, and writes
 * changes back against the values read earlier. The two list reads share one statement builder and
 * one row reader, which works out each impact's level from the item's likelihood, so a level is
 * never read from the table. An impact is keyed by its item and criterion together. Writes first
 * pass an OpenRoutine and then compare the row or column with what the caller read, so callers
 * must keep those read values from load to save. Saving an impact also logs a tracking line on the
 * item, in the same transaction.
 */
#include "risk/RiskImpacts.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/RowAsRead.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/RegisterLoader.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "riskmodel/RiskMatrix.h"
#include "vault/VaultDocumentFields.h"

#include <functional>
#include <map>
#include <optional>

namespace zav {

namespace {

// Separates the cells of a row handed to the grid or the document list. A TAB inside a saved text
// would shift the cells after it, which is why SaveROImpact turns the TABs of its texts into
// kBlank.
const QChar kTab = QLatin1Char('\t');
const QString kBlank = QStringLiteral(" ");

// The statement is put together from pieces, each starting with its own comma or blank, so the
// document columns can be added or left out before kFrom.
const QString kImpactSelect = QStringLiteral(
    "SELECT tblRisk_Impacts.fROItemID, tblRisk_Impacts.fCriteriaID, tblRisk_Impacts.IsOpportunity, "
    "tblRisk_Impacts.ImpactDetails, tblRisk_Impacts.fConsequenceID, tblRisk_Impacts.Mitigation, "
    "tblRisk_Impacts.fQADocID, tblRisk_Criteria.CriteriaName, tblRisk_Consequences.Consequence");
const QString kDocColumns = QStringLiteral(", tblZAV_DocInfoRegister.DocCode, tblZAV_DocInfoRegister.DocTitle");
// Both joins are inner: an impact whose criterion or consequence is missing from its table does
// not come back at all.
const QString kFrom = QStringLiteral(
    " FROM tblRisk_Impacts INNER JOIN tblRisk_Criteria ON tblRisk_Impacts.fCriteriaID = tblRisk_Criteria.CriteriaID"
    " INNER JOIN tblRisk_Consequences ON tblRisk_Consequences.ConsequenceID = tblRisk_Impacts.fConsequenceID");
// A left join, so an impact without a matching register document still comes back, with its
// DocCode and DocTitle null. GetImpactDetails relies on that null.
const QString kDocJoin =
    QStringLiteral(" LEFT JOIN tblZAV_DocInfoRegister ON tblRisk_Impacts.fQADocID = tblZAV_DocInfoRegister.CatalogueID");

// "(<column> = a OR <column> = b ...)" for the digits of a choice in the
// range, "" when it holds none.
// Code, a blank and title; the title alone without a code.
QString documentText(const db::Recordset& rs)
{
    const QString code = rs.text(QStringLiteral("DocCode"));
    const QString title = rs.text(QStringLiteral("DocTitle"));
    return code.isEmpty() ? title : code + kBlank + title;
}

// "<short date>  <text>" and CR LF, the line a tracking text gets on top.
QString trackingLine(const QString& text)
{
    // The break closes the line, so the older notes can be appended straight after it and the
    // newest note stands on top.
    return sys::today().toString(sys::shortDateFormat()) + QStringLiteral("  ") + ReplaceTabs(text, kBlank)
           + QStringLiteral("\r\n");
}

// Returns false in every case, so that a catch block can report the error and give its own answer
// in one statement.
bool failedWrite(const QString& title, const std::exception& error)
{
    ui::msgBox(describeError(error).description, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    return false;
}

// Sets one column of one row, by its key, against the value the grid read
// there: another user's change meanwhile is refused, never written over.
bool writeColumn(const OpenRoutine& routine, const QString& title, const QString& table, const QVariantMap& key,
                 const QString& column, const QVariant& read, const QVariant& value)
{
    // A refused change comes back through `refused`, a failure as an exception. The caller gets
    // false for both; only the exception shows a box from here.
    try {
        bool refused = false;
        UpdateColumnAsRead(routine, gMainConnection(), table, key, column, read, value, refused);
        return !refused;
    } catch (const std::exception& error) {
        return failedWrite(title, error);
    }
}

}  // namespace

// The order is fixed by readImpactRows, which fills the cells by position: a column added or moved
// here must be added or moved there too. The two ID columns have width 0 and carry the keys that
// the in-place writes need.
QList<ui::GridColumn> RiskImpactsGridColumns()
{
    using ui::GridColumn;
    return {GridColumn{QStringLiteral("CriteriaID"), QStringLiteral("CriteriaID"), 0, true},
            GridColumn{QStringLiteral("Criteria"), QStringLiteral("Impacts On"), 2000},
            GridColumn{QStringLiteral("Opportunity"), QStringLiteral("Reward"), 700, false, true},
            GridColumn{QStringLiteral("ConsequenceID"), QStringLiteral("ConsequenceID"), 0, true},
            GridColumn{QStringLiteral("Consequence"), QStringLiteral("Consequence"), 1500},
            GridColumn{QStringLiteral("RiskRewardLevel"), QStringLiteral("Level"), 1300},
            GridColumn{QStringLiteral("Mitigation"), QStringLiteral("Mitigation Plan"), 3000},
            GridColumn{QStringLiteral("QADocument"), QStringLiteral("Supporting Document"), 2500},
            GridColumn{QStringLiteral("ImpactDetails"), QStringLiteral("Impact Details"), 3000}};
}

namespace {

// The impacts statement of GetROImpacts for the filter and sort text, the
// item condition given (its values bound).
QString impactsSql(const RiskFilter& filter, const QString& sortText, const QString& itemCondition,
                   const db::SqlDialect& d, bool ownDocuments)
{
    // The criterion and document ids are ints formatted into the text, while the item condition
    // keeps its ? marks. The values to bind therefore depend on that condition alone, not on the
    // filter.
    QStringList conditions;
    conditions << DigitCondition(filter.Consequences, 1, 5, QStringLiteral("tblRisk_Impacts.fConsequenceID"));
    const bool risks = filter.on(RiskFilter::kRiskImpacts);
    const bool opportunities = filter.on(RiskFilter::kOpportunityImpacts);
    // One kind ticked narrows the rows to it; both ticked or neither adds no condition and lists
    // risks and opportunities together. With only risks ticked the condition is IsOpportunity = 0.
    if (risks != opportunities)
        conditions << (risks ? QStringLiteral("tblRisk_Impacts.IsOpportunity = 0")
                             : QStringLiteral("tblRisk_Impacts.IsOpportunity <> 0"));
    // A ticked criterion with id 0 means none has been chosen yet and filters nothing; the
    // document below works the same way.
    if (filter.on(RiskFilter::kCriteria) && filter.CriteriaID != 0)
        conditions << QStringLiteral("tblRisk_Impacts.fCriteriaID = %1").arg(filter.CriteriaID);
    if (filter.on(RiskFilter::kDocument) && filter.QADocID != 0)
        conditions << QStringLiteral("tblRisk_Impacts.fQADocID = %1").arg(filter.QADocID);
    // The item condition always applies. The filter goes into parentheses behind it, so an OR
    // inside the filter cannot let in rows of other items.
    QString where = QStringLiteral(" WHERE ") + itemCondition;
    const QString c = JoinConditions(conditions);
    if (!c.isEmpty())
        where += QStringLiteral(" AND (") + c + QLatin1Char(')');

    // Vault documents are named through the vault; the own register is joined.
    QList<SortColumn> sorts{{QStringLiteral("CriteriaName"), QStringLiteral("tblRisk_Criteria.CriteriaName")},
                            {QStringLiteral("IsOpportunity"), QStringLiteral("tblRisk_Impacts.IsOpportunity")},
                            {QStringLiteral("Consequence"), QStringLiteral("tblRisk_Consequences.Consequence")},
                            {QStringLiteral("fConsequenceID"), QStringLiteral("tblRisk_Impacts.fConsequenceID")},
                            {QStringLiteral("fROItemID"), QStringLiteral("tblRisk_Impacts.fROItemID")}};
    // Sorting by document code is offered only when the register is joined; otherwise the
    // statement has no such column and the database would reject it.
    if (ownDocuments)
        sorts << SortColumn{QStringLiteral("DocCode"), QStringLiteral("tblZAV_DocInfoRegister.DocCode")};
    // The same flag decides both the document columns and their join, as one without the other
    // would not be a valid statement. The consequence, highest first, is the order handed over for
    // a sort text that gives none.
    return kImpactSelect + (ownDocuments ? kDocColumns : QString()) + kFrom + (ownDocuments ? kDocJoin : QString()) +
           where + QStringLiteral(" ORDER BY ") +
           BuildOrderBy(sortText, sorts, d.orderDesc(QStringLiteral("tblRisk_Impacts.fConsequenceID")), d);
}

// Reads the impact rows of a recordset of impactsSql: each row that passes
// the filter's impact levels goes to `add` with its criterion and its cells
// in the grid's nine columns. `levels` gives the matrix cells of the row's
// item's likelihood.
void readImpactRows(db::Recordset& rs, const RiskFilter& filter, bool ownDocuments,
                    const std::function<const RiskRewardLevels&(int itemID)>& levels,
                    const std::function<void(int itemID, int criteria, QStringList cells)>& add)
{
    // A vault document's text is read from the vault, for all rows at once.
    const auto vaultTexts = ownDocuments ? nullptr : VaultLinkedDocumentTexts(rs, rs.fieldIndex(QStringLiteral("fQADocID")));
    for (; !rs.eof(); rs.moveNext()) {
        // The item id is read from the row because the batch read mixes the impacts of many items
        // in one recordset.
        const int item = rs.value(QStringLiteral("fROItemID")).toInt();
        const bool opportunity = rs.value(QStringLiteral("IsOpportunity")).toInt() != 0;
        const int consequence = rs.value(QStringLiteral("fConsequenceID")).toInt();
        const int level = levels(item).level(opportunity, consequence);
        // The level is not a column, so this part of the filter cannot go into the statement and
        // is applied row by row. The filter holds levels as digits: with ImpactLevels "45", a
        // level of 3 becomes '3' and the row is skipped. An empty text lets every level through,
        // and the arithmetic holds for one-digit levels only.
        if (!filter.ImpactLevels.isEmpty() && !filter.ImpactLevels.contains(QChar(u'0' + level)))
            continue;
        const int criteria = rs.value(QStringLiteral("fCriteriaID")).toInt();
        // The cells follow the order of RiskImpactsGridColumns. vaultTexts is null when the own
        // register is used, and the same flag picks the branch that leaves it alone.
        add(item, criteria,
            QStringList{QString::number(criteria), rs.text(QStringLiteral("CriteriaName")),
                        ui::GridModel::checkText(opportunity), QString::number(consequence),
                        rs.text(QStringLiteral("Consequence")), MapRiskLevel(opportunity ? 1 : 0, std::nullopt, level),
                        rs.text(QStringLiteral("Mitigation")),
                        ownDocuments ? documentText(rs) : vaultTexts->value(rs.value(QStringLiteral("fQADocID")).toInt()),
                        rs.text(QStringLiteral("ImpactDetails"))});
    }
}

}  // namespace

// Runs the shared statement for a single item and collects the rows as TAB-joined text, noting on
// the way which of them belongs to the criterion to select.
int GetROImpacts(ui::GridModel& grid, int riskID, int likelihoodID, const RiskFilter& filter,
                 const QString& sortText, int selectCriteriaID)
{
    grid.removeAll();
    QStringList rows;
    // Stays 0 when no row matches the criterion, which makes the first row the one selected.
    int selected = 0;
    try {
        db::Connection& conn = gMainConnection();
        const bool ownDocuments = !gUseNRVDocInfo;
        db::Recordset rs;
        rs.open(conn,
                impactsSql(filter, sortText, QStringLiteral("tblRisk_Impacts.fROItemID = ?"), conn.dialect(),
                           ownDocuments),
                {riskID});
        // Built when the first row asks for it, so an item without impacts never loads the matrix
        // cells. One object is enough, since all rows belong to one item with one likelihood; that
        // is also why the item id passed in is ignored.
        std::optional<RiskRewardLevels> levels;
        readImpactRows(
            rs, filter, ownDocuments,
            [&](int) -> const RiskRewardLevels& {
                if (!levels)
                    levels.emplace(likelihoodID);
                return *levels;
            },
            [&](int, int criteria, const QStringList& cells) {
                // Taken before the row is appended, so the count is the index the row is about to
                // get: with two rows collected, the match becomes row 2, counted from 0.
                if (criteria == selectCriteriaID)
                    selected = int(rows.size());
                rows << cells.join(kTab);
            });
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Risk/Opportunity Impacts"), error);
    }
    // Stands after the catch so that rows collected before a failure are still shown.
    grid.setRows(rows);
    return rows.isEmpty() ? -1 : selected;
}

// Gives the same rows as GetROImpacts would per item, but with one statement per 250 items instead
// of one per item. The cells stay separate lists here and are not joined by TABs.
QHash<int, QList<QStringList>> GetROImpactsOfItems(const QList<std::pair<int, int>>& items, const RiskFilter& filter,
                                                   const QString& sortText)
{
    QHash<int, QList<QStringList>> impacts;
    // Items a statement at a time, as many as its fixed count of marks;
    // the marks a last batch does not fill repeat its first item.
    constexpr int kBatch = 250;
    try {
        db::Connection& conn = gMainConnection();
        const bool ownDocuments = !gUseNRVDocInfo;
        QStringList marks;
        // The number of marks never changes, so the statement text is built once and serves every
        // batch.
        for (int i = 0; i < kBatch; ++i)
            marks << QStringLiteral("?");
        const QString sql = impactsSql(
            filter, sortText, QStringLiteral("tblRisk_Impacts.fROItemID IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
            conn.dialect(), ownDocuments);
        // Lets a row find its item's likelihood, as the impact row itself does not hold it. For an
        // item listed twice the later likelihood counts.
        QHash<int, int> likelihoods;  // item -> likelihood
        for (const auto& [item, likelihood] : items)
            likelihoods.insert(item, likelihood);
        // Items of equal likelihood share one entry, so the matrix cells are loaded once per
        // likelihood and not once per item. References into a std::map stay valid when more
        // entries are added, which lets levelsOf return one.
        std::map<int, RiskRewardLevels> levels;  // by likelihood
        const auto levelsOf = [&](int item) -> const RiskRewardLevels& {
            const int likelihood = likelihoods.value(item);
            auto it = levels.find(likelihood);
            if (it == levels.end())
                it = levels.emplace(likelihood, RiskRewardLevels(likelihood)).first;
            return it->second;
        };
        // With 600 items the batches start at 0, 250 and 500; the last binds 100 ids of its own
        // and items[500] another 150 times. Repeats inside an IN list do not repeat rows. With no
        // items the loop does not run and the result is empty.
        for (qsizetype from = 0; from < items.size(); from += kBatch) {
            QVariantList ids;
            for (qsizetype i = from; i < from + kBatch; ++i)
                ids << (i < items.size() ? items[i].first : items[from].first);
            db::Recordset rs;
            rs.open(conn, sql, ids);
            // Rows of different items may alternate in the sort order. Each is appended to its own
            // item's list as it comes, so every list keeps that order.
            readImpactRows(rs, filter, ownDocuments, levelsOf,
                           [&](int item, int, QStringList cells) { impacts[item] << std::move(cells); });
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Risk/Opportunity Impacts"), error);
    }
    return impacts;
}

// Looks the impact up by item and criterion and fills the record from the joined row. True means
// the read worked, not that an impact was found.
bool GetImpactDetails(int riskID, int likelihoodID, int criteriaID, RiskImpactRecord& record, RowAsRead* read)
{
    Q_UNUSED(likelihoodID);
    // The caller's title outlives the reset, because the register join names only documents of the
    // own register. For others the title passed in is the one that remains.
    const QString docTitle = record.DocTitle;
    record = RiskImpactRecord();
    record.DocTitle = docTitle;
    if (read)
        *read = RowAsRead();
    try {
        db::Recordset rs;
        // The impact's own row last, whole, for the row as read.
        rs.open(gMainConnection(),
                kImpactSelect + kDocColumns + QStringLiteral(", tblRisk_Impacts.*") + kFrom + kDocJoin +
                    QStringLiteral(" WHERE tblRisk_Impacts.fROItemID = ? AND tblRisk_Impacts.fCriteriaID = ?"),
                {riskID, criteriaID});
        // No such impact counts as success: the record is cleared except for its title, `read` is
        // empty, and fROItemID stays 0.
        if (rs.eof())
            return true;
        if (read)
            *read = RowAsReadOf(gMainConnection(), rs, QStringLiteral("tblRisk_Impacts"));
        record.fROItemID = riskID;
        record.fCriteriaID = rs.value(QStringLiteral("fCriteriaID")).toInt();
        record.CriteriaName = rs.text(QStringLiteral("CriteriaName"));
        record.IsOpportunity = rs.value(QStringLiteral("IsOpportunity")).toInt() != 0;
        record.fConsequenceID = rs.value(QStringLiteral("fConsequenceID")).toInt();
        record.Consequence = rs.text(QStringLiteral("Consequence"));
        record.Mitigation = rs.text(QStringLiteral("Mitigation"));
        record.ImpactDetails = rs.text(QStringLiteral("ImpactDetails"));
        record.fQADocID = rs.value(QStringLiteral("fQADocID")).toInt();
        // A null code leaves the caller's title in place; otherwise the register's code and title
        // replace it.
        if (!rs.isNull(QStringLiteral("DocCode")))
            record.DocTitle = documentText(rs);
        return true;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Impact Details"), error);
        return false;
    }
}

bool ImpactExists(int riskID, int criteriaID)
{
    try {
        return db::scalar(gMainConnection(),
                      QStringLiteral("SELECT COUNT(*) FROM tblRisk_Impacts WHERE fROItemID = ? AND fCriteriaID = ?"),
                      {riskID, criteriaID})
                   .toInt() > 0;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Impact Details"), error);
        return false;
    }
}

namespace {

// Whether the item is open (not closed); unreadable, it is not shown to be.
bool riskItemOpen(const QVariant& riskID)
{
    try {
        const db::RowSet rows = gMainConnection().select(
            QStringLiteral("SELECT ClosedOn FROM tblRisk_ItemsRegister WHERE ROItemID = ?"), {riskID.toInt()});
        // An item that no longer exists does not block the delete of its leftover impacts.
        if (rows.rowCount() == 0)
            return true;  // nothing of it left to guard
        const QVariant closed = rows.cells.front();
        // Null, empty and blank-only values all count as open; any other content of ClosedOn means
        // closed.
        return !closed.isValid() || closed.toString().trimmed().isEmpty();
    } catch (const std::exception&) {
        // A failed read counts as closed, so the delete is refused rather than let through on an
        // unknown status.
        return false;
    }
}

}  // namespace

// Unlike the other routines here, this one carries a condition, riskItemOpen, and the text for its
// refusal. DeleteROImpact passes the item id to open() for it.
const OpenRoutine kOpenDeleteROImpact{"DeleteROImpact",
                                      "the register panel offers every level the delete of an open item's impact",
                                      Writes{"tblRisk_Impacts"}.deletingFrom({"tblRisk_Impacts"}),
                                      riskItemOpen,
                                      "The impacts of a closed Risk/Opportunity cannot be deleted: nothing was "
                                      "deleted."};

bool DeleteROImpact(int riskID, int criteriaID, const QString& criteria, const RowAsRead& read)
{
    const Permit permit = kOpenDeleteROImpact.open(riskID);
    if (!permit) {
        // told() says whether the user has already heard of the refusal, so he does not get a
        // second box for the same click.
        if (!permit.told())
            ui::msgBox(permit.refusal(), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Delete Risk/Opportunity Impact"));
        return false;
    }
    try {
        // The item and criterion together name the one row, and `read` is the state it must still
        // be in. The criterion's name serves only the message.
        DeleteRowAsRead(gMainConnection(), QStringLiteral("tblRisk_Impacts"),
                        {{QStringLiteral("fROItemID"), riskID}, {QStringLiteral("fCriteriaID"), criteriaID}}, read,
                        ChangedBeforeDeleteText(QStringLiteral("The impact on %1").arg(criteria)));
        return true;
    } catch (const std::exception& error) {
        return failedWrite(QStringLiteral("ZAV - Delete Risk/Opportunity Impact"), error);
    }
}

const OpenRoutine kOpenUpdateROLikelihood{"UpdateROLikelihood",
                                          "the register panel lets every level choose an item's likelihood in place, at any status", Writes{"tblRisk_ItemsRegister"}};

bool UpdateROLikelihood(int riskID, int readID, int likelihoodID)
{
    // An id below 1 names no stored item. The answer is true, as nothing was refused and the
    // caller has nothing to undo.
    if (riskID <= 0)
        return true;
    // readID is the likelihood the grid showed before the choice, not the new one; swapping the
    // last two arguments would compare against the wrong value.
    return writeColumn(kOpenUpdateROLikelihood, QStringLiteral("ZAV - Update Risk/Opportunity Likelihood"), QStringLiteral("tblRisk_ItemsRegister"),
                       {{QStringLiteral("ROItemID"), riskID}}, QStringLiteral("fLikelihoodID"), readID, likelihoodID);
}

const OpenRoutine kOpenUpdateROResidualRisk{"UpdateROResidualRisk",
                                            "the register panel lets every level choose an item's residual risk in place, at any status", Writes{"tblRisk_ItemsRegister"}};

bool UpdateROResidualRisk(int riskID, int readLevel, int level)
{
    // Answers as UpdateROLikelihood does: nothing to write is not a failure.
    if (riskID <= 0)
        return true;
    return writeColumn(kOpenUpdateROResidualRisk, QStringLiteral("ZAV - Update Risk/Opportunity Residual Risk"),
                       QStringLiteral("tblRisk_ItemsRegister"), {{QStringLiteral("ROItemID"), riskID}},
                       QStringLiteral("fResidualRiskID"), readLevel, level);
}

const OpenRoutine kOpenUpdateImpactConsequence{"UpdateImpactConsequence",
                                               "the register panel lets every level choose an impact's consequence in place", Writes{"tblRisk_Impacts"}};

bool UpdateImpactConsequence(int riskID, int criteriaID, int readID, int consequenceID)
{
    if (riskID <= 0)
        return true;
    // Two columns make up the key here, unlike the item writes above. Only the consequence is
    // stored; the level that follows from it is worked out again at the next read.
    return writeColumn(kOpenUpdateImpactConsequence, QStringLiteral("ZAV - Update Impact Consequence"), QStringLiteral("tblRisk_Impacts"),
                       {{QStringLiteral("fROItemID"), riskID}, {QStringLiteral("fCriteriaID"), criteriaID}},
                       QStringLiteral("fConsequenceID"), readID, consequenceID);
}

// Catches nothing, so that a failure reaches the caller. SaveROImpact depends on this: the
// exception leaves its transaction uncommitted and the impact is undone along with the note.
void PrependROTracking(db::Connection& connection, int riskID, const QString& text)
{
    if (riskID <= 0)
        return;
    db::Recordset rs;
    rs.open(connection, QStringLiteral("SELECT ROItemID, ROTracking FROM tblRisk_ItemsRegister WHERE ROItemID = ?"),
            {riskID});
    if (rs.eof())
        return;
    // The old log is taken from the recordset just opened, not from an earlier read. A note B
    // added to a log holding A gives the line of B, its CR LF, then the line of A.
    rs.setValue(QStringLiteral("ROTracking"), trackingLine(text) + rs.text(QStringLiteral("ROTracking")));
    rs.update();
}

const OpenRoutine kOpenUpdateROTracking{"UpdateROTracking", "every level adds his notes to the tracking log", Writes{"tblRisk_ItemsRegister"}};

// Adds the note to whatever log is stored at that moment, so it needs no earlier read. A refused
// permit ends it without a box from here.
void UpdateROTracking(int riskID, const QString& text)
{
    if (riskID <= 0)
        return;
    const Permit permit = kOpenUpdateROTracking.open();
    if (!permit)
        return;
    try {
        PrependROTracking(gMainConnection(), riskID, text);
    } catch (const std::exception& error) {
        failedWrite(QStringLiteral("ZAV - Update RO Tracking"), error);
    }
}

bool UpdateROTracking(int riskID, const QString& text, RowAsRead& read)
{
    if (riskID <= 0)
        return true;
    try {
        const StoredLevelAlong stored(gMainConnection());
        // Ties the save to the row as the dialog read it; the last text is for an item that has
        // been deleted since.
        RowSave save(gMainConnection(), QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("ROItemID"), riskID,
                     read, QStringLiteral("The Risk/Opportunity no longer exists."));
        // Asked for before any value is set, so a refusal leaves without reaching update().
        const Permit permit = kOpenUpdateROTracking.open(stored);
        if (!permit)
            return false;
        // Builds on the notes in `read`, not on those now stored. This keeps other users' notes
        // only because the save is refused when they have changed since that read.
        save.rs().setValue(QStringLiteral("ROTracking"),
                           trackingLine(text) + read.value(QStringLiteral("ROTracking")).toString());
        save.update();
        return true;
    } catch (const std::exception& error) {
        return failedWrite(QStringLiteral("ZAV - Update RO Tracking"), error);
    }
}

// Takes every column of the row, because the later save compares against the row as a whole and
// not just the fields the dialog shows.
RowAsRead ReadROImpactRow(int riskID, int criteriaID)
{
    RowAsRead read;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblRisk_Impacts WHERE fROItemID = ? AND fCriteriaID = ?"),
                {riskID, criteriaID});
        if (!rs.eof())
            read.row = rs.rowValues();
    } catch (const std::exception&) {
        // Unread: a save over a stored impact then refuses, saying so.
    }
    return read;
}

QHash<int, RowAsRead> ReadROImpactRows(int riskID)
{
    QHash<int, RowAsRead> rows;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblRisk_Impacts WHERE fROItemID = ?"), {riskID});
        // An item has one impact per criterion, so the criterion alone is enough as the key within
        // it.
        for (; !rs.eof(); rs.moveNext())
            rows[rs.value(QStringLiteral("fCriteriaID")).toInt()].row = rs.rowValues();
    } catch (const std::exception&) {
        // Drops the rows read before the failure: the caller gets the complete set or nothing,
        // never a part that looks complete.
        rows.clear();
    }
    return rows;
}

// Names the items register as well, since each save also writes the tracking line there.
const OpenRoutine kOpenSaveROImpact{"SaveROImpact",
                                    "every level records and edits an item's impacts in their dialog, which locks nothing", Writes{"tblRisk_Impacts", "tblRisk_ItemsRegister"}};

ImpactSaveResult SaveROImpact(const RiskImpactInput& input, const QString& userName, RowAsRead& read)
{
    // Undone with the transaction: the row stays as the dialog read it.
    const RowAsRead before = read;
    try {
        db::Connection& conn = gMainConnection();
        // Opened before the row is touched. Leaving without commit(), by the refused permit or by
        // an exception, undoes what was written.
        db::Transaction transaction(conn);
        const StoredLevelAlong stored(conn);
        RowSave save(conn, QStringLiteral("tblRisk_Impacts"),
                     {{QStringLiteral("fROItemID"), input.riskID}, {QStringLiteral("fCriteriaID"), input.criteriaID}},
                     read);
        const Permit permit = kOpenSaveROImpact.open(stored);
        if (!permit)
            return ImpactSaveResult::Failed;
        db::Recordset& rs = save.rs();
        // Tells whether the criterion had no stored impact yet. It is noted before update()
        // because both the tracking line and the result need it afterwards.
        const bool added = save.adding();
        rs.setValue(QStringLiteral("IsOpportunity"), input.isOpportunity ? 1 : 0);
        rs.setValue(QStringLiteral("fConsequenceID"), input.consequenceID);
        rs.setValue(QStringLiteral("Mitigation"), ReplaceTabs(input.mitigation.trimmed(), kBlank));
        rs.setValue(QStringLiteral("ImpactDetails"), ReplaceTabs(input.details.trimmed(), kBlank));
        // Stored with its sign: a negative id marks a vault document, and turning it positive
        // would point to a register document instead.
        rs.setValue(QStringLiteral("fQADocID"), input.qaDocID);
        save.update();
        // Uses the connection of the open transaction, so the note and the impact are committed
        // together below.
        PrependROTracking(conn, input.riskID,
                          added ? QStringLiteral("New Impact relating to %1 created by %2").arg(input.criteriaName, userName)
                                : QStringLiteral("Impact relating to %1 updated by %2").arg(input.criteriaName, userName));
        transaction.commit();
        return added ? ImpactSaveResult::Added : ImpactSaveResult::Updated;
    } catch (const std::exception& error) {
        // A newer change met keeps the row as RowSave left it, for the next save.
        if (!read.changedMeanwhile)
            read = before;
        failedWrite(QStringLiteral("ZAV - Save Risk/Opportunity Impact"), error);
        return ImpactSaveResult::Failed;
    }
}

// Lists only the blank choice and the current document, not the whole register.
QStringList ImpactDocumentChoices(int currentDocID)
{
    QStringList rows{QStringLiteral("0\t\t\t")};
    if (currentDocID < 0) {
        // Widened before the sign is changed, since the smallest int has no positive counterpart
        // in an int. An id of -37 gives "37" and three empty cells.
        rows << QStringLiteral("%1\t\t\t").arg(-qint64(currentDocID));
        return rows;
    }
    if (currentDocID == 0)
        return rows;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT CatalogueID, DocCode, DocTitle FROM tblZAV_DocInfoRegister WHERE CatalogueID = ?"),
                {currentDocID});
        // A document no longer in the register adds no row, which leaves the blank choice alone in
        // the list.
        if (!rs.eof())
            rows << QStringList{rs.text(QStringLiteral("CatalogueID")), rs.text(QStringLiteral("DocCode")),
                                rs.text(QStringLiteral("DocTitle")), documentText(rs)}
                        .join(kTab);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Documents List 1"), error);
    }
    return rows;
}

}  // namespace zav
