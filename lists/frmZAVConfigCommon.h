#pragma once

#include "platform/ui/WidgetHelpers.h"

#include <QApplication>
#include <QString>
#include <QWidget>

// Helpers the settings dialog's sources share.
namespace zav::config_detail {

using ui::named;
using ui::twips;
using ui::WaitCursor;

// The texts of the dialog's boxes.
inline const QString kAdministratorRequired = QStringLiteral("At least 1 User account must have Administrator permissions.");

}  // namespace zav::config_detail
