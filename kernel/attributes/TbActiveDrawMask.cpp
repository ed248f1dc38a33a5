#include "kernel/attributes/TbActiveDrawMask.h"

#include "kernel/attributes/SelectLoad.h"
#include "kernel/attributes/TbActiveLevel.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"
#include "kernel/grffiles/SavedSelections.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

const QColor EnabledMaskColor(0, 0, 128);

IGrfFileCfgPtr ActiveFileCfg()
{
    const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg();
    return cfg ? cfg->GetActiveFileCfg() : nullptr;
}

bool SelectionHoldsObjects()
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const ISelectFilePtr selection = layer ? layer->SelectFile() : nullptr;
    return selection && selection->Count() > 0;
}

// The saved selections of the active file; empty without one.
QStringList SavedNames()
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    return layer && layer->IsActiveFile() ? layer->ActiveSavedSele() : QStringList();
}

void SetPointSize(QAction* A, int PointSize, bool Underline)
{
    QFont f = A->font();
    f.setPointSize(PointSize);
    f.setUnderline(Underline);
    A->setFont(f);
}

} // namespace

TTbActiveDrawMask::TTbActiveDrawMask(QWidget* Owner) : TMapToolBar(Owner)
{
    A_ActiveDrawMask = NewItem(TBActions, "A_ActiveDrawMask", QStringLiteral("Aktivní maska zobrazení"), QString(), -1);
    // Its menu item's submenu does the work; the action only carries the
    // enabled state.
    connect(A_ActiveDrawMask, &QAction::triggered, this, [] {});
    A_ClearMask = NewItem(TBActions, "A_ClearMask", QStringLiteral("vypnuto"),
                          QStringLiteral("Nepoužít žádnou masku kresby"), -1);
    A_ClearMask->setCheckable(true);
    A_SeleToMask = NewItem(TBActions, "A_SeleToMask", QStringLiteral("Nová maska"),
                           QStringLiteral("Ustavit novou masku podle výběru"), -1);
    A_DeleteMask = NewItem(TBActions, "A_DeleteMask", QStringLiteral("Vymazat"),
                           QStringLiteral("Vymazat vybranou masku"), -1);
    A_DrawMasked = NewItem(TBActions, "A_DrawMasked", QString(), QString(), -1);
    connect(A_ClearMask, &QAction::triggered, this, [this] { A_ClearMaskExecute(); });
    connect(A_SeleToMask, &QAction::triggered, this, [this] { A_SeleToMaskExecute(); });
    connect(A_DeleteMask, &QAction::triggered, this, [this] { A_DeleteMaskExecute(); });
    connect(A_DrawMasked, &QAction::triggered, this, [this] { A_DrawMaskedExecute(); });
}

void TTbActiveDrawMask::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Aktivní maska kresby"));
    SetCurrentDock(0);
    FDockPos = 1;
    FDockRow = 6;
    Hidden = true;
    DefaultVisible = false;
    ImageIndex = Image;
    SetShrinkable(true);
    // The names are the bar: none of them goes into the chevron.
    SetShrinkMode(tbsmNone);
}

void TTbActiveDrawMask::Activate()
{
    TMapToolBar::Activate();
    RebuildItems();
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr tools = menu ? menu->GetItem(QStringLiteral("ToolsMnu")) : nullptr;
    const IMapMenuItemPtr styles = tools ? tools->GetItem(QStringLiteral("GrfStyles")) : nullptr;
    if (!styles || styles->GetItem(QStringLiteral("GrfActiveDrawMask")))
        return;
    const IMapMenuItemPtr item = styles->Add(mikItem, QStringLiteral("GrfActiveDrawMask"), 3);
    item->SetCaption(A_ActiveDrawMask->text());
    item->SetOnPopup([this](QMenu* Menu) { OnPopup(Menu); });
    item->SetAction(A_ActiveDrawMask);
}

void TTbActiveDrawMask::RefreshCfg()
{
    TMapToolBar::RefreshCfg();
    RebuildItems();
    UpdateControls();
}

