/*
 * Reads and stores the scope and expiry of ISO certificates and keeps the certificate pictures as
 * numbered files. A window first reads the exact row with ReadISOCertificateRow and passes it to
 * SaveISOCertificate, which checks it against the stored one inside a transaction. For the
 * pictures the files are the only record: a slot is in use while its file exists, and adding,
 * removing and listing all start from that. Each change asks its LevelLimit for a permit before it
 * touches anything, and database errors end in a box and a plain return value.
 */
#include "compliance/Certificates.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/FileOps.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"

#include <QFileInfo>

namespace zav {

namespace {

const QString kCertificateTitle = QStringLiteral("ZAV - Get ISO Certificate");

QDate storedDate(const QVariant& value)
{
    if (value.isNull())
        return {};
    // The first ten characters drop a time of day: "2025-06-30 00:00:00" is read as 2025-06-30.
    // Text in another form gives an invalid date, as null does.
    const QString text = value.toString().left(10);
    return QDate::fromString(text, Qt::ISODate);
}

// A path with the records root's trailing separator, whatever form it holds.
QString inFolder(const QString& folder, const QString& name)
{
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder gets no separator, since "/name" would point to the root of the file system.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + name;
}

}  // namespace

ISOCertificate GetISOCertificate(int officeID, int systemID)
{
    ISOCertificate certificate;
    // Set before the query, so that a missing row, an unusable date and a failure all leave
    // today's date.
    certificate.expiry = sys::today();
    try {
        db::Recordset rs;
        // Negative ids stand for all and sort last in descending order. For office 3 and system 2
        // the rows (3, 2), (3, -1), (-1, 2) and (-1, -1) come in this order, and the first one
        // found is taken.
        rs.open(gMainConnection(),
                QStringLiteral("SELECT * FROM tblZAV_ISOCertification WHERE (fOfficeID < 0 OR fOfficeID = ?)"
                               " AND (fSystemID < 0 OR fSystemID = ?) ORDER BY fOfficeID DESC, fSystemID DESC"),
                {officeID, systemID});
        if (!rs.eof()) {
            certificate.scope = rs.text(QStringLiteral("CertificateScope"));
            const QDate expiry = storedDate(rs.value(QStringLiteral("CertificateExpiry")));
            if (expiry.isValid())
                certificate.expiry = expiry;
        }
    } catch (const std::exception& error) {
        ShowError(kCertificateTitle, error);
        ClearConnectionErrors();
    }
    return certificate;
}

const LevelLimit kSaveISOCertificate{"SaveISOCertificate", kLevelAdministrator,
                                     Writes{"tblZAV_ISOCertification"}.deletingFrom({"tblZAV_ISOCertification"})};

// Looks for these ids alone, without the fallback of GetISOCertificate: a save must not take an
// all-locations row for the row of one office.
RowAsRead ReadISOCertificateRow(int officeID, int systemID)
{
    return ReadRowAsRead(QStringLiteral("tblZAV_ISOCertification"),
                         {{QStringLiteral("fOfficeID"), officeID}, {QStringLiteral("fSystemID"), systemID}});
}

bool SaveISOCertificate(int officeID, int systemID, const QString& scope, const QDate& expiry, RowAsRead& read)
{
    const Permit permit = kSaveISOCertificate.open(kCertificateTitle);
    if (!permit)
        return false;
    // Undone with the transaction: the row stays as the window read it.
    const RowAsRead before = read;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        const QVariantMap key{{QStringLiteral("fOfficeID"), officeID}, {QStringLiteral("fSystemID"), systemID}};
        // No row shown for these ids: one added meanwhile is another user's.
        if (read.row.isEmpty())
            read.row = {{QStringLiteral("fOfficeID"), officeID},
                        {QStringLiteral("fSystemID"), systemID},
                        {QStringLiteral("CertificateScope"), QVariant()},
                        {QStringLiteral("CertificateExpiry"), QVariant()}};
        if (scope.trimmed().isEmpty()) {
            // Removed only as shown: one renewed meanwhile stays, named by
            // the scope the window showed.
            const QString shown = read.value(QStringLiteral("CertificateScope")).toString().trimmed();
            // When this gives false, the function leaves without a commit and still reports
            // success, so a blank scope where no row is stored counts as done.
            if (!DeleteRowAsRead(conn, QStringLiteral("tblZAV_ISOCertification"), key, read,
                                 ChangedBeforeDeleteText(shown.isEmpty() ? QStringLiteral("The ISO certificate")
                                                                         : QStringLiteral("The ISO certificate \"%1\"")
                                                                               .arg(shown)))) {
                read = RowAsRead();
                return true;
            }
            read = RowAsRead();
        } else {
            RowSave save(conn, QStringLiteral("tblZAV_ISOCertification"), key, read);
            save.rs().setValue(QStringLiteral("CertificateScope"), scope);
            // An invalid expiry is stored as NULL, which GetISOCertificate later shows as today.
            save.rs().setValue(QStringLiteral("CertificateExpiry"), expiry.isValid() ? QVariant(expiry) : QVariant());
            save.update();
        }
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        // After another user's change, read keeps what RowSave put there; after other failures it
        // goes back to the copy, as nothing was committed.
        if (!read.changedMeanwhile)
            read = before;
        ShowError(kCertificateTitle, error);
        ClearConnectionErrors();
        return false;
    }
}

