#pragma once

#include "core/RowAsRead.h"

#include <QDate>
#include <QList>
#include <QString>

// ISO certificates: the scope and expiry kept per office location and
// management system (-1 standing for all of either), and the up to eight
// certificate pictures beside the dashboard's panels.
namespace zav {

struct ISOCertificate
{
    QString scope;  // "" when no row applies
    QDate expiry;   // today when no row applies or the stored date is none
};

// The certificate that applies: the exact location before an all-locations
// row, within each the exact system before an all-systems row. A failure
// shows its box ("ZAV - Get ISO Certificate") and gives the empty one.
ISOCertificate GetISOCertificate(int officeID, int systemID);

// The row of exactly these ids as stored (empty when there is none), read
// when the window shows the certificate, for its save.
RowAsRead ReadISOCertificateRow(int officeID, int systemID);

// Stores the scope (as typed) and expiry for exactly these ids, against the
// row as the window read it (then the row as written): another user's change
// to the same field meanwhile is refused with a box, never overwritten. A
// scope of blanks deletes the row, or stores nothing where there is none.
// Administrators only. False when nothing could be stored (after a box).
bool SaveISOCertificate(int officeID, int systemID, const QString& scope, const QDate& expiry, RowAsRead& read);

// --- pictures ----------------------------------------------------------------

inline constexpr int kCertificateSlots = 8;

// gGraphicsRecordsPath + "ISO_Certificate_<slot>.jpg".
QString CertificatePicturePath(int slot);
// The slots whose file exists (hidden files too), in slot order.
QList<int> CertificateSlotsInUse();
// The pictures of older installations, "ISO-9001.jpg", "ISO-4801.jpg" and
// "ISO-14001.jpg" in the improvement records, copied over slots 0 to 2
// while they exist (a hidden old file does not count).
void CopyOldCertificateGraphics();
// Copies the chosen JPEG file into the first free slot: its slot, or -1
// when none is free, the file is missing or not a JPEG picture, or the copy
// failed. Administrators only (-1 after the box).
int AddCertificatePicture(const QString& source);
// Deletes a slot's picture into the desktop's trash. Administrators only.
bool RemoveCertificatePicture(int slot);

}  // namespace zav
