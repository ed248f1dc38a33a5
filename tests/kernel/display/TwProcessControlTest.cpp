// The progress tool window over the real process control with a pinned
// clock, offscreen.
#include "kernel/display/TwProcessControl.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/display/OverlayDoubles.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/forms/HtmlReport.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QToolBar>
#include <gtest/gtest.h>

namespace twprocesscontroltest {

namespace {

using namespace karbo::test;

// The clock given to the process control counts nanoseconds, so tests advance Now in multiples of
// this.
constexpr int64_t Ms = 1000000; // nanoseconds

QString u(const char* s) { return QString::fromUtf8(s); }

class TSizedCfg : public ICfgMgr
{
public:
    int32_t GetControlSize() override { return Size; }
    int32_t Size = 100;
};

// Time stands still here unless a test adds to Now, so the expected durations and refreshes don't
// depend on how fast the machine runs.
class TwProcessControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetAppState(2);
        // The process control is on Map before the window is made, because by the end of SetUp the
        // window must have put its hook into Process->OnRefreshWindow.
        Map->SetProcessControl(Process);
        Map->SetCfg(Cfg);
        Window = TMapToolWindow::Create<TTwProcessControl>(&Main);
    }
    void TearDown() override
    {
        // Window may be null by now, and deleting null does nothing. It goes while Main, Process
        // and Cfg still exist. The cursor outlives the fixture, so it is put back for the next
        // test.
        delete Window;
        ResetAppState(2);
        Screen::SetCursor(crDefault);
    }

    TOverlayRegistry Registry;
    int64_t Now = 1000 * Ms;
    // The lambda reads Now through this at each call, so a plain addition to Now moves the
    // process's time. Process must not ask for the time once the fixture is gone.
    std::shared_ptr<TProcessControlMgr> Process = std::make_shared<TProcessControlMgr>([this] { return Now; });
    std::shared_ptr<TSizedCfg> Cfg = std::make_shared<TSizedCfg>();
    QMainWindow Main;
    TTwProcessControl* Window = nullptr;
};

TEST_F(TwProcessControl, ItsCaptionCommandsAndPlace)
{
    EXPECT_EQ(Window->ToolWin()->windowTitle(), u("Průběh kreslení"));
    EXPECT_EQ(Window->ImageIndex, 533);
    EXPECT_EQ(Window->A_ProcessInfo->objectName(), QStringLiteral("A_ProcessInfo"));
    EXPECT_EQ(Window->A_ProcessInfo->text(), QStringLiteral("Informace"));
    EXPECT_EQ(Window->A_ProcessInfo->toolTip(), u("Informace o průběhu kreslení / identifikace"));
    EXPECT_EQ(Window->A_ProcessAbort->objectName(), QStringLiteral("A_ProcessAbort"));
    EXPECT_EQ(Window->A_ProcessAbort->text(), u("Přerušit"));
    EXPECT_EQ(Window->A_ProcessAbort->toolTip(), u("Přerušit kreslení / identifikaci"));
    const QList<QAction*> bar = Window->ToolBar->actions();
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0], Window->A_ProcessInfo);
    EXPECT_TRUE(bar[1]->isSeparator());
    EXPECT_EQ(bar[2], Window->A_ProcessAbort);
    Window->SetProperties();
    EXPECT_EQ(Window->DockPlaces(), int(Qt::AllDockWidgetAreas));
    EXPECT_EQ(Window->CurrentDock(), 3);
    EXPECT_FALSE(Window->DefaultVisible);
    EXPECT_FALSE(Window->ToolVisible());
    EXPECT_TRUE(Window->ToolWin()->Resizeable);
}

TEST_F(TwProcessControl, TheCommandsFollowFlag2AndTheLabelTheProcess)
{
    EXPECT_TRUE(Window->A_ProcessInfo->isEnabled());
    EXPECT_FALSE(Window->A_ProcessAbort->isEnabled());
    Process->Start(u("Kreslení - okno č. 1"));
    Process->StartLayer(u("Aplikační soubory"));
    // The process brought the window up to date through its hook.
    EXPECT_FALSE(Window->A_ProcessInfo->isEnabled());
    EXPECT_TRUE(Window->A_ProcessAbort->isEnabled());
    EXPECT_FALSE(Window->Progress->isHidden());
    EXPECT_EQ(Window->Text->text(), u("Aplikační soubory 0"));
    Now += 200 * Ms;
    // The clock has moved 200 ms since the layer started, longer than the tenth of a second that
    // holds refreshes back, so this increment reaches the label at once.
    Process->Increment(1500);
    EXPECT_EQ(Window->Text->text(), u("Aplikační soubory 1 500"));
    // 200 + 1250 = 1450 ms since Start, which the label gives as 1,45 s.
    Now += 1250 * Ms;
    Process->Stop();
    EXPECT_TRUE(Window->A_ProcessInfo->isEnabled());
    EXPECT_FALSE(Window->A_ProcessAbort->isEnabled());
    EXPECT_TRUE(Window->Progress->isHidden());
    EXPECT_EQ(Window->Progress->value(), 0);
    EXPECT_EQ(Window->Progress->maximum(), 0); // the moving bar
    EXPECT_EQ(Window->Text->text(), u("Kreslení - okno č. 1 - 1,45 s"));
}