QString CertificatePicturePath(int slot)
{
    return inFolder(gGraphicsRecordsPath, QStringLiteral("ISO_Certificate_%1.jpg").arg(slot));
}

QList<int> CertificateSlotsInUse()
{
    QList<int> used;
    // The folder is looked at on each call, so a file added or deleted by other means counts at
    // the next one.
    for (int slot = 0; slot < kCertificateSlots; ++slot)
        if (QFileInfo(CertificatePicturePath(slot)).isFile())
            used << slot;
    return used;
}

// The certificate pictures are an Administrator's (the dashboard shows him
// alone their buttons): another user's start takes nothing over.
const LevelLimit kCopyOldCertificateGraphics{"CopyOldCertificateGraphics", kLevelAdministrator, Writes::filesOnly()};

void CopyOldCertificateGraphics()
{
    // Asks without a box, because this runs at every dashboard load and most users need not hear
    // of it.
    const Permit permit = kCopyOldCertificateGraphics.openQuietly();
    if (!permit)
        return;
    const char* const oldNames[] = {"ISO-9001.jpg", "ISO-4801.jpg", "ISO-14001.jpg"};
    for (int slot = 0; slot < 3; ++slot) {
        // The place of a name in the list is the slot it is copied to.
        const QFileInfo old(inFolder(gImprovementRecordsPath, QLatin1String(oldNames[slot])));
        if (old.isFile() && !old.isHidden())
            CopyFileOrFolder(old.filePath(), CertificatePicturePath(slot), kAttrNormal, true);
    }
}

const LevelLimit kAddCertificatePicture{"AddCertificatePicture", kLevelAdministrator, Writes::filesOnly()};
const LevelLimit kRemoveCertificatePicture{"RemoveCertificatePicture", kLevelAdministrator, Writes::filesOnly()};

int AddCertificatePicture(const QString& source)
{
    const Permit permit = kAddCertificatePicture.open(QStringLiteral("ZAV - Add ISO Certificate Graphic"));
    if (!permit)
        return -1;
    const QList<int> used = CertificateSlotsInUse();
    int slot = 0;
    // Fills gaps first: with slots 0, 1 and 3 in use the new picture goes to slot 2.
    while (slot < kCertificateSlots && used.contains(slot))
        ++slot;
    const QFileInfo chosen(source);
    // In lower case, so that "JPG" passes too. A .jpeg file is stored under the slot's .jpg name
    // like the others.
    const QString suffix = chosen.suffix().toLower();
    if (slot >= kCertificateSlots || !chosen.isFile() || (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg")))
        return -1;
    if (!CopyFileOrFolder(chosen.filePath(), CertificatePicturePath(slot), kAttrNormal, true))
        return -1;
    return slot;
}

bool RemoveCertificatePicture(int slot)
{
    // An impossible slot is refused before the permit is asked for, so it brings up no box.
    if (slot < 0 || slot >= kCertificateSlots)
        return false;
    const Permit permit = kRemoveCertificatePicture.open(QStringLiteral("ZAV - Remove ISO Certificate Graphic"));
    if (!permit)
        return false;
    const QString path = CertificatePicturePath(slot);
    if (QFileInfo(path).isFile())
        DeleteFileOrFolder(path, true);
    // Success means that the file is gone, so a slot that was already empty gives true.
    return !QFileInfo(path).exists();
}

}  // namespace zav
