/*
 * Lets the dropper work on the objects of the definition open in the editor, reached through
 * ActiveObjDefDlg. A pointer position is turned into a TSnapInfo whose Idt.Number is the object's
 * index in that definition, and the dialog receives such an index for a pick or a fill. Without an
 * open dialog no object is found and both actions do nothing.
 */
#include "kernel/modes/OmMyDropper.h"

#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/modes/EditMode.h"
#include "kernel/objects/GrfObject.h"

TOmDropperBase::TFound TOmMyDropper::FindDropperObject(const std::shared_ptr<IMapWindow>& MapWin,
                                                       const TMapCoordF& RP, bool Shift, TSnapInfo& Info)
{
    // The editor's window names the topmost definition object there.
    Info = MapWin->QuickInfo(RP, {ltGrf});
    const TObjDefDlg* dlg = ActiveObjDefDlg;
    const IGrfObjectPtr obj =
        dlg && dlg->Obj() && Info.Layer == ltGrf ? dlg->Obj()->GetObjects(Info.Idt.Number) : nullptr;
    if (!obj) {
        FHint = QStringLiteral("Vybrat objekt pro naplnění (shift/pravé tl. přenesení) atributů");
        return dfNothing;
    }
    // The number is a zero-based index while the hint counts from one, so index 0 reads as "1. "
    // followed by the kind's name.
    const QString name = QString::number(Info.Idt.Number + 1) + QStringLiteral(". ") + GrfKindNames[obj->GetIdt().Kind];
    FHint = (Shift ? QStringLiteral("Přenést atributy do ") : QStringLiteral("Naplnit atributy z ")) + name;
    return Shift ? dfTarget : dfSource;
}

TSnapInfo TOmMyDropper::ObjectAt(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Fill)
{
    (void)Fill;
    return MapWin ? MapWin->QuickInfo(RP, {ltGrf}) : TSnapInfo();
}

void TOmMyDropper::DropperPick(const TSnapInfo& Info)
{
    if (ActiveObjDefDlg)
        ActiveObjDefDlg->DropperPick(Info.Idt.Number);
}

void TOmMyDropper::DropperFill(const TSnapInfo& Info)
{
    if (ActiveObjDefDlg)
        ActiveObjDefDlg->DropperDrop(Info.Idt.Number);
}

void RegisterMyDropperModeClass()
{
    RegisterEditModeClass<TOmMyDropper>(QStringLiteral("TOmMyDropper"));
}