void TTbActiveDrawMask::UpdateData()
{
    TMapGUI* gui = MapGUI();
    if (!gui)
        return;
    if (auto* bar = qobject_cast<TTbActiveDrawMask*>(gui->FindToolBar(TTbActiveDrawMask::staticMetaObject)))
        bar->RebuildItems();
}

void TTbActiveDrawMask::RebuildItems()
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const bool hasFile = layer && layer->IsActiveFile();
    SetCfgFrame(hasFile ? QStringList{QStringLiteral("Layers"), QStringLiteral("Grf"),
                                      QStringLiteral("file-") + layer->ActiveTableName(), QStringLiteral("Style")}
                              .join(u'\\')
                        : QString());
    const QStringList names = SavedNames();
    const int fontSize = ToolFontPointSize(ConfiguredControlSize());

    QToolBar* bar = ToolBar();
    bar->setUpdatesEnabled(false);
    for (QAction* a : FItems) {
        bar->removeAction(a);
        if (!a->parent() || a->parent() == bar)
            delete a;
    }
    FItems.clear();
    qDeleteAll(FMaskItems);
    FMaskItems.clear();
    const auto add = [&](QAction* A, bool Underline) {
        bar->addAction(A);
        FItems << A;
        if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(A))) {
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            QFont f = b->font();
            f.setPointSize(fontSize);
            f.setUnderline(Underline);
            b->setFont(f);
        }
    };
    if (!names.isEmpty()) {
        add(A_ClearMask, true);
        for (const QString& name : names) {
            auto* item = new QAction(name, this);
            item->setObjectName(QStringLiteral("Mask"));
            item->setCheckable(true);
            connect(item, &QAction::triggered, this, [this, item] { MaskClick(item); });
            FMaskItems << item;
            add(item, true);
        }
    }
    FItems << bar->addSeparator();
    add(A_DrawMasked, false);
    add(A_SeleToMask, false);
    add(A_DeleteMask, false);
    bar->setUpdatesEnabled(true);
}

void TTbActiveDrawMask::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const bool enabled = !IsAppState(asProcess) && !ActiveFileToolsLocked();
    const IGrfFileCfgPtr cfg = ActiveFileCfg();
    const QString mask = cfg ? cfg->GetActiveDrawMask() : QString();
    A_ActiveDrawMask->setEnabled(enabled);
    for (QAction* item : FMaskItems) {
        item->setEnabled(enabled);
        item->setChecked(cfg && SameText(item->text(), mask));
        if (auto* b = qobject_cast<QToolButton*>(ToolBar()->widgetForAction(item))) {
            QPalette p = b->palette();
            p.setColor(QPalette::ButtonText, enabled ? EnabledMaskColor : ToolBar()->palette().color(QPalette::ButtonText));
            b->setPalette(p);
        }
    }
    A_DrawMasked->setEnabled(enabled && cfg);
    if (A_DrawMasked->isEnabled()) {
        const bool outline = cfg->GetDrawMasked();
        SetItemImage(A_DrawMasked, outline ? OutlineImage : HiddenImage);
        const QString hint = outline ? QStringLiteral("objekty mimo masku kreslit obrysem")
                                     : QStringLiteral("objekty mimo masku nekreslit vůbec");
        A_DrawMasked->setToolTip(hint);
        A_DrawMasked->setStatusTip(hint);
    }
    A_ClearMask->setEnabled(enabled);
    A_ClearMask->setChecked(cfg && mask.isEmpty());
    A_SeleToMask->setEnabled(enabled && SelectionHoldsObjects());
    A_DeleteMask->setEnabled(enabled && cfg && !mask.isEmpty());
}

void TTbActiveDrawMask::MaskClick(QAction* Item)
{
    const IGrfFileCfgPtr cfg = ActiveFileCfg();
    if (!Item || !cfg)
        return;
    cfg->SetActiveDrawMask(Item->text());
    UpdateControls();
    TTwLayerDisplay::UpdateData();
}

void TTbActiveDrawMask::A_ClearMaskExecute()
{
    const IGrfFileCfgPtr cfg = ActiveFileCfg();
    if (!cfg)
        return;
    cfg->SetActiveDrawMask(QString());
    UpdateControls();
    TTwLayerDisplay::UpdateData();
}

