/*
 * Edits a print template as a sheet of components placed with the mouse, a palette, menus and a
 * property tree. The sheet's report holds the template; the template dialog below this class loads
 * and fetches it as XML text through LoadTemplateData and GetTemplateData. Every command changes
 * the report first and then refreshes the menus, the tree and the alignment buttons that depend on
 * it. The palette leaves its choice in FComponentType and FPermanentInsert, which the report's
 * callbacks use when a component is created. The names of fields and canvases are filled before
 * the modal run. Controls, menus and the property tree are built in this order, since each uses
 * the ones before.
 */
#include "kernel/print/PrintWizard.h"

#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/UserSettings.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/PrintSettings.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PropertyTree.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/print/ReportDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

std::function<void(TfrmPrintWizard&)> TfrmPrintWizard::OnShownForTest;

namespace {

// Both grid conversions use this value, so a size turned to pixels comes back as the same
// millimetres. Without a screen 96 is assumed, which makes 5 mm about 19 pixels.
double screenDpi()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchX();
    return 96;
}

// A palette button that frames its checked item in the hot-light colour
// while the palette inserts permanently.
class TPaletteButton : public QToolButton
{
public:
    TPaletteButton(QWidget* Parent, const bool& Permanent) : QToolButton(Parent), FPermanent(Permanent) {}

protected:
    // The button paints itself first, so that the frame lies over its background.
    void paintEvent(QPaintEvent* Event) override
    {
        QToolButton::paintEvent(Event);
        if (!FPermanent || !isChecked())
            return;
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1));
        p.setBrush(Qt::NoBrush);
        const QSize icon = iconSize();
        // The icon's place is worked out as centred: an icon of 16 in a button of 30 starts at 7,
        // and the frame two pixels further out at 5.
        const QRect image(QPoint((width() - icon.width()) / 2, (height() - icon.height()) / 2), icon);
        p.drawRect(image.adjusted(-2, -2, 2, 1));
    }

private:
    // A reference to the wizard's flag, not a copy, so each repaint sees its present state. A
    // change of the flag paints nothing by itself; ChoosePaletteItem asks for the repaint.
    const bool& FPermanent;
};

// A small picture of a palette item: its initials in a frame, so that the
// items can be told apart without images of the program's own.
struct TPaletteItem
{
    TrComponentType Type;
    const char16_t* Caption;
    const char16_t* Letters;
};
// The order here is the order of the buttons. The selection button is not listed, because it
// stands for no component type and is added separately.
const TPaletteItem cPalette[] = {
    {rctCaption, u"Popiska", u"A"},
    {rctCanvas, u"Kreslící plocha", u"M"},
    {rctSysData, u"Systémové proměnné", u"S"},
    {rctPicture, u"Obrázek", u"O"},
    {rctDbCaption, u"Popis databázové položky", u"Dp"},
    {rctDbData, u"Databázová položka", u"D"},
};

// The position in this list is the button's tag, which AlignmentClick casts to TComponentAlignment
// and UpdateAlignmentPalette groups by number. The hints, the letters and that enumeration must
// therefore keep the same order.
const char16_t* const cAlignmentHints[12] = {
    u"Zarovnat k levému okraji",  u"Zarovnat k pravému okraji",        u"Zarovnat vertikálně na střed",
    u"Zarovnat k hornímu okraji", u"Zarovnat k dolnímu okraji",        u"Zarovnat horizontálně na střed",
    u"Zarovnat na mřížku",        u"Roztáhnout na celou plochu oddílu", u"Vycentrovat vertikálně",
    u"Vycentrovat horizontálně",  u"Přesunout dopředu",                u"Přesunout dozadu",
};
const char16_t* const cAlignmentLetters[12] = {u"|<", u">|", u"=", u"T", u"_", u"||", u"#", u"[]", u"cV", u"cH",
                                               u"^", u"v"};

} // namespace

