/*
 * Draws and runs a frameless start-up window whose pictures are painted in code, with no image
 * files. The constructor replaces any earlier splash, lays out the labels, starts a timer and puts
 * an event filter on the whole application. Two paths lead to the same closing routine: the timer
 * running out, and the filter seeing a modal window appear. Closing leads to deletion, and the
 * destructor clears the shared pointer that instance() hands out, so callers must expect null once
 * the splash has gone.
 */
#include "shell/frmZAVSplash.h"

#include "core/FileServices.h"
#include "core/StartUp.h"
#include "platform/sys/Clock.h"
#include "shell/ShellUi.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace zav {

namespace {

// The current splash, or null. Only the constructor and the destructor change it.
frmZAVSplash* g_splash = nullptr;

QPixmap splashPicture(int width, int height)
{
    QPixmap picture(width, height);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0.0, QColor(31, 78, 121));
    gradient.setColorAt(1.0, QColor(90, 140, 190));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(height / 5);
    painter.setFont(font);
    // Cutting height / 6 off the bottom lifts the centred title by half of that. The subtitle's
    // rectangle loses height / 4 at the top and so sinks by height / 8. In a picture 240 high the
    // title centres at 100 and the subtitle at 150.
    painter.drawText(picture.rect().adjusted(0, 0, 0, -height / 6), Qt::AlignCenter, QStringLiteral("Zavora"));
    font.setBold(false);
    // The subtitle shrinks until it fits the picture with a margin each side.
    const QString subtitle = QStringLiteral("Integrated Quality, Safety, Environment & Risk Management");
    int size = height / 16;
    font.setPixelSize(size);
    // The limit is 90% of the width, so a picture 400 wide allows 360 and leaves 20 each side. The
    // loop also stops at 6 pixels, even if the text is still too wide, so that the size cannot run
    // down to nothing.
    while (size > 6 && QFontMetrics(font).horizontalAdvance(subtitle) > width * 9 / 10)
        font.setPixelSize(--size);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, height / 4, 0, 0), Qt::AlignCenter, subtitle);
    return picture;
}

// The background: white, with the product's band and mark on the left.
QPixmap bandPicture(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const int band = shellui::px(1380);
    painter.fillRect(0, 0, band, height, QColor(255, 128, 0));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(band * 2 / 3);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, band, band + band / 2), Qt::AlignCenter, QStringLiteral("Z"));
    painter.setPen(QColor(128, 128, 128));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so without
    // the -1 the right and bottom edges would fall outside the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

}  // namespace

frmZAVSplash* frmZAVSplash::instance()
{
    return g_splash;
}

frmZAVSplash::frmZAVSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The old splash goes before the new one is recorded: its destructor sets g_splash to null,
    // which would otherwise wipe out the new pointer.
    delete g_splash;
    g_splash = this;
    setObjectName(QStringLiteral("frmZAVSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    shellui::setBackground(this, Qt::white);
    const QSize size(shellui::px(8325), shellui::px(6585));
    setFixedSize(size);
    const QRect screen = shellui::screenPixels();
    move(screen.center() - QPoint(size.width() / 2, size.height() / 2));

    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("imgBackground"));
    background->setGeometry(rect());
    background->setScaledContents(true);
    background->setPixmap(bandPicture(size.width(), size.height()));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgSplash"));
    // The picture starts at 1500 twips, just right of the 1380 twip band painted by bandPicture,
    // so the band stays visible.
    picture->setGeometry(shellui::px(1500), shellui::px(120), shellui::px(6690),
                         shellui::px(4935));
    picture->setScaledContents(true);
    picture->setPixmap(splashPicture(picture->width(), picture->height()));

    auto* footer = new QLabel(this);
    footer->setObjectName(QStringLiteral("lblNotice"));
    footer->setAlignment(Qt::AlignCenter);
    footer->setGeometry(shellui::px(1920), shellui::px(6330), shellui::px(5655), shellui::px(255));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    footer->setFont(font);
    footer->setText(QStringLiteral("Version %1   \u00a9 2009-%2 Orlix. All rights reserved.")
                        .arg(GetVersionText())
                        .arg(sys::today().year()));

    tmrClose_ = new QTimer(this);
    tmrClose_->setObjectName(QStringLiteral("tmrClose"));
    tmrClose_->setInterval(3000);
    connect(tmrClose_, &QTimer::timeout, this, [this] { tmrClose_Timer(); });
    tmrClose_->start();
    // Staying on top, the splash would hide a question asked while the main
    // window loads.
    qApp->installEventFilter(this);
}

frmZAVSplash::~frmZAVSplash()
{
    // Clears the pointer only if it still refers to this object, so a splash that is no longer the
    // current one cannot unregister another.
    if (g_splash == this)
        g_splash = nullptr;
}

void frmZAVSplash::Form_Activate()
{
    SetWindowTopmost(this, QStringLiteral("SET"));
}

bool frmZAVSplash::event(QEvent* event)
{
    // The topmost state is set again at each activation, before the base class handles the event.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

bool frmZAVSplash::eventFilter(QObject* watched, QEvent* event)
{
    // The filter receives the events of every object in the application, so the cheap type test
    // comes first, and isWidgetType() must hold before the cast below is valid. The splash's own
    // Show is left out.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->isModal())
            tmrClose_Timer();
    }
    // The event is passed on, so the modal window still shows normally. Using this object here is
    // still valid after a close, because WA_DeleteOnClose defers the deletion to the event loop.
    return QWidget::eventFilter(watched, event);
}

void frmZAVSplash::tmrClose_Timer()
{
    // The timer repeats, so it is stopped first; otherwise it could fire again before the deferred
    // deletion takes place.
    tmrClose_->stop();
    close();
}

}  // namespace zav
