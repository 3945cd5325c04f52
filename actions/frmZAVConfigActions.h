#pragma once

class QWidget;

namespace zav {

// Shows frmZAVConfigActions ("ZAV - Configure Corrective Actions") modally.
void ShowConfigActions(QWidget* parent = nullptr);

}  // namespace zav