// The report is created after all controls, because it needs the sheet as its parent and its
// callbacks reach into the menus and the tree. Its first settings are made before the placement
// callbacks are set, which may later replace them with the user's.
TfrmPrintWizard::TfrmPrintWizard(QWidget* Owner) : TTemplateDlg(Owner)
{
    setObjectName(QStringLiteral("frmPrintWizard"));
    setWindowTitle(QStringLiteral("Návrh tiskové sestavy "));
    FormStorage.Section = objectName();
    // Holds the tree's expanded, focused and top nodes in memory during the session; the user's
    // file is read and written only with the window's placement.
    FTreeLayout = std::make_unique<TMemIniFile>();
    CreateControls();
    CreateMenus();
    CreatePropertyTree();

    FReport = new TcrWizardReport(pnlSheet);
    FReport->setObjectName(QStringLiteral("Report"));
    if (Map) {
        if (const IAscPtr asc = Map->GetAsc())
            FReport->AppName = asc->GetAppName();
        if (const ISysAdminMgrPtr admin = Map->GetSysAdmin())
            FReport->ActiveUserName = admin->ActiveUserName();
    }
    const TPrintSettings print = CurrentPrintSettings();
    FReport->SetBackgroundColor(print.BackgroundColor);
    FReport->SetConflictColor(print.ConflictColor);
    FReport->SetResolveConflict(print.ResolveConflict);
    // The other print settings are followed, but the design view always stays in colour.
    FReport->SetMonochrome(false);
    FReport->SetGridSize(GridMmToPixels(5));
    // The sheet shows the names the caller gave when the wizard opened.
    FReport->OnGetComponentNames = [this](QStringList& Names) { Names = FCanvasNames; };
    // The report asks for the type just before it creates a component; the answer is the palette's
    // current choice.
    FReport->OnBeforeComponentCreate = [this](TcrWizardReport*, TrCustomBranch*, TrComponentType& Type) {
        Type = FComponentType;
    };
    FReport->OnAfterComponentCreate = [this](TcrWizardReport*, TrCustomBranch* Branch, TrCustomComponent* Component) {
        ComponentCreated(Branch, Component);
    };
    const auto changed = [this](TcrWizardReport*, TrCustomBranch*, TrCustomComponent*) { ComponentChanged(); };
    FReport->OnComponentChange = changed;
    FReport->OnComponentMove = changed;
    FReport->OnComponentResize = changed;
    {
        // Without the block the spin box would send the value back through GridSizeChange and set
        // the report's grid again from the rounded millimetres.
        const QSignalBlocker block(GridSizeEdit);
        GridSizeEdit->setValue(GridPixelsToMm(FReport->GridSize()));
    }
    GridUseMnu->setChecked(FReport->GridUse());

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        // The header layout goes straight between the tree and the user's file; the body layout
        // takes the way through FTreeLayout, which can be used while the tree is rebuilt.
        trvPropertyManager->LoadHeaderLayout(&Ini, Section);
        // The body layout of the last session starts this one.
        FTreeLayout->EraseSection(Section);
        const QString prefix = trvPropertyManager->Name() + QLatin1Char('\\');
        for (const QString& key : {QStringLiteral("ExpandedNodes"), QStringLiteral("FocusedNode"),
                                   QStringLiteral("TopNode")})
            FTreeLayout->WriteString(Section, prefix + key, Ini.ReadString(Section, prefix + key, QString()));
        RestoreSettings();
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvPropertyManager->SaveHeaderLayout(&Ini, Section);
        // An empty tree has no layout worth keeping, so the one last held in memory is what gets
        // written.
        if (trvPropertyManager->RootNodeCount() > 0)
            trvPropertyManager->SaveBodyLayout(FTreeLayout.get(), Section, false);
        const QString prefix = trvPropertyManager->Name() + QLatin1Char('\\');
        for (const QString& key : {QStringLiteral("ExpandedNodes"), QStringLiteral("FocusedNode"),
                                   QStringLiteral("TopNode")})
            Ini.WriteString(Section, prefix + key, FTreeLayout->ReadString(Section, prefix + key, QString()));
        SaveSettings();
    };

    // "Vložit" follows what the clipboard holds.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateEditMenu(); });
    // Keyboard moves act whichever control has the focus.
    qApp->installEventFilter(this);
}

// The application-wide filter is removed before the members go, because it reads the property
// tree. A cell editor still open at this point is cancelled, not stored; the storing happens in
// done.
TfrmPrintWizard::~TfrmPrintWizard()
{
    disconnect(FEditorGone);
    qApp->removeEventFilter(this);
    if (trvPropertyManager)
        trvPropertyManager->CancelEditNode();
}

// The clamp fits the result into 16 bits and keeps it from becoming 0, which would be no grid step
// at all.
uint16_t TfrmPrintWizard::GridMmToPixels(int Mm)
{
    return uint16_t(std::clamp(MmToPixels(screenDpi(), Mm), 1, 65535));
}

// Rounds to whole millimetres with at least 1: at 96 dots per inch 19 pixels give 5, and a single
// pixel, about 0.26 mm, still gives 1.
int TfrmPrintWizard::GridPixelsToMm(uint16_t Pixels)
{
    return std::clamp(RoundEven(Pixels / (screenDpi() / 25.4)), 1, 65535);
}

// --- class functions -------------------------------------------------------------------

bool TfrmPrintWizard::Execute(const QString& TemplateGroup, TTemplateCfg& Template, const IidaDataSourcePtr& DataSource,
                              const TGetComponentNamesEvent& GetComponentNames,
                              const TReportComponentDrawEvent& ComponentDraw)
{
    // Exceptions end here and become a message and False. The form is already freed when a handler
    // runs, and standard exceptions are wrapped so that the same function can show them.
    try {
        std::unique_ptr<TfrmPrintWizard> form(new TfrmPrintWizard());
        return form->Run(tmPrintReport, TemplateGroup, Template, DataSource, GetComponentNames, ComponentDraw);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmPrintWizard"));
    } catch (const std::exception& e) {
        ShowDialogException(Exception(QString::fromLocal8Bit(e.what())), QStringLiteral("TfrmPrintWizard"));
    }
    return false;
}

// The source and the callback must be set before FillNames, which reads both. The extra field
// names follow it, since FillNames clears the list first.
bool TfrmPrintWizard::Run(TTemplateMode TemplateMode, const QString& TemplateGroup, TTemplateCfg& Template,
                          const IidaDataSourcePtr& DataSource, const TGetComponentNamesEvent& GetComponentNames,
                          const TReportComponentDrawEvent& ComponentDraw, const QStringList& ExtraFieldNames)
{
    FOnGetComponentNames = GetComponentNames;
    FReport->SetDataSource(DataSource);
    FReport->OnComponentDraw = ComponentDraw;
    FillNames();
    FFieldNames.append(ExtraFieldNames);
    return DoExecute(TemplateMode, TemplateGroup, Template);
}

