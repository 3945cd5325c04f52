/*
 * Turns a caught exception into a number and a text and shows them in a warning box, in one of two
 * formats. Both formats draw on describeError, which tells the kinds of exception apart by their
 * dynamic type and logs database engine failures on the way. The two Show functions also raise a
 * shared count when the error is another user's change, which a caller reads before and after a
 * save.
 */
#include "core/ErrorBox.h"

#include "core/Cipher.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompt.h"

#include <QDebug>

namespace zav {

void logEngineText(const db::DbError& error)
{
    if (!error.isEngineFailure())
        return;
    // The box shows words; support finds the engine's own account here.
    qWarning().noquote() << QStringLiteral("Database error %1: %2").arg(error.code(), error.engineText())
                         << (error.sql().isEmpty() ? QString() : QStringLiteral("[%1]").arg(error.sql()));
}

ErrorInfo describeError(const std::exception& error)
{
    if (const auto* db = dynamic_cast<const db::DbError*>(&error)) {
        logEngineText(*db);
        return {db->code(), db->description()};
    }
    if (const auto* cipher = dynamic_cast<const CipherError*>(&error))
        return {QString::number(cipher->number()), cipher->description()};
    // Any other exception gets the number 0, so a what() of "disk full" reads "Error (0) disk
    // full" from ErrorText.
    return {QStringLiteral("0"), QString::fromLocal8Bit(error.what())};
}

namespace {

// Another user's change met is said in words alone: no number before them.
bool rowChanged(const std::exception& error)
{
    const auto* db = dynamic_cast<const db::DbError*>(&error);
    return db && db->isRowChanged();
}

// Grows for the life of the program and is not reset, so a single reading says nothing.
int changedMeanwhileTold = 0;

void noteTold(const std::exception& error)
{
    if (rowChanged(error))
        ++changedMeanwhileTold;
}

}  // namespace

QString ErrorText(const std::exception& error)
{
    // Each call can write to the log, so asking twice for the text of one engine failure logs it
    // twice.
    const ErrorInfo info = describeError(error);
    return rowChanged(error) ? info.description : QStringLiteral("Error (%1) %2").arg(info.number, info.description);
}

void ShowError(const QString& title, const std::exception& error, const QString& suffix)
{
    // Counted before the box opens, so the count does not depend on how the box is shown or
    // answered.
    noteTold(error);
    ui::msgBox(ErrorText(error) + suffix, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

QString ErrorTextOld(const std::exception& error)
{
    const ErrorInfo info = describeError(error);
    return rowChanged(error) ? info.description : QStringLiteral("[Error %1] %2").arg(info.number, info.description);
}

void ShowErrorOld(const QString& title, const std::exception& error, const QString& suffix)
{
    noteTold(error);
    ui::msgBox(ErrorTextOld(error) + suffix, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

int ChangedMeanwhileTold()
{
    return changedMeanwhileTold;
}

}  // namespace zav
