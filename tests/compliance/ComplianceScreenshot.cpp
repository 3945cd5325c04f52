// Opens the ISO compliance panel and its link dialog on a database of their
// own and saves a picture of each for a look at the layout under a virtual X
// server (scripts/screenshot.sh). Not a test.
#include "../shell/PictureSession.h"

#include "compliance/ComplianceModule.h"
#include "compliance/frmZAVConfigISO.h"
#include "core/StartUp.h"
#include "documents/DocumentsModule.h"
#include "platform/db/Connection.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVMain.h"

#include <QApplication>

namespace {

// The links at the end name documents 1 to 3, which are not inserted here, so the database must
// already hold them. Requirement ids are given outright because the clauses and links refer to
// them.
void seed(zav::db::Connection& conn)
{
    const auto run = [&conn](const char* sql) { conn.exec(QLatin1String(sql)); };
    run("INSERT INTO tblZAV_OfficeLocations (LocationID, Location, Active) VALUES (2, 'Perth', 1)");
    // There is no WHERE clause, so every version row gets the same work status.
    run("UPDATE tblZAV_DocInfoRegisterVersions SET fWorkStatusID = 4");
    run("INSERT INTO tblZAV_ISOCertification (fOfficeID, fSystemID, CertificateScope, CertificateExpiry) VALUES"
        " (-1, -1, 'Design, construction and maintenance of bridges and civil structures', '2027-09-30')");
    run("INSERT INTO tblZAV_ISORequirements (ISORequirementID, RequirementTitle, HowImplemented, SortIndex, Active)"
        " VALUES (1, 'Control of documented information', 'Document control procedure, register and vault', 0, 1),"
        " (2, 'Competence and awareness of workers', 'Training matrix, inductions and toolbox talks', 0, 1),"
        " (3, 'Emergency preparedness and response', 'Emergency plans, drills and their reviews', 0, 1)");
    // Each requirement gets a row for systems 1 to 3. Requirement 3 has an empty clause text for
    // system 1, so a blank entry is in the data too.
    run("INSERT INTO tblZAV_ISOClauses (fRequirementID, fZAVSystemID, fOfficeLocationID, ISOClauseNos) VALUES"
        " (1, 1, 0, '7.5'), (1, 2, 0, '7.5.1, 7.5.3'), (1, 3, 0, '7.5'),"
        " (2, 1, 0, '7.2, 7.3'), (2, 2, 0, '7.2'), (2, 3, 0, '7.2'),"
        " (3, 1, 0, ''), (3, 2, 0, '8.2'), (3, 3, 0, '8.2')");
    // Requirement 3 gets no link, so the second dialog below opens on a requirement with nothing
    // linked.
    run("INSERT INTO tblZAV_ISOResponse (fISORequirementID, fDocInfoID) VALUES (1, 1), (1, 2), (2, 3)");
}

}  // namespace

int main(int argc, char** argv)
{
    // The shell and both modules are installed before the hook that creates the first windows
    // runs.
    const auto start = [] {
        zav::InstallShell();
        zav::InstallDocumentsModule();
        zav::InstallComplianceModule();
        zav::gStartUpHooks.createFirstWindows();
    };
    return RunPictureTool(argc, argv, seed, start, 4500, [](const QString& prefix) {
        bool saved = true;
        // Either window may be absent: a null instance is passed over and leaves `saved` as it
        // was.
        if (auto* board = zav::frmZAV::instance())
            board->ShowPanel(0);
        // Lets pending show, layout and paint events run before the panel is grabbed.
        QApplication::processEvents();
        if (auto* main = zav::frmZAVMain::instance())
            saved = main->grab().save(prefix + QStringLiteral("-panel.png")) && saved;
        {
            // Each dialog has its own block, so the first is destroyed before the second is built.
            // The call stands left of `&& saved`, so a picture is still attempted after an earlier
            // one failed.
            zav::frmZAVConfigISO dialog(nullptr, 1, QStringLiteral("Control of documented information"));
            saved = SaveWindowPicture(dialog, prefix, QStringLiteral("config")) && saved;
        }
        {
            zav::frmZAVConfigISO dialog(nullptr, 3, QStringLiteral("Emergency preparedness and response"));
            saved = SaveWindowPicture(dialog, prefix, QStringLiteral("config-all")) && saved;
        }
        return saved;
    });
}
