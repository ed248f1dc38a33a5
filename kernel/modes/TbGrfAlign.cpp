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
    const auto rule = [this](const char* Name, const char* Caption, const char* Hint, int Image) {
        QAction* a = NewItem(TBActions, Name, QString::fromUtf8(Caption), QString::fromUtf8(Hint), Image);
        a->setProperty("Category", Category);
        a->setCheckable(true);
        return a;
    };
    A_GrfAlignLeftEdges = rule("A_GrfAlignLeftEdges", "Zarovnat levé okraje",
                               "Zarovlat levé okraje podle naposledy vybraného objektu", 642);
    A_GrfAlignHorzCenters = rule("A_GrfAlignHorzCenters", "Zarovnat středy vodorovně",
                                 "Zarovnat středy objektů vodorovně podle naposledy vybraného objektu", 643);
    A_GrfAlignRightEdges = rule("A_GrfAlignRightEdges", "Zarovan pravé okraje",
                                "Zarovnat pravé okraje objektů podle naposledy vybraného objektu", 644);
    A_GrfArrangeLeftEdges = rule("A_GrfArrangeLeftEdges", "Rozmístit levé okraje",
                                 "Rozmístit levé okraje objektů mezi prvním a posledním vybraným objektem", 645);
    A_GrfArrangeHorzCenters =
        rule("A_GrfArrangeHorzCenters", "Rozmístit středy vodorovně",
             "Rozmístit středy objektů vodorovně mezi prvním a posledním vybraným objektem", 646);
    A_GrfArrangeRightEdges = rule("A_GrfArrangeRightEdges", "Rozmístit pravé okraje",
                                  "Rozmístit pravé okraje objektů mezi prvním a posledním vybraným objektem", 647);
    A_GrfAlignTopEdges = rule("A_GrfAlignTopEdges", "Zarovnat horní okraje",
                              "Zarovnat horní okraje objektů podle  naposledy vybraného objektu", 648);
    A_GrfAlignVertCenters = rule("A_GrfAlignVertCenters", "Zarovnat středy svisle",
                                 "Zarovnat středy objektů svisle podle  naposledy vybraného objektu", 649);
    A_GrfAlignBottomEdges = rule("A_GrfAlignBottomEdges", "Zarovnat spodní okraje",
                                 "Zarovnat spodní okraje objektů podle  naposledy vybraného objektu", 650);
    A_GrfArrangeTopEdges = rule("A_GrfArrangeTopEdges", "Rozmístit horní okraje",
                                "Rozmístit horní okraje objektů mezi prvním a posledním vybraným objektem", 651);
    A_GrfArrangeVertCenters = rule("A_GrfArrangeVertCenters", "Rozmístit středy svisle",
                                   "Rozmístit středy objektů svisle mezi prvním a posledním vybraným objektem", 652);
    A_GrfArrangeBottomEdges =
        rule("A_GrfArrangeBottomEdges", "Rozmístit spodní okraje",
             "Rozmístit spodní okraje objektů mezi prvním a posledním vybraným objektem", 653);
    FHorz = {THorzItem{A_GrfAlignLeftEdges, haAlignLeft},      THorzItem{A_GrfAlignHorzCenters, haAlignCenter},
             THorzItem{A_GrfAlignRightEdges, haAlignRight},    THorzItem{A_GrfArrangeLeftEdges, haArrangeLeft},
             THorzItem{A_GrfArrangeHorzCenters, haArrangeCenter}, THorzItem{A_GrfArrangeRightEdges, haArrangeRight}};
    FVert = {TVertItem{A_GrfAlignTopEdges, vaAlignTop},      TVertItem{A_GrfAlignVertCenters, vaAlignCenter},
             TVertItem{A_GrfAlignBottomEdges, vaAlignBottom},  TVertItem{A_GrfArrangeTopEdges, vaArrangeTop},
             TVertItem{A_GrfArrangeVertCenters, vaArrangeCenter}, TVertItem{A_GrfArrangeBottomEdges, vaArrangeBottom}};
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
        AlignBtn->setText(bound->text());
        AlignBtn->setIcon(bound->icon());
    }
    FCommands.Bind();
    SetItemHint(AcceptBtn, QString::fromUtf8("Provede připravené změny na grafických objektech"));
    SetItemHint(CancelBtn, QString::fromUtf8("Zrušit režim zarovnání / rozmístění"));
    SetItemHint(ClearBtn, QString::fromUtf8("Vymazat všechny změny"));
}

IOMGrfAlign* TTBGrfAlign::Running()
{
    return dynamic_cast<IOMGrfAlign*>(RunningModeOf(omGrfAlign).get());
}

void TTBGrfAlign::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const bool active = ModeOnTop(omGrfAlign);
    IOMGrfAlign* mode = Running();
    FCommands.Enable(active);
    for (const THorzItem& h : FHorz) {
        h.Item->setEnabled(active);
        h.Item->setChecked(active && mode && mode->GetHorzAlign() == h.Rule);
    }
    for (const TVertItem& v : FVert) {
        v.Item->setEnabled(active);
        v.Item->setChecked(active && mode && mode->GetVertAlign() == v.Rule);
    }
    A_GrfAlignDrawObject->setEnabled(active);
    ShowDrawEditedObject(A_GrfAlignDrawObject);
}

void TTBGrfAlign::A_GrfAlignExecute()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd || !omd->ModesDeactivate(TranBreakableModes()))
        return;
    if (omd->GetIsRunning(omGrfAlign)) {
        omd->ModeDeactivate(omGrfAlign);
        return;
    }
    if (auto* layer = dynamic_cast<ILayerGRFActions*>(GrfLayer().get()))
        layer->Align();
}

// The rule actions are disabled without the mode on top; a call then (a key
// that slipped through, a test) does nothing.
void TTBGrfAlign::SetHorz(TGrfHorzAlign Rule)
{
    if (IOMGrfAlign* mode = ModeOnTop(omGrfAlign) ? Running() : nullptr)
        mode->SetHorzAlign(Rule);
    UpdateControls();
}

void TTBGrfAlign::SetVert(TGrfVertAlign Rule)
{
    if (IOMGrfAlign* mode = ModeOnTop(omGrfAlign) ? Running() : nullptr)
        mode->SetVertAlign(Rule);
    UpdateControls();
}

void TTBGrfAlign::A_GrfAlignDrawObjectExecute()
{
    NextDrawEditedObject();
    UpdateControls();
}

void RegisterGrfAlignToolBarClass()
{
    RegisterModeToolBarClass(QStringLiteral("TTBGrfAlign"), TTBGrfAlign::staticMetaObject,
                             [](TMapGUI& Gui) { Gui.RegisterToolBar<TTBGrfAlign>(); });
}
