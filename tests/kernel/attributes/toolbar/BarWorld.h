#pragma once
// The graphic-attributes tool bar as the program runs it: the world of the
// graphic-file layer's object creation (real layer manager, layer and
// configuration over a graphic file of the embedded engine, real mode
// dispatcher and graphic-file cache; see LayerGrfCreateWorld.h), the
// application's GUI registry with its main window, the real object classes,
// an edit mode of the edit-mode base registered for every object kind, and
// the bar registered as the layer's activation registers it. The file holds
// a palette of 30 colours in 6 columns.
#include "kernel/layers/grf/LayerGrfCreateWorld.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/attributes/toolbar/TbGrfAttributes.h"
#include "kernel/attributes/toolbar/GrfAttrItems.h"
#include "kernel/attributes/frame/GrfAttrEditControls.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/modes/EditMode.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjectFactory.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QToolBar>

namespace barworld {

using namespace grfcreate;

// The edit-mode base over whatever object it is given.
class TBarEdit : public TOMEdit
{
public:
    using TOMEdit::TOMEdit;
    bool IsActiveRect() override { return true; }

protected:
    void DoOnCreate() override
    {
        FObj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(1));
        TOMEdit::DoOnCreate();
    }
};

// The registry of a GUI whose edited-definition kind the test sets.
class TKindMapGUI : public TMapGUI
{
public:
    using TMapGUI::TMapGUI;
    int Kind = 0;
    int GUIKind() const override { return Kind; }
    // The world's recording windows with their active window, when set.
    std::shared_ptr<IMapWindows> Windows;
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows ? Windows : TMapGUI::GetMapWindows(); }
};

inline TOperatingModeType EditModeOf(uint8_t Kind)
{
    static const TOperatingModeType modes[] = {omNone,       omEditPoint,   omEditLine,      omEditArea,
                                               omEditText,   omEditEllipse, omEditDimension, omEditPicture,
                                               omEditGroup,  omEditArc};
    return Kind <= 9 ? modes[Kind] : omNone;
}

class BarWorld : public CreateWorld
{
public:
    void SetUp() override
    {
        CreateWorld::SetUp();
        RegisterGrfObjectClasses();
        {
            const IGrfFilePtr file = OpenFile(Tbl);
            auto palette = NewMapObject<TObjPalette>();
            palette->SetLayerType(ltGrf);
            palette->SetIdt(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0));
            palette->SetColorCount(30);
            for (int i = 0; i < 30; ++i) {
                // Red in the palette's low byte, as the file keeps it.
                palette->SetColor(i, 0xFF000000u | uint32_t(i * 8));
                palette->SetColorName(i, QStringLiteral("barva %1").arg(i));
            }
            palette->SetColumnCount(6);
            ASSERT_TRUE(file->ObjectWrite(palette, false));
        }
        // The layer's start asked for the palette before it was written.
        Cache->EmptyCache();
        for (int m = omEditPoint; m <= omEditGroup; ++m)
            Omd->RegisterMode(TOperatingModeType(m), QStringLiteral("TBarEdit"),
                              [](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                                  return TOperatingMode::Create<TBarEdit>(M, A);
                              });
        Main = std::make_unique<TMapMainForm>();
        AppGui = std::make_shared<TKindMapGUI>(Main.get());
        Map->SetGUI(AppGui);
        RegisterGrfAttributesToolBarClass();
        QVariantMap params;
        RunClassCreator(QStringLiteral("TTbGrfAttributes"), params, QStringLiteral("test"));
        Bar = dynamic_cast<TTbGrfAttributes*>(AppGui->FindToolBar(TTbGrfAttributes::staticMetaObject));
        ASSERT_TRUE(Bar);
        AppGui->LoadConfiguration(TMapCfgStorage::Create());
        AppGui->Activate();
    }
    void TearDown() override
    {
        Edit.reset();
        Omd->ModesDeactivate(Omd->RunningModes());
        CreateWorld::TearDown();
        AppGui.reset();
        Main.reset();
    }
    void Idle()
    {
        AppGui->RefreshControls();
        AppGui->UpdateControls();
    }
    // A new object of the kind in the world's file, level 1, number 7.
    static IGrfObjectPtr Object(uint8_t Kind)
    {
        const auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
        obj->SetIdt(TGrfIdt::Make(Kind, 1, 0, 7));
        obj->SetLayerType(ltGrf);
        obj->SetTable(TIdaFullName::Make(Db, Tbl, QString()));
        return obj;
    }
    // Starts the edit mode of the object's kind on a duplicate of Obj and
    // lets the bar follow it.
    std::shared_ptr<TBarEdit> StartEdit(const IGrfObjectPtr& Obj, bool AllowAttributes = true)
    {
        Omd->ModeActivate(EditModeOf(Obj->GetIdt().Kind), dbaGrfEdit);
        Edit = std::dynamic_pointer_cast<TBarEdit>(Omd->RunningActiveMode());
        if (!Edit)
            return nullptr;
        Edit->SetGrfObject(Obj);
        Edit->SetAllowEditAttributes(AllowAttributes);
        Idle();
        return Edit;
    }
    IGrfObjectPtr Edited() const { return Edit ? Edit->GetGrfObject() : nullptr; }
    QVariant Value(TGrfAttrKind Kind) const { return Edited()->GetAttributeByKind(Kind); }
    int Steps() const { return Edit ? Edit->MemoryCount() - 1 : 0; }
    QString LastStep() { return Edit ? Edit->UndoCaption() : QString(); }

    QAction* Item(TGrfAttrKind Kind, uint8_t Variant = 0) const { return Bar->ValueItem(Kind, Variant); }
    QAction* Unit(TGrfAttrKind Kind, uint8_t Variant = 0) const { return Bar->UnitItem(Kind, Variant); }
    TGrfAttrSpinItem* Spin(TGrfAttrKind Kind, uint8_t Variant = 0) const
    {
        return dynamic_cast<TGrfAttrSpinItem*>(Item(Kind, Variant));
    }
    TGrfAttrComboBox* Combo(QAction* Action) const
    {
        auto* item = dynamic_cast<TGrfAttrComboItem*>(Action);
        return item ? item->Combo() : nullptr;
    }
    QString LabelText(QAction* Action) const
    {
        auto* w = dynamic_cast<QWidgetAction*>(Action);
        auto* label = w ? qobject_cast<QLabel*>(w->defaultWidget()) : nullptr;
        return label ? label->text() : QString();
    }
    // A value typed into a spin as the user does.
    void Type(TGrfAttrSpinItem* Spin, double Value) const { Spin->Spin()->setValue(Value); }

    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TKindMapGUI> AppGui;
    TTbGrfAttributes* Bar = nullptr;
    std::shared_ptr<TBarEdit> Edit;
};

} // namespace barworld
