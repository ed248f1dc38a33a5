// The kernel's own commands over the real GUI registry, main menu and
// map-window list of a main window shown offscreen: what they enable and
// caption at the idle update, where they stand in the menu, the rights that
// show them, the cache report, the map window's content written to files,
// the optional messages, the logout that a mode refuses, and the lock.
#include "kernel/app/MapKernelActions.h"

#include "GuiRegistryFixture.h"

#include "kernel/app/LoginPieces.h"
#include "kernel/base/gui/PictureFiles.h"
#include "kernel/app/MapWindows.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/gui/PictureCodec.h"
#include "kernel/base/services/StreetView.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/UserLogin.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/ScriptedMessages.h"
#include "support/ShownMessages.h"
#include "support/StandInConnection.h"
#include "support/SysAdminDouble.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace mapkernelactionstest {

namespace {

// The literals are UTF-8 and hold Czech letters, so they are converted explicitly. The result
// equals a caption only if the encoding is the right one.
QString u(const char* Text) { return QString::fromUtf8(Text); }

// The user's desktop storage and the JPEG quality of the configuration.
class TDesktopCfg : public ICfgMgr
{
public:
    // Tests read and write this storage directly, both to prepare a setting before a command runs
    // and to see what the command left behind.
    std::shared_ptr<TMapCfgStorage> Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    TJpegQuality GetJpegQuality() override { return 90; }
};

// A dispatcher that answers from its fields and records what it is asked to do.
class TAnsweringOmd : public IMapOMD
{
public:
    // Holds the words whose questions get a yes, for example "select all" for CanSelectAll. A word
    // that is misspelt in a test raises no error; its command just stays disabled.
    QSet<QString> Can;
    TOperatingModeType Active = omNone;
    bool Shift = false;
    bool Refuse = false;
    QString UndoText;
    QString RedoText;
    QStringList Calls;

    void RefreshCfg() override {}
    TOperatingModeType ActiveMode() override { return Active; }
    bool GetActiveModeShift() override { return Shift; }
    void SetActiveModeShift(bool Value) override { Shift = Value; }
    // The call is noted before the refusal is considered, so a test can see an attempt that
    // failed. Success clears Active, and ActiveMode then reports omNone.
    bool ModeDeactivate(TOperatingModeType Mode) override
    {
        Calls << QStringLiteral("deactivate %1").arg(int(Mode));
        if (Refuse)
            return false;
        Active = omNone;
        return true;
    }
    bool CanDeleteSelect() override { return Can.contains(u("delete")); }
    bool CanCutSelect() override { return Can.contains(u("cut")); }
    bool CanCopySelect() override { return Can.contains(u("copy")); }
    bool CanPasteSelect() override { return Can.contains(u("paste")); }
    bool CanUndo() override { return Can.contains(u("undo")); }
    bool CanRedo() override { return Can.contains(u("redo")); }
    bool CanSelectAll() override { return Can.contains(u("select all")); }
    bool CanUnselectAll() override { return Can.contains(u("unselect all")); }
    bool CanInvertSelect() override { return Can.contains(u("invert")); }
    bool CanAccept() override { return Can.contains(u("accept")); }
    bool CanClear() override { return Can.contains(u("clear")); }
    QString UndoCaption() override { return UndoText; }
    QString RedoCaption() override { return RedoText; }
    void Undo() override { Calls << u("undo"); }
    void Redo() override { Calls << u("redo"); }
    void CutSelect() override { Calls << u("cut"); }
    void CopySelect() override { Calls << u("copy"); }
    void PasteSelect() override { Calls << u("paste"); }
    void DeleteSelect() override { Calls << u("delete"); }
    void SelectAll() override { Calls << u("select all"); }
    void UnselectAll() override { Calls << u("unselect all"); }
    void InvertSelect() override { Calls << u("invert"); }
    void Accept() override { Calls << u("accept"); }
};

// The logged-in user's record as the test sets it.
class TUserAdmin : public karbo::test::TSysAdminDouble
{
public:
    // Public so that a test can change it at any moment. Setting it alone changes no command: the
    // rights have to be refreshed afterwards.
    TUserRec User;
    TUserRec GetActiveUserRec() override { return User; }
};

class TGranted : public IRightsMgr
{
public:
    // Compares the complete right name, case included, so a test has to grant the exact path that
    // the module asks for.
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 0; }
    QStringList Granted;
};

// A cache whose figures the test sets; emptying is recorded.
class TFiguresCache : public IGRFCache
{
public:
    // The figures are plain numbers with no link between them, which lets a test set combinations
    // such as a negative maximum that a working cache would hardly give.
    int Count = 0, MaxObjects = 0, Hits = 0, Miss = 0, Files = 0, FileHits = 0, FileMiss = 0;
    QStringList Calls;
    int GetMaxObjects() override { return MaxObjects; }
    void SetMaxObjects(int) override {}
    int GetActualTime() override { return 0; }
    void SetActualTime(int) override {}
    int GetMaxOpenFiles() override { return 1; }
    void SetMaxOpenFiles(int) override {}
    int GetFilesCount() override { return Files; }
    int GetCacheHits() override { return Hits; }
    int GetCacheMiss() override { return Miss; }
    int GetCount() override { return Count; }
    void SetReleaseFileTime(int) override {}
    int GetReleaseFileTime() override { return 0; }
    int GetFileHits() override { return FileHits; }
    int GetFileMiss() override { return FileMiss; }
    std::shared_ptr<INVObject> GetPreviewDef() override { return nullptr; }
    void SetPreviewDef(const std::shared_ptr<INVObject>&) override {}
    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
    std::shared_ptr<INVObject> CreateDefinition(TLayerType, const QString&, const QString&, const QString&, uint8_t,
                                                int32_t, int32_t, bool) override
    {
        return nullptr;
    }
    void DeleteDefinition(const QString&, const QString&, uint8_t, int32_t, int32_t) override {}
    void UpdateDefinition(const QString&, const QString&, uint8_t, int32_t, int32_t) override {}
    // Both emptying calls write into the same list, so their order can be checked as well as the
    // fact that they happened.
    void EmptyFiles() override { Calls << u("files"); }
    void EmptyCache() override { Calls << u("objects"); }
    void Clear() override {}
};

// Puts a value back when the scope ends.
template <class T>
class TRestore
{
public:
    // Copies the value at construction, so the guard has to stand before the replacement. It keeps
    // a reference to the slot, which must outlive it. Copying is forbidden below because a second
    // guard would write the value back a second time.
    explicit TRestore(T& Slot) : FSlot(Slot), FSaved(Slot) {}
    ~TRestore() { FSlot = FSaved; }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    T& FSlot;
    T FSaved;
};

