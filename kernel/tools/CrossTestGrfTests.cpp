// The standard tests of a graphic object's record and its bookkeeping:
// kind and level, working bounds and the readable body on the raw record;
// history and primary database on the loaded object. The run writes their
// lines and carries out selection and repair; a repair here is made in
// memory (the record or the object), the run stores it.
#include "kernel/tools/CrossTestDlg.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/objects/ObjectFactory.h"

namespace {

// The record tests for kind and level, bounds and body set this text when they answer trDelete.
// They delete nothing themselves: GrfItem does it, and only in repair mode.
const QString Deleted = QStringLiteral("smazáno");

// Kinds 1 to 9 carry a level and a rectangle that can be tested; 9 passes, 10 does not. GrfItem
// uses the same range to decide whether the object tests run, so the two must change together.
bool Drawable(uint8_t Kind)
{
    return Kind >= 1 && Kind <= 9;
}

// The cast is unchecked. RunTests hands over a graphic record, a database row or a document link
// through the same pointer, so a test that calls this may only be registered for the graphic page.
// The reference lets TestGrfBody change the caller's own record.
TGrfFileRec& RecOf(void* Rec)
{
    return *static_cast<TGrfFileRec*>(Rec);
}

// Falls back to the local clock when there is no map or no coordinate service, so a repaired time
// is still set.
TDateTime ServerNow()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->ServerTime() : Now();
}

} // namespace

TTestResultType TCrossTestDlg::TestGrfKindlevel(const QString&, const IGrfObjectPtr&, void* Rec, QString& ErrorText,
                                                QString& RepairText)
{
    const TGrfIdt idt = RecOf(Rec).Idt;
    if (Drawable(idt.Kind)) {
        // Without a level list the level is not judged at all; otherwise a list that could not be
        // read would mark every drawable object for deletion.
        if (FLevels && !FLevels->GetLevelExists(idt.Level)) {
            ErrorText = QStringLiteral("neexistující vrstva č. ") + QString::number(idt.Level);
            RepairText = Deleted;
            return trDelete;
        }
        return trOk;
    }
    // The system objects of the file.
    if (idt.Kind >= 128 && idt.Kind <= 141)
        return trOk;
    // Whatever lies outside 1 to 9 and 128 to 141 ends here, for example kind 10, 127 or 142.
    ErrorText = QStringLiteral("neexistující druh č. ") + QString::number(idt.Kind);
    RepairText = Deleted;
    return trDelete;
}

TTestResultType TCrossTestDlg::TestGrfRect(const QString&, const IGrfObjectPtr&, void* Rec, QString& ErrorText,
                                           QString& RepairText)
{
    const TGrfFileRec& rec = RecOf(Rec);
    if (!Drawable(rec.Idt.Kind))
        return trOk;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return trOk;
    // The record keeps millimetres.
    const TMapRectF rect{{rec.Rect.P1.Y / 1000.0, rec.Rect.P1.X / 1000.0},
                         {rec.Rect.P2.Y / 1000.0, rec.Rect.P2.X / 1000.0},
                         0};
    // The stored millimetres were divided by 1000 above, so a coordinate of 1234567 is compared as
    // 1234.567 with the working rectangle.
    if (RectInRect(rect, asc->GetWorkingRect()))
        return trOk;
    const std::shared_ptr<ICfgMgr> cfg = Map->GetCfg();
    ErrorText = QStringLiteral("mimo pracovní meze ") + FormatRect(rect, cfg ? cfg->GetCoordFormat() : cfJTSKmm);
    RepairText = Deleted;
    return trDelete;
}

