// The documented information register at 100,000 documents (one variant
// each) with 300,000 versions over 20 types, and its approved-documents
// workbook at 20,000 rows.
#include "DocumentsBench.h"
#include "BenchData.h"

#include "core/schema/ZavSchema.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentKeywords.h"
#include "documents/DocumentQuery.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentsGrid.h"
#include "documents/DocumentsPanel.h"
#include "documents/ListedVersionFiles.h"
#include "core/Globals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "lists/DocumentLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace zavbench {

namespace {

using zav::db::Connection;

// Seeds a large document register and measures two things against it: the list queries and search
// box of the documents panel, and the writing of a 20,000-row workbook. DocumentsRegisterBench
// hands out the seeding function, the grid's columns and a set of loads, each pairing a call into
// the program with SQL text that gives the same list. The list loads build both from one set of
// arguments, so the two sides stay comparable. The workbook benchmarks stand apart from the
// database: both read one grid, made once and kept in memory, and write the same cells through
// SendDocInfoToExcel or straight through libxlsxwriter.
constexpr int kDocuments = 100000;
// Must match the number of entries in levels inside fill, which is indexed by a version's place
// within its document.
constexpr int kVersionsPerDocument = 3;
constexpr int kTypes = 20;
constexpr int kWorkbookRows = 20000;
// Below the title and the headings (row 3).
constexpr int kWorkbookFirstRow = 4;

// Holds 24 words. fill takes the count from the array, but workbookGrid uses the literal 24 as its
// modulus, so a shorter list needs that number changed too or it would index past the end.
const char* const kWords[] = {"pump",   "valve",  "crane",   "ladder", "scaffold", "boiler", "forklift", "welding",
                              "audit",  "permit", "training", "waste",  "noise",    "dust",   "fire",     "chemical",
                              "lifting", "excavation", "confined", "electrical", "manual", "storage", "office", "vehicle"};

// Clears the tables from versions up to types, children before the rows they refer to, and then
// writes in the opposite order. One pick is shared by reference across the writes, so their order
// and the draws inside each lambda belong to the data set: adding a draw can change the values of
// the rows after it.
void fill(Connection& c)
{
    zav::ZavSchema().create(c);
    zavbench::SeedConnection(c).exec(QStringLiteral("DELETE FROM tblZAV_DocInfoRegisterVersions"));
    zavbench::SeedConnection(c).exec(QStringLiteral("DELETE FROM tblZAV_DocInfoRegisterVariants"));
    zavbench::SeedConnection(c).exec(QStringLiteral("DELETE FROM tblZAV_DocInfoRegister"));
    zavbench::SeedConnection(c).exec(QStringLiteral("DELETE FROM tblZAV_DocInfoTypes"));
    // One transaction spans all the bulk writes, sparing a commit for each batch. The rows last
    // only if commit is reached at the end.
    zav::db::Transaction t(c);
    BenchPick pick;
    const int words = int(sizeof(kWords) / sizeof(kWords[0]));
    WriteRows(c, "tblZAV_DocInfoTypes", {"DocTypeID", "DocType", "ReviewIntervalMonths", "CodeProforma", "Active", "OpenAsPDF"},
              kTypes, [](int i) {
                  // The number is padded to two digits so that names sort as their numbers do:
                  // "Document type 02" comes before "Document type 10". Types 5, 10, 15 and 20 get
                  // OpenAsPDF set.
                  return QVariantList{i, QStringLiteral("Document type %1").arg(i, 2, 10, QLatin1Char('0')), 12,
                                      QStringLiteral("T%1").arg(i), 1, i % 5 == 0 ? 1 : 0};
              });
    WriteRows(c, "tblZAV_DocInfoThemesList", {"ThemeID", "ThemeTitle", "ThemeDetails", "Closed"}, 30,
              [](int i) { return QVariantList{i, QStringLiteral("Theme %1").arg(i), QStringLiteral("About %1").arg(i), 0}; });
    WriteRows(c, "tblZAV_DocInfoRegister", {"CatalogueID", "fDocTypeID", "fSystemID", "DocCode", "DocTitle", "HistoryLog"},
              kDocuments, [&](int i) {
                  const int type = 1 + pick(kTypes);
                  // The system is -1 when the first draw is 1. Otherwise a second draw plus one is
                  // used, so rows don't all take the same number of draws.
                  return QVariantList{i, type, pick(4) - 1 == 0 ? -1 : 1 + pick(3),
                                      QStringLiteral("ACME-QA-T%1-%2").arg(type).arg(i, 6, 10, QLatin1Char('0')),
                                      QStringLiteral("%1 %2 procedure %3")
                                          .arg(QLatin1String(kWords[pick(words)]), QLatin1String(kWords[pick(words)]))
                                          .arg(i),
                                      QStringLiteral("01/02/2020 New Document created by  User %1.").arg(pick(50))};
              });
    WriteRows(c, "tblZAV_DocInfoRegisterVariants",
              {"fCatalogueID", "VariantLevel", "Author", "DocOwner", "OfficeLocation", "fPriorityID", "fThemeID", "NextReview"},
              kDocuments, [&](int i) {
                  return QVariantList{i, 1, QStringLiteral("Author %1").arg(pick(200)), QStringLiteral("Owner %1").arg(pick(200)),
                                      QStringLiteral("Office %1").arg(pick(20)), 1 + pick(4), pick(3) == 0 ? 1 + pick(30) : 0,
                                      benchDay(2000 + pick(900))};
              });
    // Oldest to newest within a document: index 0 is "A", 1 is "B" and 2 is "0".
    const char* const levels[] = {"A", "B", "0"};
    WriteRows(c, "tblZAV_DocInfoRegisterVersions",
              {"fCatalogueID", "fVariantLevelID", "VersionLevel", "DateCreated", "ApprovedBy", "DateApproved",
               "fWorkStatusID", "WinFolderID", "FileVerExtension", "RepositoryPath", "FileType", "SizeOnDisk", "ExternalPath"},
              kDocuments * kVersionsPerDocument, [&](int n) {
                  // Row numbers start at 1. Rows 1, 2 and 3 become document 1 with k 0, 1 and 2,
                  // and row 4 starts document 2 with k 0.
                  const int doc = (n - 1) / kVersionsPerDocument + 1;
                  const int k = (n - 1) % kVersionsPerDocument;
                  const int status = pick(8);
                  // Only statuses 4, 5 and 6 carry an approver and an approval date. The others
                  // get a null QVariant for both, so the columns hold NULL and not an empty text.
                  const bool approved = status == 4 || status == 6 || status == 5;
                  // Each k has its own span of 300 for the day number: 0 to 299, 300 to 599, 600
                  // to 899. A later level therefore has a later creation date, and the dates
                  // within a document can't tie. leastCollapsed needs this, because it picks the
                  // newest version by DateCreated alone.
                  const QString day = benchDay(k * 300 + pick(300)) + QStringLiteral(" 09:%1:00").arg(pick(60), 2, 10, QLatin1Char('0'));
                  // The folder number steps up every 2,000 documents: 1,999 gives 1, 2,000 gives 2
                  // and 100,000 gives 51.
                  return QVariantList{doc, 1, QString::fromLatin1(levels[k]), day,
                                      approved ? QVariant(QStringLiteral("Approver %1").arg(pick(20))) : QVariant(),
                                      approved ? QVariant(day) : QVariant(), status, doc / 2000 + 1,
                                      QStringLiteral(" 0001 ") + QLatin1String(levels[k]),
                                      QStringLiteral("/records/Documented Information/"), QStringLiteral(".docx"),
                                      double(pick(5000)) + 0.5, pick(20) == 0 ? QVariant(QStringLiteral("https://intranet/doc")) : QVariant(QString())};
              });
    t.commit();
}

// Gives "1;2;3" and so on up to "20", with no separator at the end, so every seeded type is asked
// for.
QString allTypes()
{
    QStringList ids;
    for (int i = 1; i <= kTypes; ++i)
        ids << QString::number(i);
    return ids.join(QLatin1Char(';'));
}

// Builds the arguments shared by the timed call and its SQL counterpart. In view, 0 is the
// collapsed list and 1 the expanded one.
zav::DocumentListArgs listArgs(short view, const QString& sort, bool keyword)
{
    zav::DocumentListArgs a;
    a.typeIDs = allTypes();
    a.view = view;
    a.sortName = sort;
    // Both bounds are set, very wide apart, so that the date range is filled in without being what
    // narrows the list.
    a.createdFrom = QDateTime(QDate(1930, 1, 1), QTime(0, 0));
    a.createdTo = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
    if (keyword)
        a.keywordCondition = zav::KeywordUnit(QStringLiteral("pump"));
    return a;
}

// The least work that gives the collapsed view's rows here: the expanded
// statement kept to each variant's newest version that passes the filter,
// read through the versions' index (the documents have one variant each,
// their versions distinct creation times).
QString leastCollapsed(const zav::DocumentListArgs& collapsed, const zav::db::SqlDialect& d)
{
    // Works on a copy, as the caller's arguments must stay collapsed. The expanded statement is
    // the starting point because it yields one row per version, which the added condition then
    // thins to one per variant.
    zav::DocumentListArgs a = collapsed;
    a.view = 1;
    const QString sql = Inlined(d, [&](QVariantList& params) { return zav::DocumentListQuery(a, d, params); });
    // Searches from the end so that an ORDER BY inside a subquery isn't taken for the statement's
    // own. The splice below relies on the statement closing with this clause and having a WHERE
    // before it that an AND can extend.
    const qsizetype order = sql.lastIndexOf(QStringLiteral(" ORDER BY "));
    // "... WHERE x ORDER BY y" becomes "... WHERE x AND VersionLevel = (...) ORDER BY y". Inside
    // the subquery only the exclusion of status 7 is repeated. The other conditions, such as a
    // keyword, still apply outside it to the version picked.
    return sql.left(order)
        + QStringLiteral(" AND tblZAV_DocInfoRegisterVersions.VersionLevel = (SELECT Newest.VersionLevel"
                         " FROM tblZAV_DocInfoRegisterVersions AS Newest"
                         " WHERE Newest.fCatalogueID = tblZAV_DocInfoRegisterVariants.fCatalogueID"
                         " AND Newest.fVariantLevelID = tblZAV_DocInfoRegisterVariants.VariantLevel"
                         " AND Newest.fWorkStatusID <> 7 ORDER BY Newest.DateCreated DESC LIMIT 1)")
        + sql.mid(order);
}

// Makes one load from a view, a sort and an optional keyword. The lambdas capture the arguments by
// value because they are run after this function has returned.
RegisterLoad documentLoad(const char* name, const char* label, short view, const char* sort, bool keyword)
{
    const zav::DocumentListArgs a = listArgs(view, QString::fromLatin1(sort), keyword);
    RegisterLoad load{QString::fromLatin1(name), QString::fromLatin1(label),
                      [a](zav::ui::GridModel& m) { zav::RetrieveDocumentList(m, a); },
                      [a](const zav::db::SqlDialect& d) {
                          return Inlined(d, [&](QVariantList& params) { return zav::DocumentListQuery(a, d, params); });
                      }};
    // Only the collapsed view gets a separate least-work statement. It is derived from the
    // expanded one, which has no collapsing to save.
    if (view == 0)
        load.leastWork = [a](const zav::db::SqlDialect& d) { return leastCollapsed(a, d); };
    load.settle = zav::WaitForListedFileMarks;
    return load;
}

// The dashboard's documents panel, made once on the main connection (an
// officer, every type and status but OBSOLETE, the compact view).
std::unique_ptr<zav::frmZAV> board;

// Builds the dashboard on the first call and returns the same panel afterwards. The user level,
// the filter and the registry are set before the dashboard is constructed and shown, so that it
// starts from known state and not from what an earlier benchmark left in those globals.
zav::DocumentsPanelView& documentsPanel()
{
    if (!board) {
        zav::gCurrentUser.ZAVAccessLevel = zav::kLevelOfficer;
        zav::gDocumentFilter = zav::DocumentFilter();
        zav::ClearShellRegistry();
        zav::InstallDocumentsPanel();
        board = std::make_unique<zav::frmZAV>();
        board->ShowPanel(zav::ModuleNo(zav::ZavModule::DocumentedInformation));
        // Gone while the application still stands: the benchmarks run no
        // event loop, so aboutToQuit never comes, and a dashboard left to
        // the program's end saves its layout into stores already gone.
        qAddPostRoutine([] { board.reset(); });
    }
    // Relies on ShowPanel having put the documents panel on the board, since the result of find is
    // dereferenced directly.
    return *zav::DocumentsPanelView::find(*board);
}

// The last keystroke of "valve" typed into the panel's search box, to the
// list shown: the reload through the keyword template, the current
// document's variants and versions, and the events that show them.
RegisterLoad searchKeystroke()
{
    // The timed lambda ignores the model it is given, because the rows land in the panel's own
    // grid. The SQL side has to be built from the finished word "valve", the text in the box after
    // the key.
    RegisterLoad load{QStringLiteral("search5"),
                        QStringLiteral("documents panel, last key of a five-letter search to the list shown"),
                        [](zav::ui::GridModel&) {
                            zav::DocumentsPanelView& view = documentsPanel();
                            QLineEdit* box = view.searchBox();
                            {
                                // Keeps setText from raising textChanged, so that putting "valv"
                                // back doesn't start a search of its own. The inner scope ends the
                                // blocking before the key is sent, otherwise the keystroke would
                                // go unnoticed as well.
                                const QSignalBlocker quiet(box);
                                box->setText(QStringLiteral("valv"));
                            }
                            // setText leaves the cursor at the end, so the "e" completes "valve".
                            // Every round starts again from "valv" and so makes a real change to
                            // the text.
                            QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
                            QApplication::sendEvent(box, &press);
                            // sendEvent delivers the key at once, but updates that were posted as
                            // a result still wait in the queue. Running them here puts them inside
                            // the measured time.
                            QCoreApplication::processEvents();
                        },
                        [](const zav::db::SqlDialect& d) {
                            zav::DocumentListArgs a = listArgs(0, QStringLiteral("DEFAULT"), false);
                            // The keyword condition is wrapped in brackets here, unlike the bare
                            // one in listArgs. The least-work statement below must be given the
                            // same text, or the two would select different rows.
                            a.keywordCondition = QLatin1Char('(') + zav::KeywordUnit(QStringLiteral("valve")) + QLatin1Char(')');
                            return Inlined(d, [&](QVariantList& params) { return zav::DocumentListQuery(a, d, params); });
                        }};
    load.leastWork = [](const zav::db::SqlDialect& d) {
        zav::DocumentListArgs a = listArgs(0, QStringLiteral("DEFAULT"), false);
        a.keywordCondition = QLatin1Char('(') + zav::KeywordUnit(QStringLiteral("valve")) + QLatin1Char(')');
        return leastCollapsed(a, d);
    };
    // The list is the panel's grid's; the dashboard that holds it is made
    // before the first round, not timed in it.
    load.shown = [] { return qsizetype(documentsPanel().grid()->rowCount()); };
    load.prepare = [] { documentsPanel(); };
    load.settle = zav::WaitForListedFileMarks;
    return load;
}

// The leading 0 and true are passed to both the call and the query. They have to be changed
// together, or the two sides would list different documents.
RegisterLoad linkable()
{
    RegisterLoad load{QStringLiteral("linkable"), QStringLiteral("GetLinkableDocumentsList, approved documents"),
                      [](zav::ui::GridModel& m) { zav::GetLinkableDocumentsList(m, 0, true, true); },
                      [](const zav::db::SqlDialect& d) { return zav::LinkableDocumentsQuery(0, true, d); }};
    // The blank row first.
    load.addedRows = 1;
    return load;
}

// The workbook's grid: 20,000 tagged rows of the fifty columns, each
// linking a web address (so both sides write a hyperlink per row).
zav::ui::GridModel& workbookGrid()
{
    // Filled on the first call and then shared by both workbook benchmarks, so they write from
    // identical rows. Both fetch it before their timed loop, which keeps the building out of the
    // measurements.
    static zav::ui::GridModel grid;
    if (grid.count() == 0) {
        const zav::RegisterDescription& d = zav::DocumentsGrid();
        grid.setColumns(d.gridColumns());
        QStringList rows;
        for (int i = 1; i <= kWorkbookRows; ++i) {
            // Starts with an empty text for every column, so those not set below, EventTitle among
            // them, stay blank. Names given to set must exist in the grid's description, because
            // the index found is used directly.
            QStringList cells(d.columns.size());
            const auto set = [&](const char* column, const QString& value) { cells[d.columnIndex(QLatin1String(column))] = value; };
            set("Tag", QStringLiteral("True"));
            set("CatalogueID", QString::number(i));
            set("CategoryName", QStringLiteral("Document type %1").arg(i % 20));
            set("Number", QStringLiteral("ACME-QA-%1").arg(i, 6, 10, QLatin1Char('0')));
            set("Title", QStringLiteral("%1 procedure %2").arg(QLatin1String(kWords[i % 24])).arg(i));
            set("Owner", QStringLiteral("Owner %1").arg(i % 200));
            set("Author", QStringLiteral("Author %1").arg(i % 150));
            set("VariantLevel", QStringLiteral("1"));
            set("VersionLevel", QString::number(i % 7));
            set("DateCreated", QStringLiteral("05/03/2024 02:05:00 PM"));
            set("DateApproved", i % 3 ? QStringLiteral("06/03/2024 09:15:00 AM") : QString());
            set("WorkStatus", QStringLiteral("APPROVED"));
            set("Priority", QStringLiteral("High"));
            set("ThemeTitle", QStringLiteral("Theme %1").arg(i % 30));
            set("FileNameExt", QStringLiteral(" 0001 %1").arg(i % 7));
            set("ExternalPath", QStringLiteral("https://intranet/docs/%1").arg(i));
            // A row is handed over as one tab-separated text whose cells stand in column order. A
            // tab inside a value would shift every cell after it.
            rows << cells.join(QLatin1Char('\t'));
        }
        grid.setRows(rows);
    }
    return grid;
}

// Takes the place of the desktop's handler for file addresses, so that opening a finished workbook
// starts no spreadsheet program during the rounds. The handler is called by slot name, which is
// why the class needs Q_OBJECT and the .moc include at the end.
class OpenNothing : public QObject
{
    Q_OBJECT

public slots:
    // The name has to match the "open" text given to setUrlHandler.
    void open(const QUrl&) {}
};

// Times SendDocInfoToExcel on the shared grid and records the highest memory growth of any round.
// Every workbook is checked and then deleted before the next round.
void BM_DocumentsWorkbookModel(benchmark::State& state)
{
    zav::ui::GridModel& grid = workbookGrid();
    QTemporaryDir home;
    // Points the home and Documents folders into a temporary directory before the first save, so
    // that workbooks placed by those settings don't end up among the user's own files.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(home.path() + QStringLiteral("/Documents")));
    OpenNothing sink;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
    double peak = 0;
    for (auto _ : state) {
        // Each side starts from a trimmed heap, as the report benchmarks do:
        // otherwise one side finds the pages the other has just let go.
        resetPeakMemory();
        const double before = residentMB();
        const QString path = zav::SendDocInfoToExcel(grid);
        // Subtracting the level taken just before the call leaves out the grid and all else
        // already in memory. The maximum over the rounds is kept, not the last value.
        peak = std::max(peak, peakResidentMB() - before);
        if (path.isEmpty()) {
            // SkipWithError doesn't leave the loop by itself, so the break has to follow. The
            // handler is still removed, as that happens after the loop.
            state.SkipWithError("the workbook was not saved");
            break;
        }
        // Reading the workbook back is kept out of the timing. The file is removed even when the
        // check fails, and only then does the loop end.
        state.PauseTiming();
        const bool whole = CheckWorkbook(state, path, QString(), kWorkbookFirstRow, kWorkbookRows);
        state.ResumeTiming();
        QFile::remove(path);
        if (!whole)
            break;
    }
    state.counters["peakMB"] = peak;
    // sink is local to this function, so the handler is withdrawn before the object goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// The comparison side: writes the same fourteen columns with plain library calls. Column positions
// are looked up once before the loop, so the rounds measure reading cells and writing them, not
// searching for names.
void BM_DocumentsWorkbookDirect(benchmark::State& state)
{
    zav::ui::GridModel& grid = workbookGrid();
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + QStringLiteral("/direct.xlsx"));
    // Kept in a variable outside the loop because the options hold only a pointer to its bytes.
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    const auto col = [&grid](const char* name) { return grid.columnIndex(QLatin1String(name)); };
    const int cNumber = col("Number"), cType = col("CategoryName"), cTitle = col("Title"), cOwner = col("Owner"),
              cAuthor = col("Author"), cVariant = col("VariantLevel"), cVersion = col("VersionLevel"),
              cCreated = col("DateCreated"), cApproved = col("DateApproved"), cStatus = col("WorkStatus"),
              cPriority = col("Priority"), cTheme = col("ThemeTitle"), cEvent = col("EventTitle"), cLink = col("ExternalPath");
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = residentMB();
        // The braces zero every other option. constant_memory therefore stays off, and the rows
        // are held in memory until the workbook is closed.
        lxw_workbook_options options{};
        options.tmpdir = const_cast<char*>(tmp.constData());
        lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);
        lxw_format* heading = workbook_add_format(wb);
        format_set_italic(heading);
        format_set_align(heading, LXW_ALIGN_CENTER);
        format_set_bg_color(heading, 0x000000);
        format_set_font_color(heading, 0xFFFFFF);
        format_set_font_size(heading, 8);
        // Adds to the centring above and doesn't replace it: the library keeps horizontal and
        // vertical alignment separately.
        format_set_align(heading, LXW_ALIGN_VERTICAL_TOP);
        // Codes and levels are written as text cells, which keeps them text.
        const auto small = [wb](lxw_format_alignments align) {
            lxw_format* f = workbook_add_format(wb);
            format_set_font_size(f, 8);
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
            if (align != LXW_ALIGN_NONE)
                format_set_align(f, align);
            return f;
        };
        lxw_format* plain = small(LXW_ALIGN_NONE);
        lxw_format* centre = small(LXW_ALIGN_CENTER);
        lxw_format* right = small(LXW_ALIGN_RIGHT);
        lxw_format* quotedCentre = centre;
        // The code cell carries its link in the hyperlink look.
        lxw_format* link = small(LXW_ALIGN_NONE);
        format_set_font_color(link, 0x0563C1);
        format_set_underline(link, LXW_UNDERLINE_SINGLE);
        worksheet_write_string(ws, 0, 0, "ZAV DOCUMENTED INFORMATION - APPROVED DOCUMENTS REGISTER", bold);
        const char* headings[] = {"Item", "Document Type", "Document No", "Title", "Owner", "Author", "Variant",
                                  "Version", "Version Date", "Work Status", "Approval Date", "Priority", "Theme", "Event"};
        // Runs parallel to headings. Both have 14 entries, the count used by the loop below and,
        // as last column 13, by the filter.
        const double widths[] = {6, 25, 20, 50, 22, 17, 8, 10, 18, 10, 18, 7, 20, 20};
        for (int c = 0; c < 14; ++c) {
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
            worksheet_write_string(ws, 2, lxw_col_t(c), headings[c], heading);
        }
        // The library counts rows from 0, so 3 is the sheet's fourth row, the kWorkbookFirstRow
        // given to the check. The title is in row 0 and the headings in row 2.
        lxw_row_t row = 3;
        for (int r = 0; r < grid.count(); ++r, ++row) {
            const auto text = [&](int column, int gridColumn, lxw_format* f) {
                // The UTF-8 copy is a temporary that lives until the end of this statement, long
                // enough for the call to take the text.
                worksheet_write_string(ws, row, lxw_col_t(column), grid.cell(r, gridColumn).toUtf8().constData(), f);
            };
            worksheet_write_number(ws, row, 0, r + 1, centre);
            text(1, cType, plain);
            // The cell links to ExternalPath but shows the document number. Excel allows 65,530
            // links on a sheet, a limit to remember if kWorkbookRows is raised.
            worksheet_write_url_opt(ws, row, 2, grid.cell(r, cLink).toUtf8().constData(), link,
                                    grid.cell(r, cNumber).toUtf8().constData(), nullptr);
            text(3, cTitle, plain);
            text(4, cOwner, plain);
            text(5, cAuthor, plain);
            text(6, cVariant, centre);
            text(7, cVersion, quotedCentre);
            text(8, cCreated, right);
            text(9, cStatus, centre);
            text(10, cApproved, right);
            text(11, cPriority, centre);
            text(12, cTheme, plain);
            text(13, cEvent, plain);
            worksheet_set_row(ws, row, 12.75, nullptr);
        }
        // After the loop row is one past the data: 3 + 20,000 = 20,003. The filter therefore ends
        // at row - 1, and the closing line at row + 2 leaves two empty rows below the table.
        worksheet_autofilter(ws, 2, 0, row - 1, 13);
        worksheet_write_string(ws, row + 2, 0, "Printed on Mar 5 2024  02:05 PM", plain);
        // Assembles and writes the file, then frees the workbook with its sheets and formats. The
        // peak is read after it so that this work is counted, and the next round has to create
        // everything anew.
        workbook_close(wb);
        peak = std::max(peak, peakResidentMB() - before);
    }
    state.counters["peakMB"] = peak;
    // Each round overwrites the same path, so the last workbook is checked once, outside the timed
    // loop and while the temporary directory still exists.
    CheckWorkbook(state, QFile::decodeName(path), QString(), kWorkbookFirstRow, kWorkbookRows);
}

}  // namespace

