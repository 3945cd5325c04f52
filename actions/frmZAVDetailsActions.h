#pragma once

class QWidget;

namespace zav {

// Shows frmZAVDetailsActions modally for gCurrentActionID, gActionModuleNo
// and gActionParentID (see ActionsRegister.h); returns when it has closed,
// gCurrentActionID then holding the saved action's id.
void ShowActionDetails(QWidget* parent = nullptr);

}  // namespace zav