// Tries the whole record first and falls back to salvage: a fresh object takes what the body still
// yields and writes the record anew. GrfItem afterwards loads its own object from this same
// record, which is how the repair reaches the store.
TTestResultType TCrossTestDlg::TestGrfBody(const QString&, const IGrfObjectPtr&, void* Rec, QString& ErrorText,
                                           QString& RepairText)
{
    TGrfFileRec& rec = RecOf(Rec);
    const IMapObjectPtr obj = CreateMapObjectByKind(rec.Idt.Kind);
    if (!obj) {
        ErrorText = QStringLiteral("neznámý druh č. ") + QString::number(rec.Idt.Kind);
        RepairText = Deleted;
        return trDelete;
    }
    // A stream that is missing, empty or cannot be positioned leaves nothing to salvage, so the
    // record is to be deleted, not repaired.
    if (!rec.Data || rec.Data->Seek(0, IStream::STREAM_SEEK_END) <= 0) {
        ErrorText = QStringLiteral("dynamická část záznamu nenalezena");
        RepairText = Deleted;
        return trDelete;
    }
    QString log;
    if (obj->LoadFromData(rec, log))
        return trOk;
    ErrorText = log;
    // What of the body still reads is kept; the record is written anew from it.
    rec.Data->Seek(0, IStream::STREAM_SEEK_SET);
    // The exception is swallowed on purpose: whatever the object took in before the damaged spot
    // stays in it and is saved below.
    try {
        obj->LoadFromDataDyn(*rec.Data);
    } catch (const Exception&) {
    }
    // Identity and history come from the fixed part of the record, so they do not depend on how
    // far the body could be read.
    obj->SetIdt(rec.Idt);
    obj->SetHistory(rec.History);
    // The damaged stream is let go before SaveToData fills the record, so the old body is not
    // carried on.
    rec.Data.reset();
    obj->SaveToData(rec);
    RepairText = QStringLiteral("opraveno");
    return trRepair;
}

// The four checks are independent and work on one copy of the history. With creator 7 and updater
// 9 both unknown, both findings end up in ErrorText, joined by a semicolon, and a single trRepair
// is returned.
TTestResultType TCrossTestDlg::TestGrfHistory(const QString&, const IGrfObjectPtr& Obj, void*, QString& ErrorText,
                                              QString& RepairText)
{
    if (!Obj)
        return trOk;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    THistoryRec history = Obj->GetHistory();
    QStringList errors;
    TTestResultType result = trOk;
    // Without user administration no user counts as unknown. That is also what lets the repairs
    // below use admin without testing it again.
    const auto unknown = [&admin](uint32_t User) { return admin && admin->GetUserName(User).isEmpty(); };
    const auto activeName = [&admin] { return admin ? admin->GetUserName(admin->ActiveUser()) : QString(); };
    if (history.CreationTime == 0) {
        errors << QStringLiteral("datum tvorby nezadán");
        history.CreationTime = ServerNow();
        result = trRepair;
    }
    if (unknown(history.CreationUser)) {
        errors << QStringLiteral("tvořitel ") + QString::number(history.CreationUser) + QStringLiteral(" nenalezen");
        history.CreationUser = admin->ActiveUser();
        RepairText = QStringLiteral("opraveno na ") + activeName();
        result = trRepair;
    }
    if (history.UpdateTime == 0) {
        errors << QStringLiteral("datum aktualizace nezadán");
        history.UpdateTime = ServerNow();
        RepairText = QStringLiteral("opraveno na ") + DateTimeToStr(history.UpdateTime);
        result = trRepair;
    }
    if (unknown(history.UpdateUser)) {
        errors << QStringLiteral("aktualizující ") + QString::number(history.UpdateUser) +
                      QStringLiteral(" nenalezen");
        history.UpdateUser = admin->ActiveUser();
        RepairText = QStringLiteral("opraveno na ") + activeName();
        result = trRepair;
    }
    Obj->SetHistory(history);
    ErrorText = errors.join(QStringLiteral("; "));
    return result;
}

// A missing database or record is only listed, never repaired, because the graphic object alone
// cannot supply the record's contents.
TTestResultType TCrossTestDlg::TestGrfPrimaryDatabase(const QString&, const IGrfObjectPtr& Obj, void*,
                                                      QString& ErrorText, QString& RepairText)
{
    RepairText = Deleted;
    if (!Obj)
        return trOk;
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const uint16_t level = Obj->GetLevel();
    if (!app || !app->GetPrimaryDatabaseExists(level))
        return trOk;
    // One opened file is kept for the last level, shared with LevelRecord. The level is noted even
    // when opening yields null, so a run of objects on the same level does not try again for each
    // of them.
    if (level != FDbFileLevel) {
        FDbFileLevel = level;
        FDbFile = app->PrimaryActiveDatabase(level, false, true);
    }
    if (!FDbFile) {
        ErrorText = QStringLiteral("neexistuje databázový soubor");
        return trList;
    }
    if (!FDbFile->Exists(Obj->GetIdt())) {
        ErrorText = QStringLiteral("nenalezen záznam databáze");
        return trList;
    }
    return trOk;
}