// Builds a full-page template with a form that is never shown. A failure is reported and gives a
// null document, so callers have to test the result.
IXmlDocumentPtr TfrmPrintWizard::CreateTemplate(const TGetComponentNamesEvent& GetComponentNames)
{
    try {
        std::unique_ptr<TfrmPrintWizard> form(new TfrmPrintWizard());
        form->FOnGetComponentNames = GetComponentNames;
        form->FillNames();
        // The names have to be in the report before CreateTemplate runs, because no sheet is
        // opened here that would ask for them.
        form->FReport->CanvasNames() = form->FCanvasNames;
        IXmlDocumentPtr document;
        form->FReport->CreateTemplate(rttFullPage, QStringList(), document);
        return document;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmPrintWizard"));
    } catch (const std::exception& e) {
        ShowDialogException(Exception(QString::fromLocal8Bit(e.what())), QStringLiteral("TfrmPrintWizard"));
    }
    return nullptr;
}

// --- controls ---------------------------------------------------------------------------

void TfrmPrintWizard::CreateControls()
{
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    pnlDesigner = new QMainWindow(ClientArea());
    // A main window is a window of its own unless told otherwise; here it
    // only lays out the bars around the sheet.
    pnlDesigner->setWindowFlags(Qt::Widget);
    pnlDesigner->setObjectName(QStringLiteral("pnlDesigner"));
    layout->addWidget(pnlDesigner, 1);

    auto* central = new QWidget(pnlDesigner);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    sbxReport = new QScrollArea(central);
    sbxReport->setObjectName(QStringLiteral("sbxReport"));
    sbxReport->setBackgroundRole(QPalette::Dark);
    pnlSheet = new QWidget;
    pnlSheet->setObjectName(QStringLiteral("pnlSheet"));
    sbxReport->setWidget(pnlSheet);
    // The filter watches the viewport's size, so that the sheet is laid out again with every
    // resize.
    sbxReport->viewport()->installEventFilter(this);
    centralLayout->addWidget(sbxReport, 1);
    stbPrintWizard = new TcrStatusBar(central);
    stbPrintWizard->setObjectName(QStringLiteral("stbPrintWizard"));
    // This first panel takes the hints; event and eventFilter write to it by index 0.
    stbPrintWizard->Panels().Add()->SetAutoWidth(true);
    centralLayout->addWidget(stbPrintWizard);
    pnlDesigner->setCentralWidget(central);
    pnlDesigner->installEventFilter(this);

    // The component palette.
    tlbComponentPalette = new QToolBar(QStringLiteral("Paleta komponent"), pnlDesigner);
    tlbComponentPalette->setObjectName(QStringLiteral("tlbComponentPalette"));
    pnlDesigner->addToolBar(Qt::TopToolBarArea, tlbComponentPalette);
    grpComponentPalette = new QActionGroup(this);
    // An optional exclusive group lets a click on the checked item uncheck it. The handler below
    // then sees Checked as False and returns to selecting.
    grpComponentPalette->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    auto addPaletteAction = [this](const QString& Caption, const QString& Letters, TrComponentType Type) {
        auto* action = new QAction(LetterIcon(Letters), Caption, this);
        action->setCheckable(true);
        // The type travels with the action; the handler below and ChoosePaletteItem read it back
        // from here.
        action->setData(int(Type));
        action->setToolTip(Caption);
        action->setStatusTip(Caption);
        grpComponentPalette->addAction(action);
        // The buttons are made by hand instead of by the toolbar, so that they can draw the frame
        // of permanent inserting and can be filtered for the Shift key.
        auto* button = new TPaletteButton(tlbComponentPalette, FPermanentInsert);
        button->setDefaultAction(action);
        button->setObjectName(QStringLiteral("btnPalette") + QString::number(int(Type)));
        button->installEventFilter(this);
        tlbComponentPalette->addWidget(button);
        // FPermanentInsert is left alone for a checked component, because the mouse press has
        // already set it in eventFilter. Unchecking and the selection button clear it through
        // ChoosePaletteItem.
        connect(action, &QAction::triggered, this, [this, action](bool Checked) {
            if (!Checked || action == actSelectComponents) {
                ChoosePaletteItem(rctNone, false);
                return;
            }
            FComponentType = TrComponentType(action->data().toInt());
        });
        return action;
    };
    // The selection action belongs to the exclusive group but not to ComponentActions, which holds
    // only actions that insert something.
    actSelectComponents = addPaletteAction(QStringLiteral("Výběr komponent(y)"), QStringLiteral("↖"), rctNone);
    actSelectComponents->setObjectName(QStringLiteral("actSelectComponents"));
    actSelectComponents->setChecked(true);
    tlbComponentPalette->addSeparator();
    for (const TPaletteItem& item : cPalette) {
        QAction* a = addPaletteAction(QString::fromUtf16(item.Caption), QString::fromUtf16(item.Letters), item.Type);
        a->setObjectName(QStringLiteral("actComponent") + QString::number(int(item.Type)));
        ComponentActions.append(a);
    }

    // The alignment palette.
    tlbAlignmentPalette = new QToolBar(QStringLiteral("Paleta zarovnání"), pnlDesigner);
    tlbAlignmentPalette->setObjectName(QStringLiteral("tlbAlignmentPalette"));
    pnlDesigner->addToolBar(Qt::TopToolBarArea, tlbAlignmentPalette);
    for (int tag = 0; tag < 12; ++tag) {
        const QString hint = QString::fromUtf16(cAlignmentHints[tag]);
        QAction* a = tlbAlignmentPalette->addAction(LetterIcon(QString::fromUtf16(cAlignmentLetters[tag])), hint);
        a->setObjectName(QStringLiteral("actAlignment") + QString::number(tag));
        a->setData(tag);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, [this, tag] { AlignmentClick(tag); });
        AlignmentActions.append(a);
    }
}

