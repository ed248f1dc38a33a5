/*
 * Lets the user pick one horizontal and one vertical rule for the align mode and start or end that
 * mode. A table in the constructor produces the twelve rule actions and sorts them into FHorz and
 * FVert, which the connections, the bar layout and UpdateControls all walk. A click passes its
 * rule to the mode through SetHorz or SetVert, and the check marks are then read back from the
 * mode, so the bar holds no choice of its own. Clear, accept and cancel run through FCommands,
 * which Activate binds.
 */
#include "kernel/modes/TbGrfAlign.h"

#include "kernel/base/DbActionTable.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/LayerGrfTranModes.h"
#include "kernel/modes/EditToolBars.h"

#include <QAction>
#include <QToolBar>

const QString TTBGrfAlign::Category = QString::fromUtf8("Režimy\\Zarovnání/rozmístění");

TTBGrfAlign::TTBGrfAlign(QWidget* Owner) : TMapToolBar(Owner)
{
    // The rules in the bar's order: the six horizontal ones, then the six
    // vertical ones. They carry no images of their own.
    struct TRuleItem
    {
        // A pointer to the member that receives the created action, which lets one loop fill
        // twelve separately named fields.
        QAction* TTBGrfAlign::*Item;
        const char* Name;
        const char* Caption;
        const char* Hint;
        // Held as int because the table mixes values of two enums; the loop casts each back to
        // TGrfHorzAlign or TGrfVertAlign by its position.
        int Rule;
    };
    static const TRuleItem Rules[12] = {
        {&TTBGrfAlign::A_GrfAlignLeftEdges, "A_GrfAlignLeftEdges", "Zarovnat levé okraje",
         "Zarovlat levé okraje podle naposledy vybraného objektu", haAlignLeft},
        {&TTBGrfAlign::A_GrfAlignHorzCenters, "A_GrfAlignHorzCenters", "Zarovnat středy vodorovně",
         "Zarovnat středy objektů vodorovně podle naposledy vybraného objektu", haAlignCenter},
        {&TTBGrfAlign::A_GrfAlignRightEdges, "A_GrfAlignRightEdges", "Zarovan pravé okraje",
         "Zarovnat pravé okraje objektů podle naposledy vybraného objektu", haAlignRight},
        {&TTBGrfAlign::A_GrfArrangeLeftEdges, "A_GrfArrangeLeftEdges", "Rozmístit levé okraje",
         "Rozmístit levé okraje objektů mezi prvním a posledním vybraným objektem", haArrangeLeft},
        {&TTBGrfAlign::A_GrfArrangeHorzCenters, "A_GrfArrangeHorzCenters", "Rozmístit středy vodorovně",
         "Rozmístit středy objektů vodorovně mezi prvním a posledním vybraným objektem", haArrangeCenter},
        {&TTBGrfAlign::A_GrfArrangeRightEdges, "A_GrfArrangeRightEdges", "Rozmístit pravé okraje",
         "Rozmístit pravé okraje objektů mezi prvním a posledním vybraným objektem", haArrangeRight},
        {&TTBGrfAlign::A_GrfAlignTopEdges, "A_GrfAlignTopEdges", "Zarovnat horní okraje",
         "Zarovnat horní okraje objektů podle  naposledy vybraného objektu", vaAlignTop},
        {&TTBGrfAlign::A_GrfAlignVertCenters, "A_GrfAlignVertCenters", "Zarovnat středy svisle",
         "Zarovnat středy objektů svisle podle  naposledy vybraného objektu", vaAlignCenter},
        {&TTBGrfAlign::A_GrfAlignBottomEdges, "A_GrfAlignBottomEdges", "Zarovnat spodní okraje",
         "Zarovnat spodní okraje objektů podle  naposledy vybraného objektu", vaAlignBottom},
        {&TTBGrfAlign::A_GrfArrangeTopEdges, "A_GrfArrangeTopEdges", "Rozmístit horní okraje",
         "Rozmístit horní okraje objektů mezi prvním a posledním vybraným objektem", vaArrangeTop},
        {&TTBGrfAlign::A_GrfArrangeVertCenters, "A_GrfArrangeVertCenters", "Rozmístit středy svisle",
         "Rozmístit středy objektů svisle mezi prvním a posledním vybraným objektem", vaArrangeCenter},
        {&TTBGrfAlign::A_GrfArrangeBottomEdges, "A_GrfArrangeBottomEdges", "Rozmístit spodní okraje",
         "Rozmístit spodní okraje objektů mezi prvním a posledním vybraným objektem", vaArrangeBottom},
    };
    for (size_t k = 0; k < 12; ++k) {
        const TRuleItem& r = Rules[k];
        QAction* a = NewItem(TBActions, r.Name, QString::fromUtf8(r.Caption), QString::fromUtf8(r.Hint), -1);
        a->setProperty("Category", Category);
        a->setCheckable(true);
        this->*r.Item = a;
        // The row number alone decides the axis: row 5 goes to FHorz[5] and row 6 to FVert[0]. A
        // vertical rule moved among the first six rows would be cast to the horizontal enum and
        // sent to SetHorz.
        if (k < 6)
            FHorz[k] = THorzItem{a, TGrfHorzAlign(r.Rule)};
        else
            FVert[k - 6] = TVertItem{a, TGrfVertAlign(r.Rule)};
    }
    // Each connection captures its own copy of the rule, so the handler does not depend on the
    // loop variable or on later changes to the array.
    for (const THorzItem& h : FHorz)
        connect(h.Item, &QAction::triggered, this, [this, r = h.Rule] { SetHorz(r); });
    for (const TVertItem& v : FVert)
        connect(v.Item, &QAction::triggered, this, [this, r = v.Rule] { SetVert(r); });
    A_GrfAlignDrawObject = NewItem(TBActions, "A_GrfAlignDrawObject", QStringLiteral("Kreslit objekt"),
                                   QString::fromUtf8("Kreslit zarovnávané objekty"), 639);
    A_GrfAlignDrawObject->setProperty("Category", Category);
    connect(A_GrfAlignDrawObject, &QAction::triggered, this, [this] { A_GrfAlignDrawObjectExecute(); });

    AlignBtn = NewItem(this, "AlignBtn", QString::fromUtf8("Zarovnání"),
                       QString::fromUtf8("Režim zarovnání/rozmístění grafických objektů"), Image);
    connect(AlignBtn, &QAction::triggered, this, [this] { A_GrfAlignExecute(); });
    ClearBtn = NewItem(this, "ClearBtn", QStringLiteral("Clear"), QString::fromUtf8("Vymazat všechny změny"), 39);
    AcceptBtn = NewItem(this, "AcceptBtn", QStringLiteral("Ok"),
                        QString::fromUtf8("Provede připravené změny na grafických objektech"), 1);
    CancelBtn = NewItem(this, "CancelBtn", QStringLiteral("Cancel"),
                        QString::fromUtf8("Zrušit režim zarovnání / rozmístění"), -1);
    // The kernel's commands do the work: clear the mode, accept it, end it.
    FCommands.Connect(this, ClearBtn, AcceptBtn, CancelBtn);

    QToolBar* bar = ToolBar();
    bar->addAction(AlignBtn);
    // The separators get object names so that they can be told apart, like the named actions
    // around them.
    bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem1"));
    for (const THorzItem& h : FHorz)
        bar->addAction(h.Item);
    bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem2"));
    for (const TVertItem& v : FVert)
        bar->addAction(v.Item);
    bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem3"));
    bar->addAction(A_GrfAlignDrawObject);
    bar->addAction(ClearBtn);
    bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem4"));
    bar->addAction(AcceptBtn);
    bar->addAction(CancelBtn);
}

