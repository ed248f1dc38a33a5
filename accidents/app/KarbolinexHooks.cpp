// The accident application's answers at the kernel's fixed points of
// editing, drawing and acceptance: the street connection of a collision
// place before its record is stored, the label of a section with its
// traffic intensities, the style and label of an accident from its record,
// the sketch objects placed for the active RZV accident, and the archive
// file that may only be read.
#include "accidents/app/KarbolinexGrfAppInterface.h"

#include "accidents/app/TbNehodaRzv.h"
#include "accidents/data/AppVariants.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaPolRecords.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/LayerGrfPending.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjPoint.h"

namespace {

// Levels the code below dispatches on. The sketch levels are a closed range, so 20 and 27 belong
// to it while 19 and 28 do not, and level 21 counts both as a sketch level and as cLevelSignUser.
constexpr uint16_t cLevelUzel = 1;
constexpr uint16_t cLevelUsek = 2;
constexpr uint16_t cLevelNehPol = 10;
constexpr uint16_t cLevelNehRzv = 11;
constexpr uint16_t cLevelSketchFirst = 20;
constexpr uint16_t cLevelSketchLast = 27;
constexpr uint16_t cLevelSignUser = 21;

// Creation and acceptance share this test, so the objects that creation stamps with an accident
// number are the ones acceptance checks for it.
bool IsSketchLevel(uint16_t Level)
{
    return Level >= cLevelSketchFirst && Level <= cLevelSketchLast;
}

// The tool bar of the active RZV accident; null when the program has none.
const TTbNehodaRzv* ActiveAccidentBar()
{
    // With no map, no GUI, or a tool bar of another class, the result is null; both callers test
    // for that before they ask for the active accident.
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? qobject_cast<TTbNehodaRzv*>(gui->FindToolBar(TTbNehodaRzv::staticMetaObject)) : nullptr;
}

// Hands the record to the layer's own storing. A layer that is null or lacks ILayerGRFActions
// fails the cast, and the call then does nothing.
void DatabaseUpdate(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj)
{
    if (auto* layer = dynamic_cast<ILayerGRFActions*>(GrfLayer().get()))
        layer->DatabaseUpdate(Action, true, Obj);
}

} // namespace

// Either stores the record before returning or starts the street connection mode and leaves the
// storing to StnConnectFinished. Each path must do exactly one of the two, otherwise the record is
// lost or stored twice.
void TKarbolinexGrfAppInterface::BeforeDatabaseUpdate(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj)
{
    // A null object reads as rlNone, so its level is never looked up.
    const TGrfAppStreetLap mode = Obj ? GetLevel(Obj->GetIdt().Level).StreetLap : rlNone;
    const bool connects = mode == rlUser || mode == rlUserCross || mode == rlForceUser || mode == rlForceUserCross ||
                          mode == rlNearForceUserCross;
    if (!AppVariantRzv() || !Obj || Obj->GetIdt().Level != cLevelNehRzv || !connects) {
        DatabaseUpdate(Action, Obj);
        return;
    }
    // The mode carries two independent answers: rlUserCross sets both flags, rlForceUser neither,
    // and rlNearForceUserCross allows crossings but no empty connection.
    const bool cross = mode == rlUserCross || mode == rlForceUserCross || mode == rlNearForceUserCross;
    const bool mayBeEmpty = mode == rlUser || mode == rlUserCross;
    TStreetLapInfo found;
    if (const std::shared_ptr<ILayerStnLocation> stn = grfedit::StnLocation()) {
        const double dist = FCfg.RZVParam.DistStn;
        // A crossing within the distance takes precedence; the street search runs only when
        // crossings are not allowed or none is near. The resets keep anything a failed search
        // wrote out of the result, so "nothing found" is always a default TStreetLapInfo.
        if (!(cross && stn->NearCrossing(Obj->GetOrigin(), dist, found))) {
            found = TStreetLapInfo();
            if (!stn->NearStreetLapObj(Obj, dist, found))
                found = TStreetLapInfo();
        }
    }
    // Without street-network data the connection mode could only be
    // cancelled, and the place with it: the place is stored unconnected, as
    // the automatic connection stores it. The creation has told the user.
    if (grfedit::StnAutoConnect() || grfedit::StnUnconnectable(cross)) {
        // The location must be in the object before the update, because the update stores the
        // object as it stands. With nothing found, the default location is written.
        grfedit::WriteStreetLocation(*Obj, found);
        DatabaseUpdate(Action, Obj);
        return;
    }
    const IMapOMDPtr omd = grfedit::Omd();
    if (!omd) {
        DatabaseUpdate(Action, Obj);
        return;
    }
    // Activation has to come first: the lookup below asks for whichever mode is active, and the
    // cast then confirms that it really is the connection mode.
    omd->ModeActivate(omStnConnect, Action);
    const std::shared_ptr<IOperatingMode> running = omd->GetRunningMode(omd->ActiveMode());
    auto* connect = dynamic_cast<IOMStnConnect*>(running.get());
    if (!connect) {
        // Without the mode nobody would ever store the record: store it now.
        DatabaseUpdate(Action, Obj);
        return;
    }
    connect->SetAllowModeObjects(false);
    connect->SetGrfObject(Obj);
    // Nothing is stored when this method returns; the mode reports back later through this
    // callback. The lambda holds a bare this, so the interface must outlive the mode, while action
    // and object arrive as arguments.
    connect->SetCallBack([this](TDBAction A, bool Ok, const std::shared_ptr<IGrfObject>& O) {
        StnConnectFinished(A, Ok, O);
    });
    connect->SetStreetLap(found.StreetLap);
    connect->SetAllowCrossings(cross);
    connect->SetAllowEmpty(mayBeEmpty);
}

