// Whether a graphic action may start on the objects in hand, whether it may
// touch or produce one object, and the number of a new object. The checks
// combine the action's row of the action table, the work file and the
// objects in hand of the graphic-file layer, the application's level
// records, the user's rights, the file's access table, synchronisation,
// locks and the clipboard. Each refusal answers False with a Czech text
// (with the tags of the message routines) that the caller shows or logs.
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cmath>
#include <utility>

namespace {

// The modes that leave the map as it is: any action may start beside them.
const TOperatingModeTypes& NeutralModes()
{
    static const TOperatingModeTypes modes{omNone,           omGrfSelect, omZoom,       omMoveView,     omRotateView,
                                           omScaleView,      omSkewView,  omFollowContour, omGeodetic, omVideo,
                                           omTestIntersection, omStreetView, omCreateParcel, OmSetLocation};
    return modes;
}

QString KindName(uint8_t Kind)
{
    static const char* const names[] = {"Bod",  "Linie", "Plocha",  "Text",  "Elipsa",
                                        "Kóta", "Obrázek", "Skupina", "Oblouk"};
    return Kind >= 1 && Kind <= 9 ? QString::fromUtf8(names[Kind - 1]) : QString();
}

const QString OwnLevelWay = QStringLiteral("Potřebujete vlastní vrstvu souboru: přidáte ji v „Nástroje → Aktivní "
                                           "soubor → Grafické vrstvy ...“.");

QString B(const QString& Text) { return QStringLiteral("<b>") + Text + QStringLiteral("</b>"); }

bool HasActiveMapWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows && windows->GetActiveWindow();
}

// Whether the running modes let an action start. The identification only
// reads: any action may start beside it (one that writes ends it first,
// EndIdentification); beside a mode that edits only the
// identification may start a read-only action.
bool ModesAllow(const TDbActionRec& Rec)
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd || (omd->RunningModes() - NeutralModes() - TOperatingModeTypes{omIdent}).IsEmpty())
        return true;
    return omd->ActiveMode() == omIdent && Rec.FileAcces == dafReadOnly;
}

bool ClipboardHas(const QString& Format)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(Format);
}

ILockMgrPtr LockManager()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

// The map object behind a reference, for the application's object names;
// null for an object that no shared pointer holds.
IMapObjectPtr Shared(IGrfObject& GrfObj)
{
    auto* obj = dynamic_cast<TMapObject*>(&GrfObj);
    return obj ? IMapObjectPtr(obj->weak_from_this().lock()) : nullptr;
}

// "12 Silnice" from the work file's level table; "12 ???" when the level is
// not there.
QString LevelShortName(const ILayerGRFPtr& Layer, uint16_t Level)
{
    if (const std::shared_ptr<IObjLevels> levels = Layer ? Layer->WorkLevelObj() : nullptr)
        return levels->GetLevelShortName(Level, QStringLiteral("???"), true);
    return QString::number(Level) + QStringLiteral(" ???");
}

} // namespace

