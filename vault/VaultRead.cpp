/*
 * Runs queries on the vault's connection and puts their failures into words. Both eachRow forms
 * end in the one with params, which opens a recordset, walks it and rethrows what goes wrong;
 * eachRowQuietly turns that into false, while failureText and showFailure turn a caught exception
 * into a message.
 */
#include "vault/VaultRead.h"

#include "core/Connections.h"
#include "platform/db/Slots.h"
#include "platform/ui/Prompt.h"

namespace zav::vaultread {

db::Connection& vault()
{
    return db::slot(db::kVaultSlot);
}

void eachRow(const QString& sql, const std::function<void(const db::Recordset&)>& row)
{
    eachRow(sql, {}, row);
}

void eachRow(const QString& sql, const QVariantList& params, const std::function<void(const db::Recordset&)>& row)
{
    db::Recordset rs;
    try {
        rs.open(vault(), sql, params);
        for (; !rs.eof(); rs.moveNext())
            row(rs);
    } catch (...) {
        ClearConnectionErrors();
        // A bare throw keeps the exception's own type, which failureText needs to recognise a
        // DbError. Exceptions from the row callback come this way too.
        throw;
    }
}

bool eachRowQuietly(const QString& sql, const std::function<void(const db::Recordset&)>& row)
{
    try {
        eachRow(sql, row);
        return true;
    } catch (const std::exception&) {
        // Rows handed out before the failure stay handed out, so the caller may hold part of a
        // result.
        return false;
    }
}

QVariant firstValue(const QString& sql, const QString& field)
{
    db::Recordset rs;
    rs.open(vault(), sql);
    return rs.eof() ? QVariant() : rs.value(field);
}

QString failureText(const std::exception& error, const QString& what)
{
    const auto* db = dynamic_cast<const db::DbError*>(&error);
    if (!db)
        return what + QStringLiteral(" cannot be read.");
    const QString code = db->code();
    const QString engineText = db->isEngineFailure() ? db->engineText() : db->description();
    const QString lead = what + QStringLiteral(" cannot be read: ");
    const QString ask = QStringLiteral(" Please ask your administrator to check the vault named in the settings.");
    // SQLSTATE class 08 covers connection failures, so 08006 gives the same words as a closed
    // connection.
    if (code == QLatin1String(db::errc::kClosed) || code.startsWith(QLatin1String("08")))
        return lead + QStringLiteral("there is no connection to it.") + ask;
    // 42P01 here and 42703 below are PostgreSQL's codes for an unknown table and column; the "no
    // such" texts are SQLite's, matched by their beginning.
    if (code == QLatin1String("42P01") || engineText.startsWith(QLatin1String("no such table")))
        return lead + QStringLiteral("its database does not hold the tables of a vault.") + ask;
    if (code == QLatin1String("42703") || engineText.startsWith(QLatin1String("no such column")))
        return lead + QStringLiteral("its tables are not those of a vault.") + ask;
    // The layer's own checks speak in words; their codes are ADO's numbers.
    static const QStringList ownCodes = {QLatin1String(db::errc::kBadArguments), QLatin1String(db::errc::kNoCurrentRow),
                                         QLatin1String(db::errc::kNoSuchField), QStringLiteral("94")};
    if (ownCodes.contains(code))
        return engineText;
    return lead + QStringLiteral("it refused the request.") + ask;
}

void showFailure(const QString& title, const std::exception& error)
{
    ui::msgBox(failureText(error), ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

}  // namespace zav::vaultread
