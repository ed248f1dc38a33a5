// Creating, editing, renaming and deleting areas of influence: the three
// tables of an area kept in step. The drawing of an area is never derived
// while drawing: every change of its outline, name or existence rewrites,
// modifies or deletes its pile elements here.
#include "kernel/layers/sectors/LayerSec.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/admin/AdminTables.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/PilePoint.h"

#include <algorithm>
#include <optional>
#include <limits>

using namespace sectortables;

namespace {

constexpr uint8_t KindText = 5;
// The grid of the label point search (21 by 21 points).
constexpr int LabelGrid = 20;
const QString DeleteCaption = QStringLiteral("Mazání objektů kresby sektoru");

// The key of an area's object in Sector_Obj. Locking, reading and deleting all build it here, so
// they name the same object; number 0 serves as the pattern when a free number is sought.
TGrfIdt SectorIdt(int32_t Number)
{
    return TGrfIdt::Make(3, SecLevel, 0, Number);
}

// Null when there is no map or no database tools; Lock and Unlock both allow for that.
ILockMgrPtr lockManager()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

bool emptyRect(const TMapRectF& R)
{
    // Only four exact zeros count as none. A rectangle shrunk to a point elsewhere, such as 5,5 to
    // 5,5, is still a real one and takes part in the union.
    return R.P1.Y == 0 && R.P1.X == 0 && R.P2.Y == 0 && R.P2.X == 0;
}

// The rectangle holding both; a zero rectangle counts as none.
TMapRectF unite(const TMapRectF& A, const TMapRectF& B)
{
    if (emptyRect(A))
        return B;
    if (emptyRect(B))
        return A;
    // P1 must hold the smaller and P2 the larger coordinates. As Y,X pairs, 0,0 to 10,10 joined
    // with 5,-5 to 20,8 gives 0,-5 to 20,10. The third value is set to 0 whatever the inputs had.
    return TMapRectF{TMapCoordF(std::min(A.P1.Y, B.P1.Y), std::min(A.P1.X, B.P1.X)),
                     TMapCoordF(std::max(A.P2.Y, B.P2.Y), std::max(A.P2.X, B.P2.X)), 0};
}

} // namespace

// Depends on the contours alone, so creation and outline editing place the label by the same rule.
// The result must be stored in the object before PileSet runs, which reads the position from
// there.
TMapCoordF TLayerSec::LabelPoint(const TLines& Contours)
{
    TMapCoordF p;
    FindAreaInnerPoint(Contours, LabelGrid, p);
    return p;
}

QList<IPileElementPtr> TLayerSec::PileSet(IObjArea& Area)
{
    // A cast to a reference throws std::bad_cast when it fails, so the area passed in must also be
    // an IGrfObject.
    auto& obj = dynamic_cast<IGrfObject&>(Area);
    const int32_t number = obj.GetNumber();
    const TLines contours = Area.GetElements();
    QList<IPileElementPtr> set;
    auto fill = std::make_shared<TPileArea>();
    fill->SetIdt(TGrfIdt::Make(3, SecLevel, 0, number));
    fill->SetDescription(contours);
    set << fill;
    // The number of elements follows the contours: an area with two of them gives four elements,
    // namely the fill, two borders and the label.
    for (const TDynCoordFArray& contour : contours) {
        auto line = std::make_shared<TPileLine>();
        line->SetIdt(TGrfIdt::Make(2, SecLevel, 0, number));
        // The fill takes the contours as they are, but a line is drawn only between the points it
        // has, so the border needs its first point repeated at the end.
        line->SetDescription(CloseCoords(contour));
        set << line;
    }
    auto text = std::make_shared<TPileText>();
    text->SetIdt(TGrfIdt::Make(4, SecLevel, 0, number));
    // Text, position and rotation come from the object, not from the code list. Whoever changes
    // one of them must set it in the object before the pile is written.
    text->SetText(obj.GetLabelText(0));
    text->SetOrigin(obj.GetLabelPosition(0));
    text->SetRotation(obj.GetLabelRotation(0));
    set << text;
    return set;
}