void TfrmPrintWizard::CreateMenus()
{
    // The template menu's own "Nová" and "Vlastnosti ...".
    disconnect(NewTemplateMnu, &QAction::triggered, this, nullptr);
    // Without the disconnect the handler of the base class would run for the same click as well.
    connect(NewTemplateMnu, &QAction::triggered, this, [this] { NewTemplateClick(); });
    PropertiesMnu = new QAction(QStringLiteral("Vlastnosti ..."), this);
    PropertiesMnu->setObjectName(QStringLiteral("PropertiesMnu"));
    // Both inserts go directly before the exit command, so the order becomes properties,
    // separator, exit.
    TemplateMnu->insertAction(ExitMnu, PropertiesMnu);
    TemplateMnu->insertSeparator(ExitMnu);
    connect(PropertiesMnu, &QAction::triggered, this, [this] { PropertiesClick(); });

    EditMnu = MainMnu->addMenu(QStringLiteral("Úpravy"));
    EditMnu->setObjectName(QStringLiteral("EditMnu"));
    // Makes a menu command and adds it to the form too, so that its shortcut works while the menu
    // is closed and whichever control has the focus.
    auto item = [this](const char* Name, const QString& Caption, const QKeySequence& Keys) {
        QAction* a = EditMnu->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        a->setShortcut(Keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    CutMnu = item("CutMnu", QStringLiteral("Vyjmout"), QKeySequence(Qt::CTRL | Qt::Key_X));
    CopyMnu = item("CopyMnu", QStringLiteral("Kopírovat"), QKeySequence(Qt::CTRL | Qt::Key_C));
    PasteMnu = item("PasteMnu", QStringLiteral("Vložit"), QKeySequence(Qt::CTRL | Qt::Key_V));
    DeleteMnu = item("DeleteMnu", QStringLiteral("Vymazat"), QKeySequence(Qt::Key_Delete));
    EditMnu->addSeparator();
    SelectAllMnu = item("SelectAllMnu", QStringLiteral("Vybrat vše"), QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(CutMnu, &QAction::triggered, this, [this] { CutClick(); });
    connect(CopyMnu, &QAction::triggered, this, [this] { CopyClick(); });
    connect(PasteMnu, &QAction::triggered, this, [this] { PasteClick(); });
    connect(DeleteMnu, &QAction::triggered, this, [this] { DeleteClick(); });
    connect(SelectAllMnu, &QAction::triggered, this, [this] { SelectAllClick(); });
    // The selection may have changed since the last refresh, so the commands are judged again just
    // before the menu shows.
    connect(EditMnu, &QMenu::aboutToShow, this, [this] {
        DeleteMnu->setShortcut(QKeySequence(Qt::Key_Delete));
        UpdateEditMenu();
    });

    SettingsMnu = MainMnu->addMenu(QStringLiteral("Nastavení"));
    SettingsMnu->setObjectName(QStringLiteral("SettingsMnu"));
    ShowMnu = SettingsMnu->addMenu(QStringLiteral("Zobrazit"));
    ShowMnu->setObjectName(QStringLiteral("ShowMnu"));
    GridMnu = SettingsMnu->addMenu(QStringLiteral("Mřížka"));
    GridMnu->setObjectName(QStringLiteral("GridMnu"));
    GridUseMnu = GridMnu->addAction(QStringLiteral("Použít"));
    GridUseMnu->setObjectName(QStringLiteral("GridUseMnu"));
    GridUseMnu->setCheckable(true);
    // The toggled signal also comes when code checks the item, but only when the state really
    // changes. RestoreSettings therefore calls the handler itself as well.
    connect(GridUseMnu, &QAction::toggled, this, [this](bool Checked) { GridUseClick(Checked); });
    auto* sizeAction = new QWidgetAction(GridMnu);
    auto* sizeRow = new QWidget(GridMnu);
    auto* sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(24, 2, 4, 2);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Velikost"), sizeRow));
    GridSizeEdit = new QSpinBox(sizeRow);
    GridSizeEdit->setObjectName(QStringLiteral("GridSizeEdit"));
    GridSizeEdit->setRange(1, 65535);
    GridSizeEdit->setSuffix(QStringLiteral(" mm"));
    sizeLayout->addWidget(GridSizeEdit);
    sizeAction->setDefaultWidget(sizeRow);
    GridMnu->addAction(sizeAction);
    // Connected only after the range is set: raising the minimum to 1 changes the spin box's first
    // value, and the handler would then run before the report exists.
    connect(GridSizeEdit, &QSpinBox::valueChanged, this, [this](int Mm) { GridSizeChange(Mm); });
    SettingsMnu->addSeparator();
    AboutMnu = SettingsMnu->addAction(QStringLiteral("O programu ..."));
    AboutMnu->setObjectName(QStringLiteral("AboutMnu"));
    connect(AboutMnu, &QAction::triggered, this, [this] { AboutClick(); });
}

// Needs the toolbars from CreateControls and the view menu from CreateMenus, because it puts the
// switches of all three bars into that menu.
void TfrmPrintWizard::CreatePropertyTree()
{
    tlwPropertyManager = new QDockWidget(QStringLiteral("Vlastnosti"), pnlDesigner);
    tlwPropertyManager->setObjectName(QStringLiteral("tlwPropertyManager"));
    auto* body = new QWidget(tlwPropertyManager);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    cbiComponentsList = new QComboBox(body);
    cbiComponentsList->setObjectName(QStringLiteral("cbiComponentsList"));
    // An editable box with a read-only line lets the program show any text there, while the user
    // can only choose from the list.
    cbiComponentsList->setEditable(true);
    cbiComponentsList->lineEdit()->setReadOnly(true);
    cbiComponentsList->setInsertPolicy(QComboBox::NoInsert);
    cbiComponentsList->setToolTip(QStringLiteral("Seznam komponent"));
    layout->addWidget(cbiComponentsList);
    trvPropertyManager = new TcrTreeView(body);
    trvPropertyManager->SetName(QStringLiteral("trvPropertyManager"));
    layout->addWidget(trvPropertyManager, 1);
    tlwPropertyManager->setWidget(body);
    pnlDesigner->addDockWidget(Qt::RightDockWidgetArea, tlwPropertyManager);
    HookPropertyTree();
    // The activated signal comes only from the user's choice, so filling the list or setting its
    // index in code selects no component.
    connect(cbiComponentsList, &QComboBox::activated, this, [this](int Index) { ComponentsListChosen(Index); });

    // These actions belong to the bars themselves, so their check marks follow when a bar is
    // closed by its own button.
    ShowMnu->addAction(tlbComponentPalette->toggleViewAction());
    ShowMnu->addAction(tlwPropertyManager->toggleViewAction());
    ShowMnu->addAction(tlbAlignmentPalette->toggleViewAction());
    // Replaces the menu a main window would offer by itself with the wizard's view menu.
    pnlDesigner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlDesigner, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { ShowMnu->popup(pnlDesigner->mapToGlobal(Pos)); });
}

// --- template dialog hooks ----------------------------------------------------------------

void TfrmPrintWizard::FillNames()
{
    // Entries have the form Name=Caption. The list is built anew at each call, and a null source
    // leaves it empty.
    FFieldNames.clear();
    if (const IidaDataSourcePtr& source = FReport->DataSource())
        for (int i = 0; i < source->GetFieldCount(); ++i) {
            const TidaField field = source->GetFields(i);
            const QString caption = source->GetFieldCaption(i);
            // A field without a caption uses its name twice, so ID becomes "ID=ID" and the part
            // after the sign is filled whenever the name is.
            FFieldNames.append(field.Name + QLatin1Char('=') + (caption.isEmpty() ? field.Name : caption));
        }
    // Cleared before the callback, which may append to the list or leave it untouched.
    FCanvasNames.clear();
    if (FOnGetComponentNames)
        FOnGetComponentNames(FCanvasNames);
}

void TfrmPrintWizard::FormShow()
{
    // The names were filled before the modal run (FillNames), where an
    // error of the caller's callback can still be reported.
    TTemplateDlg::FormShow();
}

void TfrmPrintWizard::FormShown()
{
    TTemplateDlg::FormShown();
    // Only now does the viewport have its real size, so the sheet is centred here and not in the
    // constructor.
    LayoutReport();
    if (OnShownForTest)
        OnShownForTest(*this);
}

// Loads the XML text, or a blank template for empty data or data the report rejects with an
// Exception. Other exceptions pass on to the caller. The tree, the palette and the layout are
// refreshed after a failed load too, as they still show the previous components.
void TfrmPrintWizard::LoadTemplateData(const QString& Data)
{
    try {
        if (Data.isEmpty())
            FReport->LoadBlankTemplate();
        else
            FReport->LoadFromXMLText(Data);
    } catch (const Exception& e) {
        // A stored template that cannot be read leaves an empty sheet.
        MessageError(e.Message());
        FReport->LoadBlankTemplate();
    }
    RebuildPropertyTree();
    UpdateAlignmentPalette();
    LayoutReport();
}

void TfrmPrintWizard::GetTemplateData(QString& Data)
{
    // Read before saving, because saving to text may reset the flag and the dialog would then miss
    // unsaved changes.
    const bool changed = FReport->Changed();
    FReport->SaveToXMLText(Data);
    // Reading the data is no save: the report keeps its own flag.
    FReport->SetChanged(changed);
}

// An empty name marks a template not yet saved. Otherwise the title tells the access and the name:
// a private template A4 gives "Editace soukromé předlohy A4".
void TfrmPrintWizard::UpdateCaption()
{
    if (FTemplateName.isEmpty()) {
        setWindowTitle(QStringLiteral("Vytváření nové předlohy "));
        return;
    }
    QString title = QStringLiteral("Editace ");
    title.append(FTemplateAccess == tacCommon ? QStringLiteral("společné") : QStringLiteral("soukromé"));
    title.append(QStringLiteral(" předlohy "));
    title.append(FTemplateName);
    setWindowTitle(title);
}

// Refreshes the edit menu together with the template menu, so the command handlers need only this
// one call for both.
void TfrmPrintWizard::UpdateTemplateMenu()
{
    TTemplateDlg::UpdateTemplateMenu();
    UpdateEditMenu();
}

// Accepting, rejecting and closing a dialog all pass through here. The open cell editor is ended
// first, so that the value typed last reaches the report before the base class finishes the
// dialog.
void TfrmPrintWizard::done(int r)
{
    if (trvPropertyManager->IsEditing())
        trvPropertyManager->EndEditNode();
    TTemplateDlg::done(r);
}

// --- palettes and menus --------------------------------------------------------------------

void TfrmPrintWizard::ChoosePaletteItem(TrComponentType Type, bool Permanent)
{
    // Going back to selecting always ends permanent inserting, whatever Permanent says.
    if (Type == rctNone) {
        FComponentType = rctNone;
        FPermanentInsert = false;
        actSelectComponents->setChecked(true);
    } else {
        FPermanentInsert = Permanent;
        FComponentType = Type;
        // Checking one action unchecks the others through the group. It emits no triggered signal,
        // so the palette's handler does not run again.
        for (QAction* a : ComponentActions)
            if (a->data().toInt() == int(Type))
                a->setChecked(true);
    }
    tlbComponentPalette->update();
    // The frame depends on FPermanentInsert, which can change while the checked button stays the
    // same, so the buttons are repainted explicitly.
    for (QToolButton* b : tlbComponentPalette->findChildren<QToolButton*>())
        b->update();
}

// Completes a new canvas and then ends the inserting unless it is permanent. Calling
// ChoosePaletteItem here is what makes a plain palette click good for one component.
void TfrmPrintWizard::ComponentCreated(TrCustomBranch*, TrCustomComponent* Component)
{
    if (Component && Component->ComponentType() == rctCanvas &&
        static_cast<TrCanvas*>(Component)->CanvasName().isEmpty() && !FCanvasNames.isEmpty()) {
        const QString first = FCanvasNames.first();
        // Takes the part before the equals sign: "MAP=Mapa" gives MAP. Without a sign indexOf
        // returns -1, and left then gives the whole text.
        Component->SetProperties(pkCanvasName, first.left(first.indexOf(QLatin1Char('='))));
    }
    if (!FPermanentInsert)
        ChoosePaletteItem(rctNone, false);
}

// The common answer to changing, moving and resizing in the report, so an action with the mouse
// refreshes the same controls as the menu commands.
void TfrmPrintWizard::ComponentChanged()
{
    UpdateTemplateMenu();
    RebuildPropertyTree();
    UpdateAlignmentPalette();
}

void TfrmPrintWizard::UpdateAlignmentPalette()
{
    const int n = FReport ? FReport->SelectedComponentCount() : 0;
    // The tags fall into groups by what they need: 0 to 5 align components to each other and want
    // two, 6 wants the grid and one, 7 to 9 want one, and 10 and 11 change the order of exactly
    // one. With two components selected the first ten can be used, tag 6 if the grid is on, and
    // the last two are off.
    for (int tag = 0; tag < AlignmentActions.size(); ++tag) {
        bool enabled = false;
        if (tag <= 5)
            enabled = n >= 2;
        else if (tag == 6)
            enabled = FReport->GridUse() && n >= 1;
        else if (tag <= 9)
            enabled = n >= 1;
        else
            enabled = n == 1;
        AlignmentActions[tag]->setEnabled(enabled);
    }
}

void TfrmPrintWizard::UpdateEditMenu()
{
    // The menu refresh can be asked for while the constructor is still building, when one of the
    // two is not there yet.
    if (!FReport || !CutMnu)
        return;
    const bool any = FReport->SelectedComponentCount() > 0;
    CutMnu->setEnabled(any);
    CopyMnu->setEnabled(any);
    DeleteMnu->setEnabled(any);
    // Pasting depends on the clipboard and not on the selection, which is why the clipboard's
    // change signal leads here too.
    PasteMnu->setEnabled(TcrWizardReport::ClipboardHasComponents());
    SelectAllMnu->setEnabled(FReport->ReportComponentCount() > 0);
}

// Leaves the alignment buttons as they are: they depend on the number of selected components and
// the grid, not on positions.
void TfrmPrintWizard::AlignmentClick(int Tag)
{
    FReport->ComponentsAlignment(TComponentAlignment(Tag));
    UpdateTemplateMenu();
    RebuildPropertyTree();
}

void TfrmPrintWizard::CutClick()
{
    if (FReport->SelectedComponentCount() == 0)
        return;
    // The copy has to come first, since removing takes the selected components off the sheet.
    FReport->ComponentsCopyToClipboard();
    FReport->ComponentsRemove(cfSelect);
    UpdateTemplateMenu();
    RebuildPropertyTree();
    UpdateAlignmentPalette();
}

void TfrmPrintWizard::CopyClick()
{
    if (FReport->SelectedComponentCount() == 0)
        return;
    FReport->ComponentsCopyToClipboard();
    // The clipboard now holds components, so the refresh makes pasting available.
    UpdateTemplateMenu();
}

// The refresh follows a failed paste as well, so that the menus and the tree match what the sheet
// holds after the message.
void TfrmPrintWizard::PasteClick()
{
    try {
        FReport->ComponentsPasteFromClipboard();
    } catch (const Exception& e) {
        MessageError(e.Message());
    }
    UpdateTemplateMenu();
    RebuildPropertyTree();
    UpdateAlignmentPalette();
}

void TfrmPrintWizard::DeleteClick()
{
    if (FReport->SelectedComponentCount() == 0)
        return;
    FReport->ComponentsRemove(cfSelect);
    UpdateTemplateMenu();
    RebuildPropertyTree();
    UpdateAlignmentPalette();
}

// Components are only marked here, but the edit commands, the tree and the alignment buttons all
// follow the selection and must be refreshed.
void TfrmPrintWizard::SelectAllClick()
{
    FReport->ComponentsSelectAll();
    UpdateTemplateMenu();
    RebuildPropertyTree();
    UpdateAlignmentPalette();
}

void TfrmPrintWizard::NewTemplateClick()
{
    // No question about unsaved changes, and the old data stay: the blank
    // template counts as modified when it differs from what was shown.
    FReport->LoadBlankTemplate();
    RebuildPropertyTree();
    UpdateAlignmentPalette();
    LayoutReport();
    // The new template starts private and nameless. The name is cleared before UpdateCaption,
    // which tells a new template by the empty name.
    FTemplateAccess = tacPrivate;
    FTemplateName.clear();
    UpdateCaption();
    UpdateTemplateMenu();
}

// The dialog edits a copy of the properties, so cancelling leaves the report unchanged. The layout
// follows because the properties may change the sheet's size.
void TfrmPrintWizard::PropertiesClick()
{
    TrTemplateProperties t = FReport->TemplateProperties();
    if (!TfrmReportTemplateProperties::Execute(t, FReport->PrinterProperties()))
        return;
    FReport->SetTemplateProperties(t);
    UpdateTemplateMenu();
    LayoutReport();
}

void TfrmPrintWizard::AboutClick()
{
    TfrmAboutPrintWizard::Execute(TcrCustomReport::Version, FReport->TemplateProperties().Version);
}

// The button that aligns to the grid is enabled only while the grid is used, so the palette is
// judged again.
void TfrmPrintWizard::GridUseClick(bool Checked)
{
    FReport->SetGridUse(Checked);
    UpdateAlignmentPalette();
}

void TfrmPrintWizard::GridSizeChange(int Mm)
{
    FReport->SetGridSize(GridMmToPixels(Mm));
}

// The viewport's filter is installed before the report is created, so an early resize can arrive
// here without one. The sheet leaves a margin of 20 on each side: a report 600 wide in a box of
// 800 lies at 100, one of 1000 gets a sheet of 1040 and lies at 20.
void TfrmPrintWizard::LayoutReport()
{
    if (!FReport || !sbxReport)
        return;
    const QSize box = sbxReport->viewport()->size();
    const QSize report = FReport->size();
    pnlSheet->resize(std::max(box.width(), report.width() + 40), std::max(box.height(), report.height() + 40));
    FReport->move(std::max(20, (box.width() - report.width()) / 2), std::max(20, (box.height() - report.height()) / 2));
}

// --- settings ---------------------------------------------------------------------------------

QString TfrmPrintWizard::SettingsSection() const
{
    // An emptied section falls back to the object's name, so that keys are never written without a
    // section before them.
    return FormStorage.Section.isEmpty() ? objectName() : FormStorage.Section;
}

// The report's current values serve as defaults, so a user without saved settings keeps what the
// constructor set.
void TfrmPrintWizard::RestoreSettings()
{
    const std::unique_ptr<QSettings> s = OpenUserSettings();
    const QString section = SettingsSection() + QLatin1Char('/');
    // Checking the item switches the report's grid through its handler.
    const bool use = s->value(section + QStringLiteral("Report/GridUse"), FReport->GridUse()).toBool();
    GridUseMnu->setChecked(use);
    // Called directly as well, because checking an item that already has this state emits no
    // signal.
    GridUseClick(use);
    bool ok = false;
    const uint size = s->value(section + QStringLiteral("Report/GridSize"), FReport->GridSize()).toUInt(&ok);
    // The range is tested before the value is narrowed to 16 bits; otherwise 70000 would be taken
    // as 4464 instead of being ignored.
    if (ok && size >= 1 && size <= 65535) {
        GridSizeEdit->setValue(GridPixelsToMm(uint16_t(size)));
        // The direct call covers a spin box that already shows this number and so emits nothing.
        // The grid ends at whole millimetres, not at the exact pixels saved.
        GridSizeChange(GridSizeEdit->value());
    }
    // The bars' docking, floating and places as the main window keeps them.
    const QByteArray bars = s->value(section + QStringLiteral("Report/Bars")).toByteArray();
    // The main window finds its bars by their object names in the saved state, so renaming a bar
    // loses its saved place.
    if (!bars.isEmpty())
        pnlDesigner->restoreState(bars);
    const QString key = section + tlwPropertyManager->objectName() + QLatin1Char('/');
    const int height = s->value(key + QStringLiteral("Height"), 0).toInt();
    if (height > 0)
        tlwPropertyManager->resize(tlwPropertyManager->width(), height);
}

// Writes the grid in pixels, as the report holds it, although the user sets it in millimetres;
// RestoreSettings converts it back for the spin box.
void TfrmPrintWizard::SaveSettings()
{
    const std::unique_ptr<QSettings> s = OpenUserSettings();
    const QString section = SettingsSection() + QLatin1Char('/');
    s->setValue(section + QStringLiteral("Report/GridUse"), FReport->GridUse());
    s->setValue(section + QStringLiteral("Report/GridSize"), uint(FReport->GridSize()));
    for (QToolBar* bar : {tlbComponentPalette, tlbAlignmentPalette}) {
        const QString key = section + bar->objectName() + QLatin1Char('/');
        s->setValue(key + QStringLiteral("Floating"), bar->isFloating());
        s->setValue(key + QStringLiteral("FloatingPosition"), bar->pos());
        s->setValue(key + QStringLiteral("FloatingWidth"), bar->width());
    }
    s->setValue(section + QStringLiteral("Report/Bars"), pnlDesigner->saveState());
    const QString key = section + tlwPropertyManager->objectName() + QLatin1Char('/');
    s->setValue(key + QStringLiteral("Floating"), tlwPropertyManager->isFloating());
    s->setValue(key + QStringLiteral("FloatingPosition"), tlwPropertyManager->pos());
    s->setValue(key + QStringLiteral("Height"), tlwPropertyManager->height());
}

// --- events -----------------------------------------------------------------------------------

bool TfrmPrintWizard::event(QEvent* Event)
{
    // Hints of the palettes and menus go into the status bar.
    if (Event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(Event)->tip();
        // Takes the part after the last bar: "short|long" shows "long", and a tip without a bar is
        // shown whole.
        stbPrintWizard->Panels().Items(0)->SetText(tip.section(QLatin1Char('|'), -1));
        return true;
    }
    return TTemplateDlg::event(Event);
}

// Handles an arrow key held with Ctrl, Shift or both, and answers True when it was used. Plain
// arrows and all other keys return False, so the focused control still gets them.
bool TfrmPrintWizard::KeyboardMove(QKeyEvent* Key)
{
    const Qt::KeyboardModifiers mods = Key->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    int dx = 0, dy = 0;
    switch (Key->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: return false;
    }
    if (!ctrl && !shift)
        return false;
    if (ctrl) {
        // Ctrl moves by one pixel, Ctrl with Shift by a whole grid step: with a grid of 19 the
        // right arrow moves the selection 19 pixels. Shift alone passes its single pixel in the
        // second pair of arguments instead.
        const int step = shift ? FReport->GridSize() : 1;
        FReport->ComponentsMoveBy(dx * step, dy * step, 0, 0);
    } else {
        FReport->ComponentsMoveBy(0, 0, dx, dy);
    }
    RebuildPropertyTree();
    return true;
}

// The filter sits on the whole application and sees the events of every object, so each case first
// checks whom the event belongs to. Returning True swallows the event.
bool TfrmPrintWizard::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(Watched);
        // Limits the keys to the visible wizard and the widgets inside it; isAncestorOf stays
        // within one window, so arrows typed in another dialog pass through.
        if (isVisible() && w && (w == this || isAncestorOf(w)) && KeyboardMove(static_cast<QKeyEvent*>(Event)))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        if (Watched == trvPropertyManager->viewport() && TreeMousePress(static_cast<QMouseEvent*>(Event)))
            return true;
        // Shift is noted at the press, because the action's signal comes later and carries no
        // keys. The event is not swallowed, so the button still reacts to it.
        if (auto* button = qobject_cast<QToolButton*>(Watched); button && button->parent() == tlbComponentPalette)
            FPermanentInsert = static_cast<QMouseEvent*>(Event)->modifiers() & Qt::ShiftModifier;
        break;
    case QEvent::MouseButtonDblClick:
        if (Watched == trvPropertyManager->viewport() && TreeDoubleClick(static_cast<QMouseEvent*>(Event)))
            return true;
        break;
    case QEvent::StatusTip:
        // The bars' main window would show hints in a status line of its own.
        if (Watched == pnlDesigner) {
            // Swallowing the tip here keeps it from the inner main window; the wizard's own status
            // bar shows it in the same shortened form as in event.
            const QString tip = static_cast<QStatusTipEvent*>(Event)->tip();
            stbPrintWizard->Panels().Items(0)->SetText(tip.section(QLatin1Char('|'), -1));
            return true;
        }
        break;
    case QEvent::Resize:
        if (Watched == sbxReport->viewport())
            LayoutReport();
        break;
    default: break;
    }
    return TTemplateDlg::eventFilter(Watched, Event);
}
