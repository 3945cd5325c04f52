// One of several processes that add to one database at once, as users at
// different computers do: equipment items, documents (with their variant
// and version) and, when asked, a new user account, each through the
// register's own routine. An add the database turned away as busy is made
// again, as the user told to wait a moment and try again does. Prints
// "busy <what>: <boxes>" for each such refusal, a line for every add that
// was refused otherwise (or busy every time) and "added <items> <documents>
// <users>" at the end.
//
//   concurrent_adder <sqlite file | host:port/database> <writer> <items> <documents> <add user 0|1>
//   concurrent_adder <sqlite file | host:port/database> <writer> references <records>
// adds that many improvement requests, incidents, risks and activities
// each with the next reference instead (see ReferenceAdds.cpp).
//   concurrent_adder <sqlite file | host:port/database> <writer> tracking <notes>
// adds that many notes to the tracking logs of request 1 and incident 1
// (see TrackingAdds.cpp).
#include "AdderLines.h"

#include "core/Globals.h"
#include "documents/DocDetailsSave.h"
#include "equipment/IMTEItemStore.h"
#include "platform/db/Slots.h"
#include "platform/ui/ScriptedPrompt.h"
#include "tests/support/WriterDatabase.h"
#include "users/UserAccounts.h"

#include <QCoreApplication>
#include <QStringList>
#include <functional>

using namespace zav;

int AddReferencedRecords(int writer, int records, ui::ScriptedPrompt& prompt);
int AddTrackingNotes(int writer, int notes, ui::ScriptedPrompt& prompt);

namespace {

using zavtest::boxesShown;
using zavtest::say;

const QString kBusy = QStringLiteral("The database is busy with another user's work");
constexpr int kTries = 20;

// Runs the add until it is made or refused for another reason than a busy
// database; the refusal's words when it is not made.
QString addRetried(ui::ScriptedPrompt& prompt, const QString& what, const std::function<bool(QString&)>& add)
{
    QString refusal;
    for (int tries = 0; tries < kTries; ++tries) {
        QString failure;
        if (add(failure))
            return QString();
        refusal = (failure + QLatin1Char(' ') + boxesShown(prompt)).trimmed();
        if (!refusal.contains(kBusy))
            return refusal;
        say(QStringLiteral("busy %1: %2").arg(what, refusal));
    }
    return refusal;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool references = args.size() == 5 && args[3] == QLatin1String("references");
    const bool tracking = args.size() == 5 && args[3] == QLatin1String("tracking");
    if (args.size() != 6 && !references && !tracking) {
        say(QStringLiteral("usage: concurrent_adder <database> <writer> <items> <documents> <add user 0|1>"));
        return 2;
    }
    const QString where = args[1];
    const int writer = args[2].toInt();
    const int items = references || tracking ? 0 : args[3].toInt();
    const int documents = references || tracking ? 0 : args[4].toInt();
    const bool addUser = !references && !tracking && args[5] == QLatin1String("1");

    const db::ConnectionParams params = zavtest::WriterDatabase(where);
    db::Connection& conn = db::slot(db::kMainSlot);
    if (!conn.open(params)) {
        say(QStringLiteral("cannot open: ") + conn.lastError().description());
        return 3;
    }
    gCipherKey = qEnvironmentVariable("ZAV_ADDER_CIPHER_KEY");
    gDocInfoRecordsPath = QStringLiteral("/records/Documented Information/");
    gCurrentUser.UserID = 1;
    gCurrentUser.UserName = QStringLiteral("Olga Officer");
    gCurrentUser.ZAVAccessLevel = kLevelAdministrator;
    ui::ScopedScriptedPrompt prompt;
    if (references || tracking) {
        const int code = references ? AddReferencedRecords(writer, args[4].toInt(), *prompt)
                                    : AddTrackingNotes(writer, args[4].toInt(), *prompt);
        conn.close();
        return code;
    }

    int itemsAdded = 0, documentsAdded = 0, usersAdded = 0;
    const int rounds = std::max(items, documents);
    for (int i = 0; i < rounds; ++i) {
        if (i < items) {
            IMTEItemRecord item;
            const QString refusal = addRetried(*prompt, QStringLiteral("item"), [&](QString&) {
                item = IMTEItemRecord();
                item.TypeID = 1;
                item.Identifier = QStringLiteral("W%1-I%2").arg(writer).arg(i);
                item.PurchaseDate = QStringLiteral("10/01/2024");
                item.NextService = QStringLiteral("10/01/2025");
                item.StatusID = 3;
                IMTEItemRowRead unread;
                return SaveIMTEItem(item, unread) && item.ItemID > 0;
            });
            if (refusal.isEmpty())
                say(QStringLiteral("item %1 %2").arg(item.ItemID).arg(item.Identifier)), ++itemsAdded;
            else
                say(QStringLiteral("refused item %1: %2").arg(item.Identifier, refusal));
        }
        if (i < documents) {
            DocumentRecord document;
            const QString refusal = addRetried(*prompt, QStringLiteral("document"), [&](QString& failure) {
                document = DocumentRecord();
                document.CategoryID = 7;
                document.ZAVSystemID = 1;
                document.Number = QStringLiteral("W%1-D%2").arg(writer).arg(i);
                document.Title = QStringLiteral("Document %1 of writer %2").arg(i).arg(writer);
                document.Author = gCurrentUser.UserName;
                QString stored;
                return AddDocumentRows(document, kNewDocument, QString(), stored, failure);
            });
            if (refusal.isEmpty())
                say(QStringLiteral("document %1 %2").arg(document.CatalogueID).arg(document.Number)), ++documentsAdded;
            else
                say(QStringLiteral("refused document %1: %2").arg(document.Number, refusal));
        }
        if (addUser && i == rounds / 2) {
            UserRecord user;
            int id = 0;
            const QString refusal = addRetried(*prompt, QStringLiteral("user"), [&](QString&) {
                user = UserRecord();
                user.UserName = QStringLiteral("New User %1").arg(writer);
                user.NTUserName = QStringLiteral("newuser%1").arg(writer);
                user.ZAVAccessLevel = 0;
                id = NewUserAccount(user);
                return id > 0;
            });
            if (refusal.isEmpty())
                say(QStringLiteral("user %1 %2").arg(id).arg(user.NTUserName)), ++usersAdded;
            else
                say(QStringLiteral("refused user %1: %2").arg(user.NTUserName, refusal));
        }
    }
    say(QStringLiteral("added %1 %2 %3").arg(itemsAdded).arg(documentsAdded).arg(usersAdded));
    conn.close();
    return 0;
}
