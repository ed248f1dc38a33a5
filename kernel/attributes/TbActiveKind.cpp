#include "kernel/attributes/TbActiveKind.h"

#include "kernel/attributes/TbActiveLevel.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"

#include <QToolBar>

namespace {

struct TKindAction
{
    const char* Name;
    uint8_t Kind;
    const char* Caption;
    const char* Hint;
};

constexpr TKindAction cKindActions[] = {
    {"A_KindPoint", 1, "Bod", "Tvořit bodový objekt"},
    {"A_KindLine", 2, "Linie", "Tvořit liniový objekt"},
    {"A_KindArea", 3, "Plocha", "Tvořit plochu"},
    {"A_KindText", 4, "Text", "Tvořit text"},
    {"A_KindArc", 9, "Eliptický oblouk", "Tvořit eliptický oblouk"},
    {"A_KindEllipse", 5, "Elipsa", "Tvořit elipsu"},
    {"A_KindDimension", 6, "Kóta", "Tvořit kótu"},
    {"A_KindPicture", 7, "Obrázek", "Tvořit obrázek"},
    {"A_KindGroup", 8, "Skupina", "Tvořit skupinu"},
};

// The kinds that a definition can be drawn of.
bool DefinitionKind(int Kind)
{
    return Kind == 2 || Kind == 3 || Kind == 4 || Kind == 5 || Kind == 7 || Kind == 9;
}

// The image of a kind among the shared GUI images; the group has none.
int KindImage(int Kind)
{
    if (Kind >= 1 && Kind <= 7)
        return 164 + Kind;
    return Kind == 9 ? 172 : -1;
}

} // namespace

TTbActiveKind::TTbActiveKind(QWidget* Owner) : TMapToolBar(Owner)
{
    for (const TKindAction& k : cKindActions) {
        QAction* a = NewItem(TBActions, k.Name, QString::fromUtf8(k.Caption), QString::fromUtf8(k.Hint),
                             KindImage(k.Kind));
        a->setProperty("Tag", int(k.Kind));
        a->setProperty("Category", QStringLiteral("Režimy\\Aktivní druh"));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { A_KindExecute(a); });
        FKinds << a;
    }
    A_KindPoint = FKinds[0];
    A_KindLine = FKinds[1];
    A_KindArea = FKinds[2];
    A_KindText = FKinds[3];
    A_KindArc = FKinds[4];
    A_KindEllipse = FKinds[5];
    A_KindDimension = FKinds[6];
    A_KindPicture = FKinds[7];
    A_KindGroup = FKinds[8];
    for (QAction* a : FKinds)
        ToolBar()->addAction(a);
}

bool TTbActiveKind::InDefinitionEditor()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui && gui->GUIKind() != 0;
}

void TTbActiveKind::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Aktivní druh"));
    SetCurrentDock(0);
    FDockRow = 3;
    FDockPos = 0;
    DefaultVisible = InDefinitionEditor();
    ImageIndex = Image;
}

void TTbActiveKind::Activate()
{
    TMapToolBar::Activate();
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr tools = menu ? menu->GetItem(QStringLiteral("ToolsMnu")) : nullptr;
    const IMapMenuItemPtr parent =
        !tools || InDefinitionEditor() ? tools : tools->GetItem(QStringLiteral("GrfActiveFile"));
    if (!parent || parent->GetItem(QStringLiteral("GrfActiveKind")))
        return;
    const IMapMenuItemPtr item = parent->Add(mikItem, QStringLiteral("GrfActiveKind"), 1);
    item->SetCaption(QStringLiteral("Aktivní druh"));
    int position = 0;
    for (QAction* a : FKinds)
        item->Add(mikItem, a->objectName(), position++)->SetAction(a);
}

void TTbActiveKind::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const bool editor = InDefinitionEditor();
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const bool active = layer && layer->IsActiveFile();
    // The definition editor draws its own definition: neither the active
    // file nor the kinds its active level allows bear on what it may draw.
    const bool enabled = !IsAppState(asProcess) && (active || editor) && !ActiveFileToolsLocked();
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg();
    TDroKinds permitted;
    if (editor) {
        for (uint8_t k = 1; k <= 9; ++k)
            if (DefinitionKind(k))
                permitted.Include(k);
    } else if (omd && omd->ActiveMode() == omEditGroup) {
        for (uint8_t k = 1; k <= 9; ++k)
            permitted.Include(k);
    } else if (cfg) {
        permitted = cfg->GetEnableKinds();
    }
    const int kind = editor ? TObjDefDlg::GetActiveKind() : cfg ? cfg->GetActiveKind() : 0;
    SetCfgFrame(active ? QStringList{QStringLiteral("Layers"), QStringLiteral("Grf"),
                                     QStringLiteral("file-") + layer->ActiveTableName(), QStringLiteral("Kinds")}
                             .join(u'\\')
                       : QString());
    // Why a kind is greyed: the state that holds every kind first, then
    // the kind's own reason.
    QString stateReason;
    if (IsAppState(asProcess))
        stateReason = TMapActionModule::BusyReason;
    else if (!(active || editor))
        stateReason = TMapActionModule::NoActiveFileReason;
    else if (ActiveFileToolsLocked())
        stateReason = QStringLiteral("Aktivní druh nelze měnit během režimu ") + (omd ? omd->RunningModesStr() : QString()) + u'!';
    ToolBar()->setUpdatesEnabled(false);
    for (QAction* a : FKinds) {
        const int tag = a->property("Tag").toInt();
        a->setChecked(tag == kind);
        // Choosing the active kind again could change nothing: it is shown
        // checked and greyed, as the menus show their active items.
        a->setEnabled(enabled && permitted.Contains(uint8_t(tag)) && tag != kind);
        a->setVisible(!editor || DefinitionKind(tag));
        const QString name = QStringLiteral("„") + a->text() + QStringLiteral("“");
        QString reason;
        if (a->isEnabled())
            reason.clear();
        else if (!stateReason.isEmpty())
            reason = stateReason;
        else if (tag == kind)
            reason = QStringLiteral("Druh ") + name + QStringLiteral(" je již aktivní.");
        else if (editor)
            reason = QStringLiteral("Definici nelze kreslit druhem ") + name + u'!';
        else
            reason = QStringLiteral("Aktivní vrstva č. ") + QString::number(cfg ? cfg->GetActiveLevel() : 0) +
                     QStringLiteral(" nedovoluje tvorbu objektu druhu ") + name + u'!';
        TMapActionModule::SetReasonHint(*a, reason);
    }
    ToolBar()->setUpdatesEnabled(true);
}

void TTbActiveKind::A_KindExecute(QAction* Sender)
{
    if (!Sender)
        return;
    const int kind = Sender->property("Tag").toInt();
    if (InDefinitionEditor()) {
        TObjDefDlg::SetActiveKind(kind);
    } else if (const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg()) {
        cfg->SetActiveKind(uint8_t(kind));
    }
    TTwLayerDisplay::UpdateData();
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
    // The check marks follow the kind now set, not the click.
    UpdateControls();
}

void TTbActiveKind::Register()
{
    RegisterClassCreator(QStringLiteral("TTbActiveKind"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        if (!gui->FindToolBar(TTbActiveKind::staticMetaObject))
            gui->RegisterToolBar<TTbActiveKind>();
        return true;
    });
}