// The assignments follow the base call, so they stand whatever the base has set. DependentModes
// names the mode this bar belongs to.
void TTBGrfAlign::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Zarovnání / rozmístění"));
    SetCurrentDock(int(dkpBottom));
    FDockPos = 0;
    FDockRow = 2;
    ImageIndex = Image;
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{omGrfAlign};
}

void TTBGrfAlign::Activate()
{
    TMapToolBar::Activate();
    // The mode button shows the application's command but keeps its own
    // toggling click.
    if (QAction* bound = AppAction(DbActionName(dbaAlign))) {
        // Text and icon are copied once, not linked: if the command changes later, the button
        // keeps the old look until the next Activate.
        AlignBtn->setText(bound->text());
        AlignBtn->setIcon(bound->icon());
    }
    FCommands.Bind();
    // The hints are written after Bind, so the bar's own wording is what remains on the three
    // buttons.
    SetItemHint(AcceptBtn, QString::fromUtf8("Provede připravené změny na grafických objektech"));
    SetItemHint(CancelBtn, QString::fromUtf8("Zrušit režim zarovnání / rozmístění"));
    SetItemHint(ClearBtn, QString::fromUtf8("Vymazat všechny změny"));
}

// Null when the mode is not running or does not implement IOMGrfAlign. It also finds a mode lying
// beneath another one, so callers that need it on top test ModeOnTop as well.
IOMGrfAlign* TTBGrfAlign::Running()
{
    return dynamic_cast<IOMGrfAlign*>(RunningModeOf(omGrfAlign).get());
}

