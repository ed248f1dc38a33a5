// The administration dialog over frame doubles registered into a fresh
// registry: which pages it builds, how a change on one page reaches the
// others, what it keeps in the user's configuration and when it asks the
// kernel to refresh the user interface's configuration.
#include "kernel/users/gui/SysAdminDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/EmptyRegistry.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What one registered double does and what was done to it.
struct TFrameScript
{
    QString Caption;
    // What Activate returns. With false the dialog leaves the page out without a message.
    bool Activates = true;
    bool Raises = false;
    QString Status = QStringLiteral("stav");
    // A default QSize is empty, and Activate then leaves the frame's minimum size alone.
    QSize Minimum;
    int Updates = 0;
    int Loads = 0;
    int Saves = 0;
    QString LoadSection;
    QString SaveSection;
};

class TDoubleFrame : public TAdminFrame
{
public:
    using TAdminFrame::TAdminFrame;
    // Shared with the test, which can therefore change the frame's behaviour while the dialog is
    // open and read the counters after it is gone. Frames built by later openings count on in the
    // same script. It is set only after the construction, so no constructor may use it.
    std::shared_ptr<TFrameScript> Script;

    QString Caption() const override { return Script->Caption; }
    QString StatusText() const override { return Script->Status; }
    void Update() override { ++Script->Updates; }
    bool Activate() override
    {
        // Raising comes first, so a script with Raises set never reaches its minimum size or its
        // return value.
        if (Script->Raises)
            throw Exception(QStringLiteral("tabulka chybí"));
        if (!Script->Minimum.isEmpty())
            setMinimumSize(Script->Minimum);
        return Script->Activates;
    }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        ++Script->Loads;
        Script->LoadSection = Section;
        (void)Cfg;
    }
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        ++Script->Saves;
        Script->SaveSection = Section;
        // Every double writes under the same class name in the section, so of several frames the
        // one saved last leaves its caption there. The test of the next opening relies on this.
        if (Cfg)
            Cfg->WriteString(Section + QStringLiteral("\\TDoubleFrame"), QStringLiteral("Caption"), Script->Caption);
    }
};

std::shared_ptr<TFrameScript> Register(const QString& Caption)
{
    auto script = std::make_shared<TFrameScript>();
    script->Caption = Caption;
    // What is registered is a factory and not a frame: each dialog that opens calls it with its
    // page and gets a new frame bound to the same script. The lambda holds the script by shared
    // pointer, so it lives as long as the registration.
    RegisterAdminFrame(TAdminFrameClass{QStringLiteral("TDoubleFrame"), [script](QWidget* Page) -> TAdminFrame* {
                                            auto* f = TxFrame::Embed<TDoubleFrame>(Page, 0, 0);
                                            f->Script = script;
                                            return f;
                                        }});
    return script;
}

class TCfgDouble : public ICfgMgr
{
public:
    // Hands out the same storage at each call, so what one dialog writes is there for the next one
    // opened in the test.
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    std::shared_ptr<TMapCfgStorage> Dyn = TMapCfgStorage::Create();
};

class TAdminRegistry : public TEmptyRegistry
{
public:
    ICfgMgrPtr GetCfg() const override { return Cfg; }
    // Only counts, so a test can tell whether closing the dialog asked for a refresh.
    void RefreshCfg() override { ++Refreshed; }
    std::shared_ptr<TCfgDouble> Cfg = std::make_shared<TCfgDouble>();
    int Refreshed = 0;
};

class SysAdminDlg : public testing::Test
{
protected:
    void SetUp() override
    {
        // Map is global and is what the dialog reaches the configuration through. The previous
        // registry is kept here and put back in TearDown, so that later tests don't run with this
        // one.
        FSaved = Map;
        Map = Registry;
    }
    void TearDown() override { Map = FSaved; }

    QStringList Captions(const TfrmSysAdmin& D) const
    {
        QStringList list;
        for (int i = 0; i < D.tbcAdminFrames->PageCount(); ++i)
            list << D.tbcAdminFrames->Pages(i)->Caption();
        return list;
    }
    // The dialog shown and closed, as one opening by the user.
    std::unique_ptr<TfrmSysAdmin> Open()
    {
        auto d = std::make_unique<TfrmSysAdmin>();
        d->show();
        // Lets the events posted by showing be handled before a test looks at visibility, sizes or
        // the status text.
        QApplication::processEvents();
        return d;
    }

    std::shared_ptr<TAdminRegistry> Registry = std::make_shared<TAdminRegistry>();
    TAdminFrameRegistryScope Frames;
    TShownMessages Messages;

private:
    IMapInterfacePtr FSaved;
};

