/*
 * Shows the certificate pictures stacked beside the dashboard's panels and lets the user add,
 * choose and remove them. Widgets are looked up by object name on each call, and no choice is
 * stored: the height at which the two buttons stand is the choice. A load stacks the visible
 * labels and leaves the buttons under the last one, a click on a label moves them under that one,
 * and the remove button works out from their height which picture is meant. Set-up wires the
 * widgets once, then takes over old pictures before the load that shows them.
 */
#include "compliance/CertificatePictures.h"

#include "compliance/Certificates.h"
#include "core/AccessRights.h"
#include "core/Globals.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "shell/frmZAV.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QStyle>

#include <cmath>

namespace zav {

namespace {

// Twips of the column, as the dashboard was designed.
constexpr int kFirstTop = 120;
// A pitch of 960 twips leaves 60 between two pictures of 900.
constexpr int kPitch = 960;
// Both button offsets count from the top of a picture. They may differ, but each must stay nearer
// to one kPitch than to none or two, or ChosenCertificatePosition rounds to a neighbour.
constexpr int kButtonsBelowLoad = 1000;
constexpr int kButtonsBelowClick = 880;
constexpr int kPictureWidth = 1000;
constexpr int kPictureHeight = 900;

// Null when the dashboard has no label of that name, so callers test the result before they use
// it.
QLabel* picture(const frmZAV& dashboard, int slot)
{
    return dashboard.findChild<QLabel*>(QStringLiteral("imgCert(%1)").arg(slot));
}

QPushButton* button(const frmZAV& dashboard, int index)
{
    return dashboard.findChild<QPushButton*>(QStringLiteral("btnCertificates(%1)").arg(index));
}

// The vertical DPI serves for widths and x positions too, so both directions share one scale.
int px(const QWidget* widget, int twips)
{
    return ui::twipsToPixels(twips, widget->logicalDpiY());
}

int twipsOf(const QWidget* widget, int pixels)
{
    return ui::pixelsToTwips(pixels, widget->logicalDpiY());
}

// A certificate with its seal, and a plus: the button adds a certificate's
// picture. A picture or a page with a plus alone reads as "new".
QIcon addPictureIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Coordinates are on a grid of 16 units, whatever the size: at 24 pixels u is 1.5, and the
        // sheet's width of 13 units becomes 19.5 pixels.
        const qreal u = size / 16.0;
        // The certificate: a sheet with a border and two lines of text.
        p.setPen(QPen(QColor(70, 70, 70), u));
        p.setBrush(QColor(255, 250, 230));
        p.drawRect(QRectF(0.5 * u, 1.5 * u, 13 * u, 10 * u));
        p.setPen(QPen(QColor(150, 150, 150), u));
        p.drawLine(QPointF(2.5 * u, 4.5 * u), QPointF(11.5 * u, 4.5 * u));
        p.drawLine(QPointF(2.5 * u, 7 * u), QPointF(7 * u, 7 * u));
        // Its seal with two ribbons below.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(192, 0, 0));
        // The ribbons come before the seal, which then covers their upper ends.
        p.drawPolygon(QPolygonF({QPointF(8 * u, 10 * u), QPointF(7.5 * u, 15 * u), QPointF(9 * u, 14 * u),
                                 QPointF(10 * u, 10.5 * u)}));
        p.drawPolygon(QPolygonF({QPointF(12 * u, 10 * u), QPointF(12.5 * u, 15 * u), QPointF(11 * u, 14 * u),
                                 QPointF(10 * u, 10.5 * u)}));
        p.setPen(QPen(QColor(160, 110, 0), 0.75 * u));
        p.setBrush(QColor(243, 196, 15));
        p.drawEllipse(QPointF(10 * u, 9 * u), 2.5 * u, 2.5 * u);
        // The plus at the top corner, white-edged so that it reads over the sheet.
        p.setPen(QPen(Qt::white, 3.5 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13 * u, 0.75 * u), QPointF(13 * u, 5.25 * u));
        p.drawLine(QPointF(10.75 * u, 3 * u), QPointF(15.25 * u, 3 * u));
        // The green strokes follow both white ones; a white stroke drawn later would cut through
        // the green one it crosses.
        p.setPen(QPen(QColor(0, 128, 0), 1.75 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13 * u, 0.75 * u), QPointF(13 * u, 5.25 * u));
        p.drawLine(QPointF(10.75 * u, 3 * u), QPointF(15.25 * u, 3 * u));
        // Painting has to end before the pixmap is handed to the icon, while the painter no longer
        // holds it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void placeButtons(frmZAV& dashboard, int topTwips)
{
    for (int i = 0; i < 2; ++i)
        if (QPushButton* b = button(dashboard, i))
            b->move(b->x(), px(b, topTwips));
}

// Clicks on a picture: the buttons move under it.
class PictureClicks final : public QObject
{
public:
    // The filter is a child of the label it watches, so Qt deletes it together with the label.
    PictureClicks(frmZAV& dashboard, int slot) : QObject(picture(dashboard, slot)), dashboard_(dashboard), slot_(slot) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            imgCert_Click(dashboard_, slot_);
        // The base class answers false, so the label still gets the event.
        return QObject::eventFilter(watched, event);
    }

private:
    frmZAV& dashboard_;
    int slot_;
};

}  // namespace