bool TGrfAppInterface::AcceptAction(TDBAction Action, QString& LogText)
{
    LogText.clear();
    const TDbActionRec& rec = DbActionRec(Action);
    const QString caption = rec.Caption;
    const auto refuse = [&LogText](const QString& Text) {
        LogText = Text;
        return false;
    };

    if (!HasActiveMapWindow())
        return refuse(QStringLiteral("Není k dispozici mapové okno!"));
    if (IsAppState(asProcess))
        return refuse(QStringLiteral("Právě probíhá kreslení nebo identifikace!"));
    if (!ModesAllow(rec))
        return refuse(QStringLiteral("Akci  ") + B(caption) + QStringLiteral(" nelze zahájit v tomto operačním módu!"));
    if (!ActionExists(Action))
        return refuse(QStringLiteral("Akce ") + B(caption) + QStringLiteral(" není v této aplikaci podporována!"));
    if (!GetActionPermited(Action))
        return refuse(QStringLiteral("Akce ") + B(caption) + QStringLiteral(" není povolena v právech uživatele!"));

    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || !layer->IsWorkFile())
        return refuse(QStringLiteral("Není zvolen pracovní soubor!"));

    const int count = layer->WorkCount();
    switch (rec.CountTest) {
    case dacMaxOne:
        if (count > 1)
            return refuse(QStringLiteral("Může být vybrán maximálně jeden objekt!"));
        break;
    case dacOne:
        if (count != 1)
            return refuse(QStringLiteral("Musí být vybrán právě jeden objekt!"));
        break;
    case dacMore:
        if (count < 1)
            return refuse(QStringLiteral("Musí být vybrán jeden nebo více objektů!"));
        break;
    case dacMoreThanOne:
        if (count < 2)
            return refuse(QStringLiteral("Musí být vybrán více objektů než jeden!"));
        break;
    case dacNone: break;
    }

    // The levels the action is asked for.
    const std::shared_ptr<IGrfFileCfg> cfg = layer->WorkFileCfg();
    const uint16_t activeLevel = cfg ? cfg->GetActiveLevel() : 0;
    const QList<uint16_t> workLevels = layer->WorkLevels();
    QList<uint16_t> levels;
    switch (rec.LevelTest) {
    case dalActive:
        if (cfg)
            levels = {activeLevel};
        break;
    case dalWork: levels = workLevels; break;
    case dalAll:
        if (const std::shared_ptr<IObjLevels> table = layer->WorkLevelObj())
            for (const uint16_t level : table->AllLevels())
                levels << level;
        break;
    case dalNone: break;
    }
    if (rec.LevelTest != dalNone) {
        bool permitted = false;
        for (const uint16_t level : levels)
            permitted = permitted || GetLevel(level).PermitActions.Contains(Action);
        if (!permitted) {
            const QString place =
                levels.size() == 1
                    ? QString(QStringLiteral("ve vrtvě ") + B(LevelShortName(layer, levels.first())))
                    : QString(QStringLiteral("v žádné z ")
                              + (rec.LevelTest == dalWork ? QStringLiteral("vybraných ") : QString())
                              + QStringLiteral("vrstev"));
            // The application's levels permit only what the application
            // does in them; a level of the user's own permits the rest.
            return refuse(QStringLiteral("Akce ") + B(caption) + QStringLiteral(" není  v aplikaci povolena ") + place
                          + QStringLiteral("! ") + OwnLevelWay);
        }
    }
    if (rec.LevelCountTest == dalcOneLevel && workLevels.size() != 1)
        return refuse(QStringLiteral("Vybrané objekty musí být v jedné vrstvě!"));

    const TDroKinds kinds = layer->WorkKinds();
    if (!kinds.IsEmpty() && !rec.Kinds.IsEmpty() && (kinds * rec.Kinds).IsEmpty()) {
        QStringList names;
        for (uint8_t kind = 1; kind <= 9; ++kind)
            if (rec.Kinds.Contains(kind))
                names << KindName(kind);
        return refuse(QStringLiteral("Musí být vybrán objekt druhu ") + B(names.join(QStringLiteral(", "))));
    }
    if (rec.KindCountTest == dakcOneKind && kinds.Count() != 1)
        return refuse(QStringLiteral("Vybrané objekty musí být jediného druhu!"));

    const QString table = layer->WorkTableName();
    const QString database = layer->WorkDatabaseName();
    if (rec.FileAcces == dafReadWrite) {
        if (!layer->WorkFileIsActive())
            return refuse(QStringLiteral("Soubor ") + B(table) + QStringLiteral(" musí být aktivní!"));
        const QString inFile = QStringLiteral("V souboru ") + B(table) + u' ';
        const auto levelRefusal = [&](uint16_t Level) -> QString {
            return inFile + QStringLiteral("nemáte ve vrstvě ") + B(LevelShortName(layer, Level)) + u' '
                   + QStringLiteral("povolenu akci ") + B(caption);
        };
        // The access check's own text gives way to the texts here.
        QString access;
        const auto levelAllows = [&](uint16_t Level) {
            return GetLevel(Level).PermitActions.Contains(Action) && FileAccessAction(table, Level, Action, access);
        };
        switch (rec.LevelTest) {
        case dalActive:
            if (activeLevel == 0)
                return refuse(QStringLiteral("Aktivní vrstva není vybrána!"));
            if (!levelAllows(activeLevel))
                return refuse(levelRefusal(activeLevel));
            break;
        case dalWork: {
            bool allowed = false;
            for (const uint16_t level : workLevels)
                if (levelAllows(level)) {
                    allowed = true;
                    break;
                }
            if (!allowed)
                return refuse(workLevels.size() == 1
                                  ? levelRefusal(workLevels.first())
                                  : QString(inFile + QStringLiteral("nemáte v žádné z vybraných vrstev povolenu akci ")
                                                    + B(caption)));
            break;
        }
        case dalAll:
            if (!FileAccessAnyAction(table, Action, access))
                return refuse(inFile + QStringLiteral("nemáte v žádné z vrstev povolenu akci ") + B(caption));
            break;
        case dalNone: break;
        }

        // Synchronisation: the tables the action writes.
        QStringList tables;
        switch (Action) {
        case dbaCreate:
        case dbaGrfPaste:
            tables << table;
            if (GetPrimaryDatabaseExists(activeLevel))
                tables << table + GetDatabaseRec(GetPrimaryDatabaseIndex(activeLevel)).SuffixName;
            break;
        case dbaDbEdit: {
            const uint16_t level = layer->WorkFirstIdt().Level;
            if (GetPrimaryDatabaseExists(level))
                tables << table + GetDatabaseRec(GetPrimaryDatabaseIndex(level)).SuffixName;
            break;
        }
        case dbaDocumentsEdit: tables << table + QStringLiteral("_Doc"); break;
        default: tables << table; break;
        }
        if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
            for (const QString& name : tables)
                if (!asc->SyncTableAccess(database, name, false, LogText))
                    return false;
        LogText.clear();
    }

    switch (Action) {
    case dbaAppPaste:
        if (!ClipboardHas(TLayerGRF::ClipFormat()))
            return refuse(QStringLiteral("Schránka je prázdná!"));
        break;
    case dbaGrfPaste:
        if (!ClipboardHas(TMapObjects::ClipFormat()))
            return refuse(QStringLiteral("Schránka je prázdná!"));
        break;
    case dbaExternalDbShow:
        if (layer->ExternalDbCount(table, layer->WorkFirstIdt()) < 1)
            return refuse(QStringLiteral("Objekt nemá připojené žádné externí databáze!"));
        break;
    case dbaDocumentsShow:
        if (!layer->WorkAnyDocumelnt())
            return refuse(QStringLiteral("Objekt nemá připojené žádné dokumenty!"));
        break;
    case dbaLock:
    case dbaUnlock:
        // With several objects in hand each is tested as it is locked.
        if (count == 1)
            if (const ILockMgrPtr locks = LockManager()) {
                TLockRec lock;
                const bool permanent = locks->Info(database, table, layer->WorkFirstIdt(), lock) == ltPermanent;
                if (Action == dbaLock && permanent)
                    return refuse(QStringLiteral("Objekt je již zamčen!"));
                if (Action == dbaUnlock && !permanent)
                    return refuse(QStringLiteral("Objekt není zamčen!"));
            }
        break;
    default: break;
    }
    return true;
}