TEST_F(SysAdminDlg, PagesFollowTheRegistrationAndLeaveOutFramesThatDoNotActivate)
{
    Register(QStringLiteral("Uživatelé"));
    Register(QStringLiteral("Skryté"))->Activates = false;
    Register(QStringLiteral("Vadné"))->Raises = true;
    Register(QStringLiteral("Práva"));
    // The same caption as the first page on purpose: captions do not identify pages, and both are
    // built.
    Register(QStringLiteral("Uživatelé"));
    const auto d = Open();
    EXPECT_EQ(Captions(*d), (QStringList{QStringLiteral("Uživatelé"), QStringLiteral("Práva"), QStringLiteral("Uživatelé")}));
    ASSERT_EQ(d->AdminFrames.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d->AdminFrames.at(i)->window(), d.get()) << i;
    // Of the two frames left out only the raising one is reported. Its exception ends neither the
    // building of the later pages nor the opening of the dialog.
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("Chyba inicializace administračního rámce! <br>Zpráva: tabulka chybí")});
    EXPECT_EQ(d->tbcAdminFrames->ActivePageIndex(), 0);
    EXPECT_TRUE(d->AdminFrames.at(0)->isVisible());
    EXPECT_FALSE(d->AdminFrames.at(1)->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Administrace systému"));
}

TEST_F(SysAdminDlg, WithoutPagesTheStatusIsEmptyAndClosingRefreshesNothing)
{
    Register(QStringLiteral("Skryté"))->Activates = false;
    const auto d = Open();
    EXPECT_EQ(d->tbcAdminFrames->PageCount(), 0);
    EXPECT_EQ(d->ActiveFrame(), nullptr);
    // Emits the timer's signal by name, so the test need not wait for the interval. The handler
    // has to cope with there being no active frame.
    QMetaObject::invokeMethod(d->tmrUpdateStausBar, "timeout");
    EXPECT_TRUE(d->StatusBarText().isEmpty());
    d->sbtClose->click();
    EXPECT_EQ(Registry->Refreshed, 0);
}

