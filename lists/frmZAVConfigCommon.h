#pragma once

#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QString>
#include <QWidget>

// Helpers the settings dialog's sources share.
namespace zav::config_detail {

// A widget of the dialog, named as the form names it.
template <typename T, typename... Args>
T* named(const char* objectName, Args&&... args)
{
    T* widget = new T(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

using ui::WaitCursor;

inline int twips(const QWidget* widget, int value)
{
    return ui::twipsToPixels(value, widget->logicalDpiX());
}

// The texts of the dialog's boxes.
inline const QString kAdministratorRequired = QStringLiteral("At least 1 User account must have Administrator permissions.");

}  // namespace zav::config_detail
