/*
 * Keeps a template of saved views as XML and builds one tool button from each usable view in it.
 * The stored configuration and the dialog's result both enter through SetCfg, which keeps the
 * template, parses its data into FXml and rebuilds the bar. A button carries only its view's
 * index; the caption, uses and picture are read back from FXml through View. A click passes that
 * index to ApplyView, which applies the tools first, then the layer display, then the projection.
 */
#include "kernel/display/TbViewManager.h"
#include "kernel/display/PictureHint.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/controls/Resources.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/display/ViewControl.h"
#include "kernel/display/ViewManagerDlg.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

// Registration and the check in RefreshRights both use this path, so the two stay in step when it
// changes.
const QStringList TTBViewManager::ViewManagerRight = {QStringLiteral("Settings"), QStringLiteral("ViewManager")};

namespace {

const QString cShowCaption = QStringLiteral("ShowCaption");
const QString cShowSetup = QStringLiteral("ShowSetup");
const QString cShowPreview = QStringLiteral("ShowPreview");

// Null when the map, its GUI, its window list or an active window is missing. A non-null result
// also proves that Map is set, and ApplyView relies on this when it uses Map without a check of
// its own.
IMapWindowPtr ActiveWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetActiveWindow() : nullptr;
}

} // namespace

TTBViewManager::TTBViewManager(QWidget* Owner) : TMapToolBar(Owner)
{
    A_ViewManager = NewItem(TBActions, "A_ViewManager", QStringLiteral("Nastavení uložených pohledů ..."),
                            QStringLiteral("Nastavení zapamatovaných pohledů"), Image);
    A_ViewManager->setProperty("Category", QStringLiteral("Nastavení"));
    connect(A_ViewManager, &QAction::triggered, this, [this] { A_ViewManagerExecute(); });

    ShowMnu = new QMenu(QStringLiteral("Zobrazovat"), PopupMenu());
    ShowMnu->setObjectName(QStringLiteral("ShowMnu"));
    // The item is checked before its signal is connected. Otherwise the first setChecked would run
    // UpdateButtons while the ShowCaptionMnu, ShowSetupMnu and ShowPreviewMnu pointers it reads
    // are still null.
    auto item = [this](const char* Name, const QString& Caption) {
        QAction* a = ShowMnu->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::toggled, this, [this] { UpdateButtons(); });
        return a;
    };
    ShowCaptionMnu = item("ShowCaptionMnu", QStringLiteral("Název pohledu"));
    ShowSetupMnu = item("ShowSetupMnu", QStringLiteral("Tlačítko \"Nastavení\""));
    ShowPreviewMnu = item("ShowPreviewMnu", QStringLiteral("Náhledy pohledů"));
    ShowPreviewMnu->setStatusTip(QStringLiteral("Zobrazovat náhledy pohledů  v hintu"));
    ShowPreviewMnu->setToolTip(ShowPreviewMnu->statusTip());
    // The submenu goes in front of what the popup menu already holds; with a null position Qt
    // appends it, which covers an empty menu.
    const QList<QAction*> items = PopupMenu()->actions();
    PopupMenu()->insertMenu(items.isEmpty() ? nullptr : items.first(), ShowMnu);
    FXml = TXmlDocument::CreateFromXml(QString());
}

void TTBViewManager::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Uložené pohledy"));
    SetCurrentDock(0);
    FDockPos = 2;
    FDockRow = 1;
    ImageIndex = Image;
    DefaultVisible = false;
}

void TTBViewManager::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    if (const IMapMenuItemPtr settings = menu ? menu->GetItem(QStringLiteral("SettingsMnu")) : nullptr)
        settings->Add(mikItem, QStringLiteral("ViewManager"))->SetAction(A_ViewManager);
}

void TTBViewManager::RegisterRights(const IRightsRegPtr& Rights)
{
    if (Rights)
        Rights->RegisterRight(ViewManagerRight, sgUsers, {QStringLiteral("Nastavení"), QStringLiteral("Uložené pohledy")});
}

void TTBViewManager::RefreshRights(const IRightsMgrPtr& Rights)
{
    TMapToolBar::RefreshRights(Rights);
    // Without a rights manager the action is hidden. UpdateControls reads this visibility, so a
    // user without the right gets the action disabled as well.
    A_ViewManager->setVisible(Rights && Rights->HasRight(JoinPath(ViewManagerRight)));
}

void TTBViewManager::UpdateControls()
{
    TMapToolBar::UpdateControls();
    A_ViewManager->setEnabled(A_ViewManager->isVisible() && !IsAppState(asProcess));
}

