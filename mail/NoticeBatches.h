#pragma once

// The dashboard's batch mailers of the grid registers, as the panels' "Send
// All" menu items and the toolbar's SendAll run them: the question whether
// to view the messages first, the batch over the rows the grid holds, and
// the panel's reload.
namespace zav {

class frmZAV;

void Issue_SIRs(frmZAV& dashboard);
void Issue_CorrectiveActions(frmZAV& dashboard);
void Issue_ReviewActions(frmZAV& dashboard);

}  // namespace zav
