#pragma once

class QLabel;
class QPushButton;

namespace zav {

class frmZAV;

// The column of certificate pictures beside the dashboard's panels
// (imgCert(0) to imgCert(7)) with the add and remove buttons
// btnCertificates(0) and (1): the pictures of older installations taken
// over, the slots loaded and stacked, and the buttons wired. Runs at every
// dashboard load.
void SetUpCertificatePictures(frmZAV& dashboard);

// LoadCertificateGraphics: the slots read from their files again, the
// visible pictures stacked from the top in slot order and the buttons put
// under the last one.
void LoadCertificateGraphics(frmZAV& dashboard);

// The picture a click chose (the buttons stand under it), the last one
// after a load: the position among the visible pictures.
int ChosenCertificatePosition(const frmZAV& dashboard);

void btnCertificates_Click(frmZAV& dashboard, int index);
void imgCert_Click(frmZAV& dashboard, int index);

}  // namespace zav
