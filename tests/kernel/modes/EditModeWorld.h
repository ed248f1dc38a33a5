#pragma once
// The edit modes as the program runs them: the world of the graphic-file
// layer's object creation (real layer manager and layer over a store of the
// embedded engine, real mode dispatcher, recording application; see
// LayerGrfCreateWorld.h) with a test edit mode registered for omEditPoint.
// The test mode works on a point of kind 1, keeps two parameters of its own
// in the undo memory, and counts as placed once its position is not zero.
#include "kernel/layers/grf/LayerGrfCreateWorld.h"
#include "support/ScriptedMessages.h"

#include "kernel/base/IStream.h"
#include "kernel/modes/EditMode.h"

namespace editworld {

using namespace grfcreate;

class TTestEdit : public TOMEdit
{
public:
    using TOMEdit::TOMEdit;
    using TOMEdit::ActiveColor;

    bool IsActiveRect() override { return Point() && !(Point()->Position == TMapCoordF()); }
    // One completed change: the object moves by (DY, DX) and the parameters
    // take the given values.
    void Change(const QString& Caption, double DY, double DX, int Mode, bool LockAspect)
    {
        Point()->Position = TMapCoordF(Point()->Position.Y + DY, Point()->Position.X + DX);
        ModeParam = Mode;
        LockAspect_ = LockAspect;
        Memory(Caption);
    }
    std::shared_ptr<TAttrObj<1>> Point() const { return std::dynamic_pointer_cast<TAttrObj<1>>(FObj); }

    int ModeParam = 0;
    bool LockAspect_ = false;

protected:
    void DoOnCreate() override
    {
        FObj = NewMapObject<TAttrObj<1>>();
        TOMEdit::DoOnCreate();
    }
    void SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        Cfg->WriteInteger(Section, QStringLiteral("Mode"), ModeParam);
        Cfg->WriteBoolean(Section, QStringLiteral("LockAspect"), LockAspect_);
    }
    void LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        ModeParam = Cfg->ReadInteger(Section, QStringLiteral("Mode"), -1);
        LockAspect_ = Cfg->ReadBoolean(Section, QStringLiteral("LockAspect"), false);
    }
};

// The main window as far as the modes write to its status line.
class TStatusForm : public IMapMainForm
{
public:
    QStringList Status;
    QMainWindow* GetForm() override { return nullptr; }
    QWidget* Control() override { return nullptr; }
    void StatusMessage(const QString& Text) override { Status << Text; }
};

// A GUI of another kind than the main application's (the definition editor's).
class TKindGui : public TRecordingGui
{
public:
    int Kind = 0;
    TStatusForm Form;
    int GUIKind() const override { return Kind; }
    IMapMainForm* GetMainForm() override { return &Form; }
};

class EditWorld : public CreateWorld
{
public:
    void SetUp() override
    {
        CreateWorld::SetUp();
        Kinded = std::make_shared<TKindGui>();
        Kinded->Windows = Gui->Windows;
        Map->SetGUI(Kinded);
        Omd->RegisterMode(omEditPoint, QStringLiteral("TTestEdit"),
                          [this](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                              auto mode = TOperatingMode::Create<TTestEdit>(M, A);
                              Edits << mode;
                              return mode;
                          });
        Record(QStringLiteral("TTbGrfAttributes.UpdateAttributes"));
    }
    void TearDown() override
    {
        Edits.clear();
        CreateWorld::TearDown();
    }
    // Starts the test edit mode through the dispatcher.
    std::shared_ptr<TTestEdit> Start(TDBAction Action = dbaGrfEdit)
    {
        Omd->ModeActivate(omEditPoint, Action);
        return std::dynamic_pointer_cast<TTestEdit>(Omd->RunningActiveMode());
    }
    // A stored-looking point: number, level 1, placed at (Y, X).
    static std::shared_ptr<TAttrObj<1>> Object(int32_t Number, double Y, double X)
    {
        auto p = NewMapObject<TAttrObj<1>>();
        p->SetIdt(TGrfIdt::Make(1, 1, 0, Number));
        p->SetLayerType(ltGrf);
        p->Position = TMapCoordF(Y, X);
        p->Color = 7;
        return p;
    }
    // The object's stored record form.
    static QByteArray Bytes(const IGrfObjectPtr& Obj)
    {
        TMemoryIStream stream;
        Obj->SaveToStream(stream);
        return stream.Data();
    }
    int Reloads() const { return int(RunNames().count(QStringLiteral("TTbGrfAttributes.UpdateAttributes"))); }

    std::shared_ptr<TKindGui> Kinded;
    QList<std::shared_ptr<TTestEdit>> Edits;
};

} // namespace editworld
