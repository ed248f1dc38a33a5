// The graphic selection's round trip through the real layer command and the
// real dialog: the dialog answered "draw" starts the area selection mode
// with the dialog's area, allowing an empty result and more elements; the
// drawn area reopens the dialog with it at the next idle update, and the
// selection is made from it; a drawing given up reopens it without one.
#include "LayerGrfActionsWorld.h"

#include "kernel/attributes/SelectGraphic.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/objects/ObjArea.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace layergrfactionsselectareatest {

using namespace grfactions_world;

// The area selection mode: what the command set on it.
class TAreaMode : public TOperatingMode, public IOMEdit
{
public:
    TAreaMode() : TOperatingMode(omSelectArea, dbaNone) {}
    IGrfObjectPtr GetGrfObject() override { return Obj; }
    void SetGrfObject(const IGrfObjectPtr& Value) override { Obj = Value; }
    void SetCallBack(const TGrfEditCallBack& Value) override { CallBack = Value; }
    void SetAllowEditAttributes(bool) override {}
    void SetAllowEditParams(bool) override {}
    void SetAllowMoreElements(bool V) override { MoreElements = V; }
    void SetAllowAcceptObject(bool) override {}
    void SetAllowEmpty(bool V) override { Empty = V; }
    void StartMemory() override {}
    void SelectAll() override {}
    IGrfObjectPtr Obj;
    TGrfEditCallBack CallBack;
    bool MoreElements = false;
    bool Empty = false;
};

class TAreaOmd : public IMapOMD
{
public:
    std::shared_ptr<TAreaMode> Mode;
    QList<int> Activated;
    void RefreshCfg() override {}
    void ModeActivate(TOperatingModeType Type, TDBAction) override
    {
        Activated << int(Type);
        if (Type == omSelectArea)
            Mode = std::make_shared<TAreaMode>();
    }
    std::shared_ptr<IOperatingMode> GetRunningMode(TOperatingModeType Type) override
    {
        return Type == omSelectArea ? Mode : nullptr;
    }
    bool GetIsRunning(TOperatingModeType Type) override { return Type == omSelectArea && Mode; }
};

class LayerGrfSelectArea : public LayerGrfActionsMenuWorld
{
public:
    void SetUp() override
    {
        LayerGrfActionsMenuWorld::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMapObjectClass<tObjArea>(3);
        IGrfFilePtr roads = OpenFile(u("ROADS"));
        ASSERT_TRUE(roads);
        auto square = NewMapObject<tObjArea>();
        square->SetIdt(TGrfIdt::Make(3, 1, 0, 5));
        square->ElementAdd({{990, 1990}, {990, 2010}, {1010, 2010}, {1010, 1990}});
        ASSERT_TRUE(roads->ObjectInsert(square, false));
        roads->Close();
        Omd = std::make_shared<TAreaOmd>();
        Map->SetOMD(Omd);
        TSelectGraphicDlg::Register();
        FOld = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this](QDialog& D) {
            auto* dlg = dynamic_cast<TSelectGraphicDlg*>(&D);
            if (!dlg)
                return FOld ? FOld(D) : int(QDialog::Rejected);
            dlg->show();
            Opened << (dlg->FArea ? dlg->FArea->GetElementCount() : -1);
            if (Opened.size() == 1)
                dlg->AreaBtnClick();
            else if (dlg->OkBtn->isEnabled())
                dlg->OkBtnClick();
            else
                dlg->reject();
            return dlg->result();
        };
    }
    void TearDown() override
    {
        TAplikRes::ExecDialog = FOld;
        LayerGrfActionsMenuWorld::TearDown();
    }
    std::shared_ptr<TAreaOmd> Omd;
    // The elements of the area each opening of the dialog had.
    QList<int> Opened;

private:
    std::function<int(QDialog&)> FOld;
};

TEST_F(LayerGrfSelectArea, TheDialogAnsweredDrawStartsTheAreaModeAndTheDrawnAreaComesBackIntoIt)
{
    Start();
    QAction* a = Action(u("A_GrfSelectGraphic"));
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->isEnabled()) << a->toolTip().toStdString();
    a->trigger();
    ASSERT_EQ(Opened, QList<int>{0});
    EXPECT_EQ(Omd->Activated, QList<int>{int(omSelectArea)});
    ASSERT_TRUE(Omd->Mode);
    EXPECT_TRUE(Omd->Mode->Empty);
    EXPECT_TRUE(Omd->Mode->MoreElements);
    ASSERT_TRUE(bool(Omd->Mode->CallBack));
    EXPECT_FALSE(Module->FSelectGraphicArea);

    // The user draws a square around object 5 and accepts it.
    auto drawn = NewMapObject<tObjArea>();
    drawn->ElementAdd({{900, 1900}, {900, 2100}, {1100, 2100}, {1100, 1900}});
    Omd->Mode->CallBack(dbaNone, true, drawn);
    EXPECT_TRUE(Module->FSelectGraphicAutoRun);
    ASSERT_TRUE(Module->FSelectGraphicArea);
    EXPECT_EQ(Opened.size(), 1);
    Idle();
    EXPECT_EQ(Opened, (QList<int>{0, 1}));
    EXPECT_FALSE(Module->FSelectGraphicAutoRun);
    EXPECT_FALSE(Module->FSelectGraphicArea);
    QList<int32_t> selected;
    if (const ISelectFilePtr s = Grf->SelectFile())
        s->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& I, double) { selected << I.Number; });
    EXPECT_EQ(selected, QList<int32_t>{5}) << ShownTexts().join(u("|")).toStdString();
    Idle();
    EXPECT_EQ(Opened.size(), 2);
}

TEST_F(LayerGrfSelectArea, ADrawingGivenUpReopensTheDialogWithoutTheArea)
{
    Start();
    Action(u("A_GrfSelectGraphic"))->trigger();
    ASSERT_TRUE(Omd->Mode && Omd->Mode->CallBack);
    auto drawn = NewMapObject<tObjArea>();
    drawn->ElementAdd({{0, 0}, {0, 1}, {1, 1}});
    Omd->Mode->CallBack(dbaNone, false, drawn);
    EXPECT_TRUE(Module->FSelectGraphicAutoRun);
    EXPECT_FALSE(Module->FSelectGraphicArea);
    Idle();
    // Reopened without an area: the dialog takes the one of its settings.
    ASSERT_EQ(Opened.size(), 2);
    EXPECT_FALSE(Module->FSelectGraphicAutoRun);
}

} // namespace layergrfactionsselectareatest
