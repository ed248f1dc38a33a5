#pragma once
// The tool bar of the saved views ("Uložené pohledy"): one button per view
// of the user's list (kernel/display/ViewControl.h); a click applies the
// view to the active map window as far as its use says: the cut-out, the
// layer display settings, the tools shown. Views are looked up by their
// position in the list's XML, so a view without a button (all its uses off)
// keeps its index. The list is a settings template kept in the bar's
// section of the user's configuration. Main thread only.
#include "kernel/base/TemplateIntf.h"
#include "kernel/base/Xml.h"
#include "kernel/display/StatusBarMgr.h"
#include "kernel/forms/MapToolBar.h"

#include <QList>

class QAction;
class QMenu;
class QToolButton;

class TTBViewManager : public TMapToolBar, public ISavedViews
{
    Q_OBJECT

public:
    explicit TTBViewManager(QWidget* Owner);

    static constexpr int Image = 259;
    // The right that reaches the dialog.
    static const QStringList ViewManagerRight;

    QAction* A_ViewManager = nullptr;
    QMenu* ShowMnu = nullptr;
    QAction* ShowCaptionMnu = nullptr;
    QAction* ShowSetupMnu = nullptr;
    QAction* ShowPreviewMnu = nullptr;
    // The buttons of the views in order, each with its view's index as Tag
    // (the property "Tag").
    QList<QToolButton*> ViewButtons;
    QToolButton* SetupButton = nullptr;

    // The caption of view Index; "???" without one or without the view.
    QString GetViewCaption(int ViewIndex) override;
    // Its uses, the default for each one missing; none without the view.
    TViewUses GetViewUse(int ViewIndex) override;
    // Its preview; null without the view.
    IPicturePtr GetViewPicture(int ViewIndex);

    void UpdateButtons();
    // Applies the view of the button Sender to the active map window.
    void ViewClick(QObject* Sender);
    // Applies view Index.
    void ApplyView(int ViewIndex);
    // The dialog over the bar's template; the buttons follow its result.
    void A_ViewManagerExecute();

    const TTemplateCfg& Cfg() const { return FCfg; }
    void SetCfg(const TTemplateCfg& Value);

    void DoOnCreate() override {}
    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

private:
    IXmlNodePtr View(int ViewIndex) const;

    TTemplateCfg FCfg;
    IXmlDocumentPtr FXml;
    // What the bar holds for the buttons: their holders and the separator.
    QList<QAction*> FItems;
};