void TKarbolinexGrfAppInterface::StnConnectFinished(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj)
{
    grfedit::RedrawActiveSelect();
    // A connection that did not end with Ok leaves the record unstored; the selection above is
    // redrawn in both cases.
    if (Ok)
        DatabaseUpdate(Action, Obj);
}

// The base class fills Text first, and that text stays for other levels, for an empty UsekLabel
// and when the section table cannot be opened.
void TKarbolinexGrfAppInterface::BeforeLabelPaint(IGrfObject& GrfObj, const TGrfDrawCfg& Cfg, QString& Text)
{
    TGrfAppInterface::BeforeLabelPaint(GrfObj, Cfg, Text);
    if (FCfg.UsekLabel.IsEmpty() || GrfObj.GetIdt().Level != cLevelUsek)
        return;
    // The section table follows the object's own file: a label file kept
    // from another file would label with that file's sections.
    if (FLabelFile && FLabelTable.compare(Cfg.Table.TableName, Qt::CaseInsensitive) != 0) {
        FLabelFile->Close();
        FLabelFile.reset();
    }
    // The file stays open between calls, so labels from the same table do not reopen it. After a
    // failed opening the pointer is still null and the next label tries again.
    if (!FLabelFile) {
        FLabelFile = std::dynamic_pointer_cast<IDaradDbFile>(
            PrimaryDatabase(Cfg.Table.TableName, Cfg.Table.Password, cLevelUsek, false, false));
        FLabelTable = Cfg.Table.TableName;
    }
    if (!FLabelFile)
        return;
    TUsekRec usek;
    {
        TidaRecordBuffer rec(FLabelFile->GetDataSource());
        // A failed read or conversion falls back to a default record, so no half-filled row
        // reaches the label.
        if (!FLabelFile->Read(GrfObj.GetIdt(), rec.Data(), false) ||
            !ReadRow(tUsekDef::UsekFieldDef(), rec.Data(), usek))
            usek = TUsekRec();
    }
    QString text;
    // The loop number serves both as the enumeration value and as the index into
    // IntenzitaShortNames, so the two must keep the same order.
    for (int i = 0; i < IntenzitaTypeCount; ++i) {
        const auto type = TIntenzitaType(i);
        if (!FCfg.UsekLabel.Contains(type))
            continue;
        text += QStringLiteral(", ") + IntenzitaShortNames[size_t(i)] + u'=';
        // With 5 in Tam and 7 in Zpet the sum form gives "=12" and the other "=5,7". The first
        // operand is widened so that the addition runs in 64 bits.
        if (FCfg.UsekLabelSum)
            text += QString::number(int64_t(usek.Tam[type]) + usek.Zpet[type]);
        else
            text += QString::number(usek.Tam[type]) + u',' + QString::number(usek.Zpet[type]);
    }
    // Every part begins with a comma and a space; dropping two characters removes the leading
    // pair.
    Text = text.mid(2);
}

QString TKarbolinexGrfAppInterface::StyleFromDb(const TGrfIdt& Idt, int32_t Theme, const void* DbRec)
{
    (void)Theme;
    // Levels 1 and 2 get their style from the level alone and need no record; the accident levels
    // return an empty style without a readable one.
    switch (Idt.Level) {
    case cLevelUzel:
    case cLevelUsek:
        return QString::number(Idt.Level);
    case cLevelNehPol: {
        TNehodaPolRec r;
        if (!DbRec || !ReadRow(tNehodaPolDef::Fields(), DbRec, r))
            return QString();
        // Values 3, 1 and 2 give the style 10\3\1\2.
        return QStringLiteral("10\\%1\\%2\\%3").arg(r.DruhNehody).arg(r.Charakter).arg(r.DruhSrazky);
    }
    case cLevelNehRzv: {
        TNehodaRzvRec r;
        if (!DbRec || !ReadRow(tNehodaRzvDef::Fields(), DbRec, r))
            return QString();
        return r.Zakres ? QStringLiteral("11\\-1") : QStringLiteral("11\\0");
    }
    default:
        return QString();
    }
}