TEST_F(SysAdminDlg, GetAdminFrameClassBeyondTheRegistryGivesNoneAndALogLine)
{
    Register(QStringLiteral("Uživatelé"));
    karbo::test::LogCapture log;
    EXPECT_TRUE(TfrmSysAdmin::GetAdminFrameClass(0));
    // With one class registered the only valid index is 0. An index equal to the count gives an
    // empty factory and a log line that names the index, not an exception.
    EXPECT_FALSE(TfrmSysAdmin::GetAdminFrameClass(1));
    EXPECT_EQ(TfrmSysAdmin::AdminFrameClassCount(), 1);
    const QString lines = log.Lines().join(u'|');
    EXPECT_TRUE(lines.contains(QStringLiteral("GetAdminFrameClass"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("RegisteredClassNames index out of bounds (1)"))) << lines.toStdString();
}

// One step of the user's page changes and what must follow from it.
struct TPageCase
{
    const char* Name;
    bool ChangeFirst;      // the first frame reports a change before the step
    int To;                // the page the user chooses
    bool DialogChanged;    // the dialog remembers a change
    int SecondUpdates;     // Update calls of the second frame by the end
    int ThirdUpdates;      // ... of the third, which is never shown
};

void PrintTo(const TPageCase& C, std::ostream* Os) { *Os << C.Name; }

class SysAdminPages : public SysAdminDlg, public testing::WithParamInterface<TPageCase>
{
};

TEST_P(SysAdminPages, AChangeLeftBehindMakesTheOtherFramesRereadOnceWhenShown)
{
    const TPageCase& c = GetParam();
    auto first = Register(QStringLiteral("A"));
    auto second = Register(QStringLiteral("B"));
    auto third = Register(QStringLiteral("C"));
    const auto d = Open();
    if (c.ChangeFirst)
        d->AdminFrames.at(0)->SetChanged(true);
    // Changed after the opening, so the text expected further down can only have been fetched when
    // the page was changed.
    second->Status = QStringLiteral("záznamů: 2");
    d->ChangePage(c.To);
    EXPECT_EQ(d->ChangedAny(), c.DialogChanged);
    EXPECT_EQ(d->tbcAdminFrames->ActivePageIndex(), c.To);
    // Leaving a page moves the change from its frame to the dialog: the frame's own flag is
    // cleared and ChangedAny takes over. Choosing the page already shown leaves nothing, so the
    // dialog does not take the change over.
    if (c.To != 0) {
        EXPECT_FALSE(d->AdminFrames.at(0)->Changed());
        EXPECT_FALSE(d->AdminFrames.at(0)->isVisible());
    }
    // The third page is not opened, so its reread stays pending and its Update is never called.
    EXPECT_EQ(d->AdminFrames.at(2)->Updating(), c.DialogChanged);
    // Shown once more later: no second reread.
    d->ChangePage(0);
    // In the case LeavingAChange the second frame reread at its first showing, which used up its
    // pending flag. Its count therefore stays 1 after this second showing.
    d->ChangePage(c.To);
    EXPECT_EQ(second->Updates, c.SecondUpdates);
    EXPECT_EQ(third->Updates, c.ThirdUpdates);
    if (c.To == 1) {
        EXPECT_EQ(d->StatusBarText(), QStringLiteral("záznamů: 2"));
    }
    d->sbtClose->click();
    // One refresh whether the change still sits on the frame, as in ToTheCurrentPage, or was
    // already taken over by the dialog, as in LeavingAChange.
    EXPECT_EQ(Registry->Refreshed, c.ChangeFirst ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SysAdminPages,
                         testing::Values(TPageCase{"ToTheCurrentPage", true, 0, false, 0, 0},
                                         TPageCase{"LeavingAChange", true, 1, true, 1, 0},
                                         TPageCase{"LeavingNoChange", false, 1, false, 0, 0}),
                         [](const testing::TestParamInfo<TPageCase>& I) { return std::string(I.param.Name); });

TEST_F(SysAdminDlg, ClosingWithAChangeOnAPageNeverLeftRefreshesTheConfiguration)
{
    Register(QStringLiteral("A"));
    const auto d = Open();
    d->AdminFrames.at(0)->SetChanged(true);
    d->sbtClose->click();
    EXPECT_EQ(Registry->Refreshed, 1);
}

TEST_F(SysAdminDlg, TheActivePageAndEveryFramesStateComeBackAtTheNextOpening)
{
    auto first = Register(QStringLiteral("A"));
    auto second = Register(QStringLiteral("B"));
    {
        // The block destroys the first dialog before the second is opened, so the second can know
        // the page only from the stored configuration.
        const auto d = Open();
        EXPECT_EQ(first->Loads, 1);
        d->ChangePage(1);
        d->sbtClose->click();
    }
    EXPECT_EQ(first->Saves, 1);
    EXPECT_EQ(second->Saves, 1);
    EXPECT_EQ(first->SaveSection, TfrmSysAdmin::PlacementSection);
    const IMapCfgStoragePtr dyn = Registry->Cfg->Dyn;
    // The default of -1 tells a value that was never written apart from a stored page.
    EXPECT_EQ(dyn->ReadInteger(TfrmSysAdmin::PlacementSection, QStringLiteral("ActivePageIndex"), -1), 1);
    // Both frames write this key, and B remains because it is saved after A.
    EXPECT_EQ(dyn->ReadString(TfrmSysAdmin::PlacementSection + QStringLiteral("\\TDoubleFrame"), QStringLiteral("Caption"), QString()),
              QStringLiteral("B"));
    second->Status = QStringLiteral("druhá");
    const auto again = Open();
    // Two dialogs were opened and each loaded the frame's state once.
    EXPECT_EQ(second->Loads, 2);
    EXPECT_EQ(second->LoadSection, TfrmSysAdmin::PlacementSection);
    EXPECT_EQ(again->tbcAdminFrames->ActivePageIndex(), 1);
    EXPECT_TRUE(again->AdminFrames.at(1)->isVisible());
    EXPECT_FALSE(again->AdminFrames.at(0)->isVisible());
    EXPECT_EQ(again->StatusBarText(), QStringLiteral("druhá"));
    // The timer follows the shown frame's text.
    second->Status = QStringLiteral("později");
    QMetaObject::invokeMethod(again->tmrUpdateStausBar, "timeout");
    EXPECT_EQ(again->StatusBarText(), QStringLiteral("později"));
    EXPECT_EQ(again->tmrUpdateStausBar->interval(), 1000);
}

TEST_F(SysAdminDlg, AStoredPageBeyondTheFramesOpensTheFirstPage)
{
    // Two pages are registered below, so the valid indexes are 0 and 1. A stored index can outlive
    // the frames it was written for, and the dialog then falls back to page 0.
    Registry->Cfg->Dyn->WriteInteger(TfrmSysAdmin::PlacementSection, QStringLiteral("ActivePageIndex"), 5);
    Register(QStringLiteral("A"));
    Register(QStringLiteral("B"));
    const auto d = Open();
    EXPECT_EQ(d->tbcAdminFrames->ActivePageIndex(), 0);
    EXPECT_TRUE(d->AdminFrames.at(0)->isVisible());
}

TEST_F(SysAdminDlg, TheDialogIsAtLeastAsLargeAsItsLargestFrameNeeds)
{
    // The larger value counts in each direction separately: the width 400 comes from A and the
    // height 200 from B, so the frames together need 400 by 200, which neither asks for alone.
    Register(QStringLiteral("A"))->Minimum = QSize(400, 100);
    Register(QStringLiteral("B"))->Minimum = QSize(300, 200);
    const auto d = Open();
    QApplication::processEvents();
    // What the dialog needs around a page is measured as the difference between its own size and
    // the page's viewport, so the expected minimum holds in any style.
    const QWidget* viewport = d->tbcAdminFrames->Pages(0)->viewport();
    const QSize around = d->size() - viewport->size();
    EXPECT_EQ(d->minimumWidth(), 400 + around.width());
    EXPECT_EQ(d->minimumHeight(), 200 + around.height());
    // The minimum must not turn into a fixed size: QWIDGETSIZE_MAX is Qt's value for no upper
    // limit.
    EXPECT_EQ(d->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(d->maximumHeight(), QWIDGETSIZE_MAX);
}

} // namespace