void TLayerSec::WritePileSet(IObjArea& Area)
{
    const IPileFilePtr& pile = PileFile();
    // A failed write does not stop the loop: the remaining elements are still tried. Without a
    // pile there is one warning per element.
    for (const IPileElementPtr& e : PileSet(Area))
        if (!pile || !pile->Write(e))
            MessageWarning(QStringLiteral("Chyba při zápisu do Sector_Pile"));
    // Flushed once after the whole set, not after each element.
    if (pile && !pile->Flush())
        MessageWarning(QStringLiteral("Chyba při zápisu do Sector_Pile"));
}

// Rect bounds the search, so it must cover every place where the area may have elements; those
// lying outside would stay in the pile.
void TLayerSec::DeletePile(int32_t Number, const TMapRectF& Rect)
{
    const IPileFilePtr& pile = PileFile();
    if (!pile)
        return;
    const TReadResult result =
        pile->Delete(pmProgress, DeleteCaption, Rect, [Number](const IPileElementPtr& E, bool& Delete) {
            // Neighbouring areas may have elements in the same rectangle, so the number decides.
            // The kind is not tested, which lets the fill, borders and label all go in one run.
            Delete = E->GetLevel() == SecLevel && E->GetNumber() == Number;
        });
    // Flushed before the result is judged, so what a run did delete before an error is flushed
    // too.
    pile->Flush();
    if (result == lrError)
        MessageWarning(QStringLiteral("Chyba při mazání objektů kresby"));
}

TMapRectF TLayerSec::WholePile()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // The working area alone may not reach all elements, so the extent recorded in the pile is
    // joined to it. With no Asc service the zero rectangle drops out of the union and the pile's
    // extent remains.
    TMapRectF rect = asc ? asc->GetWorkingRect() : TMapRectF{};
    if (const IPileFilePtr& pile = PileFile())
        rect = unite(rect, pile->GetGlobalInfo().Rect);
    return rect;
}

bool TLayerSec::Lock(int32_t Number, const QString& Reason)
{
    const ILockMgrPtr locks = lockManager();
    // Having no lock manager counts as success, and Unlock then does nothing. A refusal shows the
    // manager's own message, so callers need not add one.
    if (!locks || locks->Acquire(Database(), ObjTable, SectorIdt(Number), Reason, false))
        return true;
    MessageWarning(locks->LastMsg());
    return false;
}

void TLayerSec::Unlock(int32_t Number)
{
    if (const ILockMgrPtr locks = lockManager())
        locks->Release(Database(), ObjTable, SectorIdt(Number));
}

bool TLayerSec::StartEditMode(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj,
                              void (TLayerSec::*Done)(TDBAction, bool, const std::shared_ptr<IGrfObject>&))
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd)
        return false;
    // The mode has to be activated before it can be looked up as the running one; the result is
    // then checked for the editing interface.
    omd->ModeActivate(omEditArea, Action);
    const IOperatingModePtr running = omd->GetRunningMode(omEditArea);
    auto* edit = dynamic_cast<IOMEdit*>(running.get());
    if (!edit)
        return false;
    // Lets one area have several contours, which PileSet and LabelPoint are written for.
    edit->SetAllowMoreElements(true);
    if (Obj)
        edit->SetGrfObject(Obj);
    // A weak pointer, so the edit mode does not keep the layer alive. If the layer has gone by the
    // time the user finishes, the callback does nothing. The pointer is of the base type, hence
    // the cast inside.
    const std::weak_ptr<TLayerComm> self = weak_from_this();
    edit->SetCallBack([self, Done](TDBAction A, bool Ok, const std::shared_ptr<IGrfObject>& O) {
        // Done is a pointer to a member, which lets creation and outline editing share this start
        // and differ only in their end call.
        if (const auto layer = std::dynamic_pointer_cast<TLayerSec>(self.lock()))
            (layer.get()->*Done)(A, Ok, O);
    });
    edit->StartMemory();
    // True says only that the mode has started; the outcome arrives later through Done. Callers
    // therefore keep their lock on true and undo their own steps on false.
    return true;
}

