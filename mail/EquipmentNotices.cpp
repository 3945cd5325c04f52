/*
 * Tells the holders of IMTE items about services due, services overdue and expired items.
 * SendIMTEServiceNotices reads the selected items, groups them by holder address, writes one
 * message per group and passes it to a QuietDelivery. The stage each item was told at (1 due, 2
 * overdue, 3 expired) goes to a StageWriter by way of a callback given with the message, and is
 * stored in the items register in batches. NotifyIMTEHolder does the same for the one item
 * currently selected, asking the user first and storing the stage directly.
 */
#include "mail/EquipmentNotices.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "equipment/EquipmentRegisterQuery.h"
#include "equipment/IMTEHolderNotice.h"
#include "equipment/IMTESetupLists.h"
#include "equipment/IMTEVocabulary.h"
#include "equipment/IMTEItemStore.h"
#include "mail/NoticeDelivery.h"
#include "mail/NoticeLayout.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "platform/mail/Html.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

#include <QElapsedTimer>
#include <QHash>

#include <exception>

namespace zav {

using namespace notices;

namespace {

const QString kBatchTitle = QStringLiteral("ZAV - Send IMTE Notifications");
const QString kHolderTitle = QStringLiteral("IMTE - Notify Holder");
constexpr int kLabelWidth = 18;

// A label in its field of 18 and the value after it, made non-breaking.
QString field(const char* label, const QString& value)
{
    // "Serial No:" has 10 characters and is followed by 8 blanks. An empty label gives 18 blanks,
    // which sets the value under that of the line above, as for the provider's town and phone.
    return mail::hardText(mail::paddedField(QString::fromLatin1(label), kLabelWidth) + value);
}

// Literal mark-up with hard blanks (its tags hold none).
QString hard(QString text)
{
    // A font tag with a colour must stay outside the call, as its blank would be replaced as well
    // and the tag would no longer be read as one.
    return text.replace(QLatin1Char(' '), kNbsp);
}

// One row of the selection as the entries read it.
struct ServiceRow
{
    QString address, holder, typeName, identifier, serialNo, description, modelNo, location, projectNo, projectName,
        serviceName;
    // Dates as ISO text without a time; empty when the register holds none.
    QString nextIso, lifeIso;
    int typeID = 0;
    int statusID = 0;
};

// The lines that both kinds of entry share. The text ends with a line break, so the caller goes
// straight on with the project.
QString itemDetailLines(const ServiceRow& r)
{
    return field("Serial No:", r.serialNo) + kBR + field("Description:", r.description) + kBR
           + field("Model No:", r.modelNo) + kBR + field("Current Status:", ConvertIMTEStatus(r.statusID)) + kBR
           + field("Location:", r.location) + kBR;
}

// An expired item gets neither service nor provider lines, so the caller need not look up a
// supplier for it.
QString expiryEntry(const ServiceRow& r)
{
    return QStringLiteral("<font color='blue'>") + field("Item Type:", r.typeName) + kBR
           + field("Identifier:", r.identifier) + kBR + field("Life Expiry:", sys::toShortDate(r.lifeIso))
           + QStringLiteral("</font><font color='red'><B>") + hard(QStringLiteral("   ITEM EXPIRED!!"))
           + QStringLiteral("</font></B><BR>") + itemDetailLines(r) + field("Job/Project:", r.projectNo);
}

// The provider record may be blank; its labels are then shown with nothing behind them. Only the
// instruction is left out when empty.
QString dueEntry(const ServiceRow& r, bool overdue, const IMTESupplierRecord& p)
{
    QString text = QStringLiteral("<font color='blue'>") + field("Item Type:", r.typeName) + kBR
                   + field("Identifier:", r.identifier) + kBR + QStringLiteral("</font>") + itemDetailLines(r)
                   + field("Job/Project:", r.projectNo + QStringLiteral("  ") + r.projectName) + kBR
                   + hard(QStringLiteral("<B>SERVICE REQUIRED</B><BR>"))
                   + field("Next Service Due:", sys::toShortDate(r.nextIso));
    // Both branches end the line of the service date, the overdue one inside its red text.
    text += overdue ? QStringLiteral("<font color='red'><B>") + hard(QStringLiteral("   SERVICE OVERDUE!!<BR>"))
                          + QStringLiteral("</font></B>")
                    : kBR;
    text += field("Type of Service:", r.serviceName) + kBR + hard(QStringLiteral("<B>PREFERRED SERVICE PROVIDER</B><BR>"))
            + field("Provider Name:", p.SupplierName) + kBR + field("Address:", p.StreetAddress) + kBR
            + field("", p.City + QStringLiteral(", ") + p.State + QStringLiteral(", ") + p.Zip) + kBR
            + field("PO Box", p.POAddress) + kBR + field("Contact:", p.ContactName) + kBR + field("", p.ContactPhone)
            + kBR + field("", p.ContactEmail);
    if (!p.Instruction.isEmpty())
        text += hard(QStringLiteral("<BR><B>INSTRUCTION</B><BR>")) + hard(mail::htmlText(p.Instruction));
    return text;
}

QString serviceBodyHead()
{
    return mail::monospaceHead()
           + QStringLiteral("<font size=-1>The following IMTE items are due for service.</font><BR><BR><BR>") + kCrLf;
}

QString serviceBodyEnd()
{
    return kCrLf + QStringLiteral("<I>Your prompt action would be appreciated.</I>") + mail::kMonospaceEnd;
}

// The leading break is needed because both kinds of entry end without one; the dashes would
// otherwise follow the last value on its line.
const QString kEntryEnd = kBR + QString(60, QLatin1Char('-')) + QStringLiteral("<BR><BR>");

// The selection's fields by position, looked up once.
struct ServiceFields
{
    // The recordset must be open already. The names have to match the columns that
    // IMTEServiceNoticesQuery selects, so a column renamed there must be renamed here.
    explicit ServiceFields(const db::Recordset& rs)
        : address(rs.fieldIndex(QStringLiteral("HolderContact"))),
          holder(rs.fieldIndex(QStringLiteral("HolderName"))),
          next(rs.fieldIndex(QStringLiteral("NextServiceDue"))),
          life(rs.fieldIndex(QStringLiteral("LifeExpiryDate"))),
          status(rs.fieldIndex(QStringLiteral("CurrentStatusID"))),
          type(rs.fieldIndex(QStringLiteral("fItemTypeID"))),
          identifier(rs.fieldIndex(QStringLiteral("ItemIdentifier"))),
          serialNo(rs.fieldIndex(QStringLiteral("ItemSerialNo"))),
          description(rs.fieldIndex(QStringLiteral("ItemDescription"))),
          modelNo(rs.fieldIndex(QStringLiteral("ItemModelNo"))),
          location(rs.fieldIndex(QStringLiteral("CurrentLocation"))),
          typeName(rs.fieldIndex(QStringLiteral("ItemTypeName"))),
          serviceName(rs.fieldIndex(QStringLiteral("ServiceName"))),
          projectNo(rs.fieldIndex(QStringLiteral("ProjectNumber"))),
          projectName(rs.fieldIndex(QStringLiteral("ProjectName")))
    {
    }
    int address, holder, next, life, status, type, identifier, serialNo, description, modelNo, location, typeName,
        serviceName, projectNo, projectName;
};

// A field of the row at a 0-based position; "" for NULL.
QString textAt(const db::Recordset& rs, int row, int field)
{
    const QVariant v = rs.valueAt(row, field);
    return v.isValid() ? v.toString() : QString();
}

ServiceRow readRow(const db::Recordset& rs, int row, const ServiceFields& f)
{
    ServiceRow r;
    r.address = textAt(rs, row, f.address);
    r.holder = textAt(rs, row, f.holder);
    // The first ten characters are the year, month and day; a time behind them is cut off, so that
    // the comparison with today works on whole days.
    r.nextIso = textAt(rs, row, f.next).left(10);
    r.lifeIso = textAt(rs, row, f.life).left(10);
    r.statusID = rs.valueAt(row, f.status).toInt();
    r.typeID = rs.valueAt(row, f.type).toInt();
    r.identifier = textAt(rs, row, f.identifier);
    r.serialNo = textAt(rs, row, f.serialNo);
    r.description = textAt(rs, row, f.description);
    r.modelNo = textAt(rs, row, f.modelNo);
    r.location = textAt(rs, row, f.location);
    r.typeName = textAt(rs, row, f.typeName);
    r.serviceName = textAt(rs, row, f.serviceName);
    r.projectNo = textAt(rs, row, f.projectNo);
    r.projectName = textAt(rs, row, f.projectName);
    return r;
}

// A listed row and the stage its entry calls for.
struct Listed
{
    // The position is kept instead of the item's ID because StageWriter later reads both the ID
    // and the stage as first read from that row.
    int row;  // 0-based, in the recordset
    int stage;
};

// The stages of the holders told, once their messages went: written in
// short transactions at most a second apart and at the end of the run, so
// that the run does not wait on the disk for every holder, and no
// transaction stays open while a message goes. A row another user changed
// since it was read keeps what he left. A holder told just before the
// program stopped may be told again.
const OpenRoutine kOpenSendIMTEServiceNotices{"SendIMTEServiceNotices",
                                              "the stage of the notices, which every user sends (Send All)", Writes{"tblIMTE_ItemsRegister"}};

// Gathers the stages in pending_ and writes them in batches. It holds only a reference to the
// recordset and reads from it at each write, so the recordset must stay open and outlive the
// writer.
class StageWriter
{
public:
    explicit StageWriter(db::Recordset& rs) : rs_(rs) { since_.start(); }
    // Writes what is left when the run ends, also when the loop is left early.
    ~StageWriter() { flush(); }
    StageWriter(const StageWriter&) = delete;
    StageWriter& operator=(const StageWriter&) = delete;

