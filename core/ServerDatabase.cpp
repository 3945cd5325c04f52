/*
 * Sets up and maintains PostgreSQL rights for a database whose users fall into three levels, each
 * with a group role on the server. The declared routines say which tables a level writes; from
 * that LevelTableRights() derives the rights, LevelGroupStatements() turns them into SQL, and
 * LevelGroupDifferences() compares them with what the server holds. BringLevelGroups() and
 * GiveServerLogin() run their statements in a transaction and commit when a second comparison
 * finds nothing left to do. Routines that take a slot number leave the reason for a failure in
 * gLastCommandError.
 */
#include "core/ServerDatabase.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompt.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace zav {

namespace {

// Names of databases and roles are the administrator's, taken exactly as
// given (no folding to lower case).
QString quoted(int, const QString& name)
{
    return db::Connection::quoteExact(name);
}

// A database error gives an empty name, so callers test isEmpty() before they build a statement
// with it.
QString currentDatabase(int slot)
{
    try {
        return db::scalar(db::slot(slot), QStringLiteral("SELECT current_database()")).toString();
    } catch (const db::DbError&) {
        return QString();
    }
}

// Writes the refusal in the form of a server error, with PostgreSQL's code for insufficient
// privilege, so that callers show it like a failed command. A later refusal overwrites an earlier
// one.
void refuse(const QString& right)
{
    gLastCommandError = QStringLiteral("[Error 42501] The right \"%1\" is not granted to any group of Zavora.").arg(right);
}

// The two tables that decide who may do what, on which the lower levels
// write some columns only: SynchNRVUsers refreshes a copied user's names and
// contact and adds new users (at level 0, held by a row policy); the survey
// marks itself sent on any user's way out, and an Officer sets the
// pre-notice of equipment due.
struct NarrowedTable
{
    const char* table;
    // True also puts the table under row policies: LevelGroupStatements() adds policyStatements()
    // for such a table, because a column grant cannot limit the values of a new row.
    bool insert;
    // Administrators have no entry here, since LevelTableRights() gives them the whole table
    // before it looks at these lists.
    QStringList columns[2];  // a User's, an Officer's
};

const std::vector<NarrowedTable>& narrowedTables()
{
    // Both lower levels share this list. The access level column is left out, so neither can raise
    // a user's level by an update.
    static const QStringList copiedUser{QStringLiteral("NRVUserID"),    QStringLiteral("UserName"),
                                        QStringLiteral("NTUserName"),   QStringLiteral("EmailContact"),
                                        QStringLiteral("UserRole"),     QStringLiteral("UserLocation"),
                                        QStringLiteral("UserDiscipline")};
    static const std::vector<NarrowedTable> tables = {
        {"tblZAV_UserAccess", true, {copiedUser, copiedUser}},
        {"tblZAV_Settings", false,
         {{QStringLiteral("SurveySent")}, {QStringLiteral("SurveySent"), QStringLiteral("IMTEPreNotify")}}},
    };
    return tables;
}

const NarrowedTable* findNarrowed(const QString& table)
{
    // Case is ignored because the name may come in the schema's spelling or, from publicTables(),
    // as the server stores it: tblzav_useraccess must find tblZAV_UserAccess.
    for (const NarrowedTable& t : narrowedTables())
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The tables a level's routines write, and those they delete from, as their
// permits declare them: a LevelLimit's from its level up, an OpenRoutine's
// at every level unless only an Administrator or the set-up meets its
// condition. The set-up's, an upgrade's and a migration's whole schema is
// the owner's.
struct LevelTables
{
    QSet<QString> written;
    QSet<QString> deleted;
};

const LevelTables& tablesAt(int level)
{
    // Built once, at the first call, and shared from then on; a routine declared after that call
    // would not be counted.
    static const auto byLevel = [] {
        std::array<LevelTables, 3> sets;
        for (const DeclaredRoutine& r : DeclaredRoutines()) {
            if (r.wholeSchema)
                continue;
            // A declared level wins; without one, a negative level means Administrators or
            // everyone, by administratorsOnly. The loop then adds the tables to that level and
            // those above it: a routine from the Officer level up counts for Officers and
            // Administrators, not for Users.
            const int from = r.level >= 0 ? r.level : r.administratorsOnly ? kLevelAdministrator : kLevelUser;
            for (int l = std::clamp(from, kLevelUser, kLevelAdministrator); l <= kLevelAdministrator; ++l) {
                for (const QString& table : r.tables)
                    sets[size_t(l)].written << table.toLower();
                for (const QString& table : r.deletes)
                    sets[size_t(l)].deleted << table.toLower();
            }
        }
        return sets;
    }();
    return byLevel[size_t(std::clamp(level, kLevelUser, kLevelAdministrator))];
}

// Folds the name as tablesAt() folded its entries, so the schema's spelling and the server's both
// match.
bool levelWrites(int level, const QString& table)
{
    return tablesAt(level).written.contains(table.toLower());
}

bool levelDeletes(int level, const QString& table)
{
    return tablesAt(level).deleted.contains(table.toLower());
}

bool roleExists(db::Connection& c, const QString& role)
{
    return db::scalar(c, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}).isValid();
}

// Names on the server as the schema makes them: folded to lower case.
QString serverName(const QString& name)
{
    return db::Connection::quoteExact(name.toLower());
}

// The position in LevelGroups() is used as the level, so the order of that list must agree with
// the kLevel constants. An unknown group gets the lowest level and thus the fewest rights.
int groupLevel(const QString& group)
{
    const QStringList groups = LevelGroups();
    const auto at = groups.indexOf(group);
    return at < 0 ? kLevelUser : int(at);
}

// The row policies of a narrowed table that the lower levels add rows to:
// everyone reads and updates what the column rights allow; the lower
// levels' groups add users at level 0 only; the administrators' do all.
QStringList policyStatements(const QString& table, const QStringList& groups)
{
    const QString t = serverName(table);
    QStringList sql;
    // With row security on, a command that no policy admits touches no rows. No policy here lets
    // the lower levels delete, so that stays with the administrators' policy. The table's owner is
    // not bound by policies unless they are forced.
    sql << QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(t);
    // CREATE POLICY fails if the name is taken, so the old ones go first and the list can be run
    // again on the same table.
    for (const char* policy : {"zav_read", "zav_update", "zav_users_insert", "zav_administrators_all"})
        sql << QStringLiteral("DROP POLICY IF EXISTS %1 ON %2").arg(QLatin1String(policy), t);
    sql << QStringLiteral("CREATE POLICY zav_read ON %1 FOR SELECT USING (true)").arg(t);
    sql << QStringLiteral("CREATE POLICY zav_update ON %1 FOR UPDATE USING (true) WITH CHECK (true)").arg(t);
    // Only groups from the caller's list are named in a policy, because CREATE POLICY fails on a
    // role the server does not have.
    QStringList lower;
    for (const QString& g : groups)
        if (groupLevel(g) < kLevelAdministrator)
            lower << db::Connection::quoteExact(g);
    // A missing level counts as 0: a new row with NULL or 0 passes the check, one with 2 is
    // refused. Policies on the same command add up, so this limit does not bind the
    // administrators, who have a policy of their own.
    if (!lower.isEmpty())
        sql << QStringLiteral("CREATE POLICY zav_users_insert ON %1 FOR INSERT TO %2 WITH CHECK (coalesce(%3, 0) = 0)")
                   .arg(t, lower.join(QLatin1String(", ")), serverName(QStringLiteral("ZAVAccessLevel")));
    if (groups.contains(QLatin1String(kAdministratorsGroup)))
        sql << QStringLiteral("CREATE POLICY zav_administrators_all ON %1 FOR ALL TO %2 USING (true) WITH CHECK (true)")
                   .arg(t, db::Connection::quoteExact(QLatin1String(kAdministratorsGroup)));
    return sql;
}

// The rights on the whole table, as the server names them.
QStringList tableRightNames(const GroupTableRights& rights)
{
    // Reading is given at every level, even on a table that the level never writes.
    QStringList names{QStringLiteral("SELECT")};
    if (rights.insert)
        names << QStringLiteral("INSERT");
    // When the update is limited to columns, UPDATE must not appear here: the right on the whole
    // table would override the column list. LevelGroupStatements() grants those columns in a
    // statement of its own.
    if (rights.update && rights.updateColumns.isEmpty())
        names << QStringLiteral("UPDATE");
    if (rights.remove)
        names << QStringLiteral("DELETE");
    return names;
}

// Keeps the order of LevelGroups() and skips roles the server lacks, since a GRANT or REVOKE that
// names a missing role fails.
QStringList existingGroups(db::Connection& c)
{
    QStringList groups;
    for (const QString& g : LevelGroups())
        if (roleExists(c, g))
            groups << g;
    return groups;
}

QStringList publicTables(db::Connection& c)
{
    QStringList tables;
    // Ordinary and partitioned tables only; views and sequences are left out. The query has one
    // column, so each cell is one table name.
    const db::RowSet rows = c.select(QStringLiteral(
        "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') ORDER BY c.relname"));
    for (const QVariant& name : rows.cells)
        tables << name.toString();
    return tables;
}

// Runs the work in one transaction and answers 1, or -1 with the error in gLastCommandError. The
// commit is reached only if the work does not throw, so work must report a failure by letting the
// DbError through.
int runOnSlot(int slot, const std::function<void(db::Connection&)>& work)
{
    gLastCommandError.clear();
    try {
        db::Connection& c = db::slot(slot);
        db::Transaction tx(c);
        work(c);
        tx.commit();
        return 1;
    } catch (const db::DbError& error) {
        logEngineText(error);
        gLastCommandError = QStringLiteral("[Error %1] %2\r\n(%3)").arg(error.code(), error.description(), error.sql());
        return -1;
    }
}

// Set-up steps of a new server database: under the permit of the work
// that made it when it hands it on (the set-up wizard's, the migration's),
// else an Administrator's. Refused, gLastCommandError says so.
Permit setUpPermit(const OpenRoutine& routine, db::Connection& connection, const Permit* caller)
{
    Permit permit = routine.openOn(connection, caller);
    if (!permit)
        gLastCommandError = QStringLiteral("[Error %1] %2").arg(QLatin1String(db::errc::kNoPermit), permit.refusal());
    return permit;
}

// A step of the set-up's or the migration's new server database runs under
// their permit; outside them, only an Administrator's.
constexpr const char* kSetUpStep =
    "a step of the set-up's or the migration's new server database, under their permit; else an Administrator's";
constexpr const char* kSetUpRefusal = "Only an Administrator can make this change. Your access level does not allow it.";

}  // namespace