void TTbActiveDrawMask::A_DrawMaskedExecute()
{
    const IGrfFileCfgPtr cfg = ActiveFileCfg();
    if (!cfg)
        return;
    cfg->SetDrawMasked(!cfg->GetDrawMasked());
    UpdateControls();
    TTwLayerDisplay::UpdateData();
}

void TTbActiveDrawMask::A_SeleToMaskExecute()
{
    QString name;
    if (TSelectLoadDlg::Save(name))
        if (const IGrfFileCfgPtr cfg = ActiveFileCfg())
            cfg->SetActiveDrawMask(name);
    RebuildItems();
    UpdateControls();
    TTwLayerDisplay::Redefine();
}

void TTbActiveDrawMask::A_DeleteMaskExecute()
{
    const IGrfFileCfgPtr cfg = ActiveFileCfg();
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    if (!cfg || !layer)
        return;
    const QString mask = cfg->GetActiveDrawMask();
    if (!MessageQuestionFmt(QStringLiteral("Vymazat uložený výběr %s?"), {mask}))
        return;
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida || !ida->TableDelete(ida->GetDefaultSession(), layer->ActiveDatabaseName(),
                                  SavedSelectionTable(layer->ActiveTableName(), mask)))
        MessageErrorFmt(QStringLiteral("Zapamatovaný výběr %s nejde smazat!"), {mask});
    // The mask goes also when its table would not: a mask that cannot be
    // opened draws nothing of the file.
    cfg->SetActiveDrawMask(QString());
    RebuildItems();
    UpdateControls();
    TTwLayerDisplay::Redefine();
}

void TTbActiveDrawMask::OnPopup(QMenu* Menu)
{
    if (!Menu)
        return;
    Menu->clear();
    const int fontSize = ToolFontPointSize(ConfiguredControlSize());
    const QStringList names = SavedNames();
    const IGrfFileCfgPtr cfg = ActiveFileCfg();
    const QString mask = cfg ? cfg->GetActiveDrawMask() : QString();
    UpdateControls();
    if (!names.isEmpty()) {
        Menu->addAction(A_ClearMask);
        SetPointSize(A_ClearMask, fontSize, false);
        for (const QString& name : names) {
            QAction* item = Menu->addAction(name);
            item->setObjectName(QStringLiteral("Mask"));
            item->setCheckable(true);
            item->setChecked(cfg && SameText(name, mask));
            item->setEnabled(A_ActiveDrawMask->isEnabled());
            SetPointSize(item, fontSize, false);
            connect(item, &QAction::triggered, this, [this, item] { MaskClick(item); });
        }
    }
    Menu->addSeparator();
    Menu->addAction(A_SeleToMask);
    Menu->addAction(A_DeleteMask);
    SetPointSize(A_SeleToMask, fontSize, false);
    SetPointSize(A_DeleteMask, fontSize, false);
}

QStringList TTbActiveDrawMask::Items() const
{
    QStringList out;
    for (QAction* a : FItems) {
        if (a->isSeparator())
            out << QStringLiteral("|");
        else if (FMaskItems.contains(a))
            out << a->text();
        else
            out << a->objectName();
    }
    return out;
}

void TTbActiveDrawMask::Register()
{
    RegisterClassCreator(QStringLiteral("TTbActiveDrawMask"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // One bar however often the layer is activated.
        if (!gui->FindToolBar(TTbActiveDrawMask::staticMetaObject))
            gui->RegisterToolBar<TTbActiveDrawMask>();
        return true;
    });
    RegisterClassCreator(QStringLiteral("TTbActiveDrawMask.UpdateData"), [](QVariantMap&) {
        UpdateData();
        return true;
    });
    LayerGrfToolBarHooks().ActiveDrawMaskUpdateData = [] { UpdateData(); };
    LayerGrfToolBarHooks().ActiveDrawMaskUpdateControls = [] {
        if (TMapGUI* gui = MapGUI())
            if (auto* bar = qobject_cast<TTbActiveDrawMask*>(gui->FindToolBar(TTbActiveDrawMask::staticMetaObject)))
                bar->UpdateControls();
    };
}