QString TKarbolinexGrfAppInterface::LabelFromDb(const TGrfIdt& Idt, int32_t Theme, const void* DbRec)
{
    (void)Theme;
    if (!DbRec)
        return QString();
    switch (Idt.Level) {
    case cLevelUzel: {
        TUzelRec r;
        return ReadRow(tUzelDef::UzelFieldDef(), DbRec, r) ? QString::number(r.Red) : QString();
    }
    case cLevelNehPol: {
        TNehodaPolRec r;
        if (!ReadRow(tNehodaPolDef::Fields(), DbRec, r))
            return QString();
        // In this variant "123456" is labelled "3456"; an Id of four characters or fewer stays
        // whole.
        return AppVariantZefu() ? r.Id.right(4) : r.Id;
    }
    case cLevelNehRzv: {
        TNehodaRzvRec r;
        return ReadRow(tNehodaRzvDef::Fields(), DbRec, r) ? r.IdNeh : QString();
    }
    default:
        return QString();
    }
}

void TKarbolinexGrfAppInterface::ModifyOMGrfCreation(const std::shared_ptr<IMapObject>& Obj,
                                                     const std::shared_ptr<IOperatingMode>& OM)
{
    const auto grf = std::dynamic_pointer_cast<IGrfObject>(Obj);
    auto* edit = dynamic_cast<IOMEdit*>(OM.get());
    // The flag must read exactly "True"; the comparison is case-sensitive.
    if (grf && edit && grf->GetIdt().Level == cLevelSignUser &&
        grf->GetAppData(QStringLiteral("UserDraw")) == QLatin1String("True"))
        edit->SetAllowEditAttributes(true);
}

bool TKarbolinexGrfAppInterface::AcceptAction(TDBAction Action, QString& LogText)
{
    LogText.clear();
    const ILayerGRFPtr layer = GrfLayer();
    const QString table = layer ? layer->ActiveTableName() : QString();
    // Only read-write actions are refused here. Without a layer the table name is empty and the
    // base class decides.
    if (table.compare(QLatin1String("Archiv"), Qt::CaseInsensitive) == 0 &&
        DbActionRec(Action).FileAcces == dafReadWrite) {
        LogText = QStringLiteral("Archiv je určen pouze pro čtení");
        return false;
    }
    return TGrfAppInterface::AcceptAction(Action, LogText);
}

std::shared_ptr<IGrfObject> TKarbolinexGrfAppInterface::ObjectForCreation(TDBAction Action, uint8_t Kind,
                                                                           uint16_t Level)
{
    const std::shared_ptr<IGrfObject> obj = TGrfAppInterface::ObjectForCreation(Action, Kind, Level);
    if (!obj || !IsSketchLevel(Level))
        return obj;
    const TTbNehodaRzv* bar = ActiveAccidentBar();
    if (!bar) {
        MessageError(QStringLiteral("Nenalezen toolbar TTbNehodaRzv"));
        return nullptr;
    }
    const int32_t active = bar->Active();
    if (active == 0) {
        MessageWarning(QStringLiteral("Nezadána aktivní nehoda!"));
        return nullptr;
    }
    // AcceptObject later compares this number with the active accident. It is set before the
    // switch, so the sign function receives an object that already carries it.
    obj->SetSpecif(active);
    switch (Level) {
    case cLevelSketchFirst: {
        // The collision-place point starts where the accident's collision
        // place lies.
        const ILayerGRFPtr layer = GrfLayer();
        const IGrfFilePtr file = layer ? layer->ActiveFile(true) : nullptr;
        // If the layer, file or place is missing, the new point keeps the origin it was created
        // with.
        const IGrfObjectPtr place = file ? file->ObjectReadGrf(TGrfIdt::Make(1, cLevelNehRzv, 0, active)) : nullptr;
        if (const auto point = std::dynamic_pointer_cast<IObjPoint>(obj); point && place)
            point->SetOrigin(place->GetOrigin());
        return obj;
    }
    case 21:
    case 22:
    case 27:
        if (!KarbolinexSketchSign)
            return obj;
        // The callback lets the sign function obtain an object of another kind. It calls the base
        // method directly, so such an object skips the stamping above; the active number is passed
        // along separately.
        return KarbolinexSketchSign(obj, Level, active, [this, Action, Level](uint8_t SignKind) {
            return TGrfAppInterface::ObjectForCreation(Action, SignKind, Level);
        });
    default:
        return obj;
    }
}

bool TKarbolinexGrfAppInterface::AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText)
{
    LogText.clear();
    // The kernel's checks (the action in the level, the file's rights) hold
    // for the application's objects too.
    if (!IsSketchLevel(GrfObj.GetIdt().Level))
        return TGrfAppInterface::AcceptObject(Action, GrfObj, LogText);
    // Without the tool bar no accident is active: a sketch object belongs
    // to none then, as its creation refuses it.
    const TTbNehodaRzv* bar = ActiveAccidentBar();
    const int32_t active = bar ? bar->Active() : 0;
    // An object carrying 17 is refused while accident 18 is active; a matching one still has to
    // pass the kernel's checks.
    if (GrfObj.GetIdt().Specif != active) {
        LogText = QStringLiteral("Objekt zákresu není přiřazen aktivní nehodě!");
        return false;
    }
    return TGrfAppInterface::AcceptObject(Action, GrfObj, LogText);
}