void TTBViewManager::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    {
        // Each changed check would otherwise rebuild the bar through toggled, still with the old
        // template. With the signals blocked, SetCfg below rebuilds it once from the new checks
        // and the new views together.
        const QSignalBlocker a(ShowCaptionMnu), b(ShowSetupMnu), c(ShowPreviewMnu);
        ShowCaptionMnu->setChecked(Cfg->ReadBoolean(Section, cShowCaption, true));
        ShowSetupMnu->setChecked(Cfg->ReadBoolean(Section, cShowSetup, true));
        ShowPreviewMnu->setChecked(Cfg->ReadBoolean(Section, cShowPreview, true));
    }
    SetCfg(TTemplateDlg::LoadCfg(Cfg, Section, tmViewManager, QString()));
}

void TTBViewManager::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    Cfg->WriteBoolean(Section, cShowCaption, ShowCaptionMnu->isChecked());
    Cfg->WriteBoolean(Section, cShowSetup, ShowSetupMnu->isChecked());
    Cfg->WriteBoolean(Section, cShowPreview, ShowPreviewMnu->isChecked());
    // What is stored is FCfg, not FXml: a change made only in the parsed document would be lost.
    TTemplateDlg::SaveCfg(Cfg, Section, FCfg);
}

void TTBViewManager::SetCfg(const TTemplateCfg& Value)
{
    FCfg = Value;
    // FXml is derived from FCfg.Data and must be renewed before UpdateButtons, which reads the
    // views from it.
    FXml = TXmlDocument::CreateFromXml(FCfg.Data);
    UpdateButtons();
}

void TTBViewManager::A_ViewManagerExecute()
{
    // The dialog works on a copy, so a cancelled dialog leaves the template and the buttons as
    // they were.
    TTemplateCfg cfg = FCfg;
    if (TViewManagerDlg::Execute(cfg))
        SetCfg(cfg);
}

IXmlNodePtr TTBViewManager::View(int ViewIndex) const
{
    // ViewIndex counts the "view" elements under the root from 0. A missing document, a missing
    // root or a negative index gives null, which the callers test for.
    const IXmlNodePtr root = FXml ? FXml->DocumentElement() : nullptr;
    return root && ViewIndex >= 0 ? root->Find(QStringLiteral("view"), ViewIndex) : nullptr;
}

QString TTBViewManager::GetViewCaption(int ViewIndex)
{
    const IXmlNodePtr view = View(ViewIndex);
    return view ? view->ReadStr(QStringLiteral("caption"), 0, QStringLiteral("???")) : QStringLiteral("???");
}

TViewUses TTBViewManager::GetViewUse(int ViewIndex)
{
    return ReadViewUse(View(ViewIndex));
}

IPicturePtr TTBViewManager::GetViewPicture(int ViewIndex)
{
    const IXmlNodePtr view = View(ViewIndex);
    if (!view)
        return nullptr;
    return PictureFromBase64(view->ReadStr(QStringLiteral("picture"), 0, QString()));
}

void TTBViewManager::UpdateButtons()
{
    // The bar's own items (the buttons' holders and the separator) go; the
    // shared action stays.
    ToolBar()->removeAction(A_ViewManager);
    // Deleting the action that addWidget returned also deletes the button it holds. The pointers
    // in ViewButtons dangle from here until the list is cleared below.
    for (QAction* a : FItems)
        delete a;
    FItems.clear();
    ViewButtons.clear();
    SetupButton = nullptr;
    const int fontSize = ToolFontPointSize(ConfiguredControlSize());
    const Qt::ToolButtonStyle style =
        ShowCaptionMnu->isChecked() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    const IXmlNodePtr root = FXml ? FXml->DocumentElement() : nullptr;
    const int count = root ? root->NameCount(QStringLiteral("view")) : 0;
    for (int i = 0; i < count; ++i) {
        // A view without uses is skipped but still counts. If view 1 of three has none, the
        // buttons are ViewBtn0 and ViewBtn2, and ViewButtons[1] has Tag 2: a position in
        // ViewButtons is not a view index.
        const TViewUses use = GetViewUse(i);
        if (use.IsEmpty())
            continue;
        auto* button = new QToolButton(ToolBar());
        button->setObjectName(QStringLiteral("ViewBtn%1").arg(i));
        button->setProperty("Tag", i);
        button->setText(GetViewCaption(i));
        button->setToolButtonStyle(style);
        if (ShowPreviewMnu->isChecked())
            SetHintMarkup(*button, QStringLiteral("%VIEW:%1").arg(i), SavedViewHintText(use, GetViewCaption(i)));
        button->setProperty("ImageIndex", ViewUseImage(use));
        if (const TAplikRes* res = AplikRes())
            button->setIcon(res->ImagesGUI.GetIcon(ViewUseImage(use)));
        QFont font = button->font();
        font.setPointSize(fontSize);
        button->setFont(font);
        connect(button, &QToolButton::clicked, this, [this, button] { ViewClick(button); });
        FItems << ToolBar()->addWidget(button);
        ViewButtons << button;
    }
    if (ShowSetupMnu->isChecked()) {
        // Only the separator joins FItems. A_ViewManager also serves the settings menu and must
        // outlive a rebuild, so it is removed from the bar and never deleted there. The tool bar
        // makes a new button for it each time, hence its text, style and font are set again.
        FItems << ToolBar()->addSeparator();
        ToolBar()->addAction(A_ViewManager);
        SetupButton = qobject_cast<QToolButton*>(ToolBar()->widgetForAction(A_ViewManager));
        if (SetupButton) {
            SetupButton->setText(QStringLiteral("Nastavení"));
            SetupButton->setToolButtonStyle(style);
            QFont font = SetupButton->font();
            font.setPointSize(fontSize);
            SetupButton->setFont(font);
        }
    }
}

