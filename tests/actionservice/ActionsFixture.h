#pragma once

#include "support/RegisterFixture.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

// The register fixture with a few reference rows the actions point at.
namespace actionstest {

// An action as a test writes it; dates are ISO text.
struct Action
{
    int id = 0;
    int module = 4;
    QString title = QStringLiteral("Fix it");
    QString raised = QStringLiteral("2026-01-10");
    QString byWho = {};
    QString byWhen = {};
    QString reply = {};
    int closed = 0;
    QString dateClosed = {};
    int priority = 2;
    int system = 1;
    int location = 0;
    int department = 0;
    int project = 0;
    int sir = 0;
    int ih = 0;
    int risk = 0;
    int type = 0;
    QString byDepartment = {};
};

QString iso(const QDate& date);

class ActionsTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override;

    void addAction(const Action& a);
    QVariant field(int actionID, const QString& column);
};

}  // namespace actionstest
