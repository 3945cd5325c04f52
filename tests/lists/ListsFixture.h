#pragma once

#include "core/Globals.h"
#include "lists/ConfigState.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ScriptedPrompt.h"
#include "core/schema/ZavSchema.h"
#include "support/DbFixture.h"
#include "support/QtPrinters.h"
#include "support/TempHome.h"
#include "users/UserAccounts.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>


namespace liststest {

// A database of the engine the test runs on, made from the program's schema,
// with the process-wide state a fresh start has and an Administrator
// logged in.
class ListsDbTest : public zavtest::DbTest
{
protected:
    void SetUp() override
    {
        zavtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        zavtest::createAsFixture(zav::ZavSchema(), conn());
        zav::gIsSqlServer = engine() == zav::db::Engine::PostgreSQL ? 1 : 0;
        zav::gUseNRVUsers = zav::gUseNRVJobs = zav::gUseNRVDocInfo = false;
        zav::gIMTEPreNotify = 0;
        zav::gCipherKey = QStringLiteral("Zav3Test");
        zav::gConfigMode = zav::kConfigLists;
        zav::gConfigTabDirty.fill(0);
        zav::RegisterDocumentSourceReset({});
        zav::gGraphicsRecordsPath.clear();
        zav::gGraphicFilesPath.clear();
        zav::gCurrentUser = zav::UserRecord();
        zav::gCurrentUser.UserID = 0;
        zav::gCurrentUser.ZAVAccessLevel = zav::kLevelAdministrator;
    }

    // Logs in a stored Administrator, as the savers check the level stored.
    void logInAdministrator()
    {
        logIn(addUser(QStringLiteral("Ada Admin"), QStringLiteral("ada"), zav::kLevelAdministrator),
              zav::kLevelAdministrator);
    }

    void TearDown() override
    {
        zav::gIsSqlServer = 0;
        zav::gUseNRVUsers = zav::gUseNRVJobs = zav::gUseNRVDocInfo = false;
        zav::gCurrentUser = zav::UserRecord();
        zavtest::DbTest::TearDown();
    }

    // Adds a user of the program's own and returns the id.
    int addUser(const QString& name, const QString& account, int level)
    {
        zav::UserRecord user;
        user.UserName = name;
        user.NTUserName = account;
        user.ZAVAccessLevel = short(level);
        zavtest::FixtureWrites writes(conn());
        return zav::NewUserAccount(user);
    }

    // Logs a stored user in.
    void logIn(int userID, int level)
    {
        zav::gCurrentUser.UserID = userID;
        zav::gCurrentUser.ZAVAccessLevel = short(level);
    }

    // The rows of a query as "a|b|c" texts.
    QStringList rows(const QString& sql)
    {
        zav::db::Recordset rs;
        rs.open(conn(), sql);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fields;
            for (int f = 0; f < rs.fieldCount(); ++f)
                fields << (rs.value(f).isValid() ? rs.value(f).toString() : QStringLiteral("<null>"));
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }

    // The boxes shown, as "title|text".
    QStringList shown() const
    {
        QStringList out;
        for (const auto& box : prompt->boxes())
            out << box.title + QLatin1Char('|') + box.text;
        return out;
    }

    zav::ui::ScopedScriptedPrompt prompt;
};

// The rows of a grid model as texts, the new-row line left out while it has
// no key (nothing was typed into it; it may show a default such as a ticked
// Active box).
inline QStringList gridRows(const zav::ui::GridModel& model)
{
    QStringList out;
    for (int r = 0; r < model.count(); ++r)
        if (r + 1 < model.count() || !model.cell(r, 0).isEmpty())
            out << model.rowText(r);
    return out;
}

// Where a cell is on screen.
inline QPoint cellCenter(zav::ui::DataGrid* grid, int row, int column)
{
    const QModelIndex index = grid->gridModel()->index(row, column);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

inline void clickCell(zav::ui::DataGrid* grid, int row, const QString& column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, row, grid->columnIndex(column)));
}

// Types into a cell as a user does: the first key starts the editor, the
// rest go to the editor. Returns the editor, left open.
inline QLineEdit* typeIntoCell(zav::ui::DataGrid* grid, int row, const QString& column, const QString& text)
{
    clickCell(grid, row, column);
    QTest::keyClick(grid, text.at(0).toLatin1());
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->gridModel()->index(row, grid->columnIndex(column))));
    if (editor)
        QTest::keyClicks(editor, text.mid(1));
    return editor;
}

// Stores what the open editor holds, as leaving the cell does.
inline void commitCell(zav::ui::DataGrid* grid)
{
    if (QWidget* editor = grid->indexWidget(grid->currentIndex())) {
        emit grid->itemDelegate()->commitData(editor);
        emit grid->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

}  // namespace liststest