bool TLayerSec::AllTablesThere()
{
    if (!PileExists()) {
        MessageError(QStringLiteral("Soubor Sector_Pile nenalezen!"));
        return false;
    }
    if (!ObjExists()) {
        MessageError(QStringLiteral("Soubor Sector_Obj nenalezen!"));
        return false;
    }
    // Checked last, and of use beyond the message: Creation and Delete use FDataFile without a
    // further test once this method has returned true.
    if (!GetExistsDataFile()) {
        MessageError(QStringLiteral("Soubor Sector nenalezen!"));
        return false;
    }
    return true;
}

void TLayerSec::MakeTablesOfAFreshInstallation()
{
    if (PileExists() || ObjExists() || GetExistsDataFile())
        return;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!ida || !asc)
        return;
    const QString database = Database();
    // Failures are not shown here. Creation calls AllTablesThere right afterwards, and that names
    // the first table still missing.
    TIdaError error;
    // Each new table is closed as soon as it is made; these handles serve only the creation.
    if (const ICodeFilePtr codes = TSecFile::CreateEmpty(database, DataTable, error))
        codes->Close();
    if (const IGrfFilePtr objects = TGrfFile::FreeOpen(ltSec, QString(), database, ObjTable, QString(),
                                                       asc->GetAppOwner(), asc->GetAppName(),
                                                       IdaTableChecks({ooCanCreate}), error))
        objects->Close();
    if (const IPileFilePtr pile = TPileFile::Open(ida->GetSession(admintables::AdminSession), database, PileTable,
                                                  QString(), true, error)) {
        // A new pile gets the default palette while it is still open from its creation.
        TPalette palette;
        SetDefaultPalette(palette);
        pile->SetPalette(palette);
        pile->Close();
    }
}

// ---------------------------------------------------------------- creation

void TLayerSec::Creation()
{
    // Only a user with the edit right makes the tables. Without it, a fresh installation ends in
    // the message about the missing table, as the rights are tested after the tables.
    if (HasEditRight())
        MakeTablesOfAFreshInstallation();
    if (!AllTablesThere())
        return;
    if (!HasEditRight()) {
        MessageWarning(QStringLiteral("Nemáte právo tvořit oblasti!"));
        return;
    }
    // Only a proposal for the dialog; the user may type another number.
    int32_t number = ObjFile()->FreeIdtNumber(SectorIdt(0));
    QString name;
    // The number and name live outside the loop, so when the row cannot be added the dialog comes
    // back with what was typed. Cancelling leaves before anything is written.
    for (;;) {
        TInputEditDlg dialog;
        dialog.AddInteger(QStringLiteral("Číslo"), 50, number, 0, std::numeric_limits<int32_t>::max(), 1, QString(),
                          ipRequired);
        dialog.AddString(QStringLiteral("Název"), 100, name, 64, ipRequired);
        if (!dialog.Execute(QStringLiteral("Vytvořit novou oblast?")))
            return;
        if (FDataFile->Add(CodeName, CodeCaption, number, name))
            break;
    }
    // A refused lock leaves no row behind: an area without an object would
    // stay in the list and in the rights for good.
    if (!Lock(number, QStringLiteral("tvorba oblasti"))) {
        FDataFile->Delete(CodeName, number);
        return;
    }
    // The object exists only in memory during the drawing; SectorCreationDone inserts it into the
    // table. Until then the area consists of its row and the lock.
    auto area = NewMapObject<tObjArea>();
    area->SetLayerType(ltSec);
    area->SetIdt(SectorIdt(number));
    // The label carries the name to SectorCreationDone, which copies it into the object's data.
    area->SetLabelText(0, name);
    // Undoes both earlier steps when the mode does not start: the lock is given back and the row
    // removed.
    if (!StartEditMode(dbaCreate, std::dynamic_pointer_cast<IGrfObject>(area), &TLayerSec::SectorCreationDone)) {
        Unlock(number);
        FDataFile->Delete(CodeName, number);
    }
}

