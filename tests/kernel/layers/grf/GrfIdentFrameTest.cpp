// The identification frame of graphic objects in the real identification
// tool window, registered there by the graphic-file layer's activation; the
// objects come from a real graphic file of a store of the embedded engine,
// the selection is the layer's real selection set. The GUI registry's
// actions, the map windows and the system administration are doubles.
#include "LayerGrfDrawFixture.h"

#include "kernel/base/DbActionTable.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/PageControl.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/grf/GrfIdentFrame.h"
#include "support/SelectionNumbers.h"
#include "support/SysAdminDouble.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace grfidentframetest {

namespace {

using namespace grftest;

// A line that counts how often it writes its description.
class TCountingLine : public TObjLine
{
public:
    // Stays 0 until the first Info call and is not reset, so a test can tell a fresh read from
    // text kept by the frame.
    int Infos = 0;
    // Counts first, then lets the base write the real lines, because the description test also
    // needs a page that is not empty.
    void Info(QStringList& Lines, bool HeadInfo) override
    {
        ++Infos;
        TObjLine::Info(Lines, HeadInfo);
    }

protected:
    // Returns the counting class again, so an instance made through this call also counts,
    // starting from its own zero.
    IMapObjectPtr NewInstance() const override { return NewMapObject<TCountingLine>(); }
};

// Registry double keyed by object name. An action must have its name before it is registered,
// because the key is taken at that moment; a second action of the same name replaces the first.
class TActions : public IMapActions
{
public:
    QHash<QString, QAction*> ByName;
    void RegisterAction(QAction* Action) override { ByName.insert(Action->objectName(), Action); }
    // An unregistered name gives null, since QHash::value falls back to a default pointer.
    QAction* Find(const QString& Name) override { return ByName.value(Name); }
};

class TWindows : public IMapWindows
{
public:
    // Goes up by one per selection redraw request; the toggle test expects 1 after selecting and 2
    // after deselecting.
    int SelectRedraws = 0;
    IMapWindowPtr GetWindow(TWinID) const override { return nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return nullptr; }
    void RedrawModes() override {}
    void RedrawSelect() override { ++SelectRedraws; }
};

class TFrameGui : public IMapGUI
{
public:
    TActions Actions;
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
    // Borrowed pointer to the tool window. The fixture sets it after creating the window and
    // clears it before deleting it.
    QObject* Window = nullptr;
    void RefreshCfg() override {}
    IMapActions* GetActions() override { return &Actions; }
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    // Compares meta objects by address, so the window is found under its exact class and not under
    // a base class. With no window set the answer is null.
    QObject* FindToolWindow(const QMetaObject& Class) const override
    {
        return Window && Window->metaObject() == &Class ? Window : nullptr;
    }
};

// Kind 2, level 1, specification 17, number 42; the first test reads these four back from the
// frame's fields one by one.
inline const TGrfIdt Stored = TGrfIdt::Make(2, 1, 17, 42);
// Level 7 has no name in the test data, which leads to the fallback text of the level name field.
inline const TGrfIdt Unnamed = TGrfIdt::Make(2, 7, 0, 43);
// 3 March 2023, 14:30:00 and 5 April 2024, 08:15:30.
constexpr TDateTime Created = 44988 + (14.5 / 24);
// The whole part is the day and the fraction the time of day: 8:15:30 is 29730 seconds, and 29730
// / 86400 is about 0.3441.
constexpr TDateTime Updated = 45387 + ((8 * 3600 + 15 * 60 + 30) / 86400.0);

class GrfIdentFrameTest : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        // A fatal assertion in the base leaves just the base's own function, so the failure has to
        // be checked here before its members are used.
        LayerGrfDraw::SetUp();
        if (HasFatalFailure())
            return;
        Theme = Cfg->GetActiveLabelTheme();
        auto line = Line(Stored, 1000, LineColor);
        line->SetLabelText(Theme, u("Hlavní osa"));
        // A second label under the next theme is a decoy: the frame has to show the text of the
        // active theme, not simply a label it finds.
        line->SetLabelText(Theme + 1, u("Jiné téma"));
        // Users 5 and 6 differ so that a swap of creator and updater would show; Admin's name
        // table below turns them into names.
        line->SetCreationUser(5);
        line->SetUpdateUser(6);
        line->SetCreationTime(Created);
        line->SetUpdateTime(Updated);
        MakeFile(u("IDENT"), {line, Line(Unnamed, 1010, LineColor)});
        AttachAll({u("IDENT")});
        Grf->SetSelectFile(TSelectFile::Create());
        Admin->UserNames = {{5, u("Eva Nováková")}, {6, u("Petr Dvořák")}};
        Map->SetSysAdmin(Admin);
        Map->SetGUI(Gui);
        // The object tool bar registered two of the identification actions.
        for (const char* name : {"A_GrfCopy", "A_Info"}) {
            // Owner is the parent and deletes the actions with the fixture. The name is set before
            // registering because the registry double uses it as the key.
            auto* a = new QAction(QString::fromLatin1(name), &Owner);
            a->setObjectName(QString::fromLatin1(name));
            Gui->Actions.RegisterAction(a);
        }
        RegisterGrfIdentFrameClass();
        Tool = TMapToolWindow::Create<TTWIdent>(nullptr);
        // From here FindToolWindow can answer for the identification window, so this comes before
        // the layer is activated.
        Gui->Window = Tool;
        Tool->SetProperties();
        // The layer registers its frame, then the window makes it.
        Grf->Activate();
        Tool->Activate();
        // The cast gives null if the window made no frame or one of another class, and the
        // assertion then ends the set-up.
        Frame = qobject_cast<TGrfIdentFrame*>(Tool->LayerFrame(ltGrf));
        ASSERT_TRUE(Frame);
    }
    void TearDown() override
    {
        // Cleared before the delete, because FindToolWindow calls metaObject() on this pointer and
        // must not meet a destroyed window.
        Gui->Window = nullptr;
        delete Tool;
        // An empty creator takes the place of the frame's, so the class registration does not
        // carry over into later tests.
        RegisterClassCreator(QStringLiteral("TGrfIdentFrame"), {});
        Map->SetGUI(nullptr);
        Map->SetSysAdmin(nullptr);
        LayerGrfDraw::TearDown();
    }
    // Reads a new object from the file on each call, so two calls for one identity share no state.
    // The table name is set by hand to say which file the object belongs to; a missing object
    // comes back as null.
    IGrfObjectPtr Read(const TGrfIdt& Idt)
    {
        IGrfFilePtr file = OpenFile(u("IDENT"));
        IGrfObjectPtr obj = file->ObjectReadGrf(Idt);
        if (obj)
            obj->SetTable(TIdaFullName::Make(Db, u("IDENT"), QString()));
        return obj;
    }
    // Collects the minimum widths of the toolbar widgets named Gap, in toolbar order. Actions
    // without a widget are passed over.
    QList<int> GapWidths() const
    {
        QList<int> widths;
        for (QAction* a : Frame->Toolbar->actions())
            if (QWidget* w = Frame->Toolbar->widgetForAction(a); w && w->objectName() == u("Gap"))
                widths << w->minimumWidth();
        return widths;
    }

    int Theme = 0;
    QObject Owner;
    std::shared_ptr<karbo::test::TSysAdminDouble> Admin = std::make_shared<karbo::test::TSysAdminDouble>();
    std::shared_ptr<TFrameGui> Gui = std::make_shared<TFrameGui>();
    TTWIdent* Tool = nullptr;
    // Obtained from Tool and not deleted by the fixture; not to be used after Tool is deleted.
    TGrfIdentFrame* Frame = nullptr;
};

} // namespace

