/*
 * Builds the documents popup menu once and keeps it for later use. Each action, separators
 * included, has a number, and items_ and indexes_ map between the two in either direction. The
 * constructor numbers the top items, hangs the submenus under them and then applies the design
 * state. choose() shows the menu and leaves the chosen number as text in the form's tag. Since the
 * form is shared, enabled and visible states last until restoreDesign() or another caller changes
 * them.
 */
#include "documents/frmZAVPopupDocInfo.h"

#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

namespace zav {

namespace {

// The position is the item's number: "Open" is 0, "Copy" is 5 and "History" is 29. Inserting a
// caption shifts all later numbers, and kHiddenAtDesign would have to follow.
const QStringList kTopCaptions = {
    "Open", "Open With", "-", "New", "-", "Copy", "Copy Tagged", "-", "Edit", "-", "Save As", "-", "Send To", "-",
    "Synch Documents", "-", "Check-Out", "Check-In (Overwrite)", "-", "Print", "Print All Tagged", "-", "Delete", "-",
    "Restore Recycled", "Relational Documents View", "-", "Properties", "-", "History"};

// Top items and sub-menu items hidden at design.
const QList<int> kHiddenAtDesign = {11,  12,  13,  14,  16,  19,  21,  22,   23,   24,   25,   26,   27,   28,  29,
                                    102, 103, 104, 105, 108, 109, 110, 505,  506,  5061, 5063, 801,  802,  803, 1201,
                                    1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1214, 1215, 1282};

}  // namespace

frmZAVPopupDocInfo& frmZAVPopupDocInfo::instance()
{
    // QPointer turns null when the form is deleted, so a deleted form is not mistaken for a live
    // one.
    static QPointer<frmZAVPopupDocInfo> form;
    return ui::KeptPopupForm(form, [] { return new frmZAVPopupDocInfo; });
}

frmZAVPopupDocInfo::frmZAVPopupDocInfo() : ui::PopupMenuForm(QStringLiteral("frmZAVPopupDocInfo"), kTopCaptions)
{
    // The top items must be in the maps first, because addSubMenu() looks up its parent there.
    for (int i = 0; i < itemCount(); ++i) {
        items_.insert(i, mnushortcut(i));
        indexes_.insert(mnushortcut(i), i);
    }
    addSubMenu(kNew, "mnushortcutnew",
               {{100, "Document"}, {101, "-"}, {102, "Relational Document"}, {103, "WebLink Document"},
                {104, "&Compressed Document"}, {105, "-"}, {106, "Variant"}, {107, "Version"}, {108, "-"},
                {109, "Theme"}, {110, "Event"}});
    addSubMenu(kCopy, "mnushortcutcopy",
               {{500, "Document"}, {501, "-"}, {502, "Document Code"}, {503, "Document Title"},
                {504, "Document Certificate"}, {505, "-"}, {506, "Shortcut to Clipboard"}});
    // Item 506 is itself an entry of the copy submenu, so this call must follow that one; 1208
    // depends on the send submenu in the same way.
    addSubMenu(506, "mnushortcutcopylink",
               {{5061, "Selected Document"}, {5062, "Synch Latest Approved"}, {5063, "Synch Latest Approved (PDF)"}});
    addSubMenu(kCopyTagged, "mnushortcutcopyfiles",
               {{600, "Documents to Clipboard"}, {601, "Documents to Clipboard (as PDF)"}});
    addSubMenu(kEdit, "mnushortcutedit", {{800, "Profile"}, {801, "-"}, {802, "Theme"}, {803, "Event"}});
    addSubMenu(kSendTo, "mnushortcutsend",
               {{1200, "Mail Recipients (as Hyperlink)"}, {1201, "Mail Recipients (as Attachment)"},
                {1202, "Recipients (as Delivery)"}, {1203, "Recipients (as Transmittal Only)"}, {1204, "-"},
                {1205, "Package"}, {1206, "-"}, {1207, "Favorites"}, {1208, "Brisel"}, {1209, "-"},
                {1210, "Another Job or Stage"}, {1211, "Another Category"}, {1212, "The Recycle Bin"}, {1213, "-"},
                {1214, "Excel Report"}, {1215, "Send To"}});
    addSubMenu(1208, "mnushortcutbrisel", {{1281, "Reminder"}, {1282, "Messenger"}});
    addSubMenu(kDelete, "mnushortcutdelete", {{2201, "Variant"}, {2202, "Version"}});
    hiddenAtDesign_ = kHiddenAtDesign;
    // Comes last so that it reaches the submenu entries too.
    restoreDesign();
}

void frmZAVPopupDocInfo::addSubMenu(int parentIndex, const char* array, const QList<std::pair<int, const char*>>& entries)
{
    // The parent must already be in items_, as it is used at once without a test.
    QAction* parent = items_.value(parentIndex);
    // The new menu belongs to the main menu, and its actions belong to the new menu, so they are
    // deleted together.
    auto* menu = new QMenu(parent->text(), mnuMenu());
    menu->setObjectName(QLatin1String(array));
    parent->setMenu(menu);
    for (const auto& [index, caption] : entries) {
        const bool separator = QLatin1String(caption) == QLatin1String("-");
        auto* action = new QAction(separator ? QString() : QLatin1String(caption), menu);
        action->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index));
        action->setSeparator(separator);
        menu->addAction(action);
        // Numbers are shared by all the submenus and must be unique, as choose() reports nothing
        // but the number.
        items_.insert(index, action);
        indexes_.insert(action, index);
    }
}

void frmZAVPopupDocInfo::restoreDesign()
{
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        it.value()->setEnabled(true);
        // Separators have numbers as well, so they can be hidden along with the items around them.
        it.value()->setVisible(!hiddenAtDesign_.contains(it.key()));
    }
}

QString frmZAVPopupDocInfo::choose(const QPoint& globalPos)
{
    // Emptied first, so a menu closed without a choice returns an empty string and not the
    // previous number.
    setTag(QString());
    QAction* chosen = ui::popupChooser().choose(*mnuMenu(), globalPos);
    // Only a usable action of this form sets the tag: choosing "Variant" under "New" gives "106".
    if (chosen && !chosen->isSeparator() && chosen->isEnabled() && chosen->isVisible() && indexes_.contains(chosen))
        setTag(QString::number(indexes_.value(chosen)));
    return tag();
}

void EnableDocumentPopupItems(const QString& mode)
{
    using P = frmZAVPopupDocInfo;
    // The order matters: the first 13 entries, up to kSendTo, are the ones that can be disabled.
    // Those from kEdit on are only ever enabled here.
    static const int kBlock[] = {P::kOpen,       P::kOpenWith,   P::kNewVariant, P::kNewVersion, P::kEditProfile,
                                 P::kPrint,      P::kPrintAllTagged, P::kCopy,   P::kCopyTagged, P::kSaveAs,
                                 P::kCheckIn,    P::kCheckOut,   P::kSendTo,     P::kEdit,       P::kSynch,
                                 P::kDelete,     P::kRestoreRecycled, P::kRelationalView, P::kProperties, P::kHistory};
    // Any mode other than exactly "DISABLE" enables all 20 items. Visibility is not changed, so
    // hidden items stay hidden.
    const bool disable = mode == QLatin1String("DISABLE");
    frmZAVPopupDocInfo& form = frmZAVPopupDocInfo::instance();
    for (int i = 0; i < (disable ? 13 : 20); ++i)
        if (QAction* item = form.item(kBlock[i]))
            item->setEnabled(!disable);
}

}  // namespace zav