void TLayerSec::SectorCreationDone(TDBAction, bool Ok, const std::shared_ptr<IGrfObject>& Obj)
{
    if (!Obj)
        return;
    const int32_t number = Obj->GetNumber();
    // Released before the outcome is looked at, so a cancelled drawing frees the number as well as
    // a finished one.
    Unlock(number);
    // On cancel the row that Creation added has to go, since no object will follow it.
    if (!Ok) {
        if (!FDataFile || !FDataFile->Delete(CodeName, number))
            MessageError(QStringLiteral("Chyba při mazání záznamu oblasti"));
        return;
    }
    auto* area = dynamic_cast<IObjArea*>(Obj.get());
    if (!area)
        return;
    // Set before the insert and before WritePileSet, because both the stored object and the drawn
    // label take the position from here.
    Obj->SetLabelPosition(0, LabelPoint(area->GetElements()));
    Obj->SetAppData(QStringLiteral("Name"), Obj->GetLabelText(0));
    if (!ObjExists() || !ObjFile()->ObjectInsert(Obj, false)) {
        MessageError(QStringLiteral("Chyba při zápisu grafického objektu"));
        return;
    }
    WritePileSet(*area);
    // Registered only now, when the area has its row, object and drawing.
    RegisterRightsAnew();
}

// ---------------------------------------------------------------- outline editing

void TLayerSec::Editation(int32_t Sector)
{
    if (!ObjExists()) {
        MessageWarning(QStringLiteral("Soubor oblastí vlivu nenalezen!"));
        return;
    }
    if (!HasEditRight()) {
        MessageWarning(QStringLiteral("Nemáte právo editovat oblasti!"));
        return;
    }
    if (!Lock(Sector, QStringLiteral("editace oblasti")))
        return;
    // Read after the lock is taken, so the outline handed to the editor is the one the lock
    // covers.
    const std::shared_ptr<IObjArea> area = GetObject(Sector);
    // Saved now because the editor gets this very object: once its contours are changed, the
    // starting outline can no longer be read from it.
    if (area)
        FEditStart[Sector] = LinesRect(area->GetElements(), 0);
    if (!area || !StartEditMode(dbaGrfEdit, std::dynamic_pointer_cast<IGrfObject>(area),
                                &TLayerSec::SectorEditationDone)) {
        // Also reached when no object was found and nothing was saved; removing an absent key from
        // a QHash does no harm.
        FEditStart.remove(Sector);
        Unlock(Sector);
    }
}

void TLayerSec::SectorEditationDone(TDBAction, bool Ok, const std::shared_ptr<IGrfObject>& Obj)
{
    if (!Obj || !ObjExists())
        return;
    const int32_t number = Obj->GetNumber();
    Unlock(number);
    // Taken out of the hash even for a cancelled edit, so a later edit of the same number cannot
    // meet an old rectangle.
    const std::optional<TMapRectF> start =
        FEditStart.contains(number) ? std::optional<TMapRectF>(FEditStart.take(number)) : std::nullopt;
    auto* area = dynamic_cast<IObjArea*>(Obj.get());
    // A cancelled edit ends here with the stored object and the pile untouched.
    if (!Ok || !area)
        return;
    const TLines contours = area->GetElements();
    // The old outline's tiles too: a shrunken area leaves elements outside the new one.
    TMapRectF rect = LinesRect(contours, 0);
    // An example: an outline reaching from 0 to 100 and cut down to 0 to 40 still gives a
    // rectangle from 0 to 100, so the old border at 100 is found.
    if (start)
        rect = unite(rect, *start);
    // The stored outline has to be read before ObjectReplace below overwrites it.
    if (const std::shared_ptr<IObjArea> old = GetObject(number))
        rect = unite(rect, LinesRect(old->GetElements(), 0));
    Obj->SetLabelPosition(0, LabelPoint(contours));
    if (!ObjFile()->ObjectReplace(Obj, false))
        MessageError(QStringLiteral("Chyba při zápisu grafického objektu"));
    // Deleting comes before writing: the new elements have the same level and number as the old,
    // so in the reverse order they would be deleted too. No rights are registered, as the number
    // and name stay.
    DeletePile(number, rect);
    WritePileSet(*area);
}

// ---------------------------------------------------------------- rename

