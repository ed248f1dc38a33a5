/*
 * Turns press, move and release into one pick or one fill and keeps the cursor in step with what
 * lies under the pointer. A press asks the derived mode's FindDropperObject what is there and
 * stores the object and the kind of gesture. The release looks again with ObjectAt and calls
 * DropperPick or DropperFill when both name the same object. While FMovingMode is mmNone, a move
 * only previews what a press would take.
 */
#include "kernel/display/OmDropperBase.h"

#include "kernel/base/MapWindowsIntf.h"
#include "kernel/controls/Resources.h"

using enum TDropperMovingMode;

TOmDropperBase::TOmDropperBase(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOmDropperBase::DoOnCreate()
{
    TOperatingMode::DoOnCreate();
    FInheritedActions = true;
}

bool TOmDropperBase::SameDropperObject(const TSnapInfo& A, const TSnapInfo& B)
{
    return A.Layer == B.Layer && A.TableName.compare(B.TableName, Qt::CaseInsensitive) == 0 && A.Idt == B.Idt;
}

TSnapInfo TOmDropperBase::ObjectAt(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Fill)
{
    if (!MapWin)
        return {};
    // The kind of gesture chooses the layers: here a fill searches ltGrf alone, a pick all three.
    return Fill ? MapWin->QuickInfo(RP, TLayerArray{ltGrf}) : MapWin->QuickInfo(RP, TLayerArray{ltSgf, ltRef, ltGrf});
}

void TOmDropperBase::SetDropperCursor(const std::shared_ptr<IMapWindow>& MapWin, const char* Name)
{
    (void)MapWin;
    SetWindowsCursor(MapCursor(QString::fromLatin1(Name)), true);
}

void TOmDropperBase::setCursor(const std::shared_ptr<IMapWindow>& MapWin, const char* Name)
{
    // Recorded here and not in the virtual SetDropperCursor, so LastCursor stays right when a
    // derived mode applies the cursor in its own way.
    FLastCursor = MapCursor(QString::fromLatin1(Name));
    SetDropperCursor(MapWin, Name);
}

void TOmDropperBase::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    switch (FMovingMode) {
    case mmNone: {
        TSnapInfo info;
        const TFound found = FindDropperObject(MapWin, RP, Shift, info);
        const char* cursor = found == dfSource ? "CUR_DROPPERSELECT"
                             : found == dfTarget ? "CUR_FILLERSELECT"
                             : Shift             ? "CUR_FILLER"
                                                 : "CUR_DROPPER";
        setCursor(MapWin, cursor);
        // Kept for the release, which repeats the hover with this value; moves during a gesture
        // leave it alone.
        FOldShift = Shift;
        break;
    }
    case mmDrop:
        setCursor(MapWin, SameDropperObject(ObjectAt(MapWin, RP, false), FInfo) ? "CUR_DROPPERDROP"
                                                                                       : "CUR_DROPPER");
        break;
    case mmFill:
        setCursor(MapWin, SameDropperObject(ObjectAt(MapWin, RP, true), FInfo) ? "CUR_FILLERFILL"
                                                                                      : "CUR_FILLER");
        break;
    }
}

void TOmDropperBase::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    // A second press during a gesture must not replace FInfo, which the release is compared with.
    if (FMovingMode != mmNone)
        return;
    TSnapInfo info;
    switch (FindDropperObject(MapWin, RP, Shift, info)) {
    case dfSource:
        FMovingMode = mmDrop;
        FInfo = info;
        setCursor(MapWin, "CUR_DROPPERDROP");
        RedrawModesAndControls();
        break;
    case dfTarget:
        FMovingMode = mmFill;
        FInfo = info;
        setCursor(MapWin, "CUR_FILLERFILL");
        RedrawModesAndControls();
        break;
    case dfNothing:
        setCursor(MapWin, Shift ? "CUR_FILLER" : "CUR_DROPPER");
        break;
    }
}

void TOmDropperBase::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    // Both are cleared before the pick or fill runs, so code called from there finds no gesture in
    // progress, and the closing PointingDeviceMove takes the mmNone branch and restores the hover
    // cursor.
    const TDropperMovingMode gesture = std::exchange(FMovingMode, mmNone);
    const TSnapInfo pressed = std::exchange(FInfo, TSnapInfo());
    if (gesture != mmNone) {
        const bool fill = gesture == mmFill;
        const TSnapInfo info = ObjectAt(MapWin, RP, fill);
        if (SameDropperObject(info, pressed)) {
            if (fill)
                DropperFill(info);
            else
                DropperPick(info);
        }
    }
    PointingDeviceMove(MapWin, RP, FOldShift);
}
