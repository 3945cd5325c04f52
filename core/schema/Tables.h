#pragma once

#include "platform/db/Schema.h"

#include <QVariantMap>
#include <initializer_list>
#include <utility>

// One adder per area, each appending its tables in creation order.
namespace zav {

void addCoreTables(db::Schema& schema);
// The shared reference lists: locations, departments, jobs, improvement
// scopes, types, classifications and statuses, action types, systems.
void addListTables(db::Schema& schema);
// The registers whose items users are alerted to, and those they name: the
// columns the users and alerts read.
void addRegisterTables(db::Schema& schema);
// The incident reference lists: types, severities, classifications, statuses.
void addIncidentTables(db::Schema& schema);
// The documented information register: documents, variants, versions, their
// types, themes, variant names and the vault categories linked in.
void addDocumentTables(db::Schema& schema);
// ISO compliance: requirements, their clauses and controlling documents, and
// the certificates' scope and expiry.
void addComplianceTables(db::Schema& schema);
void addUserTables(db::Schema& schema);
// The risk model and register: scales, matrix, lists, grants, impacts, items.
void addRiskTables(db::Schema& schema);
// The equipment set-up lists, items, service records and their outcomes.
void addEquipmentTables(db::Schema& schema);

// What the adders share: the flag column of the reference lists, and a seed
// row written as column-value pairs.
namespace tables {

inline const QString kActive = QStringLiteral("Active");

inline QVariantMap row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantMap map;
    for (const auto& [column, value] : values)
        map.insert(QString::fromLatin1(column), value);
    return map;
}

}  // namespace tables

}  // namespace zav