TEST_F(GrfIdentFrameTest, ShowsTheStoredObjectsIdentityAndHistory)
{
    Frame->Update(Read(Stored));
    EXPECT_EQ(Frame->HeadPnl->text(), u("Aplikační soubory"));
    EXPECT_EQ(Frame->TableNameEdi->text(), u("IDENT"));
    EXPECT_EQ(Frame->KindEdi->text(), GrfKindNames[2]);
    // Guards the comparison above, which would also hold if both the kind name and the field were
    // empty.
    EXPECT_FALSE(Frame->KindEdi->text().isEmpty());
    EXPECT_EQ(Frame->LevelNumberEdi->text(), u("1"));
    EXPECT_EQ(Frame->LevelNameEdi->text(), u("Osy"));
    EXPECT_EQ(Frame->SpecifEdi->text(), u("17"));
    EXPECT_EQ(Frame->NumberEdi->text(), u("42"));
    EXPECT_EQ(Frame->LabelEdi->text(), u("Hlavní osa"));
    EXPECT_EQ(Frame->CreationUserEdi->text(), u("Eva Nováková"));
    EXPECT_EQ(Frame->UpdateUserEdi->text(), u("Petr Dvořák"));
    // The cast drops the time of day, so this checks the day alone; the time is compared
    // separately below.
    EXPECT_EQ(int(Frame->dedCreationTime->Date()), 44988);
    EXPECT_EQ(int(Frame->dedUpdateTime->Date()), 45387);
    // The tolerance is in days: 1e-9 of a day is about 86 microseconds, enough for the rounding
    // left when the day is split off.
    EXPECT_NEAR(Frame->tedCreationTime->Time(), 14.5 / 24, 1e-9);
    EXPECT_NEAR(Frame->tedUpdateTime->Time(), (8 * 3600 + 15 * 60 + 30) / 86400.0, 1e-9);
    EXPECT_TRUE(Frame->tedCreationTime->text().contains(u("14:30:00"))) << Frame->tedCreationTime->text().toStdString();
}

