#pragma once

#include "support/RegisterFixture.h"

#include "platform/ui/GridModel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

// An equipment database: service types 1-3 as seeded, the item types and
// items a test adds, an Officer logged in.
namespace zavtest {

// Grid columns by name alone.
QList<zav::ui::GridColumn> Named(std::initializer_list<const char*> names);

class EquipmentTest : public RegisterTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A type with its recommended interval in days, service type 3.
    void addType(int id, const QString& name, int days, QVariantMap more = {});
    // An item of the type; dates are QDates (stored ISO), the rest as given.
    void addItem(int id, int typeID, const QString& identifier, QVariantMap more = {});
    void addRecord(int id, int itemID, const QDate& sent, const QDate& serviced = {}, const QDate& returned = {},
                   const QString& inspector = QString());
    // A stored column of an item.
    QVariant itemField(int id, const char* column);
    static QString iso(const QDate& date);
    static QString shown(const QDate& date);  // dd/MM/yyyy
    static QDate today();
};

}  // namespace zavtest
