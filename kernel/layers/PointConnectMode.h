#pragma once
// What the modes that tie a graphic object to a point of a pile layer (an
// address point, a lighting device) do alike. The tie is one application
// datum of the object holding the point's key (TKey; its empty value is
// none). A click chooses the point under the pointer, a double click (or
// the accept command, or the street network's automatic connection)
// accepts it, a shift click ends the mode; the finishing call gets the
// object with the new key. Nothing is stored here: the caller stores the
// object. While it runs the mode paints a grey line from the object to the
// point and highlights both. Each layer finds its points, names them under
// the pointer and paints the other objects of the run. Main thread only.
#include "kernel/base/MapInterface.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/layers/ConnectModeParts.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjPoint.h"

#include <memory>

namespace connectmode {

// Each object of the graphic layer's mode objects handed to Each with
// whether the work table's rights allow Action on its level, and the
// application's refusal text when they do not (empty: nothing to say).
template <class TEach>
void EachModeObject(TDBAction Action, TEach&& Each)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const auto grf = std::dynamic_pointer_cast<TLayerGRF>(layers ? layers->GetGrf() : nullptr);
    const ISelectFilePtr objects = grf ? grf->ModeObjects() : nullptr;
    if (!objects)
        return;
    const IGrfAppInterfacePtr app = grf->GetApp();
    const QString table = grf->WorkTableName();
    objects->ReadObjects(pmNone, QString(), QString(), [&](const IGrfObjectPtr& Obj) {
        if (!Obj)
            return;
        QString refusal;
        const bool allowed = !app || app->FileAccessAction(table, Obj->GetIdt().Level, Action, refusal);
        Each(Obj, allowed, refusal);
    });
}

} // namespace connectmode

// The texts by which the layers' modes differ.
struct TPointConnectTexts
{
    TOperatingModeType Kind; // the mode's kind in the dispatcher
    QString AppDataKey;      // the object's datum that holds the key
    QString BreakQuestionKey;
    QString BreakQuestionText;
};

template <class TKey>
class TPointConnectMode : public TOperatingMode
{
public:
    // ---- the mode -----------------------------------------------------------------------
    bool CanAccept() override
    {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == FTexts.Kind && (FAllowEmpty || FConObj);
    }
    // Writes the connected key into the object.
    void Accept() override
    {
        FOk = true;
        if (FObj)
            FObj->SetAppData(FTexts.AppDataKey, KeyText(ConnectedKey()));
    }
    bool CanClear() override { return FConObj != nullptr; }
    void Clear() override { Restart(TKey{}); }
    // True once accepted or with the point the mode began with; otherwise
    // the user's answer to the optional question.
    bool CanFinish() override
    {
        if (FOk || ConnectedKey() == FOldId)
            return true;
        return ShowOptionalQuestion(FTexts.BreakQuestionKey, FTexts.BreakQuestionText, true);
    }
    void SignalActivate(bool Started) override { (void)Started; }
    // Hands the object to the finishing call when the mode finished.
    void SignalDeactivate(bool Finished) override
    {
        if (Finished && FCallBack)
            FCallBack(FAction, FOk, FObj);
    }
    TMapRectF ActiveRect(float Angle) override
    {
        return connectmode::ObjectsRect({FObj, std::shared_ptr<IGrfObject>(FConObj)}, Angle);
    }
    bool IsActiveRect() override { return FObj || FConObj; }

    void PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override
    {
        (void)MapWin, (void)RP;
        if (Shift) {
            Finish();
            return;
        }
        if (FMove != TKey{}) {
            Connect(FMove);
            connectmode::Beep(btInsertPoint);
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            const auto stn = layers ? layers->GetStn() : nullptr;
            const auto cfg = std::dynamic_pointer_cast<IStnAutoConnectCfg>(stn ? stn->Cfg() : nullptr);
            if (FConObj && cfg && cfg->GetAutoConnect()) {
                AcceptAndFinish();
                return;
            }
        } else {
            connectmode::Beep(btDeletePoint);
            if (FAllowEmpty)
                Connect(TKey{});
        }
        RedrawModesAndControls();
    }
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                bool Shift) override
    {
        (void)MapWin, (void)RP;
        if (!Shift)
            AcceptAndFinish();
    }
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override
    {
        (void)MapWin;
        if (!FObj)
            return;
        if (FConObj) {
            connectmode::PaintLine(MC, FAbs);
            FConObj->Draw(MC, dmSelect);
        }
        if (FCreation) {
            FObj->Draw(MC, dmLocated);
            return;
        }
        PaintEditedObjects(MC);
    }

    // ---- state, for the tool bar and for tests --------------------------------------
    std::shared_ptr<IObjPoint> Connected() const { return FConObj; }
    const TKey& UnderPointer() const { return FMove; }
    const TKey& OldId() const { return FOldId; }
    const TAbscissa& Abscissa() const { return FAbs; }
    bool Accepted() const { return FOk; }

protected:
    // Texts outlives the mode (the layer's statics).
    TPointConnectMode(TOperatingModeType ModeType, TDBAction Action, const TPointConnectTexts& Texts)
        : TOperatingMode(ModeType, Action), FTexts(Texts)
    {
    }

    // The layer's point of that key; none for an unknown one.
    virtual std::shared_ptr<IObjPoint> PointOf(const TKey& Key) const = 0;
    virtual QString KeyText(const TKey& Key) const = 0;
    // The other objects of the run, while editing.
    virtual void PaintEditedObjects(IMapCanvas& MC) = 0;

    // The connected point's key; empty without one.
    virtual TKey ConnectedKey() const { return FConObj ? FConKey : TKey{}; }
    // The point the object had becomes the connected one.
    void Restart(const TKey& Value)
    {
        FOldId = Value;
        Connect(Value);
        RedrawModesAndControls();
    }
    // Makes the point of Key the connected one (none for the empty key or
    // an unknown one) and recomputes the line.
    void Connect(const TKey& Key)
    {
        FConObj = Key == TKey{} ? nullptr : PointOf(Key);
        FConKey = FConObj ? Key : TKey{};
        UpdateAbscissa();
    }
    void UpdateAbscissa()
    {
        FAbs = TAbscissa{};
        if (FObj && FConObj) {
            FAbs.P1 = FObj->GetOrigin();
            FAbs.P2 = FConObj->GetOrigin();
        }
    }
    void Finish()
    {
        if (const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr)
            omd->ModeDeactivate(FTexts.Kind);
    }
    void AcceptAndFinish()
    {
        Accept();
        Finish();
    }

    std::shared_ptr<IGrfObject> FObj;
    TKey FMove{};
    TKey FOldId{};
    std::shared_ptr<IObjPoint> FConObj;
    TKey FConKey{};
    TAbscissa FAbs{};
    TGrfEditCallBack FCallBack;
    bool FOk = false;
    bool FCreation = false;
    bool FAllowEmpty = false;

private:
    const TPointConnectTexts& FTexts;
};