// Builds the main window, menu and command module afresh for a test, around doubles that the test
// steers through Omd, Admin, Cache and Cfg. After a change to one of them a test calls Idle()
// before it reads the state of a command.
class KernelActions : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        // The state is a global of the process. A bit left by an earlier test would switch
        // commands off here, as asProcess does on purpose in one of the tests.
        AppState = 0;
        // The windows' placement goes into the user's settings, here in a
        // folder of the test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.file(u("config")));
        // Has to come before RegisterKernelActions, which may put another creator under this name.
        // TearDown registers the saved one again.
        FSavedCreator = FindClassCreator(u("TMapKernelActions"));
        TGuiRegistryTest::SetUp();
        // The doubles are handed to Map before the module is created and activated, so its first
        // look at these services already meets them.
        Map->SetCfg(Cfg);
        Map->SetOMD(Omd);
        Map->SetSysAdmin(Admin);
        Map->SetGRFCache(Cache);
        Main->resize(900, 700);
        Main->show();
        Menu = Gui->RegisterToolBar<TTbMainMenu>();
        // The module comes as the login brings it: by its class name.
        RegisterKernelActions();
        // Looked up by name and then run, which registers the module with the GUI. The cast that
        // follows checks that the registered object has the expected class.
        const TLoginGuiRegistrar piece = FindLoginGuiPiece(u("TMapKernelActions"));
        ASSERT_TRUE(piece);
        piece();
        Module = qobject_cast<TMapKernelActions*>(Gui->FindActionModule(u("MapKernelActions")));
        ASSERT_NE(Module, nullptr);
        Gui->LoadConfiguration(Cfg->Dyn);
        Gui->Activate();
        Windows = std::dynamic_pointer_cast<TMapWindows>(Gui->GetMapWindows());
        // Brings captions and enabling up to date once, so that a test can check the initial state
        // without a call of its own.
        Idle();
    }
    void TearDown() override
    {
        // The clipboard is shared by the tests of the process, and what stays on it would change
        // the caption of the clearing command in the next one.
        QGuiApplication::clipboard()->clear();
        // The windows go with the main window without writing anything more.
        SetAppState(asClosing);
        TGuiRegistryTest::TearDown();
        AppState = 0;
        RegisterClassCreator(u("TMapKernelActions"), FSavedCreator);
        // Qt keeps this path for the whole process. Without the reset, later settings would be
        // written into the temporary folder of a finished test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    // Performs the idle update by hand and in a fixed order, so a test does not depend on when the
    // event loop would come to it.
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    QMenu* TopMenu(const QString& TagName) const
    {
        // The result is null when the entry does not exist or has no toolbar item yet. Entries
        // turns null into an empty list, so an absent menu shows as a difference between lists and
        // not as a crash.
        const IMapMenuItemPtr item = Menu->GetItem(TagName);
        return item && item->TBItem() ? item->TBItem()->menu() : nullptr;
    }
    static QStringList Entries(const QMenu* M)
    {
        QStringList result;
        if (!M)
            return result;
        // Hidden actions are skipped and a separator is written as "-". The lists therefore
        // describe what a user would see, grouping included.
        for (QAction* a : M->actions())
            if (a->isVisible())
                result << (a->isSeparator() ? u("-") : a->text());
        return result;
    }
    // The result keeps the order of Names, so expected lists must follow it too. A name that the
    // registry does not know is left out just like a disabled one; a check against the full list
    // thus also proves that the commands exist.
    QStringList Enabled(const QStringList& Names) const
    {
        QStringList result;
        for (const QString& n : Names)
            if (QAction* a = Gui->Actions().Find(n); a && a->isEnabled())
                result << n;
        return result;
    }
    // Gives the registry's answer as it is. The callers use the pointer at once, so a wrong name
    // ends in a crash and not in a failed check.
    QAction* Action(const char* Name) const { return Gui->Actions().Find(u(Name)); }

    karbo::test::TempDir Dir;
    std::shared_ptr<TDesktopCfg> Cfg = std::make_shared<TDesktopCfg>();
    std::shared_ptr<TAnsweringOmd> Omd = std::make_shared<TAnsweringOmd>();
    std::shared_ptr<TUserAdmin> Admin = std::make_shared<TUserAdmin>();
    std::shared_ptr<TFiguresCache> Cache = std::make_shared<TFiguresCache>();
    // Menu and Module are borrowed pointers that the fixture does not delete. They are of use from
    // SetUp until the base class takes the GUI down.
    TTbMainMenu* Menu = nullptr;
    TMapKernelActions* Module = nullptr;
    std::shared_ptr<TMapWindows> Windows;

private:
    TClassCreator FSavedCreator;
};

// Eighteen names in the order that Enabled will return. Sixteen depend on a question about what
// can be done now; A_CancelMode and A_ShiftMode depend on the active mode.
const QStringList DispatcherActions = {
    "A_Undo",  "A_Undo2",     "A_Redo",         "A_Redo2",       "A_Cut",          "A_Cut2",
    "A_Copy",  "A_Copy2",     "A_Paste",        "A_Paste2",      "A_Delete",       "A_SelectAll",
    "A_UnselectAll", "A_InvertSelect", "A_AcceptMode", "A_ClearMode", "A_CancelMode", "A_ShiftMode"};

struct TDispatcherCase
{
    const char* Name;
    QStringList Can;
    QStringList Enabled;
};

void PrintTo(const TDispatcherCase& Case, std::ostream* Os) { *Os << Case.Name; }

class DispatcherEnabling : public KernelActions, public testing::WithParamInterface<TDispatcherCase>
{
};

} // namespace

// ---- enabling --------------------------------------------------------------------------------

TEST_P(DispatcherEnabling, EachCommandFollowsItsQuestionToTheDispatcher)
{
    Omd->Can = QSet<QString>(GetParam().Can.begin(), GetParam().Can.end());
    Idle();
    // The whole list is compared, so a case proves two things: the command and its twin are on,
    // and the rest are off. A_CancelMode and A_ShiftMode stay off because Active is omNone here.
    EXPECT_EQ(Enabled(DispatcherActions), GetParam().Enabled);
}

// GoogleTest accepts only letters, digits and underscores in a case name. That is why a name reads
// "select_all" while the word for the dispatcher is "select all".
INSTANTIATE_TEST_SUITE_P(
    Cases, DispatcherEnabling,
    testing::Values(TDispatcherCase{"nothing", {}, {}},
                    TDispatcherCase{"undo", {"undo"}, {"A_Undo", "A_Undo2"}},
                    TDispatcherCase{"redo", {"redo"}, {"A_Redo", "A_Redo2"}},
                    TDispatcherCase{"cut", {"cut"}, {"A_Cut", "A_Cut2"}},
                    TDispatcherCase{"copy", {"copy"}, {"A_Copy", "A_Copy2"}},
                    TDispatcherCase{"paste", {"paste"}, {"A_Paste", "A_Paste2"}},
                    TDispatcherCase{"delete", {"delete"}, {"A_Delete"}},
                    TDispatcherCase{"select_all", {"select all"}, {"A_SelectAll"}},
                    TDispatcherCase{"unselect_all", {"unselect all"}, {"A_UnselectAll"}},
                    TDispatcherCase{"invert", {"invert"}, {"A_InvertSelect"}},
                    TDispatcherCase{"accept", {"accept"}, {"A_AcceptMode"}},
                    TDispatcherCase{"clear", {"clear"}, {"A_ClearMode"}}),
    [](const testing::TestParamInfo<TDispatcherCase>& Info) { return std::string(Info.param.Name); });