bool TGrfAppInterface::AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText)
{
    LogText.clear();
    FAreaAccepted.reset();
    const QString caption = DbActionCaption(Action);
    // Named only for a refusal: an accepted object, the common case of a
    // long run, never asks the application for its name.
    const auto name = [&] { return ObjectName(Shared(GrfObj)); };
    const ILayerGRFPtr layer = GrfLayer();
    const uint16_t level = GrfObj.GetLevel();
    if (!ActionExists(Action)) {
        LogText = name() + QStringLiteral(" akce ") + B(caption) + QStringLiteral(" není v aplikaci podporována");
        return false;
    }
    if (!GetLevel(level).PermitActions.Contains(Action)) {
        LogText = name() + QStringLiteral(" nemáte povolenu akci ") + B(caption) + u' ' + QStringLiteral("ve vrstvě ")
                  + B(LevelShortName(layer, level));
        return false;
    }
    if (!GetActionPermited(Action)) {
        LogText = name() + QStringLiteral(" akce ") + B(caption) + QStringLiteral(" není povolena v právech uživatele");
        return false;
    }
    const TDbActionRec& rec = DbActionRec(Action);
    if (!rec.Kinds.IsEmpty() && !rec.Kinds.Contains(GrfObj.GetKind())) {
        LogText = name() + QStringLiteral(" akce ") + B(caption) + u' ' + QStringLiteral(" nelze vykonat pro druh ")
                  + B(KindName(GrfObj.GetKind()));
        return false;
    }
    if (rec.FileAcces != dafReadWrite)
        return true;
    QString text;
    if (!FileAccessAction(layer ? layer->WorkTableName() : QString(), level, Action, text)) {
        LogText = name() + u' ' + text;
        return false;
    }
    // A line's origin is the middle of the rectangle of all its points: the
    // look-up and the check of the changes that follows take it once.
    const TMapCoordF origin = GrfObj.GetOrigin();
    if (!AcceptInfluenceAreaAt(GrfObj, origin, text)) {
        LogText = name() + u' ' + text;
        return false;
    }
    FAreaAccepted = origin;
    return true;
}