// Describes the register for the shared benchmark code: how to fill it, which columns its grid has
// and which loads to run. The loads sit behind a lambda, so they are built when asked for and not
// while this description is put together.
RegisterBench DocumentsRegisterBench()
{
    RegisterBench b;
    b.key = QStringLiteral("Documents");
    b.title = QStringLiteral("documented information register, 300,000 versions over 20 types");
    b.pgDatabase = QStringLiteral("zavbench_documents");
    b.items = kDocuments;
    b.fill = fill;
    b.columns = zav::DocumentsGrid().gridColumns();
    b.loads = [] {
        return QList<RegisterLoad>{
            documentLoad("collapsed", "RetrieveDocumentList collapsed, default order", 0, "DEFAULT", false),
            documentLoad("expanded", "RetrieveDocumentList expanded, default order", 1, "DEFAULT", false),
            documentLoad("colTitle", "RetrieveDocumentList collapsed, by title", 0, "Title", false),
            documentLoad("expTitle", "RetrieveDocumentList expanded, by title", 1, "Title", false),
            documentLoad("colWord", "RetrieveDocumentList collapsed, keyword \"pump\"", 0, "DEFAULT", true),
            documentLoad("expWord", "RetrieveDocumentList expanded, keyword \"pump\"", 1, "DEFAULT", true),
            searchKeystroke(),
            linkable(),
        };
    };
    return b;
}

void RegisterDocumentsWorkbookBenchmarks()
{
    // The names given here are the keys that PrintDocumentsWorkbookSummary looks up, so they must
    // be changed in both places.
    RegisterPair("BM_DocumentsWorkbookModel", BM_DocumentsWorkbookModel, "BM_DocumentsWorkbookDirect",
                 BM_DocumentsWorkbookDirect);
}

void PrintDocumentsWorkbookSummary(const QMap<QString, double>& timesMs)
{
    const Rounds model = RoundsOf(timesMs, QStringLiteral("BM_DocumentsWorkbookModel"));
    const Rounds direct = RoundsOf(timesMs, QStringLiteral("BM_DocumentsWorkbookDirect"));
    // With either side absent, as when only some benchmarks were chosen to run, there is nothing
    // to compare and nothing is printed.
    if (model.count == 0 || direct.count == 0)
        return;
    std::printf("\nSummary (approved-documents register workbook, %d rows, SendDocInfoToExcel against libxlsxwriter "
                "writing the same cells)\n  %s\n",
                kWorkbookRows, qPrintable(PairText(model, direct, 1.0)));
}

}  // namespace zavbench

#include "DocumentsBench.moc"
