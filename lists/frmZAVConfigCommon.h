#pragma once

#include "platform/ui/Twips.h"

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

// The hourglass for as long as the object lives.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

inline int twips(const QWidget* widget, int value)
{
    return ui::twipsToPixels(value, widget->logicalDpiX());
}

// The texts of the dialog's boxes.
inline const QString kAdministratorRequired = QStringLiteral("At least 1 User account must have Administrator permissions.");

}  // namespace zav::config_detail
