#pragma once

#include <QString>
#include <functional>

// The pick-lists and the job search that the details dialogs take from
// areas not built yet. Each area puts its routine here once it exists;
// until then a dialog's audit and document lists hold only their blank row
// and the job search does nothing.
namespace zav {

namespace ui {
class DataCombo;
}

struct DetailsListSources
{
    // GetADIsList with a blank first row, selecting the id (the blank row
    // when none has it): recent activities (started in the last 365 days,
    // not cancelled) or completed ones. Columns ADIID, ADIReference,
    // ADIType, ZAVSystemID, LocationID, DepartmentID, ProjectID.
    enum class ADIMode { Recent, Completed };
    std::function<void(ui::DataCombo& list, ADIMode mode, int selectID)> GetADIsList;
    // GetLinkableDocumentsList of the own register: blank first row,
    // approved documents only, the document of the id always listed and
    // chosen. Columns QADocID, QADocNo, QADocTitle, QADocCertificate.
    std::function<void(ui::DataCombo& list, int documentID)> GetLinkableDocumentsList;
    // frmDVXSearchJobs, modal: the chosen job's number (the search stores
    // the job in tblZAV_Jobs), or jobNo unchanged when closed without one.
    std::function<QString(int jobID, const QString& jobNo)> frmDVXSearchJobs;
};

DetailsListSources& detailsListSources();
void SetDetailsListSources(DetailsListSources sources);

}  // namespace zav
