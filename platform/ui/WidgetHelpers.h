#pragma once

#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QString>
#include <QWidget>

#include <utility>

// Helpers the hand-built forms share.
namespace zav::ui {

// A control of a form, named as the form names it.
template <typename T, typename... Args>
T* named(const char* objectName, Args&&... args)
{
    T* widget = new T(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

// A form's twips in the widget's pixels.
inline int twips(const QWidget* widget, int value)
{
    return twipsToPixels(value, widget->logicalDpiX());
}

}  // namespace zav::ui