// Rules can be used only while the align mode is on top; underneath another mode they are disabled
// and unchecked even though the mode still has its rules.
void TTBGrfAlign::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const bool active = ModeOnTop(omGrfAlign);
    IOMGrfAlign* mode = Running();
    FCommands.Enable(active);
    for (const THorzItem& h : FHorz) {
        h.Item->setEnabled(active);
        // No action group makes the rules exclusive; this comparison does. Each axis shows the one
        // action whose rule equals the mode's, so one horizontal and one vertical mark can be on
        // together, and a value that matches no action leaves its axis unmarked.
        h.Item->setChecked(active && mode && mode->GetHorzAlign() == h.Rule);
    }
    for (const TVertItem& v : FVert) {
        v.Item->setEnabled(active);
        v.Item->setChecked(active && mode && mode->GetVertAlign() == v.Rule);
    }
    A_GrfAlignDrawObject->setEnabled(active);
    ShowDrawEditedObject(A_GrfAlignDrawObject);
}

// Works as a toggle. The modes in TranBreakableModes must give way first, and if they refuse,
// align is neither started nor ended.
void TTBGrfAlign::A_GrfAlignExecute()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd || !omd->ModesDeactivate(TranBreakableModes()))
        return;
    // Tests for running and not for being on top, so a click also ends an align mode that lies
    // beneath another one.
    if (omd->GetIsRunning(omGrfAlign)) {
        omd->ModeDeactivate(omGrfAlign);
        return;
    }
    // A dynamic_cast of a null pointer gives null, so a missing layer and a layer without
    // ILayerGRFActions both end here with no effect. Starting is left to the layer's Align; the
    // bar does not activate the mode itself.
    if (auto* layer = dynamic_cast<ILayerGRFActions*>(GrfLayer().get()))
        layer->Align();
}

// The rule actions are disabled without the mode on top; a call then (a key
// that slipped through, a test) does nothing.
void TTBGrfAlign::SetHorz(TGrfHorzAlign Rule)
{
    if (IOMGrfAlign* mode = ModeOnTop(omGrfAlign) ? Running() : nullptr)
        mode->SetHorzAlign(Rule);
    // Runs even when no rule was set. The click has already flipped the action's check mark, and
    // this puts it back to what the mode reports.
    UpdateControls();
}

// The vertical counterpart of SetHorz. It hands over only the vertical rule and makes no call that
// touches the horizontal one.
void TTBGrfAlign::SetVert(TGrfVertAlign Rule)
{
    if (IOMGrfAlign* mode = ModeOnTop(omGrfAlign) ? Running() : nullptr)
        mode->SetVertAlign(Rule);
    UpdateControls();
}

// The drawing option is not a member of this bar: NextDrawEditedObject moves it on, and the
// refresh shows the new state through ShowDrawEditedObject.
void TTBGrfAlign::A_GrfAlignDrawObjectExecute()
{
    NextDrawEditedObject();
    UpdateControls();
}

void RegisterGrfAlignToolBarClass()
{
    // The lambda supplies the concrete type that the RegisterToolBar template needs at compile
    // time, while the meta object identifies the class at run time.
    RegisterModeToolBarClass(QStringLiteral("TTBGrfAlign"), TTBGrfAlign::staticMetaObject,
                             [](TMapGUI& Gui) { Gui.RegisterToolBar<TTBGrfAlign>(); });
}
