// The application interface's side of the graphic actions: registration of
// the application's rows in the action table, whether an action exists and
// whether the user may run it (in general and in a level), the rights of
// the actions, and the dispatch of an accepted action to the layer or the
// module that runs it.
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/objects/MapObjects.h"

namespace {

// The application's rows.
constexpr int AppActionCount = int(dbaApp20) - int(dbaApp1) + 1;

// The actions that exist in the definition editor's own tool bars.
const TDBActions& DefinitionEditorActions()
{
    static const TDBActions actions{dbaCreate, dbaDropper, dbaGrfEdit, dbaDuplicate, dbaTran, dbaAlign};
    return actions;
}

const TDBActions& DefaultLevelActions()
{
    static const TDBActions actions = GrfAppDefaultLevelRec(0).PermitActions;
    return actions;
}

int GuiKind()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GUIKind() : 0;
}

// The right of an action, asked again only when the rights changed since.
bool RightGranted(TDBAction Action, TRightCache& Cache)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    if (!rights)
        return false;
    return rights->HasRight(JoinPath({QStringLiteral("Actions"), DbActionRec(Action).Name}), Cache);
}

// Runs an action of a module that is reached by class name.
void RunModule(const char* ClassName, TDBAction Action)
{
    QVariantMap params{{QStringLiteral("Action"), int(Action)}};
    RunClassCreator(QString::fromLatin1(ClassName), params, QStringLiteral("TGrfAppInterface.ActionExecute"));
}

} // namespace

void TGrfAppInterface::RegisterAction(TDBAction Action, const TDbActionRec& Def)
{
    SetDbActionRec(Action, Def);
}

void TGrfAppInterface::RegisterActions(const QList<TDbActionRec>& Def)
{
    if (Def.size() > AppActionCount) {
        MessageError(QStringLiteral("TGrfAppInterface.RegisterActions: Registrováno příliš mnoho akcí!"));
        return;
    }
    for (int i = 0; i < Def.size(); ++i)
        RegisterAction(TDBAction(dbaApp1 + i), Def.at(i));
}

bool TGrfAppInterface::ActionExists(TDBAction Action)
{
    if (DbActionRec(Action).Name.isEmpty())
        return false;
    if (GuiKind() != 0)
        return DefinitionEditorActions().Contains(Action);
    if (DefaultLevelActions().Contains(Action))
        return true;
    TGrfAppLevelRec rec;
    for (int i = 0; i < GetLevelCount(); ++i)
        if (GetLevelRec(i, rec) && rec.PermitActions.Contains(Action))
            return true;
    return false;
}

bool TGrfAppInterface::GetActionPermited(TDBAction Action)
{
    return ActionExists(Action) && RightGranted(Action, FDbActionRightCache[Action]);
}

bool TGrfAppInterface::GetActionLevelPermited(TDBAction Action, uint16_t Level)
{
    return ActionExists(Action) && GetLevel(Level).PermitActions.Contains(Action) &&
           RightGranted(Action, FDbActionRightCache[Action]);
}

bool TGrfAppInterface::GetOtherPermited(const QString& aTableName, TDBAction aAction, const TGrfIdt& aIdt)
{
    (void)aTableName, (void)aAction, (void)aIdt;
    return false;
}

void TGrfAppInterface::ActionExecute(TDBAction Action)
{
    switch (Action) {
    case dbaLots:
        RunModule("TLayerPar.FindLotsForSelectedObjects", Action);
        return;
    case dbaListLots:
        RunModule("TLayerPar.FindListLotsForSelectedObjects", Action);
        return;
    case dbaShowWCEWorking:
    case dbaEditWCEWorking:
    case dbaShowWCECapital:
    case dbaEditWCECapital:
        RunModule("TWCEActions.ActionExecute", Action);
        return;
    case dbaShowPE:
    case dbaEditPE:
        RunModule("TPEActions.ActionExecute", Action);
        return;
    case dbaShowREM:
    case dbaEditREM:
        RunModule("TReminderActions.ActionExecute", Action);
        return;
    default:
        break;
    }
    const ILayerGRFPtr grf = GrfLayer();
    auto* layer = dynamic_cast<ILayerGRFActions*>(grf.get());
    if (!layer)
        return;
    switch (Action) {
    case dbaCreate: layer->GrfCreation(dbaCreate); break;
    case dbaAutoCreate: layer->AutoCreation(); break;
    case dbaCreateByStn: layer->CreationByStn(); break;
    case dbaDropper: layer->Dropper(); break;
    case dbaGrfEdit: layer->GrfEditation(); break;
    case dbaEquidistant: layer->Equidistant(); break;
    case dbaDuplicate: layer->Duplicate(); break;
    case dbaTran: layer->Transformation(); break;
    case dbaAlign: layer->Align(); break;
    case dbaPlaceLabel: layer->PlaceLabel(); break;
    case dbaStnConnect: layer->StnConnect(); break;
    case dbaAdrConnect: layer->AdrConnect(); break;
    case dbaRdnConnect: layer->RdnConnect(); break;
    case dbaLgtConnect: layer->LgtConnect(); break;
    case dbaCut: layer->Cut(); break;
    case dbaCopy: layer->Copy(); break;
    case dbaAppPaste: layer->AppPaste(); break;
    case dbaGrfPaste: layer->GrfPaste(); break;
    case dbaDelete: layer->Delete(); break;
    case dbaGroup: layer->Group(); break;
    case dbaUngroup: layer->Ungroup(); break;
    case dbaConvert: layer->Convert(); break;
    case dbaReduce: layer->Reduce(); break;
    case dbaArchive: layer->Archive(); break;
    case dbaInfo: layer->Info(); break;
    case dbaDbShow: layer->DbShow(); break;
    case dbaDbHistory: layer->DbHistory(); break;
    case dbaDbEdit: layer->DbEditation(); break;
    case dbaDocumentsShow: layer->DocumentsShow(); break;
    case dbaDocumentsEdit: layer->DocumentsEdit(); break;
    case dbaSituation: layer->Situation(); break;
    case dbaLock: layer->Lock(); break;
    case dbaUnlock: layer->Unlock(); break;
    // The rest run from their own tool bars and menus, or in the
    // application's subclass.
    default: break;
    }
}

void TGrfAppInterface::ActionObjectsSort(const std::shared_ptr<IMapObjects>& Objects)
{
    if (Objects)
        Objects->Sort();
}

void TGrfAppInterface::RegisterRights(const IRightsRegPtr& Rights)
{
    if (!Rights)
        return;
    for (unsigned i = 0; i < DBActionCount; ++i) {
        const TDBAction action = TDBAction(i);
        if (!ActionExists(action))
            continue;
        const TDbActionRec& rec = DbActionRec(action);
        // A backslash in a caption would nest the description one level
        // deeper than the name, and the rights refuse such a right: nobody
        // could then run the action.
        QString caption = rec.Caption;
        caption.replace(QLatin1Char('\\'), QLatin1Char('/'));
        Rights->RegisterRight(JoinPath({QStringLiteral("Actions"), rec.Name}),
                              JoinPath({QStringLiteral("Akce objektu"), caption}), sgUsers);
    }
}