void TLayerSec::Rename(int32_t Sector)
{
    if (!ObjExists()) {
        MessageWarning(QStringLiteral("Soubor oblastí vlivu nenalezen!"));
        return;
    }
    if (!GetExistsDataFile()) {
        MessageWarning(QStringLiteral("Datový soubor oblastí vlivu nenalezen!"));
        return;
    }
    if (!HasEditRight()) {
        MessageWarning(QStringLiteral("Nemáte právo přejmenovávat oblasti!"));
        return;
    }
    QString name = FDataFile->Name(CodeName, Sector, QString());
    // The name is kept across rounds, so a refused change brings the dialog back with the text as
    // typed. Cancelling leaves all tables as they were.
    for (;;) {
        if (!TInputEditDlg::Execute(QStringLiteral("Přejmenovat oblast č. ") + QString::number(Sector),
                                    QStringLiteral("Název"), 100, name, 64, ipRequired))
            return;
        if (FDataFile->Replace(CodeName, CodeCaption, Sector, name))
            break;
    }
    QString log;
    // The read puts its reason in log; when that stays empty, a general message is shown instead.
    const IGrfObjectPtr obj = ObjFile()->ObjectReadGrf(SectorIdt(Sector), log);
    if (!obj) {
        MessageError(log.isEmpty() ? QStringLiteral("Grafický objekt sektoru nenalezen") : log);
        // The row already has its new name at this point, so the captions of the rights must
        // follow even though there is no object to change.
        RegisterRightsAnew();
        return;
    }
    obj->SetLayerType(ltSec);
    // The object holds the name twice, in its data and as its label, and both are set together as
    // in creation.
    obj->SetAppData(QStringLiteral("Name"), name);
    obj->SetLabelText(0, name);
    if (!ObjFile()->ObjectReplace(obj, false))
        MessageWarning(QStringLiteral("Chyba při zápisu grafického objektu"));
    const auto* area = dynamic_cast<const IObjArea*>(obj.get());
    if (const IPileFilePtr& pile = PileFile(); pile && area) {
        // Renaming does not move the outline, so the object's own contours bound the run.
        const TReadResult result = pile->Modify(
            pmProgress, QStringLiteral("Úprava objektů kresby sektoru"), LinesRect(area->GetElements(), 0),
            [Sector, &name](const IPileElementPtr& E, bool& Changed) {
                if ((E->GetKind() & 127) != KindText || E->GetLevel() != SecLevel || E->GetNumber() != Sector)
                    return;
                if (auto* text = dynamic_cast<IPileText*>(E.get())) {
                    text->SetText(name);
                    Changed = true;
                }
            });
        pile->Flush();
        if (result == lrError)
            MessageWarning(QStringLiteral("Chyba při úpravě objektů kresby"));
    }
    RegisterRightsAnew();
}

// ---------------------------------------------------------------- delete

void TLayerSec::Delete(int32_t Sector)
{
    if (!AllTablesThere())
        return;
    if (!HasEditRight()) {
        MessageWarning(QStringLiteral("Nemáte právo mazat oblasti!"));
        return;
    }
    const QString which = QStringLiteral("Oblast č. ") + QString::number(Sector);
    // Tested separately so that an unknown number and a failed deletion get different messages.
    if (!FDataFile->Exists(CodeName, Sector)) {
        MessageWarning(which + QStringLiteral(" neexistuje!"));
        return;
    }
    // The row goes first. If that fails, the object and the drawing have not been touched and the
    // area is still whole.
    if (!FDataFile->Delete(CodeName, Sector)) {
        MessageError(which + QStringLiteral(" se nepodařilo vymazat z číselníku!"));
        return;
    }
    // Must be read before ObjectDelete: its contours tell DeletePile where to look.
    const std::shared_ptr<IObjArea> area = GetObject(Sector);
    if (!area) {
        // Without the object its outline is unknown: the elements of the
        // number go over the pile's whole extent, or they would go on being drawn.
        DeletePile(Sector, WholePile());
        RegisterRightsAnew();
        MessageError(QStringLiteral("Grafický objekt sektoru nenalezen"));
        return;
    }
    if (!ObjFile()->ObjectDelete(SectorIdt(Sector)))
        MessageWarning(QStringLiteral("Chyba při mazání grafického objektu"));
    // The area is still held in memory after its record is deleted, so its outline can be used
    // here.
    DeletePile(Sector, LinesRect(area->GetElements(), 0));
    RegisterRightsAnew();
}
