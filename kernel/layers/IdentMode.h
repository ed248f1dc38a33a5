#pragma once
// TOMIdent: the identification mode. A click in a map window asks the
// identification service for the objects of every layer near the click and
// keeps them as the list of identified objects; the identification tool
// window (TwIdent.h) shows the list and picks the active object, which the
// mode draws highlighted and the graphic-file layer marks through its work
// entry "ident". Moving the pointer names the object under it in the mode's
// hint. The list can also be filled by a text search, and the active object
// copied to the clipboard.
//
// Created by the dispatcher for omIdent (RegisterIdentModeClass makes the
// class known by its name, as the login registers modes). Main thread only.
#include "kernel/base/IdentModeIntf.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/objects/MapObjects.h"

// The graphic-file layer's work entry that holds the active object.
inline const QString IdentWorkName = QStringLiteral("ident");
// The mode's hint with nothing under the pointer.
inline const QString IdentModeHint = QStringLiteral("identifikovat objekty v bodě");
// The optional question asked before the active object joins the objects
// already on the clipboard.
inline const QString IdentClipboardQuestionId = QStringLiteral("Identifikace\\Připojit k vybraným objektům");

class TOMIdent : public TOperatingMode, public IOMIdent
{
public:
    TOMIdent(TOperatingModeType ModeType, TDBAction Action);

    // ---- the list ------------------------------------------------------------
    std::shared_ptr<IGrfObject> GetObj(int Index) override;
    int ObjCount() override { return FList->GetCount(); }
    int GetActiveObjIndex() override { return FActiveIndex; }
    // The graphic-file layer's "ident" entry takes the object when it is one
    // of that layer's, else it is emptied; the overlays repaint.
    void SetActiveObjIndex(int Value) override;
    QString LastActionName() override { return FLastActionName; }
    // Nothing without an active object; the index stays on the object that
    // took the removed one's place, or on the new last one.
    void DeleteActiveObject() override;
    // Nothing without an active map window.
    void FindText(const QString& Text) override;

    // ---- the mode --------------------------------------------------------------
    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    void PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    TMapCoordF ActiveCoord() override { return M1; }
    bool IsActiveRect() override { return ValidIndex(); }
    // The active object's rectangle; without one both corners at zero with
    // the angle asked for.
    TMapRectF ActiveRect(float Angle) override;
    // Precise input and GPS only: a right click is a shifted click.
    TSnapTypes CanSnap() override;
    bool CanCopySelect() override { return ValidIndex(); }
    // Adds the active object to ClipBoard after what the clipboard holds,
    // unless the user declines to keep that.
    void CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;

    // The search rectangle of a click at RP: the point widened on every side
    // by the sensitivity's pixels of PixelSize each, at angle 0.
    static TMapRectF SearchRect(const TMapCoordF& RP, double PixelSize, TSensitivity Sensitivity);

    // The point of the last click.
    TMapCoordF M1;
    TMapCoordF M2;

protected:
    void DoOnCreate() override;
    void DoOnDestroy() override;

private:
    bool ValidIndex() const { return FActiveIndex >= 0 && FActiveIndex < FList->GetCount(); }
    // A new list with what filled it: the old active object is forgotten, the
    // beep sounds and the tool window shows the list.
    void ListReplaced(const IMapObjectsPtr& List, const QString& ActionName);
    // The tool window shows the list; without one the active object is reset.
    void ListChanged();

    IMapObjectsPtr FList;
    int FActiveIndex = -1;
    QString FLastActionName;
};

// Registers the mode's class by its name: the login's call with the
// parameter "Mode" (the kind's number) registers TOMIdent with the dispatcher.
void RegisterIdentModeClass();
