#pragma once

#include "../platform/mail/MailSupport.h"
#include "support/RegisterFixture.h"

#include "platform/ui/GridModel.h"

#include <QList>
#include <QString>
#include <QStringList>

// The notices' tests: a database of the program's schema on each engine
// with users, parent items and actions, the loopback SMTP server as the
// users' mail server, and the messages read back from it.
namespace noticestest {

// One delivered notice, decoded.
struct Notice
{
    QString to;
    QString subject;
    QString html;
    QString vault;      // X-Zavora-NRV-Vault
    QString catalogNo;  // X-Zavora-CatalogNo
};

// An action as a test writes it; dates are ISO text.
struct Action
{
    int id = 0;
    int module = 4;
    QString title = QStringLiteral("Fix it");
    QString description = QStringLiteral("Do it");
    QString raised = QStringLiteral("2026-01-10");
    QString byWho = {};
    QString byWhoEmail = {};
    QString byWhen = QStringLiteral("2026-02-01");
    int closed = 0;
    int priority = 2;
    int project = 0;
    int sir = 0;
    int ih = 0;
    int risk = 0;
    int meeting = 0;
};

class NoticesTest : public zavtest::RegisterTest, protected mailtest::PlainServerUse
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An address that carries the test's token, so that its messages are
    // found: "<local>.<token>@zavora.org".
    QString address(const QString& local) const;
    // A user with an address (none when local is empty) and a priority
    // alert threshold (-1 none).
    void addMailUser(int id, const QString& name, const QString& local, int priorityAlert);
    void addAction(const Action& a);

    // The corrective register's rows through its loader, as the dashboard's
    // grid holds them (newest raised first), with the closed ones when asked.
    void loadCorrectiveGrid(zav::ui::GridModel& grid, bool includeClosed = false);
    void loadReviewGrid(zav::ui::GridModel& grid);

    // This test's delivered notices, waiting for at least `atLeast`.
    QList<Notice> notices(int atLeast = 0) const;
    // The one notice to that address; fails the test when there is not
    // exactly one.
    Notice noticeTo(const QList<Notice>& all, const QString& local) const;
    // The user ids alerted of an action, ascending.
    QList<int> alertedUsers(int actionID);
    QList<int> alertedUsersOfRequest(int sirID);
};

// The text as a reader sees it: non-breaking spaces as "~".
QString visible(const QString& html);

// n non-breaking spaces as the decoded notices show them.
inline QString nb(int n)
{
    return QString(n, QLatin1Char('~'));
}

}  // namespace noticestest
