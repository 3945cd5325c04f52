// One of several processes that add to one database at once, as users at
// different computers do: equipment items, documents (with their variant
// and version) and, when asked, a new user account, each through the
// register's own routine. Prints a line for every add that was refused and
// "added <items> <documents> <users>" at the end.
//
//   concurrent_adder <sqlite file | host:port/database> <writer> <items> <documents> <add user 0|1>
//   concurrent_adder <sqlite file | host:port/database> <writer> references <records>
// adds that many improvement requests, incidents, risks and activities
// each with the next reference instead (see ReferenceAdds.cpp).
#include "core/Globals.h"
#include "documents/DocDetailsSave.h"
#include "equipment/IMTEItemStore.h"
#include "platform/db/Slots.h"
#include "platform/ui/ScriptedPrompt.h"
#include "users/UserAccounts.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

using namespace zav;

int AddReferencedRecords(int writer, int records, ui::ScriptedPrompt& prompt);

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The boxes shown since the last call, as one line.
QString boxesShown(ui::ScriptedPrompt& prompt)
{
    QStringList texts;
    for (const auto& box : prompt.boxes())
        texts << box.title + QStringLiteral(": ") + box.text;
    prompt.clear();
    return texts.join(QStringLiteral(" / "));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool references = args.size() == 5 && args[3] == QLatin1String("references");
    if (args.size() != 6 && !references) {
        say(QStringLiteral("usage: concurrent_adder <database> <writer> <items> <documents> <add user 0|1>"));
        return 2;
    }
    const QString where = args[1];
    const int writer = args[2].toInt();
    const int items = references ? 0 : args[3].toInt();
    const int documents = references ? 0 : args[4].toInt();
    const bool addUser = !references && args[5] == QLatin1String("1");

    db::ConnectionParams params;
    const qsizetype slash = where.indexOf(QLatin1Char('/'));
    const qsizetype colon = where.indexOf(QLatin1Char(':'));
    if (colon > 0 && slash > colon && !where.startsWith(QLatin1Char('/'))) {
        params = db::ConnectionParams::postgres(where.left(colon), where.mid(colon + 1, slash - colon - 1).toInt(),
                                                where.mid(slash + 1));
        gIsSqlServer = 1;
    } else {
        params = db::ConnectionParams::sqlite(where);
        gIsSqlServer = 0;
    }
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
    if (references) {
        const int code = AddReferencedRecords(writer, args[4].toInt(), *prompt);
        conn.close();
        return code;
    }

    int itemsAdded = 0, documentsAdded = 0, usersAdded = 0;
    const int rounds = std::max(items, documents);
    for (int i = 0; i < rounds; ++i) {
        if (i < items) {
            IMTEItemRecord item;
            item.TypeID = 1;
            item.Identifier = QStringLiteral("W%1-I%2").arg(writer).arg(i);
            item.PurchaseDate = QStringLiteral("10/01/2024");
            item.NextService = QStringLiteral("10/01/2025");
            item.StatusID = 3;
            IMTEItemRowRead unread;
            if (SaveIMTEItem(item, unread) && item.ItemID > 0)
                say(QStringLiteral("item %1 %2").arg(item.ItemID).arg(item.Identifier)), ++itemsAdded;
            else
                say(QStringLiteral("refused item %1: %2").arg(item.Identifier, boxesShown(*prompt)));
        }
        if (i < documents) {
            DocumentRecord document;
            document.CategoryID = 7;
            document.ZAVSystemID = 1;
            document.Number = QStringLiteral("W%1-D%2").arg(writer).arg(i);
            document.Title = QStringLiteral("Document %1 of writer %2").arg(i).arg(writer);
            document.Author = gCurrentUser.UserName;
            QString stored, failure;
            if (AddDocumentRows(document, kNewDocument, QString(), stored, failure))
                say(QStringLiteral("document %1 %2").arg(document.CatalogueID).arg(document.Number)), ++documentsAdded;
            else
                say(QStringLiteral("refused document %1: %2 %3").arg(document.Number, failure, boxesShown(*prompt)));
        }
        if (addUser && i == rounds / 2) {
            UserRecord user;
            user.UserName = QStringLiteral("New User %1").arg(writer);
            user.NTUserName = QStringLiteral("newuser%1").arg(writer);
            user.ZAVAccessLevel = 0;
            const int id = NewUserAccount(user);
            if (id > 0)
                say(QStringLiteral("user %1 %2").arg(id).arg(user.NTUserName)), ++usersAdded;
            else
                say(QStringLiteral("refused user %1: %2").arg(user.NTUserName, boxesShown(*prompt)));
        }
    }
    say(QStringLiteral("added %1 %2 %3").arg(itemsAdded).arg(documentsAdded).arg(usersAdded));
    conn.close();
    return 0;
}