void TTBViewManager::ViewClick(QObject* Sender)
{
    if (!Sender)
        return;
    // A missing property reads as 0 and would apply the first view, so Sender has to be an object
    // that carries Tag.
    ApplyView(Sender->property("Tag").toInt());
}

void TTBViewManager::ApplyView(int ViewIndex)
{
    const IMapWindowPtr window = ActiveWindow();
    if (!window)
        return;
    const TViewUses use = GetViewUse(ViewIndex);
    const IXmlNodePtr view = View(ViewIndex);
    if (!view)
        return;
    if (use.Contains(vuTools)) {
        // The tools element is handed over as a duplicate in a document of its own, leaving the
        // one in FXml in place. A view without that element passes an empty document.
        auto doc = std::make_shared<TXmlDocument>();
        if (const IXmlNodePtr tools = view->Find(QStringLiteral("tools")))
            doc->SetDocumentElement(tools->Duplicate());
        if (const IMapGUIPtr gui = Map->GetGUI())
            gui->SetToolVisibility(doc);
    }
    if (use.Contains(vuVisibility)) {
        if (const ILayerMgrPtr layers = Map->GetLayers()) {
            // The display settings are built on demand for this window, then fetched again,
            // because the tree may still be null after the attempt.
            if (!layers->GetDisplaySettings())
                layers->BuildDisplaySettings(window->GetWinID());
            if (const IldItemPtr tree = layers->GetDisplaySettings())
                tree->LoadFromXmlByName(view->Find(QStringLiteral("visibility")), window->GetWinID());
        }
        TTwLayerDisplay::UpdateData();
    }
    // Without the cut-out the projection stays as it is and the view is not passed to Memory; the
    // redraw shows the changed layers.
    if (!use.Contains(vuClip)) {
        window->RedrawMap();
        return;
    }
    const IMapProjectionPtr pr = window->GetProjection();
    const IAscPtr asc = Map->GetAsc();
    // The centre used when the view has none: the middle of the working rectangle, Y before X.
    // With Y from 100 to 300 and X from 400 to 800 it is (200, 600).
    TMapCoordF middle;
    if (asc) {
        const TMapRectF work = asc->GetWorkingRect();
        middle = TMapCoordF((work.P1.Y + work.P2.Y) / 2, (work.P1.X + work.P2.X) / 2);
    }
    const TMapCoordF centre = XmlReadCoord(view, QStringLiteral("center"), 0, middle);
    // The test below is written as a negation so that a NaN is replaced too, not only zero and
    // negative values.
    double scale = ReadViewNumber(view, QStringLiteral("scale"));
    // A view kept without a usable scale keeps the window's: a scale of 0
    // would leave the window without a projection.
    if (!(scale > 0))
        scale = pr ? pr->Scale() : 0;
    const float rotation = float(ReadViewNumber(view, QStringLiteral("rotation")));
    const IPaintMgrPtr paint = Map->GetPaint();
    // Without a projection or a positive scale the position stays unchanged, yet the redraw and
    // the call to Memory still follow.
    if (pr && scale > 0)
        pr->SetProjection(paint ? paint->GetMonitorResolution() : 96, centre, scale, rotation);
    window->RedrawMap();
    window->Memory(GetViewCaption(ViewIndex), 256, wzClear);
}
