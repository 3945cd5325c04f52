#include "platform/ui/BesideWork.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>

using namespace zav::ui;

namespace {

// Work that lasts until it is cancelled: the window thread answers all the
// while, the box says what goes on, and Cancel ends the work.
TEST(BesideWork, TheWindowAnswersAndCancelEndsTheWork)
{
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    QString title;
    QString text;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!box || ticks < 5)
            return;
        canceller.stop();
        title = box->windowTitle();
        text = box->labelText();
        EXPECT_EQ(box->objectName(), QStringLiteral("dlgWork"));
        QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
    });
    canceller.start(20);
    bool cancelled = false;
    std::thread::id ranOn;
    runBeside(
        [&](const std::atomic<bool>& cancel) {
            ranOn = std::this_thread::get_id();
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!cancel && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            cancelled = cancel;
        },
        {QStringLiteral("Zavora - Work"), QStringLiteral("Working on plan.docx ..."), QStringLiteral("dlgWork")}, nullptr,
        50);
    EXPECT_TRUE(cancelled);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(title, QStringLiteral("Zavora - Work"));
    EXPECT_EQ(text, QStringLiteral("Working on plan.docx ..."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box has gone";
}

// Short work shows no box at all.
TEST(BesideWork, ShortWorkShowsNoBox)
{
    bool boxSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { boxSeen = boxSeen || QApplication::activeModalWidget(); });
    watch.start(1);
    int done = 0;
    for (int i = 0; i < 20; ++i)
        runBeside([&](const std::atomic<bool>&) { ++done; }, {QStringLiteral("t"), QStringLiteral("x"), QString()});
    EXPECT_EQ(done, 20);
    EXPECT_FALSE(boxSeen);
}

// What the work throws, an exhausted memory too, does not end the program:
// the caller gets it once the work has ended.
TEST(BesideWork, WhatTheWorkThrowsReachesTheCaller)
{
    EXPECT_THROW(runBeside([](const std::atomic<bool>&) { throw std::bad_alloc(); },
                           {QStringLiteral("t"), QStringLiteral("x"), QString()}),
                 std::bad_alloc);
    try {
        runBeside([](const std::atomic<bool>&) { throw std::runtime_error("the file is damaged"); },
                  {QStringLiteral("t"), QStringLiteral("x"), QString()});
        ADD_FAILURE() << "nothing reached the caller";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the file is damaged");
    }
    int done = 0;
    runBeside([&](const std::atomic<bool>&) { ++done; }, {QStringLiteral("t"), QStringLiteral("x"), QString()});
    EXPECT_EQ(done, 1) << "the next work runs as before";
}

// Before the box is up a click starts nothing: no second command runs
// inside the wait. After the work it counts again.
TEST(BesideWork, ClicksWaitForTheWork)
{
    QPushButton button(QStringLiteral("Print"));
    button.show();
    int clicked = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicked; });
    QTimer::singleShot(20, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
    runBeside([](const std::atomic<bool>&) { std::this_thread::sleep_for(std::chrono::milliseconds(200)); },
              {QStringLiteral("t"), QStringLiteral("x"), QString()}, nullptr, 5000);
    EXPECT_EQ(clicked, 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked, 1);
}

}  // namespace
