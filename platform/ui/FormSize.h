#pragma once

#include <QSize>

class QWidget;

namespace zav::ui {

// Fixes a window at the size its form was designed with, grown to what its
// layout needs at this desktop's fonts, so that no caption is cut.
void setDesignedFixedSize(QWidget* window, QSize designed);

}  // namespace zav::ui