    void add(const QList<Listed>& rows)
    {
        pending_ += rows;
        // No timer runs: the age is looked at only when rows come in. Rows added after 300, 700
        // and 1200 ms are all written with the third call.
        if (since_.elapsed() >= 1000)
            flush();
    }

    void flush()
    {
        if (pending_.isEmpty())
            return;
        const Permit permit = kOpenSendIMTEServiceNotices.open();
        // Without the permit the rows stay in pending_ and the clock is not restarted, so the next
        // add tries again.
        if (!permit)
            return;
        try {
            db::Connection& conn = gMainConnection();
            db::Transaction transaction(conn);
            // Every stage goes with the commit, each over the stage as read:
            // however many items were listed, the exchanges of a few.
            const QString stageColumn = QStringLiteral("NotificationSent");
            // The last condition ties the update to the stage as read. If an item was read at 1
            // and is now 2, the row changes only while it still holds 1; had somebody set it to 3
            // meanwhile, no row matches. The values must be given in this order: new stage, ID,
            // stage read.
            const QString sql = QStringLiteral("UPDATE tblIMTE_ItemsRegister SET NotificationSent = ? WHERE ItemID = ? AND ")
                + conn.dialect().sameValue(stageColumn, QStringLiteral("?"));
            const int idField = rs_.fieldIndex(QStringLiteral("ItemID"));
            const int stageField = rs_.fieldIndex(stageColumn);
            for (const Listed& l : std::as_const(pending_)) {
                const QVariant read = rs_.valueAt(l.row, stageField);
                // An item told at the same stage before needs no write. NULL is not taken for a
                // stage, so such an item is always written.
                if (!read.isNull() && read.toInt() == l.stage)
                    continue;
                conn.execAlongWithNext(sql, {l.stage, rs_.valueAt(l.row, idField), read});
            }
            transaction.commit();
        } catch (const std::exception&) {
            // Undone as a whole: those items keep their stages.
        }
        // Also reached after a failed write: the batch is dropped and not tried again.
        pending_.clear();
        since_.restart();
    }

private:
    db::Recordset& rs_;
    QList<Listed> pending_;
    QElapsedTimer since_;
};

}  // namespace

// The texts are joined in the order SELECT, then what IMTEServiceNoticeItems returns, then ORDER
// BY, so that function has to supply the tables behind r, t and s. The job is joined with LEFT
// JOIN to keep items without a project. The arg call fills only the ORDER BY text, so a percent
// sign in the parts before it is left alone.
QString IMTEServiceNoticesQuery(const db::SqlDialect& d, const QDateTime& now, int preNotify)
{
    return QStringLiteral(
               "SELECT r.ItemID, r.fItemTypeID, r.HolderContact, r.HolderName, r.NextServiceDue, r.LifeExpiryDate,"
               " r.CurrentStatusID, r.NotificationSent, r.ItemIdentifier, r.ItemSerialNo, r.ItemDescription,"
               " r.ItemModelNo, r.CurrentLocation, t.ItemTypeName, s.ServiceName, j.ProjectNumber, j.ProjectName")
           + IMTEServiceNoticeItems(d, now, preNotify, QStringLiteral(" LEFT JOIN tblZAV_Jobs j ON r.fProjectID = j.ProjectID"))
           + QStringLiteral(" ORDER BY %1, %2, %3, %4")
                 .arg(d.orderAsc(QStringLiteral("r.HolderContact")), d.orderAsc(QStringLiteral("r.NextServiceDue")),
                      d.orderAsc(QStringLiteral("t.ItemTypeName")), d.orderAsc(QStringLiteral("r.ItemIdentifier")));
}

bool IMTEServiceNoticesPending()
{
    return CheckOutstandingIMTEItems(-1);
}

int SendIMTEServiceNotices(int viewAnswer)
{
    ui::WaitCursor wait;
    db::Recordset rs;
    try {
        db::Connection& conn = gMainConnection();
        rs.open(conn, IMTEServiceNoticesQuery(conn.dialect(), sys::now(), gIMTEPreNotify));
        rs.setTable(QStringLiteral("tblIMTE_ItemsRegister"));
    } catch (const std::exception& error) {
        ShowError(kBatchTitle, error);
        // Nothing has been sent yet, so the count is 0.
        return 0;
    }
    // Taken once, so that a run that passes midnight judges all items by the same day.
    const QDate today = sys::today();
    const ServiceFields fields(rs);
    // One group per address, compared exactly, in the selection's order,
    // whatever the engine's collation put between its rows.
    QStringList addresses;
    // addresses keeps the order in which the groups first appear, which the hash does not. If a
    // collation that ignores case returns A, a, A, there are two groups: A with the first and
    // third row, a with the second.
    QHash<QString, QList<int>> groups;
    const int count = rs.recordCount();
    for (int row = 0; row < count; ++row) {
        try {
            const QString address = textAt(rs, row, fields.address);
            auto group = groups.find(address);
            if (group == groups.end()) {
                addresses << address;
                group = groups.insert(address, {});
            }
            group->append(row);
        } catch (const std::exception&) {
            // Left out; it keeps its stage.
        }
    }
    // A type's preferred provider, asked once per run.
    QHash<int, IMTESupplierRecord> providers;
    // Declared after the recordset it reads and before the delivery whose callbacks use it.
    // Objects are destroyed in reverse order, so the last write still finds the recordset open.
    StageWriter stages(rs);
    QuietDelivery delivery(viewAnswer, kBatchTitle);
    for (const QString& address : std::as_const(addresses)) {
        const QList<int>& rows = groups[address];
        QString holder;
        QString body = serviceBodyHead();
        QList<Listed> listed;
        for (int index = 0; index < rows.size(); ++index) {
            try {
                const ServiceRow row = readRow(rs, rows.at(index), fields);
                // The subject names the holder of the group's first row, even if later rows with
                // the same address carry another name.
                if (index == 0)
                    holder = row.holder;
                const QDate life = sys::dateFromIso(row.lifeIso);
                const QDate next = sys::dateFromIso(row.nextIso);
                QString entry;
                int stage = 1;
                // Expiry is tested first and outweighs an overdue service. The limits differ: an
                // item whose life ends today counts as expired, while one whose service falls due
                // today is not yet overdue. A missing or unreadable date is invalid and fails its
                // test, so an item with neither date ends at stage 1.
                if (life.isValid() && life <= today) {
                    entry = expiryEntry(row);
                    stage = 3;
                } else {
                    const bool overdue = next.isValid() && next < today;
                    // Items of one type share a provider, so a run with fifty items of three types
                    // asks at most three times, as long as the lookups succeed.
                    auto provider = providers.find(row.typeID);
                    if (provider == providers.end()) {
                        IMTESupplierRecord record;
                        GetIMTEPreferredSupplierDetails(row.typeID, record);
                        provider = providers.insert(row.typeID, record);
                    }
                    entry = dueEntry(row, overdue, *provider);
                    stage = overdue ? 2 : 1;
                }
                // These two steps come last so that an exception before them leaves no trace of
                // the row: an item gets a new stage only when its entry is in the message.
                body += entry + kEntryEnd;
                listed.append({rows.at(index), stage});
            } catch (const std::exception&) {
                // The row is left out and keeps its stage.
            }
        }
        // A group whose rows all failed would give a message with no items.
        if (listed.isEmpty())
            continue;
        const mail::Message message =
            noticeMessage(address, QStringLiteral("IMTE Service Notifications for ") + holder, body + serviceBodyEnd());
        // The list is captured by value because it belongs to this turn of the loop and the
        // callback may run after it has ended. A refused message ends the run for the remaining
        // holders.
        if (!delivery.hand(message, [&stages, listed] { stages.add(listed); }))
            break;
    }
    // Has to come before the count is read and while the stage writer still exists.
    delivery.finish();
    return delivery.delivered();
}

bool NotifyIMTEHolder(QWidget* parent)
{
    Q_UNUSED(parent);
    // A reference to the shared current item, not a copy, so the notice and the update below read
    // its values at that moment; only the address is fixed here.
    const IMTEItemRecord& item = gCurrentIMTEItem;
    const QString address = item.HolderContact;
    if (!IsValidEmailAddress(address)) {
        ui::msgBox(QStringLiteral("The holder contact details for the selected IMTE item are not valid."),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, kHolderTitle);
        return false;
    }
    const ui::Answer answer = ui::msgBox(QStringLiteral("Do you wish to view the notification email before sending?"),
                                         ui::Buttons::YesNoCancel, ui::Icon::Question, kHolderTitle,
                                         ui::DefaultButton::Second);
    if (answer == ui::Answer::Cancel)
        return false;
    // No next service date means no service is due (the advice); a text
    // that is no date cannot be told apart.
    IMTENoticeKind kind = ChooseIMTENoticeKind(item, IMTEToday(), gIMTEPreNotify);
    // An expiry notice does not depend on the next service date, so an unreadable one stops only
    // the other kinds.
    if (kind != IMTENoticeKind::Expiry && !item.NextService.trimmed().isEmpty() && !IMTEDate(item.NextService).isValid()) {
        ui::msgBox(QStringLiteral("Sorry, ZAV could not notify the selected User/s by email.\r\nError:(13) "
                                  "The next service date of the item is not a date."),
                   ui::Buttons::OKOnly, ui::Icon::Information, kHolderTitle);
        return false;
    }
    // The lambda writes to the outer kind by reference, so the stage stored at the end is that of
    // the message built last. A try made after midnight may give another kind than the first.
    const auto build = [&] {
        // A retry chooses the kind anew.
        kind = ChooseIMTENoticeKind(item, IMTEToday(), gIMTEPreNotify);
        IMTESupplierRecord provider;
        // For an expiry notice the provider stays blank.
        if (kind != IMTENoticeKind::Expiry)
            GetIMTEPreferredSupplierDetails(item.TypeID, provider);
        const IMTEHolderNotice notice = BuildIMTEHolderNotice(item, item.HolderName, kind, provider);
        // The notice's subject carries the prefix the frame puts in front.
        return noticeMessage(address, notice.subject.mid(kSubjectPrefix.size()), notice.body);
    };
    // A message that did not go leaves the item's stage as it was.
    if (!handOverRequest(build, int(answer), kHolderTitle))
        return false;
    // Over the stage the grid row showed: another notice meanwhile stays.
    UpdateIMTENotification(item.ItemID, int(kind), item.NotificationSent);
    return true;
}

}  // namespace zav
