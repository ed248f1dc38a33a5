/*
 * Collects street laps for one section line as duplicated network objects, so a single list serves
 * drawing, lookup and the final result. LapObject writes each lap's two crossings into its
 * object's identifier, and FindObject and GetQxuLaps read them back from there. A click looks the
 * lap up and goes on to AddLap or DeleteLap; each change of the list ends in Changed, which
 * redraws and notifies the listener. The line must be set before laps can be added or reported.
 * Accept and Reject only set FOk and ask for deactivation; the result goes out in
 * SignalDeactivate.
 */
#include "accidents/app/OmQxuLap.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLine.h"

const QString TOmQxuLap::ClassName = QStringLiteral("TOmQxuLap");
const QString TOmQxuLap::BreakQuestionKey = QStringLiteral("Tvorba/editace\\Přerušení napojení na uliční síť");
const QString TOmQxuLap::BreakQuestionText = QStringLiteral("Přerušit napojení na uliční síť?");
const QString TOmQxuLap::CursorName = QStringLiteral("CUR_SELECT");

namespace {

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

std::shared_ptr<ILayerStn> Stn()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetStn() : nullptr;
}

void Beep(TBeepType Sound)
{
    if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
        sound->Beep(Sound);
}

// Text that is not a decimal number, or does not fit an int, gives 0 instead of an error: "120"
// gives 120, "12a" gives 0.
int32_t DecimalItem(const IGrfObject& Obj, const QString& Name)
{
    bool ok = false;
    const int32_t value = Obj.GetAppData(Name).toInt(&ok, 10);
    return ok ? value : 0;
}

// The lap's line object of the street network, marked with the lap's
// crossings as its Specif and Number; null when the network has none.
std::shared_ptr<IGrfObject> LapObject(const TStreetLap& Lap)
{
    const std::shared_ptr<ILayerStn> stn = Stn();
    std::shared_ptr<IGrfObject> found;
    if (!stn || !stn->StreetLapObj(Lap, found) || !found)
        return nullptr;
    // The network's own object stays as it is.
    auto obj = std::dynamic_pointer_cast<IGrfObject>(found->Duplicate());
    if (!obj)
        return nullptr;
    // The crossings come from the object's own data, not from the Lap argument: Crossing1 "120"
    // and Crossing2 "345" become Specif 120 and Number 345.
    TGrfIdt idt = obj->GetIdt();
    idt.Specif = DecimalItem(*obj, QStringLiteral("Crossing1"));
    idt.Number = DecimalItem(*obj, QStringLiteral("Crossing2"));
    obj->SetIdt(idt);
    return obj;
}

std::shared_ptr<IGrfObject> AsGrf(const std::shared_ptr<IObjLine>& Line)
{
    return std::dynamic_pointer_cast<IGrfObject>(Line);
}

} // namespace

TOmQxuLap::TOmQxuLap(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOmQxuLap::Changed()
{
    RedrawModesAndControls();
    if (OnLapsChanged)
        OnLapsChanged();
}

// Null, or a line that is not an IGrfObject, leaves FLine null; GetQxuLaps is then empty and
// AddLap does nothing. Laps already collected stay in the list.
void TOmQxuLap::SetLine(const std::shared_ptr<IObjLine>& Value)
{
    const std::shared_ptr<IGrfObject> grf = AsGrf(Value);
    FLine = grf ? std::dynamic_pointer_cast<IObjLine>(grf->Duplicate()) : nullptr;
    RedrawModesAndControls();
}

// The section of each row comes from the line's present stores, so laps that were handed in under
// other nodes are reported under this line. Rows keep the order of collection.
TQxuLapRecs TOmQxuLap::GetQxuLaps() const
{
    TQxuLapRecs laps;
    const std::shared_ptr<IGrfObject> line = AsGrf(FLine);
    if (!line)
        return laps;
    for (const std::shared_ptr<IGrfObject>& obj : FObjs) {
        const TGrfIdt idt = obj->GetIdt();
        laps << TQxuLapRec{line->GetStore1(), line->GetStore2(), TStreetLap{idt.Specif, idt.Number}};
    }
    return laps;
}

// Replaces the whole list from the Lap part of the rows; Red1 and Red2 are not read. Unlike
// AddLap, it neither asks the link table nor looks for duplicates.
void TOmQxuLap::SetQxuLaps(const TQxuLapRecs& Value)
{
    FObjs.clear();
    for (const TQxuLapRec& rec : Value)
        if (std::shared_ptr<IGrfObject> obj = LapObject(rec.Lap))
            FObjs.push_back(std::move(obj));
    Changed();
}

int TOmQxuLap::FindObject(const TStreetLap& Lap) const
{
    for (size_t i = 0; i < FObjs.size(); ++i) {
        const TGrfIdt idt = FObjs[i]->GetIdt();
        // Both crossings must match in place: a collected 5, 7 is not found when 7, 5 is asked
        // for.
        if (idt.Specif == Lap.Crossing1 && idt.Number == Lap.Crossing2)
            return int(i);
    }
    return -1;
}

// A lap that is not in the list causes no redraw and no notification.
void TOmQxuLap::DeleteLap(const TStreetLap& Lap)
{
    const int i = FindObject(Lap);
    if (i < 0)
        return;
    FObjs.erase(FObjs.begin() + i);
    Changed();
}

// Only success is cached: after a failed open FLinks stays null and the next call tries again. A
// missing layer, Ida manager or active file gives null without a log line.
IQxuLapFilePtr TOmQxuLap::Links()
{
    if (FLinks)
        return FLinks;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida || !layer->IsActiveFile())
        return nullptr;
    TIdaError error;
    FLinks = TQxuLapFile::Open(ida->GetSession(ida->GetDefaultSession()), layer->ActiveDatabaseName(),
                               layer->ActiveTableName() + cQxuSuffix, true, error);
    if (!FLinks)
        WriteLogLine(mtErr, QStringLiteral("TOmQxuLap: the link table ") + layer->ActiveTableName() + cQxuSuffix +
                                QStringLiteral(" cannot be opened: ") + IdaErrorToStr(error));
    return FLinks;
}