const OpenRoutine kRevokePublicRights{"RevokePublicRights", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};
const OpenRoutine kRestrictLevelGroups{"RestrictLevelGroups", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};
const OpenRoutine kBringLevelGroups{"BringLevelGroups",
                                    "the start-up's upgrade, or an Administrator's start, brings the server's groups "
                                    "to one per level; else an Administrator's",
                                    Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};
const OpenRoutine kGrantTablesToGroups{"GrantTablesToGroups", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};
const OpenRoutine kCreateSQLDatabase{"CreateSQLDatabase", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};
const OpenRoutine kChangeDatabaseOwner{"ChangeDatabaseOwner", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};
const OpenRoutine kCreateDatabaseUser{"CreateDatabaseUser", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};

// PostgreSQL lets every role connect to a new database through PUBLIC. Until that is withdrawn,
// granting CONNECT to the level groups shuts nobody else out.
int RevokePublicRights(int slot, const Permit* caller)
{
    const Permit permit = setUpPermit(kRevokePublicRights, db::slot(slot), caller);
    if (!permit)
        return -1;
    const QString database = currentDatabase(slot);
    if (database.isEmpty()) {
        gLastCommandError = QStringLiteral("[Error 3704] The new database is not open.");
        return -1;
    }
    // Both rights are withdrawn in one transaction, so a failure of the second does not leave the
    // first committed.
    return runOnSlot(slot, [&](db::Connection& c) {
        c.exec(QStringLiteral("REVOKE CONNECT, TEMPORARY ON DATABASE %1 FROM PUBLIC").arg(quoted(slot, database)));
        c.exec(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    });
}

// Levels above Administrator count as Administrator; whatever is neither that nor Officer, a
// negative level included, falls to the users' group.
QString LevelGroup(int level)
{
    if (level >= kLevelAdministrator)
        return QLatin1String(kAdministratorsGroup);
    return QLatin1String(level == kLevelOfficer ? kOfficersGroup : kUsersGroup);
}

// Lowest level first. groupLevel() reads the level from the position, so reordering the list would
// swap the groups' rights.
QStringList LevelGroups()
{
    return {QLatin1String(kUsersGroup), QLatin1String(kOfficersGroup), QLatin1String(kAdministratorsGroup)};
}

// Three outcomes: full rows for an Administrator or for a level that writes an ordinary table, the
// listed columns for a lower level that writes a narrowed one, and otherwise nothing beyond the
// SELECT that tableRightNames() adds. For tblZAV_Settings, an Officer whose routines declare it
// gets no INSERT and may update SurveySent and IMTEPreNotify; a User in the same case gets
// SurveySent alone.
GroupTableRights LevelTableRights(int level, const QString& table)
{
    GroupTableRights rights;
    // The test for a narrowed table comes first because a routine's declaration names whole
    // tables; without it, declaring tblZAV_UserAccess would open every column to the lower levels.
    if (level >= kLevelAdministrator || (!findNarrowed(table) && levelWrites(level, table))) {
        rights.insert = rights.update = true;
        // Writing a table does not include deleting from it: below Administrator that needs a
        // routine that declares the deletion.
        rights.remove = level >= kLevelAdministrator || levelDeletes(level, table);
        return rights;
    }
    if (const NarrowedTable* t = findNarrowed(table); t && levelWrites(level, table)) {
        rights.insert = t->insert;
        rights.updateColumns = t->columns[level == kLevelOfficer ? 1 : 0];
        rights.update = !rights.updateColumns.isEmpty();
    }
    return rights;
}

QStringList LevelGroupStatements(const QStringList& tables, const QStringList& groups)
{
    // An empty group list means all three, whether or not they exist yet. BringLevelGroups()
    // relies on this, as it creates the missing roles earlier in the same run.
    const QStringList chosen = groups.isEmpty() ? LevelGroups() : groups;
    QStringList sql;
    for (const QString& table : tables) {
        const QString t = serverName(table);
        for (const QString& group : chosen) {
            const QString g = db::Connection::quoteExact(group);
            const GroupTableRights rights = LevelTableRights(groupLevel(group), table);
            // Starting from nothing removes rights the level no longer has; GRANT alone would only
            // add. Revoking on the table also clears the group's column rights, so these are
            // granted again below.
            sql << QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(t, g);
            sql << QStringLiteral("GRANT %1 ON %2 TO %3").arg(tableRightNames(rights).join(QLatin1String(", ")), t, g);
            if (!rights.updateColumns.isEmpty()) {
                QStringList columns;
                for (const QString& column : rights.updateColumns)
                    columns << serverName(column);
                sql << QStringLiteral("GRANT UPDATE (%1) ON %2 TO %3").arg(columns.join(QLatin1String(", ")), t, g);
            }
        }
        // Added once for each table, after its grants, because one set of policies covers all
        // chosen groups together.
        if (const NarrowedTable* narrowed = findNarrowed(table); narrowed && narrowed->insert)
            sql << policyStatements(table, chosen);
    }
    return sql;
}

void GrantLevelGroups(db::Connection& c, const QStringList& tables)
{
    // A server without any of the groups is left as it is: there is nobody to grant to, and the
    // tables keep their owner.
    const QStringList groups = existingGroups(c);
    if (groups.isEmpty())
        return;
    // The grants and policies come before the change of owner, while the login that made the
    // tables still owns them. An error here goes to the caller, unlike a refused hand-over below.
    for (const QString& statement : LevelGroupStatements(tables, groups))
        c.exec(statement);
    if (!groups.contains(QLatin1String(kAdministratorsGroup)))
        return;
    const QString admins = db::Connection::quoteExact(QLatin1String(kAdministratorsGroup));
    for (const QString& table : tables) {
        // Later schema changes need the owner; a login outside the group
        // cannot hand the table over, and keeps it.
        db::Transaction handOver(c);
        try {
            c.exec(QStringLiteral("ALTER TABLE %1 OWNER TO %2").arg(serverName(table), admins));
            handOver.commit();
        } catch (const db::DbError&) {
            handOver.rollback();
        }
    }
}

int RestrictLevelGroups(int slot, const Permit* caller)
{
    const Permit permit = setUpPermit(kRestrictLevelGroups, db::slot(slot), caller);
    if (!permit)
        return -1;
    // All tables are handled in one transaction, so a failed grant on one of them keeps the grants
    // on the others from being committed.
    return runOnSlot(slot, [&](db::Connection& c) { GrantLevelGroups(c, publicTables(c)); });
}

// Works on the caller's connection and has no result to return, so both a missing permit and a
// failed grant are reported by a DbError.
void GrantTablesToGroups(db::Connection& c, const QStringList& tables, const Permit* caller)
{
    const Permit permit = setUpPermit(kGrantTablesToGroups, c, caller);
    if (!permit)
        throw db::DbError(QString::fromLatin1(db::errc::kNoPermit), AccessLevelRefusal(kLevelAdministrator));
    GrantLevelGroups(c, tables);
}

// Answers one sentence for each difference; an empty list means that groups, table rights, row
// policies and CONNECT are as the levels require. It only reads, so BringLevelGroups() can call it
// before its changes and again inside its transaction.
QStringList LevelGroupDifferences(db::Connection& c)
{
    QStringList differences;
    const QStringList groups = existingGroups(c);
    for (const QString& group : LevelGroups())
        if (!groups.contains(group))
            differences << QStringLiteral("The server has no group %1.").arg(group);
    // Without any group there are no rights to compare, and the missing groups are already listed.
    if (groups.isEmpty())
        return differences;
    // What each group holds now, table by table and column by column.
    QMap<QString, QSet<QString>> held;  // "group|table" -> rights
    // aclexplode() gives one row for each grantee and right. A table on which nothing was ever
    // granted has no list and gives no rows, so its groups appear as holding nothing. Rights of
    // PUBLIC drop out, as PUBLIC is no role in pg_roles.
    const db::RowSet tableRights = c.select(QStringLiteral(
        "SELECT r.rolname, c.relname, a.privilege_type FROM pg_class c "
        "JOIN pg_namespace n ON n.oid = c.relnamespace CROSS JOIN LATERAL aclexplode(c.relacl) a "
        "JOIN pg_roles r ON r.oid = a.grantee WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p')"));
    // The cells lie in one flat list, three to a row: group, table, right. Changing the columns of
    // the query means changing the step and the offsets too.
    for (qsizetype i = 0; i + 2 < qsizetype(tableRights.cells.size()); i += 3)
        held[tableRights.cells[size_t(i)].toString() + QLatin1Char('|') + tableRights.cells[size_t(i + 1)].toString()]
            << tableRights.cells[size_t(i + 2)].toString();
    const db::RowSet columnRights = c.select(QStringLiteral(
        "SELECT r.rolname, c.relname, t.attname, a.privilege_type FROM pg_attribute t "
        "JOIN pg_class c ON c.oid = t.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "CROSS JOIN LATERAL aclexplode(t.attacl) a JOIN pg_roles r ON r.oid = a.grantee "
        "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') AND t.attnum > 0 AND NOT t.attisdropped"));
    // Four cells to a row here. The right is stored with its column, as in UPDATE(surveysent),
    // which is the form the wanted set uses below.
    for (qsizetype i = 0; i + 3 < qsizetype(columnRights.cells.size()); i += 4)
        held[columnRights.cells[size_t(i)].toString() + QLatin1Char('|') + columnRights.cells[size_t(i + 1)].toString()]
            << columnRights.cells[size_t(i + 3)].toString() + QLatin1Char('(') + columnRights.cells[size_t(i + 2)].toString()
                   + QLatin1Char(')');
    const QStringList tables = publicTables(c);
    for (const QString& table : tables) {
        for (const QString& group : groups) {
            const GroupTableRights rights = LevelTableRights(groupLevel(group), table);
            const QStringList names = tableRightNames(rights);
            QSet<QString> wanted(names.begin(), names.end());
            // Folded because the server holds the column names in lower case; IMTEPreNotify must
            // compare as imteprenotify.
            for (const QString& column : rights.updateColumns)
                wanted << QStringLiteral("UPDATE(%1)").arg(column.toLower());
            // A column right the table's own right implies is no difference.
            QSet<QString> has = held.value(group + QLatin1Char('|') + table);
            // With UPDATE and UPDATE(surveysent) both held, the second is dropped, as the first
            // covers it. With only SELECT and UPDATE(surveysent), the column right stays and is
            // compared. A plain right has no bracket and is kept.
            for (auto it = has.begin(); it != has.end();) {
                const int bracket = it->indexOf(QLatin1Char('('));
                if (bracket > 0 && has.contains(it->left(bracket)))
                    it = has.erase(it);
                else
                    ++it;
            }
            // The sets must be equal: a right too many is reported just like a missing one.
            if (has != wanted)
                differences << QStringLiteral("The group %1 does not hold its level's rights on the table %2.")
                                   .arg(group, table);
        }
        if (const NarrowedTable* narrowed = findNarrowed(table); narrowed && narrowed->insert) {
            QStringList lower;
            for (const QString& g : groups)
                if (groupLevel(g) < kLevelAdministrator)
                    lower << g;
            // The roles are read as one comma-separated text, in sorted order, and compared with
            // the groups below Administrator. If the policy does not exist, the query gives no row
            // and the value is not valid, which also counts as a difference.
            const QVariant policy = db::scalar(
                c, QStringLiteral("SELECT array_to_string(ARRAY(SELECT unnest(roles)::text ORDER BY 1), ',') "
                                  "FROM pg_policies WHERE schemaname = 'public' AND tablename = ? "
                                  "AND policyname = 'zav_users_insert'"),
                {table.toLower()});
            std::sort(lower.begin(), lower.end());
            if (!policy.isValid() || policy.toString() != lower.join(QLatin1Char(',')))
                differences << QStringLiteral("The row policy of the table %1 does not hold for the groups %2.")
                                   .arg(table, lower.join(QLatin1String(", ")));
        }
    }
    // Asks for the effective right, however the group came by it. Only existing groups are asked
    // about, since has_database_privilege() raises an error for an unknown role.
    for (const QString& group : groups)
        if (!db::scalar(c, QStringLiteral("SELECT has_database_privilege(?, current_database(), 'CONNECT')"), {group})
                 .toBool())
            differences << QStringLiteral("The group %1 may not connect to the database.").arg(group);
    return differences;
}

// True means that nothing is left to do, including the case of a database that does not use the
// groups. False means that the rights still differ; the caller then finds in sql the statements
// that would bring them into line. A missing permit throws.
bool BringLevelGroups(db::Connection& c, QStringList* sql, const Permit* caller)
{
    const Permit permit = setUpPermit(kBringLevelGroups, c, caller);
    if (!permit)
        throw db::DbError(QString::fromLatin1(db::errc::kNoPermit), AccessLevelRefusal(kLevelAdministrator));
    // A database on which none of the groups holds a right was not set up with them, so it is left
    // alone instead of being given groups.
    if (!DatabaseHasLevelGroups(c) || LevelGroupDifferences(c).isEmpty())
        return true;
    const QString database = db::scalar(c, QStringLiteral("SELECT current_database()")).toString();
    QStringList statements;
    // A role must exist before anything is granted to it, so its CREATE ROLE precedes its own
    // grants here and the table grants added after the loop.
    for (const QString& group : LevelGroups()) {
        const QString g = db::Connection::quoteExact(group);
        if (!roleExists(c, group))
            statements << QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(g);
        statements << QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(db::Connection::quoteExact(database), g)
                   << QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(g);
    }
    statements << LevelGroupStatements(publicTables(c));
    // Only the tables' owners grant on them, and only a login that may make
    // roles makes a group: another login's start leaves them to those.
    const bool may = db::scalar(c, QStringLiteral(
                                       "SELECT r.rolsuper OR (coalesce(bool_and(pg_has_role(c.relowner, 'USAGE')), true) "
                                       "AND (r.rolcreaterole OR (SELECT count(*) FROM pg_roles WHERE rolname IN (?, ?, ?)) = 3)) "
                                       "FROM pg_roles r LEFT JOIN pg_class c ON c.relnamespace = 'public'::regnamespace "
                                       "AND c.relkind IN ('r', 'p') WHERE r.rolname = current_user GROUP BY r.rolsuper, "
                                       "r.rolcreaterole"),
                                   {QLatin1String(kUsersGroup), QLatin1String(kOfficersGroup),
                                    QLatin1String(kAdministratorsGroup)})
                         .toBool();
    bool brought = false;
    if (may) {
        // The second comparison runs on the same connection and so sees the changes before they
        // are committed. If a difference remains, or a statement fails, everything is rolled back
        // and no half-changed rights stay behind.
        db::Transaction tx(c);
        try {
            for (const QString& statement : statements)
                c.exec(statement);
            // A login without the rights is refused some statements and
            // only warned of others: what counts is what the server holds.
            brought = LevelGroupDifferences(c).isEmpty();
        } catch (const db::DbError& error) {
            logEngineText(error);
        }
        if (brought)
            tx.commit();
        else
            tx.rollback();
    }
    // Filled in both when the login may not make the changes and when trying them failed, so
    // someone with the rights can run them.
    if (!brought && sql)
        *sql = statements;
    return brought;
}

// Returns the name under which the database was made, which may differ from the one asked for if
// the user corrected it, or an empty string if it was refused or given up.
QString CreateSQLDatabase(int slot, const QString& name, const QString&, const QString&, const Permit* caller)
{
    const QString title = QStringLiteral("ZAV - Create SQL Database");
    const Permit permit = setUpPermit(kCreateSQLDatabase, db::slot(slot), caller);
    if (!permit) {
        ui::msgBox(AccessLevelRefusal(kLevelAdministrator), ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return QString();
    }
    QString database = serverDatabaseName(name);
    for (;;) {
        // Goes through ExecuteSQLCommand() and not runOnSlot(), because PostgreSQL does not allow
        // CREATE DATABASE inside a transaction block.
        if (ExecuteSQLCommand(QStringLiteral("CREATE DATABASE ") + quoted(slot, database), slot) == 1)
            return database;
        const QString failure = QStringLiteral("The SQL database '") + database +
                                QStringLiteral("' could not be created.\r\n\r\n") + gLastCommandError;
        ui::msgBox(failure, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        // Kept across the dialogs and put back on giving up, so the caller finds the reason of
        // this failure in gLastCommandError.
        const QString lastError = gLastCommandError;
        const auto corrected = ui::inputBox(title, QStringLiteral("Correct the database name and try again."), database);
        // The name left as it was is refused again: giving up, not a loop.
        if (!corrected || corrected->trimmed().isEmpty() || corrected->trimmed() == database) {
            ui::msgBox(failure, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
            gLastCommandError = lastError;
            return QString();
        }
        database = corrected->trimmed();
    }
}

// Passes the database, then the public schema, then each table to the new owner, since owning a
// database does not bring ownership of what is in it. The first failure ends the work. There is no
// result; the user learns of a failure from the message box.
void ChangeDatabaseOwner(int slot, const QString& login, const Permit* caller)
{
    const Permit permit = setUpPermit(kChangeDatabaseOwner, db::slot(slot), caller);
    if (!permit) {
        ui::msgBox(AccessLevelRefusal(kLevelAdministrator), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Change Database Owner"));
        return;
    }
    bool ok = false;
    const QString database = currentDatabase(slot);
    if (!database.isEmpty()) {
        const QString role = quoted(slot, login);
        ok = ExecuteSQLCommand(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(quoted(slot, database), role), slot) == 1;
        if (ok) {
            ok = ExecuteSQLCommand(QStringLiteral("ALTER SCHEMA public OWNER TO ") + role, slot) == 1;
            const QStringList tables = db::slot(slot).tableNames();
            for (const QString& table : tables) {
                if (!ok)
                    break;
                ok = ExecuteSQLCommand(QStringLiteral("ALTER TABLE %1 OWNER TO %2").arg(quoted(slot, table), role), slot) == 1;
            }
        }
    } else {
        gLastCommandError = QStringLiteral("[Error 3704] The new database is not open.");
    }
    if (!ok)
        ui::msgBox(QStringLiteral("Sorry, the owner of the new database could not be changed."), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, QStringLiteral("ZAV - Change Database Owner"));
}

// Answers 1 when everything asked for was granted, -1 when the role could not be made or let into
// the database, and -2 when the role is there but at least one of the requested rights is not.
int CreateDatabaseUser(int slot, const QString& login, bool dbDataReader, bool dbDataWriter, bool dbDdlAdmin,
                       bool dbCreator, bool serverAdmin, bool sysAdmin, const Permit* caller)
{
    gLastCommandError.clear();
    const Permit permit = setUpPermit(kCreateDatabaseUser, db::slot(slot), caller);
    if (!permit)
        return -1;
    const QString role = quoted(slot, login);
    const QString database = currentDatabase(slot);
    if (database.isEmpty()) {
        gLastCommandError = QStringLiteral("[Error 3704] The new database is not open.");
        return -1;
    }
    bool exists = false;
    try {
        // CREATE ROLE fails on an existing name, so the role is looked up first. One that exists
        // is kept and just receives the grants below.
        exists = db::scalar(db::slot(slot), QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {login}).isValid();
    } catch (const db::DbError& error) {
        logEngineText(error);
        gLastCommandError = QStringLiteral("[Error %1] %2").arg(error.code(), error.description());
        return -1;
    }
    // A group: its members log in under their own accounts.
    if (!exists && ExecuteSQLCommand(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role), slot) != 1)
        return -1;
    // Access to the database and to the schema comes first: without either, the table rights below
    // would be of no use to the role, so a failure ends the routine with -1.
    if (ExecuteSQLCommand(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(quoted(slot, database), role), slot) != 1 ||
        ExecuteSQLCommand(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role), slot) != 1)
        return -1;

    bool allGranted = true;
    // Used once for reading and once for writing. Its failure does not stop the routine; it is
    // remembered in allGranted, so the remaining rights are still tried.
    auto grantOnTables = [&](const QString& rights) {
        // Tables made later (a schema upgrade) get the same rights.
        const bool ok =
            ExecuteSQLCommand(QStringLiteral("GRANT %1 ON ALL TABLES IN SCHEMA public TO %2").arg(rights, role), slot) == 1 &&
            ExecuteSQLCommand(
                QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT %1 ON TABLES TO %2").arg(rights, role), slot) == 1;
        allGranted = allGranted && ok;
    };
    if (dbDataReader)
        grantOnTables(QStringLiteral("SELECT"));
    if (dbDataWriter)
        grantOnTables(QStringLiteral("INSERT, UPDATE, DELETE"));
    // The command stands before allGranted in the condition so that it runs even when an earlier
    // grant has failed.
    if (dbDdlAdmin)
        allGranted = ExecuteSQLCommand(QStringLiteral("GRANT CREATE ON SCHEMA public TO %1").arg(role), slot) == 1 && allGranted;
    // The three server-wide rights below are never granted. Asking for any of them leads to -2,
    // with the other rights granted as usual; if several are asked for, gLastCommandError names
    // the last.
    if (dbCreator) {
        refuse(QStringLiteral("dbcreator"));
        allGranted = false;
    }
    if (serverAdmin) {
        refuse(QStringLiteral("serveradmin"));
        allGranted = false;
    }
    if (sysAdmin) {
        refuse(QStringLiteral("sysadmin"));
        allGranted = false;
    }
    return allGranted ? 1 : -2;
}

// One right of any kind on the current database, held by one of the three groups, is enough. A
// database whose rights were never changed has no list to expand and gives false.
bool DatabaseHasLevelGroups(db::Connection& c)
{
    return db::scalar(c, QStringLiteral("SELECT 1 FROM pg_database d CROSS JOIN LATERAL aclexplode(d.datacl) a "
                                        "JOIN pg_roles r ON r.oid = a.grantee WHERE d.datname = current_database() "
                                        "AND r.rolname IN (?, ?, ?) LIMIT 1"),
                      {QLatin1String(kUsersGroup), QLatin1String(kOfficersGroup), QLatin1String(kAdministratorsGroup)})
        .isValid();
}

// User accounts and their rights are changed by Administrators only; so are
// their logins on the server.
const OpenRoutine kGiveServerLogin{"GiveServerLogin",
                                   "an Administrator's change of a user, his start or his migration gives the "
                                   "user's account its server login",
                                   Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};

// Works out what is still missing between the server and the account's state, without changing
// anything. An empty list means that the server already agrees, or that the account name is blank.
// GiveServerLogin() uses it both as its plan and as its check afterwards.
QStringList ServerLoginStatements(db::Connection& c, const QString& account, int level, bool active)
{
    const QString name = account.trimmed();
    if (name.isEmpty())
        return {};
    const QString login = db::Connection::quoteExact(name);
    const QString wanted = LevelGroup(level);
    const db::RowSet role =
        c.select(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = ?"), {name});
    // A new login joins its level's group in the same statement. An inactive account without a
    // role needs nothing.
    if (role.rowCount() == 0)
        return active ? QStringList{QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2")
                                        .arg(login, db::Connection::quoteExact(wanted))}
                      : QStringList{};
    QStringList sql;
    if (active && !role.cells.front().toBool())
        sql << QStringLiteral("ALTER ROLE %1 LOGIN").arg(login);
    const db::RowSet member = c.select(QStringLiteral("SELECT g.rolname FROM pg_auth_members m "
                                                      "JOIN pg_roles g ON g.oid = m.roleid "
                                                      "JOIN pg_roles u ON u.oid = m.member WHERE u.rolname = ?"),
                                       {name});
    QStringList groups;
    for (const QVariant& g : member.cells)
        groups << g.toString();
    // For an active Officer who becomes a User this adds the users' group, and the loop below
    // withdraws the officers' group. A second run then finds both in order and returns nothing.
    if (active && !groups.contains(wanted))
        sql << QStringLiteral("GRANT %1 TO %2").arg(db::Connection::quoteExact(wanted), login);
    // An inactive account loses every level group it is in, while an active one keeps just the
    // wanted group. Memberships in other roles are not touched.
    for (const QString& group : LevelGroups())
        if (groups.contains(group) && (!active || group != wanted))
            sql << QStringLiteral("REVOKE %1 FROM %2").arg(db::Connection::quoteExact(group), login);
    return sql;
}

// True when the server already matches or has been brought to match. On false, why holds a text
// for the user and sql the statements still to be run; either pointer may be null.
bool GiveServerLogin(db::Connection& c, const QString& account, int level, bool active, QStringList* sql,
                     QString* why)
{
    const Permit permit = kGiveServerLogin.openOnly(c);
    const QString refusal = permit.refusal();
    QStringList statements;
    try {
        statements = ServerLoginStatements(c, account, level, active);
        // Asked before the permit is tested: where nothing needs changing, the missing permit does
        // not matter and the answer is true.
        if (statements.isEmpty())
            return true;
        if (!permit) {
            if (why)
                *why = refusal;
        } else {
            db::Transaction tx(c);
            for (const QString& statement : statements)
                c.exec(statement);
            // Refused rights may come as warnings: what counts is the server.
            if (ServerLoginStatements(c, account, level, active).isEmpty()) {
                // Reached when the list, worked out again inside the transaction, is empty;
                // otherwise the changes are rolled back and the statements go to the caller.
                tx.commit();
                return true;
            }
            tx.rollback();
            if (why)
                *why = QStringLiteral("Your rights on the server do not allow it.");
        }
    } catch (const db::DbError& error) {
        logEngineText(error);
        // A refusal by the server gets the same plain sentence as rights that did not take effect;
        // other errors keep the server's own description.
        if (why)
            *why = error.kind() == db::DbError::Kind::NoPermission ? QStringLiteral("Your rights on the server do not allow it.")
                                                                  : error.description();
    }
    // If reading the server's roles already failed, this list is empty and only why tells what
    // happened.
    if (sql)
        *sql = statements;
    return false;
}

}  // namespace zav
