// One of two processes that check in a file over the same version at once,
// as two users at different computers do: it lists the documents, waits
// until the go file exists (so that both lists are read before either
// checks in), checks the chosen file in over document 12's version and
// prints "checked in" or "refused: <what the user was told>".
//
//   concurrent_checkin <sqlite file | host:port/database> <records root> <chosen file> <go file>
#include "core/Globals.h"
#include "documents/DocumentCheckIn.h"
#include "documents/DocumentQuery.h"
#include "documents/ListedVersionFiles.h"
#include "platform/db/Slots.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/ScriptedPrompt.h"
#include "tests/support/GoFile.h"
#include "tests/support/WriterDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <cstdio>

using namespace zav;

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        say(QStringLiteral("usage: concurrent_checkin <database> <records root> <chosen file> <go file>"));
        return 2;
    }
    const QString where = args[1];
    const db::ConnectionParams params = zavtest::WriterDatabase(where);
    db::Connection& conn = db::slot(db::kMainSlot);
    if (!conn.open(params)) {
        say(QStringLiteral("cannot open: ") + conn.lastError().description());
        return 3;
    }
    gRecordsPath = args[2];
    gDocInfoRecordsPath = args[2] + QStringLiteral("Documented Information/");
    gCurrentUser.UserID = 3;  // the documents tests' officer
    gCurrentUser.UserName = QStringLiteral("Olga Officer");
    gCurrentUser.ZAVAccessLevel = kLevelOfficer;
    ui::ScopedScriptedPrompt prompt;

    ui::GridModel grid;
    DocumentListArgs list;
    list.typeIDs = QStringLiteral("2");
    list.view = 1;
    list.workStatusDigits = QString();
    list.sortName = QStringLiteral("Catalog");
    RetrieveDocumentList(grid, list);
    const int row = grid.findRow(grid.columnIndex(QStringLiteral("CatalogueID")), QStringLiteral("12"));
    if (row < 0) {
        say(QStringLiteral("no row"));
        return 4;
    }
    // The marks of what the list shows are noted beside it; a user has them
    // before he can choose a file.
    WaitForListedFileMarks();
    say(QStringLiteral("listed"));
    if (!zav::test::WaitForGoFile(args[4])) {
        say(QStringLiteral("no go"));
        return 5;
    }
    prompt->queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    if (CheckInVersionFile(grid, row, args[3])) {
        say(QStringLiteral("checked in"));
    } else {
        QStringList told;
        for (const auto& box : prompt->boxes())
            if (box.kind != ui::ScriptedPrompt::Kind::Message || box.buttons != ui::Buttons::YesNo)
                told << box.text;
        say(QStringLiteral("refused: ") + told.join(QStringLiteral(" / ")).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    }
    conn.close();
    return 0;
}