void SetUpCertificatePictures(frmZAV& dashboard)
{
    const QString tips[] = {QStringLiteral("Add an ISO Certificate graphic"),
                            QStringLiteral("Remove the selected ISO Certificate graphic")};
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = button(dashboard, i);
        // Set-up runs at every dashboard load; the zavWired mark keeps a second run from
        // connecting again, which would make one click run its handler twice.
        if (!b || b->property("zavWired").toBool())
            continue;
        b->setProperty("zavWired", true);
        b->setIcon(i == 0 ? addPictureIcon() : b->style()->standardIcon(QStyle::SP_TrashIcon));
        b->setToolTip(tips[i]);
        // The buttons stand side by side at 60 and 580 twips, 40 apart. Later moves change their
        // height and keep this x.
        b->setGeometry(px(b, 60 + i * 520), px(b, kFirstTop), px(b, 480), px(b, 330));
        QObject::connect(b, &QPushButton::clicked, b, [&dashboard, i] { btnCertificates_Click(dashboard, i); });
    }
    for (int slot = 0; slot < kCertificateSlots; ++slot) {
        QLabel* image = picture(dashboard, slot);
        if (!image || image->property("zavWired").toBool())
            continue;
        image->setProperty("zavWired", true);
        image->setToolTip(QStringLiteral("ISO Certificate"));
        image->setCursor(Qt::PointingHandCursor);
        image->installEventFilter(new PictureClicks(dashboard, slot));
    }
    // Old pictures are copied first, so that the load below already finds their files.
    CopyOldCertificateGraphics();
    LoadCertificateGraphics(dashboard);
}

void LoadCertificateGraphics(frmZAV& dashboard)
{
    for (int slot = 0; slot < kCertificateSlots; ++slot) {
        QLabel* image = picture(dashboard, slot);
        if (!image)
            continue;
        image->clear();
        const QString path = CertificatePicturePath(slot);
        const QPixmap pixmap(path);
        // The file decides, not whether the picture could be read: an unreadable one keeps its
        // place in the column and can still be removed there.
        const bool used = CertificateSlotsInUse().contains(slot);
        if (used)
            image->setPixmap(pixmap);
        image->setVisible(used);
    }
    int top = kFirstTop;
    for (int slot = 0; slot < kCertificateSlots; ++slot) {
        QLabel* image = picture(dashboard, slot);
        // isHidden looks at the label's own state. isVisible would be false for every label while
        // the dashboard itself is not yet on screen.
        if (!image || image->isHidden())
            continue;
        image->setGeometry(px(image, 50), px(image, top), px(image, kPictureWidth), px(image, kPictureHeight));
        // Runs for each visible picture, and the last call stands: three pictures have their tops
        // at 120, 1080 and 2040, and the buttons end at 3040.
        placeButtons(dashboard, top + kButtonsBelowLoad);
        top += kPitch;
    }
}

int ChosenCertificatePosition(const frmZAV& dashboard)
{
    const QPushButton* remove = button(dashboard, 1);
    if (!remove)
        return 0;
    // For the second picture, top 1080, the buttons stand at 2080 after a load and at 1960 after a
    // click. Less 120 and divided by 960 that is 2.04 or 1.92, both rounded to 2, which gives
    // position 1. Buttons still at their first height would give -1, raised to 0.
    return std::max(0, int(std::lround(double(twipsOf(remove, remove->y()) - kFirstTop) / kPitch)) - 1);
}

void imgCert_Click(frmZAV& dashboard, int index)
{
    if (QLabel* image = picture(dashboard, index))
        placeButtons(dashboard, twipsOf(image, image->y()) + kButtonsBelowClick);
}

void btnCertificates_Click(frmZAV& dashboard, int index)
{
    // Turns a position in the column into a slot, since free slots leave no gap on screen: with
    // slots 0, 2 and 5 shown, position 1 is slot 2.
    QList<int> shown;
    for (int slot = 0; slot < kCertificateSlots; ++slot)
        if (QLabel* image = picture(dashboard, slot); image && !image->isHidden())
            shown << slot;
    if (index == 0) {
        const QString title = QStringLiteral("ZAV - Add ISO Certificate Graphic");
        if (shown.size() >= kCertificateSlots) {
            ui::msgBox(QStringLiteral("You can only display a maximum of 8 ISO Certificates."), ui::Buttons::OKOnly,
                       ui::Icon::Information, title);
            return;
        }
        const QString chosen = ui::openFileBox(QStringLiteral("SELECT ISO Certification Graphic"), gMyDocumentsPath,
                                               QStringLiteral("Image files (*.jpg)|*.jpg; *.JPG"));
        // An empty path means that no file was chosen.
        if (chosen.isEmpty())
            return;
        if (AddCertificatePicture(chosen) < 0) {
            ui::msgBox(QStringLiteral("Selected file could not be copied. Only .jpg files accepted."),
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
            return;
        }
        LoadCertificateGraphics(dashboard);
        return;
    }
    if (shown.isEmpty())
        return;
    if (ui::msgBox(QStringLiteral("ISO Certificate graphic will now be removed from Zavora.\r\n\r\nDo you wish to continue?"),
                   ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("ZAV - Remove ISO Certificate Graphic"))
        != ui::Answer::Yes)
        return;
    const int position = ChosenCertificatePosition(dashboard);
    // Buttons standing below the last visible picture choose none, and nothing is removed.
    if (position >= shown.size())
        return;
    if (RemoveCertificatePicture(shown[position]))
        if (QLabel* image = picture(dashboard, shown[position]))
            image->clear();
    // Loads again whether or not the removal worked: a file that is still there gets its picture
    // back, otherwise the pictures below move up.
    LoadCertificateGraphics(dashboard);
}

}  // namespace zav