TEST_F(TwProcessControl, ManyIncrementsWithinATenthOfASecondRefreshOnce)
{
    Process->Start(u("Kreslení"));
    Process->StartLayer(u("Ulice"));
    EXPECT_EQ(Window->Text->text(), u("Ulice 0"));
    // Fifty steps of 1 ms end 50 ms after the refresh made by StartLayer. The process counts to
    // 50, but the label must still say 0.
    for (int i = 0; i < 50; ++i) {
        Now += Ms;
        Process->Increment(1);
    }
    EXPECT_EQ(Window->Text->text(), u("Ulice 0"));
    // 50 + 60 = 110 ms since the last refresh, so the next increment is let through. It shows the
    // whole count, 50 + 1 = 51, so the held back increments are not lost.
    Now += 60 * Ms;
    Process->Increment(1);
    EXPECT_EQ(Window->Text->text(), u("Ulice 51"));
    Process->Stop();
}

TEST_F(TwProcessControl, AbortSetsTheRequestAndInfoShowsTheReport)
{
    Process->Start(u("Identifikace - okno č. 2"));
    Process->StartLayer(u("Aplikační soubory"));
    Window->A_ProcessAbort->trigger();
    EXPECT_TRUE(Process->Aborted());
    // The information command is disabled while the process runs, so the process is stopped before
    // the report is asked for.
    Process->Stop();
    const auto saved = THtmlReport::ShowWindow;
    QString title;
    QString page;
    // Stands in for the report window: the title is kept and the file is read during the call. The
    // lambda refers to locals of this test, so the saved function must be back before they go out
    // of scope.
    THtmlReport::ShowWindow = [&](const QString& Title, const QString& FileName, const QStringList&) {
        title = Title;
        QFile file(FileName);
        if (file.open(QIODevice::ReadOnly))
            page = AnsiDecode(file.readAll());
    };
    Window->A_ProcessInfo->trigger();
    THtmlReport::ShowWindow = saved;
    EXPECT_EQ(title, u("Časový průběh"));
    EXPECT_TRUE(page.contains(u("<p><b>Přerušeno uživatelem!</b></p>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Identifikace - okno")));
}

TEST_F(TwProcessControl, TheHeightFollowsTheControlSize)
{
    Window->RefreshCfg();
    EXPECT_EQ(Window->minimumHeight(), 25);
    EXPECT_EQ(Window->height(), 25);
    EXPECT_EQ(Window->minimumWidth(), 100);
    EXPECT_EQ(Window->Text->font().pointSize(), 8);
    // The window shares this object but takes the new size over in RefreshCfg. At 150 the font
    // grows from 8 to 8 * 1.5 = 12 points.
    Cfg->Size = 150;
    Window->RefreshCfg();
    // 28.5 rounds to even.
    EXPECT_EQ(Window->minimumHeight(), 34);
    EXPECT_EQ(Window->height(), 34);
    EXPECT_EQ(Window->Text->font().pointSize(), 12);
}

TEST_F(TwProcessControl, TheWidthStaysWhateverTheTextSays)
{
    Process->Start(u("Kreslení - okno č. 1"));
    Process->StartLayer(u("G"));
    Window->UpdateControls();
    const int shortText = Window->sizeHint().width();
    const int shortMinimum = Window->minimumSizeHint().width();
    Process->StartLayer(u("Grafické soubory, vrstva s velmi dlouhým názvem, který se do okna nevejde"));
    Process->Increment(123456);
    // The clock doesn't move in this test, so the increment alone would be held back. The direct
    // call puts the long text with its count into the label before the hints are measured.
    Window->UpdateControls();
    EXPECT_EQ(Window->sizeHint().width(), shortText);
    EXPECT_EQ(Window->minimumSizeHint().width(), shortMinimum);
    Process->Stop();
}

TEST_F(TwProcessControl, AWindowThatIsGoneIsNotCalled)
{
    EXPECT_TRUE(bool(Process->OnRefreshWindow));
    delete Window;
    // Set to null so that TearDown doesn't delete the window a second time.
    Window = nullptr;
    EXPECT_FALSE(bool(Process->OnRefreshWindow));
    // With the hook empty, a whole run of the process must pass without a call into the deleted
    // window.
    Process->Start(u("Kreslení"));
    Process->StartLayer(u("Ulice"));
    Process->Stop();
}

} // namespace

} // namespace twprocesscontroltest
