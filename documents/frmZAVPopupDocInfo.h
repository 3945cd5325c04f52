#pragma once

#include "platform/ui/PopupMenuForm.h"

#include <QHash>

namespace zav {

// The documents grid's context menu, the form frmZAVPopupDocInfo: the top
// items mnushortcut(0..29) and the sub-menus New (mnushortcutnew 100-110),
// Copy (500-506, with Shortcut to Clipboard 5061-5063), Copy Tagged
// (600-601), Edit (800-803), Send To (1200-1215, with Brisel 1281-1282) and
// Delete (2201-2202), each item known by its index. Items hidden at design
// stay hidden; a pop-up starts from the design state.
class frmZAVPopupDocInfo final : public ui::PopupMenuForm
{
    Q_OBJECT

public:
    enum Item {
        kOpen = 0,
        kOpenWith = 1,
        kNew = 3,
        kNewSeparator = 4,
        kCopy = 5,
        kCopyTagged = 6,
        kEdit = 8,
        kEditSeparator = 9,
        kSaveAs = 10,
        kSendTo = 12,
        kSynch = 14,
        kCheckInSeparator = 15,
        kCheckOut = 16,
        kCheckIn = 17,
        kPrintSeparator = 18,
        kPrint = 19,
        kPrintAllTagged = 20,
        kDelete = 22,
        kRestoreRecycled = 24,
        kRelationalView = 25,
        kProperties = 27,
        kHistory = 29,
        kNewDocument = 100,
        kNewVariant = 106,
        kNewVersion = 107,
        kNewTheme = 109,
        kNewEvent = 110,
        kCopyDocument = 500,
        kCopyDocumentSeparator = 501,
        kCopyCode = 502,
        kCopyTitle = 503,
        kCopyCertificate = 504,
        kCopyShortcut = 5061,
        kClipCopy = 600,
        kClipCopyPDF = 601,
        kEditProfile = 800,
        kEditTheme = 802,
        kEditEvent = 803,
        kSendExcel = 1214,
        kSendRecycle = 1212,
    };

    static frmZAVPopupDocInfo& instance();

    // The item of an index (top or sub-menu), nullptr for none.
    QAction* item(int index) const { return items_.value(index); }
    // Pops the menu up and returns the chosen item's index as text in Tag,
    // "" when dismissed.
    QString choose(const QPoint& globalPos);
    // Every item as designed: shown or hidden, enabled.
    void restoreDesign();

private:
    frmZAVPopupDocInfo();
    void addSubMenu(int parentIndex, const char* array, const QList<std::pair<int, const char*>>& entries);

    QHash<int, QAction*> items_;
    QHash<QAction*, int> indexes_;
    QList<int> hiddenAtDesign_;
};

// "DISABLE" (exact case) disables Open, Open With, New > Variant, New >
// Version, Edit > Profile, Print, Print All Tagged, Copy, Copy Tagged, Save
// As, Check-In, Check-Out and Send To; any other mode enables those and
// Edit, Synch Documents, Delete, Restore Recycled, Relational Documents
// View, Properties and History. Visibility is left alone.
void EnableDocumentPopupItems(const QString& mode);

}  // namespace zav