TEST_F(GrfIdentFrameTest, ALevelWithoutANameIsUnknown)
{
    Frame->Update(Read(Unnamed));
    EXPECT_EQ(Frame->LevelNumberEdi->text(), u("7"));
    EXPECT_EQ(Frame->LevelNameEdi->text(), u("neznámé jméno vrstvy"));
}

TEST_F(GrfIdentFrameTest, TheDescriptionIsReadOnceAndOnlyOnItsPage)
{
    // Built in memory and never stored, so the test keeps the very instance whose counter it
    // checks.
    auto line = NewMapObject<TCountingLine>();
    line->SetIdt(Stored);
    line->SetTable(TIdaFullName::Make(Db, u("IDENT"), QString()));
    line->ElementAdd(TDynCoordFArray{TMapCoordF(1000, 920), TMapCoordF(1000, 980)});
    Frame->Update(line);
    EXPECT_EQ(line->Infos, 0);
    EXPECT_TRUE(Frame->InfoEdi->toPlainText().isEmpty());
    // Index 2 is the description page; switching to it triggers the read that Update left out.
    Frame->PageControl->SetTabIndex(2);
    EXPECT_EQ(line->Infos, 1);
    EXPECT_TRUE(Frame->InfoLoaded());
    EXPECT_FALSE(Frame->InfoEdi->toPlainText().isEmpty());
    // Leaving the page and coming back must reuse the text already loaded, so the counter stays at
    // 1.
    Frame->PageControl->SetTabIndex(0);
    Frame->PageControl->SetTabIndex(2);
    EXPECT_EQ(line->Infos, 1);
    // A new object on the shown description page is read at once.
    auto other = NewMapObject<TCountingLine>();
    other->SetIdt(Unnamed);
    Frame->Update(other);
    EXPECT_EQ(other->Infos, 1);
}

