// The PDF hand-out of Save As: the tagged documents copied and converted by
// LibreOffice in one run with each PDF checked, beside one bare LibreOffice
// run over the same files. Each side must have made a whole PDF of every
// file.
#include "DocumentsPdfBench.h"

#include "BenchData.h"

#include "core/Globals.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentsGrid.h"
#include "platform/sys/Folders.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace zavbench {

namespace {

// Both benchmarks here work on one set of office files and one tagged grid, built by pdfSet() on
// its first successful call and kept until the program ends. Each iteration writes into a
// temporary folder of its own, so its PDF count starts from zero. The count by file name and the
// count by header must both equal the number of source files, or the run is reported through
// NotMeasured and its loop ends. The summary finds the timings again by the names under which the
// pair was registered.
constexpr int kPerKind = 20;
const char* const kKinds[][2] = {{"Word", ".docx"}, {"Excel", ".xlsx"}, {"PowerPoint", ".pptx"}};

// The records folder with the 60 files and the grid that lists them, tagged.
struct PdfSet
{
    QTemporaryDir dir;
    // Ends with a slash, so folder names are appended directly; the same string goes into each row
    // as FileRepository.
    QString records;
    QStringList files;
    zav::ui::GridModel grid;
    // Turns true only after every file is copied and the grid is filled; both benchmarks skip
    // while it is false.
    bool ready = false;
};

// The PDFs in the folder that are whole enough to be one: not empty, and
// opening with the format's header.
int pdfsIn(const QString& folder)
{
    int whole = 0;
    // A folder that does not exist gives an empty list, and so a count of 0.
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        QFile pdf(file.filePath());
        if (file.size() > 0 && pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-")
            ++whole;
    }
    return whole;
}

PdfSet& pdfSet()
{
    // Static, so the copies are made once and the temporary folder lasts until the program exits.
    static PdfSet set;
    if (set.ready || !set.dir.isValid())
        return set;
    set.records = set.dir.path() + QStringLiteral("/records/");
    QDir().mkpath(set.records + QStringLiteral("Folder 1"));
    const zav::RegisterDescription& d = zav::DocumentsGrid();
    set.grid.setColumns(d.gridColumns());
    QStringList rows;
    int id = 0;
    for (const auto& kind : kKinds) {
        // The first kind gives Templates/Word.docx under the program data folder.
        const QString blank = zav::sys::programDataFolder() + QStringLiteral("/Templates/") + QLatin1String(kind[0])
            + QLatin1String(kind[1]);
        for (int i = 0; i < kPerKind; ++i) {
            // The numbering runs on across the kinds: 1-20 are Word, 21-40 Excel and 41-60
            // PowerPoint, so no two files share a catalogue name.
            ++id;
            const QString suffix = zav::FileVersionSuffix(1, QStringLiteral("A"));
            const QString path = set.records + QStringLiteral("Folder 1/") + zav::RetrieveCatalogFileName(id) + suffix
                + QLatin1String(kind[1]);
            // The copy fails when the blank is missing or the target already exists; leaving here
            // keeps ready false.
            if (!QFile::copy(blank, path))
                return set;
            set.files << path;
            QStringList cells(d.columns.size());
            // The index is used unchecked, so each name put below has to be a column of
            // DocumentsGrid().
            const auto put = [&](const char* column, const QString& value) {
                cells[d.columnIndex(QLatin1String(column))] = value;
            };
            put("Tag", QStringLiteral("True"));
            put("CatalogueID", QString::number(id));
            put("CatalogueName", zav::RetrieveCatalogFileName(id));
            // The same 7 stands in gDocTypeIDList, which BM_SaveTaggedAsPdf sets before it saves.
            put("CategoryID", QStringLiteral("7"));
            put("Number", QStringLiteral("ACME-QA-PR-%1").arg(id, 3, 10, QLatin1Char('0')));
            put("Title", QStringLiteral("Procedure %1").arg(id));
            put("VariantLevel", QStringLiteral("1"));
            put("VersionLevel", QStringLiteral("A"));
            put("WorkStatus", QStringLiteral("APPROVED"));
            put("FolderNo", QStringLiteral("1"));
            // The suffix and the extension must be those used in path above, since the row has to
            // describe the file on disk.
            put("FileNameExt", suffix);
            put("FileType", QLatin1String(kind[1]));
            put("FileRepository", set.records);
            // Cells are joined by tabs, so no value may contain one; columns not put above stay
            // empty.
            rows << cells.join(QLatin1Char('\t'));
        }
    }
    set.grid.setRows(rows);
    set.ready = true;
    return set;
}

void BM_SaveTaggedAsPdf(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    PdfSet& set = pdfSet();
    if (!set.ready) {
        state.SkipWithError("the blank office documents are missing (build zav_templates)");
        return;
    }
    zav::gDocTypeIDList = QStringLiteral("7*");
    zav::gCurrentUser.ZAVAccessLevel = zav::kLevelOfficer;
    for (auto _ : state) {
        QTemporaryDir out;
        zav::gClipCopyPath = out.path() + QStringLiteral("/scratch");
        zav::ui::ScopedScriptedPrompt prompt;
        // Several files go into a folder chosen as a folder.
        QDir().mkpath(out.path() + QStringLiteral("/saved"));
        // The answer is queued before the save starts, and once per iteration because the prompt
        // is created anew each time.
        prompt->queueText(out.path() + QStringLiteral("/saved"));
        zav::SaveTaggedDocumentsAs(set.grid);
        // Listing the folder is timed on both sides of the pair; only the reading of the headers
        // is kept out of the time.
        const int made = int(QDir(out.path() + QStringLiteral("/saved")).entryList({QStringLiteral("*.pdf")}).size());
        state.PauseTiming();
        const int whole = pdfsIn(out.path() + QStringLiteral("/saved"));
        state.ResumeTiming();
        state.counters["pdfs"] = whole;
        // With 59 PDFs for 60 files the first test fails; with 60 PDFs of which one is cut short,
        // whole is 59 and the second fails.
        if (made != set.files.size() || whole != made) {
            NotMeasured(state, QStringLiteral("%1 whole PDFs of %2 saved for %3 documents").arg(whole).arg(made).arg(set.files.size()));
            break;
        }
    }
}

void BM_SofficeAllAtOnce(benchmark::State& state)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    PdfSet& set = pdfSet();
    if (soffice.isEmpty() || !set.ready) {
        state.SkipWithError("LibreOffice or the documents are missing");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir out;
        // A profile of its own keeps this run apart from a LibreOffice already open under the
        // user's profile, which could otherwise take over the conversion.
        QTemporaryDir profile;
        QProcess p;
        p.setProgram(soffice);
        QStringList args{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                         QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                         QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), out.path()};
        args << set.files;
        p.setArguments(args);
        p.start();
        // Waits without a time limit. If the program does not start, the call returns and the
        // count below is 0, which fails the check.
        p.waitForFinished(-1);
        const int made = int(QDir(out.path()).entryList({QStringLiteral("*.pdf")}).size());
        state.PauseTiming();
        const int whole = pdfsIn(out.path());
        state.ResumeTiming();
        state.counters["pdfs"] = whole;
        if (made != set.files.size() || whole != made) {
            NotMeasured(state, QStringLiteral("%1 whole PDFs of %2 converted from %3 files").arg(whole).arg(made).arg(set.files.size()));
            break;
        }
    }
}

}  // namespace

