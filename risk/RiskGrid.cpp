/*
 * Describes the risk grid and the impacts grid as data: columns, captions, widths, display order
 * and the sort text of each sortable header. A static table for each grid is turned into a
 * RegisterDescription on first use, and that one object serves later calls. A header click passes
 * the grid's current sort order and the column to its description, which works out the sort text.
 * For the risk grid, the words in those texts are matched to SQL columns through sortColumns, so a
 * new sort key needs an entry there too.
 */
#include "risk/RiskGrid.h"

namespace zav {

QString gRiskSortOrder = kDefaultSortOrder;
QString gRiskImpactsSortOrder = kDefaultSortOrder;

namespace {

// The table name is part of these terms, and buildRisks registers them under the same qualified
// names. Changing one side alone would break the match.
const QString kTail = QStringLiteral("tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.ROItemID");
// Built from kTail and therefore defined after it, since constants in one file are initialised in
// order.
const QString kRaisedTail = QStringLiteral("DateRaised DESC, ") + kTail;

enum Align { kLeft, kCentre, kRight };

// One row of the risk grid's table. Plain character pointers let the table be constexpr;
// buildRisks makes the QStrings.
struct Design
{
    // The name other parts of the description refer to, as in the display order and the at()
    // lookups. It can differ from the sort key: column Status sorts by ROStatus.
    const char* name;
    const char* caption;
    int width;  // 0: hidden
    Align align;
    // The sort key of a header click ("" = none). Ties go to the newest
    // raised first, then reference and id; `plainAscending` leaves the
    // raised date out of the ascending text.
    const char* sortKey;
    bool plainAscending = false;
};

// The row order becomes the order of d.columns, while the order on screen comes from displayOrder.
// ROReference and DateRaised have empty keys although they can be sorted, because buildRisks gives
// them their texts by hand.
constexpr Design kColumns[] = {
    {"ROID", "ROID", 0, kLeft, ""},
    {"ROReference", "Identifier", 2831, kLeft, ""},
    {"DateRaised", "Raised On", 2037, kRight, ""},
    {"RaisedBy", "Raised By", 2566, kCentre, "RaisedBy", true},
    {"SystemID", "SystemID", 0, kLeft, ""},
    {"SystemName", "ZAV System", 0, kLeft, "SystemName"},
    {"ROTypeID", "ROTypeID", 0, kLeft, ""},
    {"ROType", "Item Type", 2805, kCentre, "ROType", true},
    {"RODetails", "Description (What \"MAY or MAY NOT\" happen?)", 7885, kLeft, ""},
    {"RODetailsLink", "RODetailsLink", 0, kLeft, ""},
    {"Likelihood", "Likelihood", 2778, kCentre, "Likelihood"},
    {"ROCause", "Possible Cause", 6165, kLeft, ""},
    {"Status", "Status", 2011, kCentre, "ROStatus"},
    {"ROControlStrategy", "Control Strategy", 4180, kLeft, ""},
    {"ROTreatment", "Treatment", 2090, kCentre, "ROTreatment"},
    {"LevelOfControl", "Control Required", 3889, kLeft, "Control"},
    {"ControlImpact", "Control Impact", 3200, kLeft, "ControlImpact"},
    {"ResidualRisk", "Residual Risk", 3149, kCentre, "fResidualRiskID"},
    {"Classification", "Classification", 3201, kLeft, "Classification"},
    {"ProjectNumber", "Job No", 1667, kLeft, "ProjectNumber"},
    {"ProjectName", "Job Name", 3069, kLeft, "ProjectName"},
    {"Location", "Location", 2540, kLeft, "Location"},
    {"QADocument", "QADocument", 0, kLeft, ""},
    {"ROTracking", "ROTracking", 0, kLeft, ""},
    {"AssignedTo", "Assigned To", 2037, kCentre, "AssignedTo"},
    {"AssignedToPosition", "Position", 2223, kLeft, ""},
    {"AssignedToCompany", "Company", 0, kLeft, "AssignedCompany"},
    {"AssignedBy", "AllocatedBy", 0, kLeft, "AssignedByID"},
    {"LikelihoodID", "LikelihoodID", 0, kLeft, ""},
    {"ClientName", "ClientName", 2566, kLeft, "ClientName"},
    {"Confidential", "Confidential", 1852, kCentre, "Confidential"},
    {"NextReviewDate", "Next Review", 2037, kRight, "NextReviewDate"},
    {"ClosedOn", "Closed On", 2037, kRight, "ClosedOn"},
    {"ClosedBy", "Closed By", 2037, kCentre, "ClosedBy"},
    {"LocationID", "LocationID", 0, kLeft, ""},
    {"DepartmentID", "DepartmentID", 0, kLeft, ""},
    {"Department", "Department", 2646, kCentre, "DepartmentName"},
};

// Fills the columns from the table first, then patches single columns by name, then lists the
// display order and the SQL column behind each sort name.
RegisterDescription buildRisks()
{
    RegisterDescription d;
    for (const Design& design : kColumns) {
        RegisterColumn c;
        c.name = QLatin1String(design.name);
        c.caption = QLatin1String(design.caption);
        c.hidden = design.width == 0;
        // Width 0 in the table only marks a column as hidden; the description still gets a usable
        // width of 3200. Widths are in twips, 1440 to the inch, so 2831 is about 5 cm.
        c.widthTwips = c.hidden ? 3200 : design.width;
        c.centred = design.align == kCentre;
        c.rightAligned = design.align == kRight;
        const QString key = QLatin1String(design.sortKey);
        if (!key.isEmpty()) {
            // Likelihood ascending becomes "Likelihood, DateRaised DESC," followed by reference
            // and id. RaisedBy has plainAscending set, so its ascending text goes straight from
            // the key to reference and id, while its descending text still includes the date.
            c.sortAscending = key + QStringLiteral(", ") + (design.plainAscending ? kTail : kRaisedTail);
            c.sortDescending = key + QStringLiteral(" DESC, ") + kRaisedTail;
        }
        d.columns << c;
    }
    // The index is used unchecked, so the name has to match a row of kColumns exactly. Call this
    // only after the loop: appending a column can move the earlier ones and leave a reference
    // dangling.
    auto at = [&d](const char* name) -> RegisterColumn& { return d.columns[d.columnIndex(QLatin1String(name))]; };
    // Reference and raised date already appear in the common tails, so the loop's pattern would
    // name them twice. Here the column leads and only the remaining terms follow; for the raised
    // date descending, kRaisedTail is already the whole text.
    at("ROReference").sortAscending = kTail;
    at("ROReference").sortDescending = QStringLiteral("tblRisk_ItemsRegister.ROReference DESC, tblRisk_ItemsRegister.ROItemID");
    at("DateRaised").sortAscending = QStringLiteral("DateRaised, ") + kTail;
    at("DateRaised").sortDescending = kRaisedTail;
    at("ROReference").searched = true;
    at("RODetails").searched = true;
    at("Confidential").checkBox = true;

    d.keyColumn = QStringLiteral("ROID");
    d.layoutName = QStringLiteral("RisksGrid");
    // Lists exactly the columns with a width in kColumns, in screen order. A column made visible
    // there has to be added here as well.
    for (const char* name : {"ROReference", "ROType", "RODetails", "DateRaised", "RaisedBy", "Confidential",
                             "Likelihood", "ROCause", "Status", "LevelOfControl", "ROControlStrategy", "ControlImpact",
                             "ROTreatment", "AssignedTo", "AssignedToPosition", "NextReviewDate", "ClosedOn", "ClosedBy",
                             "ResidualRisk", "Classification", "Location", "Department", "ProjectNumber", "ProjectName",
                             "ClientName"})
        d.displayOrder << QLatin1String(name);

    const QString reg = QStringLiteral("tblRisk_ItemsRegister.");
    // Pairs a name as it stands in a sort text with the SQL column it means.
    const auto sort = [&d](const QString& name, const QString& sql) { d.sortColumns << SortColumn{name, sql}; };
    // The qualified names stand for themselves, because the tails use them in that form.
    // DateRaised is entered both ways: the sort texts write it without its table.
    sort(reg + QStringLiteral("ROReference"), reg + QStringLiteral("ROReference"));
    sort(reg + QStringLiteral("ROItemID"), reg + QStringLiteral("ROItemID"));
    sort(reg + QStringLiteral("DateRaised"), reg + QStringLiteral("DateRaised"));
    // Columns of the register table itself, so the table name is simply put in front: "ClosedOn"
    // becomes "tblRisk_ItemsRegister.ClosedOn".
    for (const char* column : {"DateRaised", "RaisedBy", "fResidualRiskID", "AssignedTo", "AssignedByID", "Confidential",
                               "NextReviewDate", "ClosedOn", "ClosedBy"})
        sort(QLatin1String(column), reg + QLatin1String(column));
    // From here on the names belong to joined tables. Each left-hand name must equal the sortKey
    // in kColumns, as with "Control" for column LevelOfControl.
    sort(QStringLiteral("SystemName"), QStringLiteral("tblZAV_Systems.SystemName"));
    sort(QStringLiteral("ROType"), QStringLiteral("tblRisk_Types.ROType"));
    sort(QStringLiteral("Likelihood"), QStringLiteral("tblRisk_Likelihoods.Likelihood"));
    sort(QStringLiteral("ROStatus"), QStringLiteral("tblRisk_Status.ROStatus"));
    sort(QStringLiteral("ROTreatment"), QStringLiteral("tblRisk_Treatments.ROTreatment"));
    sort(QStringLiteral("Control"), QStringLiteral("tblRisk_ControlLevels.Control"));
    sort(QStringLiteral("ControlImpact"), QStringLiteral("tblRisk_ControlImpacts.ControlImpact"));
    sort(QStringLiteral("Classification"), QStringLiteral("tblRisk_Classifications.Classification"));
    sort(QStringLiteral("ProjectNumber"), QStringLiteral("tblZAV_Jobs.ProjectNumber"));
    sort(QStringLiteral("ProjectName"), QStringLiteral("tblZAV_Jobs.ProjectName"));
    sort(QStringLiteral("ClientName"), QStringLiteral("tblZAV_Jobs.ClientName"));
    sort(QStringLiteral("Location"), QStringLiteral("tblZAV_OfficeLocations.Location"));
    sort(QStringLiteral("DepartmentName"), QStringLiteral("tblZAV_OfficeDepartments.DepartmentName"));
    // "AssignedCompany" (the hidden Company column) names no column of the
    // register: its sort loads in the default order.
    return d;
}

// The impacts grid's columns and sorts; GetROImpacts reads the sort texts.
RegisterDescription buildImpacts()
{
    // Has no alignment field; the centred columns and the check box are picked by name in the loop
    // below.
    struct Impact
    {
        const char* name;
        const char* caption;
        int width;
        const char* sortKey;
    };
    static constexpr Impact kImpacts[] = {
        {"CriteriaID", "CriteriaID", 0, ""},
        {"Criteria", "Impact On", 4471, "CriteriaName"},
        {"Opportunity", "Reward", 1402, "IsOpportunity"},
        {"ConsequenceID", "ConsequenceID", 0, ""},
        {"Consequence", "Consequence", 2752, "Consequence"},
        {"RiskRewardLevel", "Risk/Reward Level", 3043, ""},
        {"Mitigation", "Mitigation Plan", 4260, ""},
        {"QADocument", "Supporting ZAV Document", 3545, "DocCode"},
        {"ImpactDetails", "Impact Details", 7938, ""},
    };
    RegisterDescription d;
    // Appended to both directions unchanged, so the id stays descending when the key flips:
    // "CriteriaName, fROItemID DESC" and "CriteriaName DESC, fROItemID DESC".
    const QString tie = QStringLiteral(", fROItemID DESC");
    for (const Impact& i : kImpacts) {
        RegisterColumn c;
        c.name = QLatin1String(i.name);
        c.caption = QLatin1String(i.caption);
        c.hidden = i.width == 0;
        c.widthTwips = c.hidden ? 3200 : i.width;
        c.centred = c.name == QLatin1String("Consequence") || c.name == QLatin1String("RiskRewardLevel");
        c.checkBox = c.name == QLatin1String("Opportunity");
        const QString key = QLatin1String(i.sortKey);
        if (!key.isEmpty()) {
            c.sortAscending = key + tie;
            c.sortDescending = key + QStringLiteral(" DESC") + tie;
        }
        d.columns << c;
    }
    // The level keeps risks before opportunities while the consequence flips.
    RegisterColumn& level = d.columns[d.columnIndex(QStringLiteral("RiskRewardLevel"))];
    // Set by hand because the level sorts on two columns, which the single sortKey cannot express
    // with a direction for each. The reference is taken after the loop, when no further column is
    // appended that could move it.
    level.sortAscending = QStringLiteral("IsOpportunity, fConsequenceID") + tie;
    level.sortDescending = QStringLiteral("IsOpportunity, fConsequenceID DESC") + tie;
    d.keyColumn = QStringLiteral("CriteriaID");
    d.layoutName = QStringLiteral("RiskImpactsGrid");
    // The seven visible columns in screen order; ImpactDetails is last in the table but third
    // here.
    for (const char* name : {"Criteria", "Opportunity", "ImpactDetails", "Consequence", "RiskRewardLevel", "Mitigation",
                             "QADocument"})
        d.displayOrder << QLatin1String(name);
    return d;
}

}  // namespace

// The reference stays valid until the program ends, and the language guarantees one initialisation
// even when threads race for the first call.
const RegisterDescription& RiskImpactsGrid()
{
    static const RegisterDescription description = buildImpacts();
    return description;
}

// The first call has to come after this file's constants are initialised. Called from another
// file's static initialiser, buildRisks could read kTail before it has its text, and the result
// would be kept.
const RegisterDescription& RiskGrid()
{
    static const RegisterDescription description = buildRisks();
    return description;
}

// The order in force goes along with the column so that the click can be judged against it. The
// impacts grid has its own order, so sorting one grid leaves the other as it is.
QString GetRiskSortOrder(int columnIndex)
{
    return RiskGrid().clickedSortText(gRiskSortOrder, columnIndex);
}

QString GetRiskImpactsSortOrder(int columnIndex)
{
    return RiskImpactsGrid().clickedSortText(gRiskImpactsSortOrder, columnIndex);
}

}  // namespace zav
