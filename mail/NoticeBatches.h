#pragma once

// The dashboard's batch mailers of the grid registers, as the panels' "Send
// All" menu items and the toolbar's SendAll run them: a box when no row of
// the grid calls for a notice, else the question whether to view the
// messages first, the batch over the rows the grid holds, a box with the
// number of notices that went, and the panel's reload.
namespace zav {

class frmZAV;

void Issue_SIRs(frmZAV& dashboard);
void Issue_CorrectiveActions(frmZAV& dashboard);
void Issue_ReviewActions(frmZAV& dashboard);

// The equipment notices of every holder (SendIMTEServiceNotices) when any
// is pending. Verbose (started by the user): says when none is, asks
// whether to view them first and ends by saying how many went; quiet (the
// daily timer): asks and says nothing, and sends at once.
void Issue_IMTENotifications(bool verbose);

}  // namespace zav