void TOmQxuLap::AddLap(const TStreetLap& Lap)
{
    if (FindObject(Lap) >= 0)
        return;
    const std::shared_ptr<IGrfObject> line = AsGrf(FLine);
    const IQxuLapFilePtr links = Links();
    if (!links || !line)
        return;
    TQxuLapRec linked;
    if (links->FindLap(Lap, linked) && (linked.Red1 != line->GetStore1() || linked.Red2 != line->GetStore2())) {
        MessageWarning(QStringLiteral("tento silniční úsek je již připojek k kedukovanému úseku ") +
                       QString::number(linked.Red1) + QStringLiteral(" - ") + QString::number(linked.Red2) +
                       QLatin1Char('!'));
        return;
    }
    std::shared_ptr<IGrfObject> obj = LapObject(Lap);
    if (!obj)
        return;
    FObjs.push_back(std::move(obj));
    Changed();
}

void TOmQxuLap::Accept()
{
    // FOk has to be set before the deactivation, because CanFinish and SignalDeactivate both read
    // it.
    FOk = true;
    if (const IMapOMDPtr omd = Omd())
        omd->ModeDeactivate(omQxuLap);
}

void TOmQxuLap::Reject()
{
    FOk = false;
    if (const IMapOMDPtr omd = Omd())
        omd->ModeDeactivate(omQxuLap);
}

void TOmQxuLap::Clear()
{
    FObjs.clear();
    Changed();
}

// The question is put only while FOk is false, so an accepted end passes straight through.
bool TOmQxuLap::CanFinish()
{
    if (FOk)
        return true;
    return ShowOptionalQuestion(BreakQuestionKey, BreakQuestionText, true);
}

void TOmQxuLap::SignalDeactivate(bool Finished)
{
    // The table is closed on every deactivation, finished or not, and before the callback runs, so
    // the mode no longer holds it when the callback starts writing. Links opens it again if
    // needed.
    if (FLinks) {
        FLinks->Close();
        FLinks.reset();
    }
    if (Finished && FCallBack)
        FCallBack(FOk, FLine, GetQxuLaps());
}

// Without a line the result is an empty rectangle that still carries the angle, whatever laps are
// collected. Otherwise it grows from the line's rectangle to enclose each lap.
TMapRectF TOmQxuLap::ActiveRect(float Angle)
{
    const std::shared_ptr<IGrfObject> line = AsGrf(FLine);
    if (!line)
        return TMapRectF{{}, {}, Angle};
    TMapRectF rect = line->Rect(Angle);
    for (const std::shared_ptr<IGrfObject>& obj : FObjs)
        rect = UnionRectF(rect, obj->Rect(Angle));
    return rect;
}

void TOmQxuLap::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin, (void)RP, (void)Shift;
    SetWindowsCursor(MapCursor(CursorName), false);
}

void TOmQxuLap::PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    const IMapOMDPtr omd = Omd();
    const IMapProjectionPtr projection = MapWin ? MapWin->GetProjection() : nullptr;
    // The sensitivity in pixels is converted to map units: 5 pixels at 0.5 units each give a
    // tolerance of 2.5. Without a projection the tolerance is 0.
    const double tolerance =
        SensitivityGridPixels(omd ? omd->Sensitivity() : isNormal) * (projection ? projection->OnePixelSize() : 0);
    const std::shared_ptr<ILayerStn> stn = Stn();
    TStreetLapInfo near;
    if (!stn || !stn->NearStreetLap(RP, tolerance, near)) {
        Beep(btDeletePoint);
        return;
    }
    // This sound means that a lap was hit. It comes before the choice between adding and removing,
    // so a lap that AddLap then refuses sounds the same.
    Beep(btInsertPoint);
    if (FindObject(near.StreetLap) >= 0)
        DeleteLap(near.StreetLap);
    else
        AddLap(near.StreetLap);
}

void TOmQxuLap::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    // The line is drawn first, so the laps lie over it where they overlap.
    if (const std::shared_ptr<IGrfObject> line = AsGrf(FLine))
        line->Draw(MC, dmLocated);
    for (const std::shared_ptr<IGrfObject>& obj : FObjs)
        obj->Draw(MC, dmSelect);
}

void RegisterQxuLapModeClass()
{
    RegisterClassCreator(TOmQxuLap::ClassName, [](QVariantMap& Params) {
        // Map is looked up when the creator is called, not at registration. Without a dispatcher
        // the creator reports failure; a missing "Mode" parameter reads as 0.
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        if (!omd)
            return false;
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode")).toInt()), TOmQxuLap::ClassName,
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<TOmQxuLap>(Mode, Action);
                          });
        return true;
    });
}