bool TGrfAppInterface::AcceptChanges(TDBAction Action, IGrfObject& GrfObj, QString& LogText)
{
    (void)Action;
    LogText.clear();
    const uint16_t level = GrfObj.GetLevel();
    if (!GetLevel(level).Kinds.Contains(GrfObj.GetKind())) {
        const ILayerGRFPtr layer = GrfLayer();
        LogText = ObjectName(Shared(GrfObj)) + QStringLiteral(" je nepovoleného druhu ") + B(KindName(GrfObj.GetKind()))
                  + u' ' + QStringLiteral("ve vrstvě ")
                  + B(LevelShortName(layer, level));
        return false;
    }
    // The object accepted just before at the same origin lies in the same
    // area: nothing between the two checks changes the areas or the rights.
    const std::optional<TMapCoordF> accepted = std::exchange(FAreaAccepted, std::nullopt);
    const TMapCoordF origin = GrfObj.GetOrigin();
    if (accepted && *accepted == origin)
        return true;
    return AcceptInfluenceAreaAt(GrfObj, origin, LogText);
}

bool TGrfAppInterface::AcceptInfluenceArea(IGrfObject& GrfObj, QString& LogText)
{
    return AcceptInfluenceAreaAt(GrfObj, GrfObj.GetOrigin(), LogText);
}

bool TGrfAppInterface::AcceptInfluenceAreaAt(IGrfObject& GrfObj, const TMapCoordF& Origin, QString& LogText)
{
    LogText.clear();
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerSec> sec = layers ? layers->GetSec() : nullptr;
    auto* areas = dynamic_cast<ILayerSecAreas*>(sec.get());
    if (!areas)
        return true;
    // An object without a position lies in no area.
    if (std::abs(Origin.Y) < 0.0001 && std::abs(Origin.X) < 0.0001)
        return true;
    const int32_t area = areas->Locate(Origin);
    if (area == 0 || areas->HasRight(area))
        return true;
    LogText = ObjectName(Shared(GrfObj)) + QStringLiteral(" se nalézá v zakázané oblasti vlivu ")
              + sec->Name(area, QString()) + u'!';
    return false;
}

bool TGrfAppInterface::MakeNewIdt(TDBAction Action, IGrfObject& GrfObj, QString& LogText)
{
    (void)Action;
    LogText.clear();
    const ILayerGRFPtr layer = GrfLayer();
    const std::shared_ptr<IGrfFile> file = layer ? layer->WorkFile(true) : nullptr;
    if (!file) {
        LogText = QStringLiteral("Není zvolen pracovní soubor!");
        return false;
    }
    const int32_t number = file->UniqueIdtNumber(GrfObj.GetIdt(), LogText);
    GrfObj.SetNumber(number);
    return number != 0;
}