TEST_F(KernelActions, WithoutAnActiveWindowNothingOfTheDispatcherIsOn)
{
    Omd->Can = {u("undo"), u("redo"), u("cut"), u("copy"), u("paste"), u("delete"), u("select all"),
                u("unselect all"), u("invert"), u("accept"), u("clear")};
    Omd->Active = omZoom;
    Idle();
    // With every answer yes and a mode active the eighteen commands are on. Without this first
    // check, the empty list after CloseAll could have some other cause than the absent window.
    EXPECT_EQ(Enabled(DispatcherActions).size(), DispatcherActions.size());
    Windows->CloseAll();
    Idle();
    EXPECT_EQ(Enabled(DispatcherActions), QStringList());
    EXPECT_EQ(Enabled({"A_MapWindowToClipboard", "A_MapWindowToFile", "A_MapWindowToPrinter"}), QStringList());
}

TEST_F(KernelActions, FourWindowsStopNewOnesAndOneWindowHasNothingToArrange)
{
    ASSERT_EQ(Windows->Count(), 1);
    // With one window there is nothing to arrange, from two windows on the three arranging
    // commands are enabled, and at four the command for a new window goes off.
    EXPECT_EQ(Enabled({"A_NewWindow", "A_Cascade", "A_TileH", "A_TileV"}), QStringList({"A_NewWindow"}));
    // The window opens once the command's event has returned.
    Action("A_NewWindow")->trigger();
    EXPECT_EQ(Windows->Count(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Windows->Count(), 2);
    Idle();
    EXPECT_EQ(Enabled({"A_NewWindow", "A_Cascade", "A_TileH", "A_TileV"}),
              QStringList({"A_NewWindow", "A_Cascade", "A_TileH", "A_TileV"}));
    // Two more on top of the two existing windows reach the limit of four. The events are
    // processed in each round because a window opens only after its command has returned.
    for (int i = 0; i < 2; ++i) {
        Action("A_NewWindow")->trigger();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(Windows->Count(), 4);
    Idle();
    EXPECT_EQ(Enabled({"A_NewWindow", "A_Cascade", "A_TileH", "A_TileV"}),
              QStringList({"A_Cascade", "A_TileH", "A_TileV"}));
}

TEST_F(KernelActions, WhileATrackedProcessRunsExitCacheAndMessagesAreOff)
{
    const QStringList guarded = {"A_Exit",          "A_RestoreMessages",      "A_OptionalMessages",
                                 "A_GrfCacheEmpty", "A_GrfCacheInfo",         "A_NewWindow",
                                 "A_MapWindowToFile", "A_MapWindowToClipboard", "A_MapWindowToPrinter"};
    // The list is checked before, during and after the process. The commands are thus known to
    // have been on, and asProcess is the one thing that changed.
    EXPECT_EQ(Enabled(guarded), guarded);
    SetAppState(asProcess);
    Idle();
    EXPECT_EQ(Enabled(guarded), QStringList());
    ResetAppState(asProcess);
    Idle();
    EXPECT_EQ(Enabled(guarded), guarded);
}

TEST_F(KernelActions, UndoAndRedoTakeTheirCaptionsFromTheDispatcherAndCallIt)
{
    Omd->Can = {u("undo"), u("redo"), u("copy"), u("select all")};
    Omd->UndoText = u("posun bodu");
    Omd->RedoText = u("smazání linie");
    Idle();
    // The caption is the verb, a space and the dispatcher's text. With an empty text the space
    // remains, which is why the menu test expects "Zpět " and "Znovu ".
    EXPECT_EQ(Action("A_Undo")->text(), u("Zpět posun bodu"));
    EXPECT_EQ(Action("A_Redo")->text(), u("Znovu smazání linie"));
    // The triggers mix plain names with names ending in 2, since both variants must arrive at the
    // same dispatcher call.
    Action("A_Undo")->trigger();
    Action("A_Redo2")->trigger();
    Action("A_Copy2")->trigger();
    Action("A_SelectAll")->trigger();
    EXPECT_EQ(Omd->Calls, QStringList({"undo", "redo", "copy", "select all"}));
}

TEST_F(KernelActions, TheShiftCommandShowsTheDispatchersShiftAndTheShiftKeyAloneToggles)
{
    QAction* shift = Action("A_ShiftMode");
    EXPECT_FALSE(shift->isEnabled());
    Omd->Active = omZoom;
    Idle();
    EXPECT_TRUE(shift->isEnabled());
    EXPECT_FALSE(shift->isChecked());
    EXPECT_EQ(shift->property("ImageIndex").toInt(), 517);
    // Image and check mark are read right after the trigger without Idle(), so the command itself
    // has to update them: 517 stands for shift off, 518 for on.
    shift->trigger();
    EXPECT_TRUE(Omd->Shift);
    EXPECT_TRUE(shift->isChecked());
    EXPECT_EQ(shift->property("ImageIndex").toInt(), 518);

    // Offscreen there may be no widget with the focus; the main window then receives the keys. The
    // events are sent directly, so they are handled before sendEvent returns.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Main.get();
    const auto key = [target](QEvent::Type Type, int Key, Qt::KeyboardModifiers Mods) {
        QKeyEvent e(Type, Key, Mods);
        QApplication::sendEvent(target, &e);
    };
    // Shift is on at this point, so a press and release of the key alone must turn it off.
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(Omd->Shift);
    EXPECT_EQ(shift->property("ImageIndex").toInt(), 517);
    // Shift with another key is no command of its own.
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // The A pressed in between makes this a key combination. Releasing Shift afterwards must leave
    // the dispatcher's shift at false, where the previous step put it.
    key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
    key(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier);
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(Omd->Shift);
}

TEST_F(KernelActions, CancellingAModeIsOnlyForModesAboveOne)
{
    Omd->Active = TOperatingModeType(1);
    Idle();
    EXPECT_FALSE(Action("A_CancelMode")->isEnabled());
    // Called directly because triggering a disabled action does nothing. The method has to refuse
    // mode 1 by itself, and the empty Calls shows that the dispatcher was not asked.
    Module->CancelModeExecute();
    EXPECT_EQ(Omd->Calls, QStringList());
    Omd->Active = omZoom;
    Idle();
    EXPECT_TRUE(Action("A_CancelMode")->isEnabled());
    Action("A_CancelMode")->trigger();
    EXPECT_EQ(Omd->Calls, QStringList({QStringLiteral("deactivate %1").arg(int(omZoom))}));
}

TEST_F(KernelActions, TheClipboardCommandCountsTheMapObjectsOnTheClipboardAndEmptiesIt)
{
    // The class has to be registered before its objects are made and copied, and an earlier test
    // of the process may not have done so.
    RegisterMapObjectClass<TObjPoint>(1);
    QAction* clear = Action("A_ClipboardClear");
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_EQ(clear->text(), u("Vyprázdnit schránku"));
    TMapObjects objects;
    // The three points differ in the last number of their identifier, so the collection holds
    // three separate objects and the caption must end in "(3)".
    for (int i = 1; i <= 3; ++i) {
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(TGrfIdt::Make(1, 0, 0, i));
        objects.Add(point);
    }
    objects.CopyToClipBoard();
    Idle();
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_EQ(clear->text(), u("Vyprázdnit schránku (3)"));
    clear->trigger();
    Idle();
    // The clipboard may return no data object at all once it is empty, so the pointer is tested
    // before its formats.
    const QMimeData* left = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(left && left->hasFormat(TMapObjects::ClipFormat()));
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_EQ(clear->text(), u("Vyprázdnit schránku"));
}

TEST(KernelActionImages, AreDrawnAndTheShiftKeyShowsItsState)
{
    TAplikRes res;
    // The highest index used below is 518, so at least 519 images are needed. The test stops here
    // when there are fewer, before it asks for pictures that do not exist.
    ASSERT_GT(res.Images.ImageCount(), 518);
    // Counts the pixels that are not fully transparent. More than 20 of them tells a drawn picture
    // from a blank one without fixing its exact look.
    const auto drawn = [&res](int Index) {
        const QImage image = res.Images.GetPicture(Index);
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                pixels += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        return pixels;
    };
    for (int index : {39, 45, 75, 76, 77, 78, 79, 155, 192, 517, 518})
        EXPECT_GT(drawn(index), 20) << index;
    // 517 and 518 are the two states of the shift command. If they were equal, the button would
    // not show which state is on.
    EXPECT_NE(res.Images.GetPicture(517), res.Images.GetPicture(518));
    EXPECT_NE(res.Images.GetPicture(75), res.Images.GetPicture(76));
}

// ---- the menu --------------------------------------------------------------------------------

TEST_F(KernelActions, TheMenusHoldTheCommandsInTheirOrder)
{
    // Nothing copied: an earlier test of the process may have left objects
    // on the clipboard, which the clearing command counts in its caption.
    QGuiApplication::clipboard()->clear();
    // Administrator rights bring the StreetView entry into the system menu. The change takes
    // effect with RefreshRights, so it has to come before the menu is built and read.
    Admin->User.Common.Properties.Administrator = true;
    Gui->RefreshRights();
    // A second window is needed for two parts of the expected menu: the arranging entries, which
    // are off with one window, and a window list with two lines.
    ASSERT_NE(Windows->CreateNew(true), nullptr);
    Menu->Build();
    Idle();
    EXPECT_EQ(Entries(TopMenu(u("SelectMnu"))),
              QStringList({"Vybrat vše", "Invertovat výběr", "Vyprázdnit výběr"}));
    EXPECT_EQ(Entries(TopMenu(u("SystemMnu"))),
              QStringList({"Statistika přístupů StreetView ...", "Obsah mapového okna", "Zamknout",
                           "Odhlášení uživatele", "-", "Konec"}));
    const IMapMenuItemPtr system = Menu->GetItem(u("SystemMnu"));
    // Positions are fractional sort keys, so an entry can go between two others without
    // renumbering: 5.5 puts the lock between the window content at 5 and the logout at 6.
    EXPECT_EQ(system->GetItem(u("StreetViewAccess"))->Position(), 2.1);
    EXPECT_EQ(system->GetItem(u("MapWindowTo"))->Position(), 5);
    EXPECT_EQ(system->GetItem(u("SystemLock"))->Position(), 5.5);
    EXPECT_EQ(system->GetItem(u("Logout"))->Position(), 6);
    EXPECT_EQ(Entries(system->GetItem(u("MapWindowTo"))->TBItem()->menu()),
              QStringList({"do schránky", "do souboru ...", "na tiskárnu ..."}));
    EXPECT_EQ(Entries(TopMenu(u("EditMnu"))),
              QStringList({"Zpět ", "Znovu ", "-", "Vyjmout", "Kopírovat", "Vložit", "Vymazat", "-",
                           "Vyprázdnit schránku"}));
    EXPECT_EQ(Entries(TopMenu(u("OperatingModesMnu"))),
              QStringList({"-", "Rozšířené možnosti ", "Přerušit režim", "Ukončit reřim", "Vyčistit režim"}));
    EXPECT_EQ(Entries(TopMenu(u("SettingsMnu"))),
              QStringList({"Zobrazit nástroje", "Zprávy", "Vyrovnávací paměť"}));
    const IMapMenuItemPtr settings = Menu->GetItem(u("SettingsMnu"));
    EXPECT_EQ(Entries(settings->GetItem(u("Messages"))->TBItem()->menu()),
              QStringList({"Znovu zobrazovat nepovinné zprávy", "Správce nepovinných zpráv ..."}));
    EXPECT_EQ(Entries(settings->GetItem(u("GrfCache"))->TBItem()->menu()), QStringList({"Vyprázdnit ", "Využití"}));

    QMenu* windows = TopMenu(u("WindowsMnu"));
    ASSERT_NE(windows, nullptr);
    // The window list is filled in when the menu is about to open. The test does not open it, so
    // it sends the signal itself; for the help menu below the same is done.
    Q_EMIT windows->aboutToShow();
    EXPECT_EQ(Entries(windows), QStringList({"Nové okno", "Uspořádat", "-", "&1 Mapové okno č.1",
                                             "&2 Mapové okno č.2"}));
    EXPECT_EQ(Entries(Menu->GetItem(u("WindowsMnu"))->GetItem(u("OrderWindows"))->TBItem()->menu()),
              QStringList({"na sebe", "pod sebe", "vedle sebe"}));
}

TEST_F(KernelActions, TheHelpMenuListsTheProgramFoldersDocumentsBetweenItsSeparators)
{
    TRestore<std::function<QString()>> folder(TMapKernelActions::ProgramFolder);
    TRestore<std::function<bool(const QUrl&)>> open(TMapKernelActions::OpenUrl);
    // The names test three rules at once: the extension counts in either case, other files are
    // left out, and the order in the menu is alphabetical, not the order in which the files were
    // made.
    for (const char* name : {"Příručka.pdf", "novinky 2026.PDF", "readme.txt"}) {
        QFile f(Dir.file(u(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TMapKernelActions::ProgramFolder = [this] { return Dir.path(); };
    QStringList opened;
    bool viewer = true;
    // Captures by reference, so changing viewer later changes the answer of this same function.
    // False plays a system that has no program for the file.
    TMapKernelActions::OpenUrl = [&](const QUrl& Url) {
        opened << Url.toLocalFile();
        return viewer;
    };
    Menu->Build();
    Idle();
    QMenu* help = TopMenu(u("HelpMnu"));
    ASSERT_NE(help, nullptr);
    Q_EMIT help->aboutToShow();
    EXPECT_EQ(Entries(help), QStringList({"Rady a tipy ...", "Novinky ...", "-", "novinky 2026", "Příručka", "-",
                                          "O aplikaci ..."}));
    // Opened again, it is built anew rather than appended to.
    Q_EMIT help->aboutToShow();
    // Seven is the count of the first opening: four fixed entries and separators around two
    // documents, plus the closing entry. Appending would have given more.
    EXPECT_EQ(Entries(help).size(), 7);

    TShownMessages messages;
    // The index counts separators as well: 0 and 1 are the tips and the news, 2 is a separator, 3
    // is "novinky 2026" and 4 is "Příručka".
    help->actions().at(4)->trigger();
    EXPECT_EQ(opened, QStringList({Dir.file(u("Příručka.pdf"))}));
    EXPECT_EQ(messages.Texts, QStringList());
    viewer = false;
    help->actions().at(3)->trigger();
    EXPECT_EQ(messages.Texts, QStringList({"Nenalezen prohlížeč pro soubory PDF!"}));
}

// ---- rights ----------------------------------------------------------------------------------

namespace {

struct TRightsCase
{
    const char* Name;
    bool Administrator;
    bool SystemLogin;
    bool TemplateRight;
    QStringList Visible;
};

void PrintTo(const TRightsCase& Case, std::ostream* Os) { *Os << Case.Name; }

class Rights : public KernelActions, public testing::WithParamInterface<TRightsCase>
{
};

} // namespace

TEST_P(Rights, ShowOnlyWhatTheUserMayUse)
{
    Admin->User.Common.Properties.Administrator = GetParam().Administrator;
    Admin->User.Common.Properties.SystemLogin = GetParam().SystemLogin;
    auto rights = std::make_shared<TGranted>();
    if (GetParam().TemplateRight)
        rights->Granted << u("Settings\\Templates\\Brw");
    // The rights are passed straight to the module, while the administrator and system login marks
    // come from the user's record. The cases combine both sources.
    Module->RefreshRights(rights);
    QStringList visible;
    // The order here fixes the order of the expected lists. A_DbMgr and the A_Trap commands stand
    // in no expected list, so they must be hidden in all four cases.
    for (const char* name : {"A_Template", "actStreetViewAccess", "A_Logout", "A_DbMgr", "A_TrapShow", "A_TrapClear",
                             "A_TrapOpenTables", "A_TrapEnabled"})
        if (Action(name)->isVisible())
            visible << u(name);
    EXPECT_EQ(visible, GetParam().Visible);
}

// The last case shows that the rules are independent: a system login takes the logout away, yet
// the granted right still makes the template command visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rights,
    testing::Values(TRightsCase{"user", false, false, false, {"A_Logout"}},
                    TRightsCase{"templates", false, false, true, {"A_Template", "A_Logout"}},
                    TRightsCase{"administrator", true, false, false, {"actStreetViewAccess", "A_Logout"}},
                    TRightsCase{"system_login", false, true, true, {"A_Template"}}),
    [](const testing::TestParamInfo<TRightsCase>& Info) { return std::string(Info.param.Name); });

// ---- the cache -------------------------------------------------------------------------------

namespace {

struct TCacheCase
{
    const char* Name;
    int Count, MaxObjects, Hits, Miss, Files, FileHits, FileMiss;
    // Use, objects' performance, files' performance.
    const char* Percents[3];
};

void PrintTo(const TCacheCase& Case, std::ostream* Os) { *Os << Case.Name; }

class CacheReport : public testing::TestWithParam<TCacheCase>
{
};

// Repeats the report's markup for one row to the letter. A change of a tag or attribute in the
// report needs the same change here, or the comparison of the whole body fails.
QString Row(const char* Label, const QString& Value)
{
    return u("<tr><td>") + u(Label) + u("</td><td align=\"right\">") + Value + u("</td></tr>");
}

} // namespace

TEST_P(CacheReport, GivesTheFiguresAndTheirShares)
{
    const TCacheCase& c = GetParam();
    auto cache = std::make_shared<TFiguresCache>();
    cache->Count = c.Count;
    cache->MaxObjects = c.MaxObjects;
    cache->Hits = c.Hits;
    cache->Miss = c.Miss;
    cache->Files = c.Files;
    cache->FileHits = c.FileHits;
    cache->FileMiss = c.FileMiss;
    THtmlReport report(u("Využití vyrovnávací paměti"));
    TMapKernelActions::FillCacheReport(report, cache);
    // The count is shown as it is, while the three shares are computed. They appear as text in the
    // cases, so that rounding and the " %" ending are checked too.
    const QString n = QString::number(c.Count);
    EXPECT_EQ(report.Body(),
              QStringList({u("<h1>Využití vyrovnávací paměti</h1>"), u("<table align=\"center\">"),
                           u("<tr><th colspan=\"2\">Objekty</th></tr>"), Row("Počet objektů v paměti", n),
                           Row("Využití paměti", u(c.Percents[0])), Row("Ušetřené čtení", QString::number(c.Hits)),
                           Row("Fyzické čtení", QString::number(c.Miss)), Row("Výkonnost", u(c.Percents[1])),
                           u("<tr><th colspan=\"2\">Soubory</th></tr>"),
                           Row("Počet otevřených souborů", QString::number(c.Files)),
                           Row("Ušetřené otevření", QString::number(c.FileHits)),
                           Row("Fyzické otevření", QString::number(c.FileMiss)), Row("Výkonnost", u(c.Percents[2])),
                           u("</table>")}));
}

// Use is Count / MaxObjects and performance is hits / (hits + misses), rounded to whole per cent.
// Ordinary: 30 / 120 = 25 %, 75 / 100 = 75 %, 9 / 10 = 90 %. Rounded: 2 / 3 = 67 %, 1 / 3 = 33 %.
// A maximum of zero or below gives 0 %, and so do zero requests, which avoids a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, CacheReport,
    testing::Values(TCacheCase{"ordinary", 30, 120, 75, 25, 3, 9, 1, {"25 %", "75 %", "90 %"}},
                    TCacheCase{"rounded", 2, 3, 1, 2, 1, 2, 1, {"67 %", "33 %", "67 %"}},
                    TCacheCase{"no_maximum", 5, 0, 0, 0, 0, 0, 0, {"0 %", "0 %", "0 %"}},
                    TCacheCase{"negative_maximum", 5, -4, 3, 0, 0, 0, 4, {"0 %", "100 %", "0 %"}}),
    [](const testing::TestParamInfo<TCacheCase>& Info) { return std::string(Info.param.Name); });

TEST_F(KernelActions, TheCacheIsEmptiedObjectsFirstAndItsReportShown)
{
    TRestore<decltype(THtmlReport::ShowWindow)> show(THtmlReport::ShowWindow);
    QStringList titles;
    // Replaces the real window by a note of its title, so the command returns without anything
    // being shown. The guard above puts the original function back.
    THtmlReport::ShowWindow = [&](const QString& Title, const QString&, const QStringList&) { titles << Title; };
    Action("A_GrfCacheEmpty")->trigger();
    EXPECT_EQ(Cache->Calls, QStringList({"objects", "files"}));
    Action("A_GrfCacheInfo")->trigger();
    EXPECT_EQ(titles, QStringList({"Využití vyrovnávací paměti"}));
}

TEST_F(KernelActions, TheProgramsCacheReportsItsOwnRequestsAndTheCommandEmptiesIt)
{
    // Definitions of a file that does not open are remembered as missing
    // all the same: the second request for one is a saved read.
    const auto real = TGrfCache::Create();
    Map->SetGRFCache(real);
    // Requests for 1, 1 and 2 give two reads and one saved read, so performance is 1 / 3 = 33 %.
    // The repeated 1 does not reach the file; numbers 1 and 2 do, the first as an opening and the
    // second as a saved one, hence 1 / 2 = 50 %.
    for (int32_t number : {1, 1, 2})
        EXPECT_EQ(real->CreateDefinition(ltGrf, u("Chybí"), u("Mapa"), QString(), 130, 0, number, false), nullptr);
    ASSERT_EQ(real->GetCount(), 2);
    THtmlReport report(u("Využití vyrovnávací paměti"));
    TMapKernelActions::FillCacheReport(report, real);
    const QStringList body = report.Body();
    EXPECT_TRUE(body.contains(Row("Počet objektů v paměti", u("2"))));
    EXPECT_TRUE(body.contains(Row("Ušetřené čtení", u("1"))));
    EXPECT_TRUE(body.contains(Row("Fyzické čtení", u("2"))));
    EXPECT_TRUE(body.contains(Row("Výkonnost", u("33 %"))));
    EXPECT_TRUE(body.contains(Row("Počet otevřených souborů", u("1"))));
    EXPECT_TRUE(body.contains(Row("Ušetřené otevření", u("1"))));
    EXPECT_TRUE(body.contains(Row("Výkonnost", u("50 %"))));

    // The cache was exchanged after SetUp, so the commands are updated once more before one of
    // them is triggered.
    Idle();
    Action("A_GrfCacheEmpty")->trigger();
    EXPECT_EQ(real->GetCount(), 0);
    EXPECT_EQ(real->GetFilesCount(), 0);
    // Emptied, the next request reads again.
    real->CreateDefinition(ltGrf, u("Chybí"), u("Mapa"), QString(), 130, 0, 1, false);
    EXPECT_EQ(real->GetCount(), 1);
}

// ---- the map window's content in files -------------------------------------------------------

namespace {

struct TPictureCase
{
    const char* Name;
    const char* FileName;
    // For the PDF cases this is itUnknown, because the type covers pictures only. The test takes
    // that value as the sign to check a PDF.
    TImagePictureType Type;
};

void PrintTo(const TPictureCase& Case, std::ostream* Os) { *Os << Case.Name; }

class PictureFiles : public testing::TestWithParam<TPictureCase>
{
protected:
    // Four flat quarters: every encoder keeps them, a lossy one nearly.
    static QImage Bitmap()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        // The picture is split at x = 32 and y = 24: red upper left, blue lower left, green upper
        // right, white lower right. Areas this large keep their colour in the middle even after
        // lossy compression.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, x < 32 ? (y < 24 ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                                            : (y < 24 ? qRgb(0, 160, 0) : qRgb(255, 255, 255)));
        return image;
    }
    karbo::test::TempDir Dir;
};

QByteArray ReadAll(const QString& FileName)
{
    QFile f(FileName);
    // A file that cannot be opened gives an empty array, the same as an empty file. The callers
    // check the content, so both end in a failed assertion.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_P(PictureFiles, AreWrittenByTheirExtensionAndReadBack)
{
    const QString file = Dir.file(u(GetParam().FileName));
    QString error;
    ASSERT_EQ(SaveMapPicture(Bitmap(), file, 90, error), mpsSaved) << error.toStdString();
    const QByteArray data = ReadAll(file);
    ASSERT_FALSE(data.isEmpty());
    const TImagePictureType expected = GetParam().Type;
    if (expected == itUnknown) {
        // A PDF: one page of the bitmap's size.
        EXPECT_TRUE(data.startsWith("%PDF"));
        // The word boundary keeps "/Type /Pages", the node above the pages, out of the count. Just
        // the single page object is left.
        EXPECT_EQ(QString::fromLatin1(data).count(QRegularExpression(u("/Type\\s*/Page\\b"))), 1);
        const QRegularExpressionMatch box =
            QRegularExpression(u("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
                .match(QString::fromLatin1(data));
        ASSERT_TRUE(box.hasMatch());
        // The page measures one unit for each pixel, so the 64 x 48 bitmap gives a page of 64 x
        // 48.
        EXPECT_DOUBLE_EQ(box.captured(1).toDouble(), 64);
        EXPECT_DOUBLE_EQ(box.captured(2).toDouble(), 48);
        return;
    }
    if (expected == itWmf || expected == itEmf) {
        TImagePictureType type = itUnknown;
        int w = 0, h = 0;
        // A metafile is judged by its header: type and size are read from it and the pixels are
        // not decoded.
        ASSERT_TRUE(MetafileSize(data, type, w, h));
        EXPECT_EQ(type, expected);
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 48);
        return;
    }
    QImage image;
    TImagePictureType type = itUnknown;
    ASSERT_TRUE(LoadBitmapFromBytes(data, image, type));
    EXPECT_EQ(type, expected);
    ASSERT_EQ(image.size(), QSize(64, 48));
    // Both points lie well inside a quarter, (60, 44) in the white one and (4, 4) in the red one.
    // The limits 240 and 20 leave room for JPEG, which does not return exact values.
    const QRgb corner = image.pixel(60, 44);
    EXPECT_GE(qRed(corner), 240);
    EXPECT_GE(qBlue(corner), 240);
    const QRgb red = image.pixel(4, 4);
    EXPECT_GE(qRed(red), 240);
    EXPECT_LE(qBlue(red), 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureFiles,
                         testing::Values(TPictureCase{"bmp", "mapa.bmp", itBmp}, TPictureCase{"png", "mapa.png", itPng},
                                         TPictureCase{"gif", "mapa.gif", itGif},
                                         TPictureCase{"jpg", "mapa.jpg", itJpeg},
                                         TPictureCase{"jpeg_upper", "mapa.JPEG", itJpeg},
                                         TPictureCase{"tif", "mapa.tif", itTiff},
                                         TPictureCase{"tiff", "mapa.tiff", itTiff},
                                         TPictureCase{"wmf", "mapa.wmf", itWmf},
                                         TPictureCase{"emf", "mapa.EMF", itEmf},
                                         TPictureCase{"pdf", "mapa.pdf", itUnknown},
                                         TPictureCase{"pdf_upper", "X.PDF", itUnknown}),
                         [](const testing::TestParamInfo<TPictureCase>& Info) { return std::string(Info.param.Name); });

TEST(MapPictureMetafiles, HoldTheBitmapInOneStretchRecord)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    const QByteArray emf = BitmapToEmf(image);
    // Header, stretch record (fixed part, bitmap header, 3 x 2 pixels), end.
    ASSERT_EQ(emf.size(), 88 + 80 + 40 + 24 + 20);
    // The record after the 88-byte header must be of type 81, the stretch of a bitmap. Offset 48
    // in the header holds the length of the whole file, and the first pixel follows at 88 + 80 +
    // 40 = 208.
    EXPECT_EQ(qFromLittleEndian<quint32>(emf.constData() + 88), 81u);
    EXPECT_EQ(qFromLittleEndian<quint32>(emf.constData() + 48), quint32(emf.size()));
    // The fill colour 10, 20, 30 is 0A, 14, 1E in hexadecimal. Read as a little-endian number, the
    // pixel has red in the higher byte and blue in the lowest.
    EXPECT_EQ(qFromLittleEndian<quint32>(emf.constData() + 88 + 80 + 40), 0x000A141Eu);
    const QByteArray wmf = BitmapToWmf(image);
    // Placeable header, header, window origin and extent, stretch, end.
    ASSERT_EQ(wmf.size(), 22 + 18 + 10 + 10 + 28 + 40 + 24 + 6);
    // The stretch record starts at 22 + 18 + 20 = 60. Its first four bytes are the length, so the
    // function number 0x0F43 stands at 64.
    EXPECT_EQ(qFromLittleEndian<quint16>(wmf.constData() + 22 + 18 + 20 + 4), 0x0F43);
    // The placeable header's checksum covers its first ten words.
    quint16 sum = 0;
    // Ten words are bytes 0 to 19, combined by exclusive or. The result is stored right behind
    // them at offset 20.
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(wmf.constData() + 2 * i);
    EXPECT_EQ(qFromLittleEndian<quint16>(wmf.constData() + 20), sum);
    // Two inputs that must give an empty result: a null image, and a width of 40000, which is
    // above the 32767 that a signed 16-bit metafile coordinate can hold.
    EXPECT_TRUE(BitmapToWmf(QImage()).isEmpty());
    EXPECT_TRUE(BitmapToWmf(QImage(40000, 1, QImage::Format_RGB32)).isEmpty());
}

TEST(MapPictureFiles, AnUnknownExtensionWritesNothing)
{
    karbo::test::TempDir dir;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QString error;
    // Covers an unfamiliar extension, no extension and a picture type that is not offered. Besides
    // the returned code, no empty file may stay behind under the chosen name.
    for (const char* name : {"mapa.xyz", "mapa", "mapa.ico"}) {
        EXPECT_EQ(SaveMapPicture(image, dir.file(u(name)), 90, error), mpsUnknownType) << name;
        EXPECT_FALSE(QFile::exists(dir.file(u(name)))) << name;
    }
}

TEST_F(KernelActions, TheSaveDialogOffersThePicturesThenPdfAndKeepsTheChosenFilter)
{
    TRestore<std::function<int(QDialog&)>> exec(TAplikRes::ExecDialog);
    // Stored ahead of the command so that the dialog can be seen to open with the remembered
    // filter. The 3 set in the dialog must then replace it.
    Cfg->Dyn->WriteInteger(u("Windows"), u("SaveToFile\\FilterIndex"), 2);
    QString answer;
    int shownIndex = 0;
    QString shownFilter;
    TAplikRes::ExecDialog = [&](QDialog& D) {
        // A cast to a reference throws if some other dialog arrives, so the test cannot go on with
        // the wrong window.
        auto& dialog = dynamic_cast<TFileDialog&>(D);
        shownIndex = dialog.FilterIndex();
        shownFilter = dialog.Filter();
        // The chosen filter, 3, differs on purpose from the PNG filter, which is second in the
        // list. The file still comes out as PNG, so the extension of the name decides about the
        // format.
        dialog.SetFilterIndex(3);
        dialog.selectFile(answer);
        return int(QDialog::Accepted);
    };
    TShownMessages messages;
    answer = Dir.file(u("okno.PNG"));
    Action("A_MapWindowToFile")->trigger();
    EXPECT_EQ(shownIndex, 2);
    EXPECT_TRUE(shownFilter.startsWith(u("Bitmaps (*.bmp)|*.bmp|Portable network graphic (*.png)|*.png|")));
    EXPECT_TRUE(shownFilter.endsWith(u("Enhanced Metafiles (*.emf)|*.emf|Portable document format (*.pdf)|*.pdf|")));
    QImage written;
    TImagePictureType type = itUnknown;
    ASSERT_TRUE(LoadBitmapFromBytes(ReadAll(answer), written, type));
    EXPECT_EQ(type, itPng);
    EXPECT_EQ(written.size(), TMapKernelActions::ActiveWindowBitmap().size());
    EXPECT_EQ(Cfg->Dyn->ReadInteger(u("Windows"), u("SaveToFile\\FilterIndex"), 0), 3);

    // The dialog again sets filter 3, but the save fails on the extension. The stored 1 must stay,
    // as the filter is remembered only after a successful save.
    Cfg->Dyn->WriteInteger(u("Windows"), u("SaveToFile\\FilterIndex"), 1);
    answer = Dir.file(u("okno.xyz"));
    Action("A_MapWindowToFile")->trigger();
    EXPECT_EQ(messages.Texts, QStringList({"Neznámý typ souboru!"}));
    EXPECT_FALSE(QFile::exists(answer));
    EXPECT_EQ(Cfg->Dyn->ReadInteger(u("Windows"), u("SaveToFile\\FilterIndex"), 0), 1);
}

TEST_F(KernelActions, TheActiveWindowsPictureGoesToTheClipboard)
{
    const QImage bitmap = TMapKernelActions::ActiveWindowBitmap();
    ASSERT_FALSE(bitmap.isNull());
    // Empties the clipboard first, so the picture found afterwards can only come from this
    // command.
    QGuiApplication::clipboard()->clear();
    Action("A_MapWindowToClipboard")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), bitmap.size());
}

namespace {

// The Street View part, which is not linked here: its table cannot be opened.
class TClosedStreetView : public IStreetViewAccessFile
{
public:
    int Opened = 0;
    QString DatabaseName() const override { return u("StreetView"); }
    bool Open(TIdaError& Error, std::shared_ptr<IidaDataSource>& File) override
    {
        // Counts the attempt before failing. The test can then tell a command that tried to open
        // the table from one that gave up earlier.
        ++Opened;
        Error = TIdaError(idaError);
        File.reset();
        return false;
    }
    TWizardFields Wizards() const override { return {}; }
};

} // namespace

TEST_F(KernelActions, StreetViewStatisticsNameTheTableThatCannotBeOpened)
{
    TRestore<IStreetViewAccessFilePtr> part(StreetViewAccessFile);
    TShownMessages messages;
    // Without the part, the command does nothing and shows no message. With a part whose table
    // does not open, it names the database and the table.
    StreetViewAccessFile = nullptr;
    Module->StreetViewAccessExecute();
    EXPECT_EQ(messages.Texts, QStringList());
    auto closed = std::make_shared<TClosedStreetView>();
    StreetViewAccessFile = closed;
    Module->StreetViewAccessExecute();
    EXPECT_EQ(closed->Opened, 1);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.at(0).contains(u("Databáze: <I>StreetView</I><BR>Tabulka: <I>StreetViewAccess</I>")))
        << messages.Texts.at(0).toStdString();
}

// ---- messages, logout, lock ------------------------------------------------------------------

TEST_F(KernelActions, RestoringTheMessagesAsksAndOnYesForgetsTheSwitchedOffOnes)
{
    // Five is an arbitrary non-zero count that tells the outcomes apart: after No it is still 5,
    // after Yes it is 0. The default of -1 in the reads would reveal an entry that had been
    // removed.
    Cfg->Dyn->WriteInteger(MapMessagesSection, MapMessagesCountKey, 5);
    TScriptedMessages messages;
    // One letter answers one question, in order: the first trigger gets No and the second gets
    // Yes.
    messages.Script = {'N', 'Y'};
    Action("A_RestoreMessages")->trigger();
    EXPECT_EQ(Cfg->Dyn->ReadInteger(MapMessagesSection, MapMessagesCountKey, -1), 5);
    Action("A_RestoreMessages")->trigger();
    EXPECT_EQ(Cfg->Dyn->ReadInteger(MapMessagesSection, MapMessagesCountKey, -1), 0);
    EXPECT_EQ(messages.Texts, QStringList({"Chcete znovu zobrazovat všechny nepovinné zprávy?",
                                           "Chcete znovu zobrazovat všechny nepovinné zprávy?"}));
}

TEST_F(KernelActions, TheLogoutIsAbandonedWhenTheModeRefusesToEnd)
{
    Omd->Active = omZoom;
    Omd->Refuse = true;
    Action("A_Logout")->trigger();
    // Gives work that the command may have put off the chance to run. Without it, a logout that
    // came a little later would go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(Omd->Calls, QStringList({QStringLiteral("deactivate %1").arg(int(omZoom))}));
    EXPECT_EQ(AppState, 0);
    EXPECT_EQ(Map->GetGUI(), Gui);
    // The same module pointer as before shows that the GUI was kept and not torn down and built
    // again.
    EXPECT_EQ(Gui->FindActionModule(u("MapKernelActions")), Module);
}

namespace {

// The lock against the stand-in server, whose account "novak" is logged in.
class Lock : public KernelActions
{
protected:
    void SetUp() override
    {
        // The base part comes first, because the connection and the login name are set on the Map
        // and Admin that it prepares.
        KernelActions::SetUp();
        FSavedExec = TAplikRes::ExecDialog;
        FSavedTerminate = TMapMainForm::TerminateProcess;
        // Counts the request in place of ending the process, which would take the whole test run
        // with it.
        TMapMainForm::TerminateProcess = [this] { ++Terminated; };
        TidaNexusSession::RegisterDriver();
        Server = NewStandInServer(u("Karbolinex"));
        // The login name set for Admin at the end has to be the name of this account. The
        // unlocking dialog offers the logged-in user, and the password is checked against the
        // server.
        Server->AddAccount({u("novak"), u("heslo9"), 9});
        Asc = std::make_shared<TStandInAsc>(Ida, Server);
        QString error;
        ASSERT_TRUE(ConnectStandInAsc(*Asc, u("Karbolinex"), error)) << error.toStdString();
        Map->SetAsc(Asc);
        Admin->User.Common.LoginName = u("novak");
    }
    void TearDown() override
    {
        // Disconnects only while the connection still has its identifier, and does so before Map
        // lets go of it. The hooks go back before the base class closes the main window.
        if (Asc && Asc->OwnCID() != 0)
            Asc->Disconnect();
        Map->SetAsc(nullptr);
        TMapMainForm::TerminateProcess = FSavedTerminate;
        TAplikRes::ExecDialog = FSavedExec;
        KernelActions::TearDown();
    }
    // Answers each login dialog with the next password; past the end, cancels.
    void Answer(const QStringList& Passwords)
    {
        // The passwords are captured by value, because the function is called long after Answer
        // has returned and its argument has gone.
        TAplikRes::ExecDialog = [this, Passwords](QDialog& d) {
            auto& f = dynamic_cast<TfrmAppLogin&>(d);
            // Noted before the password is typed, so an entry shows the dialog as the user first
            // sees it: the name, the status text and whether the name can be changed.
            Shown << f.edtLoginName->text() + u(" | ") + f.StatusPnl->text() + u(" | ") +
                         (f.edtLoginName->isReadOnly() || !f.edtLoginName->isEnabled() ? u("fixed") : u("free"));
            // Shown already contains the current dialog. With two passwords, dialogs 1 and 2 get
            // an answer and a third would be cancelled; with an empty list the first one is.
            if (Shown.size() > Passwords.size()) {
                f.reject();
                return f.result();
            }
            f.edtPassword->setText(Passwords.at(Shown.size() - 1));
            f.sbtOK->click();
            // A dialog that stays open after OK is closed here, so that the function returns a
            // result and the test does not wait for a user.
            if (f.isVisible())
                f.reject();
            return f.result();
        };
    }

    TStandInServerPtr Server;
    std::shared_ptr<TidaManager> Ida = std::make_shared<TidaManager>();
    std::shared_ptr<TStandInAsc> Asc;
    QStringList Shown;
    int Terminated = 0;

private:
    std::function<int(QDialog&)> FSavedExec;
    std::function<void()> FSavedTerminate;
};

} // namespace

TEST_F(Lock, UnlocksWithTheUsersPasswordAfterAWrongOne)
{
    TShownMessages messages;
    Answer({u("špatně"), u("heslo9")});
    Action("A_SystemLock")->trigger();
    EXPECT_EQ(Terminated, 0);
    ASSERT_EQ(Shown.size(), 2);
    // The first dialog carries the plain request for name and password. The second has the same
    // name with a different status text, so the user learns that the first attempt failed.
    EXPECT_TRUE(Shown.at(0).startsWith(u("novak | Zadejte jméno a heslo")));
    EXPECT_TRUE(Shown.at(1).startsWith(u("novak | ")));
    EXPECT_FALSE(Shown.at(1).startsWith(u("novak | Zadejte jméno a heslo")));
}

TEST_F(Lock, ACancelledUnlockEndsTheProgram)
{
    Answer({});
    Action("A_SystemLock")->trigger();
    // A single dialog is shown and cancelled. There is no second offer: the program is asked to
    // end at once.
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Terminated, 1);
}

TEST_F(Lock, TheMainWindowsIdleLockOpensTheUnlockingDialog)
{
    Answer({});
    // The hook is not set by this test; it has to be in place once the fixture has built the main
    // window and the module. Calling an empty function would throw, so the test stops here if it
    // is absent.
    ASSERT_TRUE(TMapMainForm::LockAction);
    // The window's lock runs the command by its name in the registry.
    TMapMainForm::LockAction();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Terminated, 1);
}

} // namespace mapkernelactionstest