TEST_F(GrfIdentFrameTest, WithoutAWorkFileTheSelectButtonIsOff)
{
    // An index of -1 leaves the layer without an active work file, and so without a file whose
    // selection the button could change.
    Cfg->SetActiveFileIndex(-1);
    Frame->Update(Read(Stored));
    EXPECT_FALSE(Frame->mniSelect->isEnabled());
    EXPECT_FALSE(Frame->mniSelect->isChecked());
    EXPECT_EQ(Frame->mniSelect->property("ImageIndex").toInt(), 23);
}

TEST_F(GrfIdentFrameTest, TheSelectButtonTogglesTheObjectInTheSelection)
{
    Frame->Update(Read(Stored));
    ASSERT_TRUE(Frame->mniSelect->isEnabled());
    EXPECT_FALSE(Frame->mniSelect->isChecked());
    Frame->mniSelect->trigger();
    // The set holds the object's number, 42, taken from its identity.
    EXPECT_EQ(SelectionNumbers(Grf->SelectFile()), QSet<int32_t>{42});
    EXPECT_TRUE(Frame->mniSelect->isChecked());
    EXPECT_EQ(Frame->mniSelect->property("ImageIndex").toInt(), 330);
    EXPECT_EQ(Gui->Windows->SelectRedraws, 1);
    // Shown again, the frame finds it selected.
    Frame->Update(Read(Stored));
    EXPECT_TRUE(Frame->mniSelect->isChecked());
    Frame->mniSelect->trigger();
    EXPECT_TRUE(SelectionNumbers(Grf->SelectFile()).isEmpty());
    EXPECT_FALSE(Frame->mniSelect->isChecked());
    EXPECT_EQ(Frame->mniSelect->property("ImageIndex").toInt(), 23);
    EXPECT_EQ(Gui->Windows->SelectRedraws, 2);
}

TEST_F(GrfIdentFrameTest, AnObjectOfAnotherFileIsNotPutIntoTheWorkFilesSelection)
{
    IGrfObjectPtr foreign = Read(Stored);
    // Only the table name changes; the identity still equals that of the stored line, so the file
    // alone tells the two apart.
    foreign->SetTable(TIdaFullName::Make(Db, u("COPY"), QString()));
    Frame->Update(foreign);
    EXPECT_FALSE(Frame->mniSelect->isEnabled());
    // Calls the handler directly, because triggering a disabled QAction does nothing. The handler
    // itself has to refuse the foreign object.
    Frame->mniSelectClick();
    EXPECT_TRUE(SelectionNumbers(Grf->SelectFile()).isEmpty());
}

TEST_F(GrfIdentFrameTest, ButtonsOnlyForRegisteredIdentificationActionsSeparatorsAlways)
{
    QStringList names;
    // Leaves out the gap widgets but keeps actions that have no widget, so an unexpected plain
    // action would appear in the list.
    for (QAction* a : Frame->Toolbar->actions())
        if (!Frame->Toolbar->widgetForAction(a) || Frame->Toolbar->widgetForAction(a)->objectName() != u("Gap"))
            names << a->objectName();
    EXPECT_EQ(names, (QStringList{u("mniSelect"), u("A_GrfCopy"), u("A_Info")}));
    int identRows = 0;
    // Counts the action table's rows marked for the identification window, whether or not their
    // action is registered.
    for (unsigned i = 0; i < DBActionCount; ++i)
        if (DbActionRec(TDBAction(i)).AddTo.Contains(TDbActionAddType::atIdent))
            ++identRows;
    // Pins the number of rows, so a change in the action table stops the test here rather than in
    // the width counts.
    ASSERT_EQ(identRows, 12);
    const QList<int> widths = GapWidths();
    EXPECT_EQ(widths.count(6), 6);
    // There is one narrow gap for each of the 12 rows, although just two of them have a registered
    // action and therefore a button.
    EXPECT_EQ(widths.count(2), identRows);
    EXPECT_EQ(Frame->PageControl->ActivePage(), Frame->MainSht);
}

} // namespace grfidentframetest
