/*
 * Converts between twips and pixels, measures the primary screen, sets the application-wide mouse
 * pointer and reads or paints small details of widgets. Both conversions ask for the screen's
 * vertical DPI on each call, so nothing is cached between them. The pointer functions share Qt's
 * stack of override cursors, and a new entry is pushed only when that stack is empty.
 */
#include "shell/ShellUi.h"

#include "platform/ui/Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace zav::shellui {

namespace {

int dpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int value = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    // A DPI that rounds to zero or less is replaced by 96, so the conversions get a positive
    // scale.
    return value > 0 ? value : 96;
}

}  // namespace

int px(double twipsValue)
{
    return ui::twipsToPixels(twipsValue, dpi());
}

int twips(int pixels)
{
    return ui::pixelsToTwips(pixels, dpi());
}

QRect screenPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

int screenWidthTwips()
{
    return twips(screenPixels().width());
}

int screenHeightTwips()
{
    return twips(screenPixels().height());
}

void screenPointer(Qt::CursorShape shape)
{
    // Changing the top entry instead of pushing another keeps the stack from growing when shapes
    // are set in a row.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(shape));
    else
        QApplication::setOverrideCursor(QCursor(shape));
}

void screenHourglass()
{
    screenPointer(Qt::WaitCursor);
}

void screenDefaultPointer()
{
    // Empties the whole stack, including entries pushed elsewhere.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QString arrayName(const QString& name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

void setBackground(QWidget* widget, const QColor& colour)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A child widget does not paint its Window colour by itself; auto-fill makes it do so.
    widget->setAutoFillBackground(true);
}

QColor background(const QWidget* widget)
{
    return widget ? widget->palette().color(QPalette::Window) : QColor();
}

QIcon productIcon()
{
    QIcon icon;
    for (int side : {16, 32, 64}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(255, 128, 0));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(picture.rect().adjusted(1, 1, -1, -1));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setBold(true);
        // Integer division gives letters of 10, 21 and 42 pixels.
        font.setPixelSize(side * 2 / 3);
        painter.setFont(font);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Z"));
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

}  // namespace zav::shellui