void RegisterDocumentsPdfBenchmarks()
{
    RegisterPair("BM_SaveTaggedAsPdf", BM_SaveTaggedAsPdf, "BM_SofficeAllAtOnce", BM_SofficeAllAtOnce);
}

void PrintDocumentsPdfSummary(const QMap<QString, double>& timesMs)
{
    const Rounds program = RoundsOf(timesMs, QStringLiteral("BM_SaveTaggedAsPdf"));
    const Rounds floor = RoundsOf(timesMs, QStringLiteral("BM_SofficeAllAtOnce"));
    std::printf("\nSummary (Save As of 60 tagged documents, 20 each .docx .xlsx .pptx, of a type handed out as PDF)\n");
    // Leaving here when either side has no rounds also keeps the division below from using an
    // empty median.
    if (program.count == 0 || floor.count == 0) {
        std::printf("  skipped: needs LibreOffice and the blank office documents\n");
        return;
    }
    // Medians of 9000 ms and 6000 ms give 1.50, which still meets the goal; 1.504 also prints as
    // 1.50x but is above it.
    const double ratio = program.median / floor.median;
    std::printf("  Save As, every PDF checked: min %.0f ms, median %.0f ms\n", program.min, program.median);
    std::printf("  one soffice run over the same files: min %.0f ms, median %.0f ms\n", floor.min, floor.median);
    std::printf("  ratio of the medians %.2fx (goal 1.50x): %s\n", ratio, ratio <= 1.5 ? "at its goal" : "ABOVE ITS GOAL");
}

}  // namespace zavbench
