/*
 * Checks the program's cursor setting and its event pump against what Qt itself reports.
 * SetScreenCursor goes through Screen, and each step is compared both with Screen::Cursor and with
 * the override cursor of QGuiApplication. That state belongs to the whole process, so the cursor
 * tests have to start from crDefault and the fixture puts it back after each one.
 */
#include "kernel/base/gui/ScreenCursor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

namespace screencursortest {

namespace {

Qt::CursorShape overrideShape()
{
    // Qt gives a null pointer while no override is set; LastCursor stands for that, as no test
    // here expects it as a shape.
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::LastCursor;
}

class ScreenCursorTest : public ::testing::Test
{
protected:
    void TearDown() override { Screen::SetCursor(crDefault); }
};

TEST_F(ScreenCursorTest, SetAndRestoreOneLevel)
{
    ASSERT_EQ(Screen::Cursor(), crDefault);
    SetScreenCursor(crHourGlass);
    EXPECT_EQ(Screen::Cursor(), crHourGlass);
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);
    SetScreenCursor(-1);
    EXPECT_EQ(Screen::Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A second call before restoring overwrites the remembered cursor.
    SetScreenCursor(crHourGlass);
    SetScreenCursor(crCross);
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
    SetScreenCursor(-1);
    EXPECT_EQ(Screen::Cursor(), crHourGlass);
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);
}

TEST_F(ScreenCursorTest, RegisteredCursorsOfTheProgram)
{
    Screen::RegisterCursor(7, QCursor(Qt::OpenHandCursor));
    SetScreenCursor(7);
    EXPECT_EQ(overrideShape(), Qt::OpenHandCursor);
    EXPECT_EQ(Screen::CursorImage(crHandPoint).shape(), Qt::PointingHandCursor);
}

TEST(ProcessMessages, RunsPendingEventsOnlyAfterTheInterval)
{
    int runs = 0;
    auto post = [&] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ++runs; }, Qt::QueuedConnection);
    };
    post();
    ProcessMessagesPeriodically(0);
    EXPECT_EQ(runs, 1);
    post();
    ProcessMessagesPeriodically(60000);  // processed a moment ago
    EXPECT_EQ(runs, 1);
    // The event held back above is still queued, so a negative interval runs it and the count goes
    // from 1 to 2.
    ProcessMessagesPeriodically(-1);
    EXPECT_EQ(runs, 2);
}

} // namespace

} // namespace screencursortest
