/*
 * Builds and drives the dialog that sets up the cross test of graphics, databases and documents.
 * Init, run at the first showing, fills the test registry FTest and creates the controls; FormShow
 * then loads the saved choices and gives each test a panel on the page of its type. The registry
 * holds the state: a click or a menu command goes through SetTestUse, which updates the test, its
 * box and the count that enables the start button. Hiding the dialog writes the choices back to
 * the user's configuration.
 */
#include "kernel/tools/CrossTestDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/documents/store/DocumentSiteIntf.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Serves as the object name, as part of the settings section set in the constructor and as the
// name the dialog is registered under, so a change here reaches all three.
const QString TCrossTestDlg::ClassName = QStringLiteral("TCrossTestDlg");

// The switch has no default branch, so that a compiler can warn when a new action is left out; a
// value outside the enumeration gives an empty text.
QString CrossTestActionText(TTestActionType Action)
{
    switch (Action) {
    case taList:
        return QStringLiteral("-");
    case taRepair:
        return QStringLiteral("opravit");
    case taDelete:
        return QStringLiteral("smazat");
    }
    return QString();
}

QString CrossTestResultName(TTestResultType Result)
{
    switch (Result) {
    case trOk:
        return QStringLiteral("V pořádku");
    case trList:
        return QStringLiteral("Vyhledáno");
    case trRepair:
        return QStringLiteral("Opraveno");
    case trDelete:
        return QStringLiteral("Smazáno");
    }
    return QString();
}

namespace {

// The panel height of a test and the places of its controls.
constexpr int PanelHeight = 28;
// The use box spans 15 to 415 from the panel's left edge, while the action label hangs 60 from the
// right. At a panel width of 500 the label starts at 440; below a width of 475 it would start over
// the box.
constexpr int UseLeft = 15;
constexpr int UseTop = 8;
constexpr int UseWidth = 400;
constexpr int ActionFromRight = 60;
constexpr int ActionTop = 9;

QColor ActionColor(TTestActionType Action)
{
    switch (Action) {
    case taRepair:
        return QColor(0, 0, 128);
    case taDelete:
        return QColor(255, 0, 0);
    case taList:
        break;
    }
    return QColor(0, 0, 0);
}

// A test's panel: the action label keeps its distance from the right edge.
class TTestPanel : public QFrame
{
public:
    using QFrame::QFrame;
    // Null until BuildPanel has created the label. The panel is already resized before that, which
    // is why resizeEvent checks it.
    QLabel* Action = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override
    {
        QFrame::resizeEvent(Event);
        if (Action)
            Action->move(width() - ActionFromRight, ActionTop);
    }
};

// A test's box answers a click anywhere on its width, its caption's empty
// end included, as the box of a person's form does.
class TTestUseBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& Pos) const override { return rect().contains(Pos); }
};

// Returns null when the map or its configuration manager is missing. Both users of it, FormShow
// and FormHide, have to cope with that.
IMapCfgStoragePtr UserCfg()
{
    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

TcrPage* AddPage(TcrPageControl* Pages, const char* Name, const QString& Caption)
{
    auto* page = new TcrPage(Pages);
    page->setObjectName(QString::fromLatin1(Name));
    page->SetCaption(Caption);
    page->SetPageControl(Pages);
    return page;
}

// The scroll box of a test page: the panels stack from the top.
QWidget* AddScrollBox(TcrPage* Page, const char* Name)
{
    // The box follows the width of the page, and with it the panels inside, whose resizeEvent then
    // moves their action labels.
    Page->setWidgetResizable(true);
    auto* box = new QWidget;
    box->setObjectName(QString::fromLatin1(Name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch has to stay the last item: it pushes the panels to the top, and BuildPanel
    // inserts each new panel right before it.
    layout->addStretch(1);
    Page->setWidget(box);
    return box;
}

QRadioButton* Radio(QWidget* Parent, const char* Name, const QString& Caption, const QString& Hint = QString())
{
    auto* button = new QRadioButton(Caption, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    return button;
}

QAction* MenuItem(QMenu* Menu, const char* Name, const QString& Caption, const QString& Hint)
{
    QAction* action = Menu->addAction(Caption);
    action->setObjectName(QString::fromLatin1(Name));
    action->setToolTip(Hint);
    action->setStatusTip(Hint);
    return action;
}

} // namespace

TCrossTestDlg::TCrossTestDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(ClassName);
    setWindowTitle(QStringLiteral("Křížový test grafiky a databází"));
    FormStorage.Section = QStringLiteral("Forms\\") + ClassName;
    FormStorage.UseRegistry = true;
}

TCrossTestDlg::~TCrossTestDlg() = default;

// The section under which the page, the test switches and the tests' own settings are both read
// and written. FormShow and FormHide have to use the same one, or saved choices would not be found
// again.
QString TCrossTestDlg::CfgSection() const
{
    return QStringLiteral("Forms\\") + DialogClassName();
}

// Runs its body once, however often the dialog is shown. A second pass would register the tests
// twice and create a second set of controls.
void TCrossTestDlg::Init()
{
    if (FBuilt)
        return;
    FBuilt = true;
    // Replaces the section set in the constructor, which was formed from ClassName, by the one
    // formed from DialogClassName().
    FormStorage.Section = CfgSection();
    FormCreate();
    BuildControls();
}

bool TCrossTestDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// Appends a test to the registry. The position matters: it is the order of the panels and the
// index that a panel's box carries as its tag, so entries must not be moved or removed once panels
// exist. The name has to be unique, as it is the settings key, the suffix of the control names and
// what TestIndex searches for. Any callback may be empty; without OnTestObject the test is shown
// but cannot be switched on.
void TCrossTestDlg::AddTest(TTestType TestType, const QString& Name, const QString& Description, const QString& Hint,
                            TTestActionType ActionType, const TOnTestShowPanel& OnShowPanel,
                            const TOnTestConfiguration& OnLoadConfiguration,
                            const TOnTestConfiguration& OnSaveConfiguration, const TOnTestObject& OnTestObject)
{
    TCrossTest test;
    test.TestType = TestType;
    test.Name = Name;
    test.Description = Description;
    test.Hint = Hint;
    test.ActionType = ActionType;
    test.OnShowPanel = OnShowPanel;
    test.OnLoadConfiguration = OnLoadConfiguration;
    test.OnSaveConfiguration = OnSaveConfiguration;
    test.OnTestObject = OnTestObject;
    FTest << test;
}

void TCrossTestDlg::GetTestParam(const QString& Name, QVariant& Value) const
{
    Value = TestParam(Name);
}

// Names are compared by SameText here and in SetTestParam, unlike the exact comparison in
// TestIndex. A parameter that was never set gives an invalid QVariant, which a caller can tell
// from a stored false or 0.
QVariant TCrossTestDlg::TestParam(const QString& Name) const
{
    for (const auto& [name, value] : FParams)
        if (SameText(name, Name))
            return value;
    return QVariant();
}

void TCrossTestDlg::SetTestParam(const QString& Name, const QVariant& Value)
{
    for (auto& [name, value] : FParams)
        if (SameText(name, Name)) {
            // The existing entry is overwritten, so a name keeps a single entry and TestParam,
            // which stops at the first match, finds the latest value.
            value = Value;
            return;
        }
    FParams.append({Name, Value});
}

// Returns -1 for an unknown name. SetTestUse ignores such an index, so the result can be passed on
// without a check.
int TCrossTestDlg::TestIndex(const QString& Name) const
{
    for (int i = 0; i < FTest.size(); ++i)
        if (FTest[i].Name == Name)
            return i;
    return -1;
}

// Registers the tests that the current map can serve. A test that needs a layer, a code book or a
// company file is added just when that service is there; the others are added in any case. The
// order of the calls is the order of the panels on each page.
void TCrossTestDlg::FormCreate()
{
    // Turns a member function into the callback stored in the registry. The inner lambda holds the
    // member pointer by value, since it is called long after this local one is gone; it also holds
    // the dialog's this, so the callback must not outlive the dialog.
    const auto method = [this](TTestResultType (TCrossTestDlg::*Test)(const QString&, const IGrfObjectPtr&, void*,
                                                                       QString&, QString&)) -> TOnTestObject {
        return [this, Test](const QString& Name, const IGrfObjectPtr& Obj, void* Rec, QString& Error,
                            QString& Repair) { return (this->*Test)(Name, Obj, Rec, Error, Repair); };
    };
    // Each step passes a missing service on as null, so that without a map the conditions below
    // simply leave their tests out.
    const std::shared_ptr<ILayerMgr> layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;

    // For a test without settings of its own: the callbacks for the panel and the configuration
    // stay empty. The texts are decoded as UTF-8 because they contain Czech letters.
    const auto add = [&](TTestType Type, const char* Name, const char* Description, const char* Hint,
                         TTestActionType Action, const TOnTestObject& Test = TOnTestObject()) {
        AddTest(Type, QString::fromUtf8(Name), QString::fromUtf8(Description), QString::fromUtf8(Hint), Action, {},
                {}, {}, Test);
    };
    // For the tests of an object against an area. They share the panel and configuration methods,
    // and most of them TestDbArea too; the test's name, passed to each callback, tells them apart.
    // A test with a different check, such as DbLocationObject, hands over its own method.
    const auto area = [&](const char* Name, const char* Description, const char* Hint,
                          TTestResultType (TCrossTestDlg::*Test)(const QString&, const IGrfObjectPtr&, void*,
                                                                 QString&, QString&) = &TCrossTestDlg::TestDbArea) {
        AddTest(
            ttDb, QString::fromUtf8(Name), QString::fromUtf8(Description), QString::fromUtf8(Hint), taRepair,
            [this](const QString& Test, QObject* Owner, QWidget* Panel) { AreaShowPanel(Test, Owner, Panel); },
            [this](const QString& Test, const IMapCfgStoragePtr& Cfg, const QString& Section) {
                AreaLoadConfiguration(Test, Cfg, Section);
            },
            [this](const QString& Test, const IMapCfgStoragePtr& Cfg, const QString& Section) {
                AreaSaveConfiguration(Test, Cfg, Section);
            },
            method(Test));
    };

    add(ttDb, "DbObject", "Grafický objekt", "Test existence grafického objektu", taDelete,
        method(&TCrossTestDlg::TestDbObject));
    if (stn && stn->ExistsObjFile())
        AddTest(
            ttDb, QStringLiteral("DbStreetLap"), QString::fromUtf8("Úseky uliční sítě"),
            QString::fromUtf8("Test existence / vzdálenosti k úseku uliční sítě"), taRepair,
            [this](const QString& Test, QObject* Owner, QWidget* Panel) { StreetLapShowPanel(Test, Owner, Panel); },
            [this](const QString& Test, const IMapCfgStoragePtr& Cfg, const QString& Section) {
                StreetLapLoadConfiguration(Test, Cfg, Section);
            },
            [this](const QString& Test, const IMapCfgStoragePtr& Cfg, const QString& Section) {
                StreetLapSaveConfiguration(Test, Cfg, Section);
            },
            method(&TCrossTestDlg::TestDbStreetLap));
    if (stn && stn->ExistsLocationFile())
        area("DbLocationObject", "Lokalizační výřezy uliční sítě",
             "Test existence / průniku s lokalizačním výřezem uliční sítě", &TCrossTestDlg::TestDbLocationObject);
    if (stn && stn->ExistsCrossingFile())
        add(ttDb, "DbStreetNumber", "Číslo ulice", "Test správnosti čísla ulice podle čísla uličního úseku", taRepair,
            method(&TCrossTestDlg::TestDbStreetNumber));
    if (layers && layers->GetCad())
        area("DbCadaster", "Katastr", "Test existence / průniku s katastrem");
    if (layers && layers->GetDst())
        area("DbDistrict", "Městská část", "Test existence / průniku s městskou částí");
    if (layers && layers->GetSec())
        area("DbSector", "Oblast vlivu", "Test existence / průniku s oblastí vlivu");
    if (tools && tools->GetCodeBook())
        add(ttDb, "DbCodeBook", "Číselníkové položky", "Test správnosti naplnění číselníkových položek", taList,
            method(&TCrossTestDlg::TestDbCodeBook));
    if (tools && tools->GetCompanyFile())
        add(ttDb, "DbCompany", "Číselník firem", "Test existence záznamu firmy", taList,
            method(&TCrossTestDlg::TestDbCompany));
    if (layers && layers->GetReg())
        area("DbRegion", "Kraj", "Test existence / průniku s krajem");
    if (layers && layers->GetTws())
        area("DbTownship", "Okres", "Test existence / průniku s okresem");
    if (layers && layers->GetVlg())
        area("DbVillage", "Obec", "Test existence / průniku s obcí");
    add(ttDb, "DbHistory", "Historie",
        "Test existence tvořitele, editora (oprava nenalezených na aktuálního uživatele, aktuální čas)", taRepair,
        method(&TCrossTestDlg::TestDbHistory));

    // The tests of type ttGrfRec appear on the graphics page together with those of ttGrf, since
    // BuildPanel sends there whatever is neither ttDb nor ttDoc.
    add(ttGrfRec, "GrfKindlevel", "Druh, Vrstva", "Test existence druhu objektu a mapové vrstvy", taDelete,
        method(&TCrossTestDlg::TestGrfKindlevel));
    add(ttGrfRec, "GrfRect", "Meze", "Test zda se objekt nalézá uvnitř pracovních mezí", taDelete,
        method(&TCrossTestDlg::TestGrfRect));
    add(ttGrfRec, "GrfBody", "Verze, tělo objetu", "Test zda je objekt správné verze, a zda jej lze načíst",
        taRepair, method(&TCrossTestDlg::TestGrfBody));
    add(ttGrf, "GrfStyle", "Styly", "Test zda styl zapsaný v objektu je aktuální", taRepair,
        method(&TCrossTestDlg::TestGrfStyle));
    add(ttGrf, "GrfLabel", "Popisky", "Test zda popiska zapsaná v objektu je aktuální", taRepair,
        method(&TCrossTestDlg::TestGrfLabel));
    add(ttGrf, "GrfDefs", "Definice bodů, čar a šraf",
        "Test zda existuje definice bodového objektu, uživatelské čáry, šrafy", taList,
        method(&TCrossTestDlg::TestGrfDefs));
    add(ttGrf, "GrfDisplay", "Zobrazovací atributy", "Test zobrazovacích atributů (barva v paletě ...)", taRepair,
        method(&TCrossTestDlg::TestGrfDisplay));
    add(ttGrf, "GrfDescription", "Atributy tvaru", "Test atributů tvaru (korektnost linií, ploch ...)", taList,
        method(&TCrossTestDlg::TestGrfDescription));
    AddTest(
        ttGrf, QStringLiteral("GrfCrossingArea"), QString::fromUtf8("Křížení/dotyk v ploše"),
        QString::fromUtf8("Test křížení nebo dotyku v popisu plochy"), taList,
        [this](const QString& Name, QObject* Owner, QWidget* Panel) { CrossingAreaShowPanel(Name, Owner, Panel); },
        [this](const QString& Name, const IMapCfgStoragePtr& Cfg, const QString& Section) {
            CrossingAreaLoadConfiguration(Name, Cfg, Section);
        },
        [this](const QString& Name, const IMapCfgStoragePtr& Cfg, const QString& Section) {
            CrossingAreaSaveConfiguration(Name, Cfg, Section);
        },
        method(&TCrossTestDlg::TestGrfCrossingArea));
    add(ttGrf, "GrfRemDuplPoints", "Totožné body v popisu plochy/linie",
        "Test na totožné body v popisu plochy či v popisu linie", taRepair,
        method(&TCrossTestDlg::TestGrfRemDuplPoints));
    add(ttGrf, "GrfIntersection", "Průniky",
        "Nalezne průniky mezi objekty stejného druhu a vrstvy (skupiny jsou ignorovány)", taList,
        method(&TCrossTestDlg::TestGrfIntersection));
    add(ttGrf, "GrfMultiElements", "Složené objekty", "Nalezne objekty linie a plochy složené z více prvků", taList,
        method(&TCrossTestDlg::TestGrfMultiElements));
    add(ttGrf, "GrfHistory", "Historie",
        "Test existence tvořitele, editora (oprava nenalezených na aktuálního uživatele, aktuální čas)", taList,
        method(&TCrossTestDlg::TestGrfHistory));
    add(ttGrf, "GrfPrimaryDatabase", "Primární databáze", "Test existence záznamu v primární databázi", taList,
        method(&TCrossTestDlg::TestGrfPrimaryDatabase));

    add(ttDoc, "DocLinkRepair", "Vyhledání dokumentu",
        "Obnoví vazbu na dokument vyhledaný ve všech připojených úložištích", taRepair,
        method(&TCrossTestDlg::TestDocLinkRepair));
    add(ttDoc, "DocLinkExists", "Vazba s dokumentem", "Odebere vazbu na nenalezený dokument", taDelete,
        method(&TCrossTestDlg::TestDocLinkExists));
    add(ttDoc, "DocObject", "Vazba s grafikou", "Odebere vazbu na nenalezený objekt", taDelete,
        method(&TCrossTestDlg::TestDocObject));
}

void TCrossTestDlg::BuildControls()
{
    resize(600, 480);
    auto* main = new QVBoxLayout(this);

    auto* modes = new QHBoxLayout;
    // Radio buttons with the same parent exclude one another, so the parent decides the group.
    // These three belong to the dialog itself; the scope and result buttons below have their group
    // boxes as parents and stay independent of the run mode.
    ListChk = Radio(this, "ListChk", QStringLiteral("Vypsat"), QStringLiteral("Provést pouze výpis testu"));
    SelectChk = Radio(this, "SelectChk", QStringLiteral("Vybrat"), QStringLiteral("Dát chybné objekty do výběru"));
    RepairChk =
        Radio(this, "RepairChk", QStringLiteral("Opravit / smazat"), QStringLiteral("Provést opravy či výmazy objektů"));
    ListChk->setChecked(true);
    chbUseArchive = new QCheckBox(QStringLiteral("Ukládat provedené změny do archivu"), this);
    chbUseArchive->setObjectName(QStringLiteral("chbUseArchive"));
    chbUseArchive->setToolTip(
        QStringLiteral("Ukládá provedené změny do archivu změn\nv rozsahu nastaveného režimu archivace"));
    chbUseArchive->setStyleSheet(QStringLiteral("color: red"));
    modes->addWidget(ListChk);
    modes->addWidget(SelectChk);
    modes->addWidget(RepairChk);
    modes->addStretch(1);
    modes->addWidget(chbUseArchive);
    main->addLayout(modes);

    PageControl = new TcrPageControl(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The order of the pages carries meaning: UpdateCountLbl counts tests on the pages 0 to 2 and
    // treats page 3, the scope of the run, as one without tests.
    GraphicsSht = AddPage(PageControl, "GraphicsSht", QStringLiteral("Grafický soubor"));
    DatadaseSht = AddPage(PageControl, "DatadaseSht", QStringLiteral("Primární databáze"));
    DocumentsSht = AddPage(PageControl, "DocumentsSht", QStringLiteral("Dokumentace"));
    LevelsSht = AddPage(PageControl, "LevelsSht", QStringLiteral("Výběr"));
    GrfScrollBox = AddScrollBox(GraphicsSht, "GrfScrollBox");
    DbScrollBox = AddScrollBox(DatadaseSht, "DbScrollBox");
    DocScrollBox = AddScrollBox(DocumentsSht, "DocScrollBox");
    // The handler may be called before the buttons below exist; UpdateCountLbl returns early as
    // long as OkBtn is not there.
    PageControl->OnChange = [this](QObject*) { PageControlChange(); };
    main->addWidget(PageControl, 1);

    // The page "Výběr": the scope of the run and what becomes of its result.
    auto* levels = new QWidget;
    auto* levelsLayout = new QVBoxLayout(levels);
    auto* scope = new QGroupBox(QStringLiteral(" Aplikovat test na "), levels);
    auto* scopeLayout = new QVBoxLayout(scope);
    SelectedObjectsRad = Radio(scope, "SelectedObjectsRad", QStringLiteral("Vybrané objekty "));
    AllObjectsRad = Radio(scope, "AllObjectsRad", QStringLiteral("Všechny objekty "));
    AllObjectsRad->setChecked(true);
    scopeLayout->addWidget(SelectedObjectsRad);
    scopeLayout->addWidget(AllObjectsRad);
    auto* result = new QGroupBox(QStringLiteral(" Výsledek "), levels);
    auto* resultLayout = new QVBoxLayout(result);
    NewRad = Radio(result, "NewRad", QStringLiteral("Vytvořit nový výběr"));
    DisjunctionRad = Radio(result, "DisjunctionRad", QStringLiteral("Přidat k výběru"));
    ConjunctionRad = Radio(result, "ConjunctionRad", QStringLiteral("Průnik s výběrem"));
    NewRad->setChecked(true);
    resultLayout->addWidget(NewRad);
    resultLayout->addWidget(DisjunctionRad);
    resultLayout->addWidget(ConjunctionRad);
    levelsLayout->addWidget(scope);
    levelsLayout->addWidget(result);
    levelsLayout->addStretch(1);
    LevelsSht->setWidgetResizable(true);
    LevelsSht->setWidget(levels);

    // The pages' menus switch every test of their kind on or off.
    const auto menu = [this](QWidget* Box, const char* Name) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(Name));
        // Without this policy the widget does not emit customContextMenuRequested. The position
        // arrives in the box's own coordinates, while popup expects those of the screen, hence the
        // mapping.
        Box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(Box, &QWidget::customContextMenuRequested, m,
                [m, Box](const QPoint& Pos) { m->popup(Box->mapToGlobal(Pos)); });
        return m;
    };
    GrfMenu = menu(GrfScrollBox, "GrfMenu");
    DbMenu = menu(DbScrollBox, "DbMenu");
    DocMenu = menu(DocScrollBox, "DocMenu");
    GrfSelectAllMnu = MenuItem(GrfMenu, "GrfSelectAllMnu", QStringLiteral("Zapnout testy"),
                               QStringLiteral("Zapnout všechny grafické testy"));
    GrfDeselectAllMnu = MenuItem(GrfMenu, "GrfDeselectAllMnu", QStringLiteral("Vypnout testy"),
                                 QStringLiteral("Vypnout všechny grafické testy"));
    DbSelectAllMnu = MenuItem(DbMenu, "DbSelectAllMnu", QStringLiteral("Zapnout testy"),
                              QStringLiteral("Zapnout všechny databázové testy"));
    DbDeselectAllMnu = MenuItem(DbMenu, "DbDeselectAllMnu", QStringLiteral("Vypnout testy"),
                                QStringLiteral("Vypnout všechny databázové testy"));
    DocSelectAllMnu = MenuItem(DocMenu, "DocSelectAllMnu", QStringLiteral("Zapnout testy"),
                               QStringLiteral("Zapnout všechny testy dokumentace"));
    DocDeselectAllMnu = MenuItem(DocMenu, "DocDeselectAllMnu", QStringLiteral("Vypnout testy"),
                                 QStringLiteral("Vypnout všechny testy dokumentace"));
    // The menus act through SelectAllOfType and not on the boxes, so that tests unable to run stay
    // off and the count follows.
    connect(GrfSelectAllMnu, &QAction::triggered, this, [this] { SelectAllOfType(ttGrf, true); });
    connect(GrfDeselectAllMnu, &QAction::triggered, this, [this] { SelectAllOfType(ttGrf, false); });
    connect(DbSelectAllMnu, &QAction::triggered, this, [this] { SelectAllOfType(ttDb, true); });
    connect(DbDeselectAllMnu, &QAction::triggered, this, [this] { SelectAllOfType(ttDb, false); });
    connect(DocSelectAllMnu, &QAction::triggered, this, [this] { SelectAllOfType(ttDoc, true); });
    connect(DocDeselectAllMnu, &QAction::triggered, this, [this] { SelectAllOfType(ttDoc, false); });

    auto* bottom = new QHBoxLayout;
    CountLbl = new QLabel(this);
    CountLbl->setObjectName(QStringLiteral("CountLbl"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OkBtn = new QPushButton(QStringLiteral("Testovat"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    bottom->addWidget(CountLbl, 1);
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    main->addLayout(bottom);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog stays open after a run; only adopting the found objects ends it.
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
}

// FormShow comes before the base class because the first call creates the controls and fills them;
// the form is thus complete when the base class handles the event.
void TCrossTestDlg::showEvent(QShowEvent* Event)
{
    FormShow();
    TxForm::showEvent(Event);
}

void TCrossTestDlg::hideEvent(QHideEvent* Event)
{
    TxForm::hideEvent(Event);
    // A spontaneous hide comes from the window system, for instance when the window is minimized.
    // The dialog is still in use then, so the settings are written just when the program itself
    // hides it.
    if (!Event->spontaneous())
        FormHide();
}

// Prepares the dialog for each showing: controls, saved settings, panels, choice of scope and
// finally the count. The settings have to be loaded before the panels, since BuildPanel takes the
// state of a box from test.Use. Without a configuration the first page is opened and the switches
// keep the values they have.
void TCrossTestDlg::FormShow()
{
    Init();
    PageControl->SetActivePageIndex(0);
    chbUseArchive->setChecked(true);
    chbUseArchive->setEnabled(false);

    const IMapCfgStoragePtr cfg = UserCfg();
    const QString section = CfgSection();
    if (cfg)
        PageControl->SetActivePageIndex(cfg->ReadInteger(section, QStringLiteral("ActivePageIndex"), 0));
    for (TCrossTest& test : FTest) {
        if (cfg)
            test.Use = cfg->ReadBoolean(section, test.Name + QStringLiteral("\\Use"), false);
        // Called even without a configuration, so a load callback has to accept a null cfg. At the
        // first showing it runs before its panel is built, at later ones with the panel already
        // there.
        if (test.OnLoadConfiguration)
            test.OnLoadConfiguration(test.Name, cfg, section);
        // A test that cannot run stays off.
        if (!test.OnTestObject)
            test.Use = false;
    }
    // The panels are built at the first showing; a later one sets their boxes.
    if (!FPanelsBuilt) {
        FPanelsBuilt = true;
        for (int i = 0; i < FTest.size(); ++i)
            BuildPanel(i);
    } else {
        // setChecked does not emit clicked, so UseClick is not triggered for the boxes set here;
        // the count is brought up to date once at the end.
        for (const TCrossTest& test : FTest)
            if (auto* box = findChild<QCheckBox*>(QStringLiteral("Use") + test.Name))
                box->setChecked(test.Use);
    }

    const ILayerGRFPtr layer = GrfLayer();
    const std::shared_ptr<ISelectFile> selection = layer ? layer->SelectFile() : nullptr;
    const bool selected = selection && selection->Count() > 0;
    // Restricting the run to the selection, adding to it and intersecting with it all need a
    // selection. When there is none, the choice falls back to all objects and a new selection, so
    // that no disabled button stays checked. When there is one, it becomes the proposed scope at
    // each showing.
    SelectedObjectsRad->setEnabled(selected);
    DisjunctionRad->setEnabled(selected);
    ConjunctionRad->setEnabled(selected);
    if (selected) {
        SelectedObjectsRad->setChecked(true);
    } else {
        AllObjectsRad->setChecked(true);
        NewRad->setChecked(true);
    }
    UpdateCountLbl();
}

// Creates the panel of one test from its registry entry. FormShow calls it once for each test in
// ascending order, after test.Use is loaded.
void TCrossTestDlg::BuildPanel(int Index)
{
    const TCrossTest& test = FTest[Index];
    QWidget* box = test.TestType == ttDb ? DbScrollBox : test.TestType == ttDoc ? DocScrollBox : GrfScrollBox;
    auto* panel = new TTestPanel(box);
    panel->setObjectName(QStringLiteral("Panel") + test.Name);
    panel->setMinimumHeight(PanelHeight);
    // At the first showing the box may not have a width yet; 500 then serves as a provisional one
    // until the layout resizes the panel.
    panel->resize(box->width() > 0 ? box->width() : 500, PanelHeight);
    panel->setToolTip(test.Hint);
    auto* use = new TTestUseBox(test.Description, panel);
    use->setObjectName(QStringLiteral("Use") + test.Name);
    // UseClick finds the test by this index, which is why the registry must keep its order.
    use->setProperty("tag", Index);
    use->setGeometry(UseLeft, UseTop, UseWidth, use->sizeHint().height());
    QFont bold = use->font();
    bold.setBold(true);
    use->setFont(bold);
    use->setStyleSheet(QStringLiteral("color: navy"));
    use->setChecked(test.Use);
    use->setEnabled(bool(test.OnTestObject));
    // Connected to clicked and not to toggled: SetTestUse itself calls setChecked, which emits
    // toggled on a change and would lead back here.
    connect(use, &QCheckBox::clicked, this, [this, use] { UseClick(use); });
    auto* action = new QLabel(CrossTestActionText(test.ActionType), panel);
    action->setObjectName(QStringLiteral("Action") + test.Name);
    QPalette palette = action->palette();
    palette.setColor(QPalette::WindowText, ActionColor(test.ActionType));
    action->setPalette(palette);
    panel->Action = action;
    // The resize above happened before the panel knew its label, so the first placement is done by
    // hand.
    action->move(panel->width() - ActionFromRight, ActionTop);
    if (test.OnShowPanel)
        test.OnShowPanel(test.Name, this, panel);
    // The test's own callback may have made the panel taller to fit more controls. A panel grown
    // to 60 stays at 60, and one left alone gets 28; the fixed height keeps the layout from
    // squeezing or stretching it.
    panel->setFixedHeight(std::max(PanelHeight, panel->height()));
    // The cast is unchecked and relies on AddScrollBox having given the box a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    // Before the closing stretch, in registry order.
    layout->insertWidget(layout->count() - 1, panel);
}

// Saves the choices whichever way the dialog was closed, by cancelling too. Without a
// configuration nothing is written and the save callbacks are not called, so unlike the load
// callbacks they do not get a null cfg.
void TCrossTestDlg::FormHide()
{
    const IMapCfgStoragePtr cfg = UserCfg();
    if (!cfg)
        return;
    const QString section = CfgSection();
    cfg->WriteBoolean(section, QStringLiteral("UseArchive"), chbUseArchive->isChecked());
    cfg->WriteBoolean(section, QStringLiteral("List"), ListChk->isChecked());
    cfg->WriteBoolean(section, QStringLiteral("Select"), SelectChk->isChecked());
    cfg->WriteBoolean(section, QStringLiteral("Repair"), RepairChk->isChecked());
    cfg->WriteInteger(section, QStringLiteral("ActivePageIndex"), PageControl->ActivePageIndex());
    for (const TCrossTest& test : FTest) {
        cfg->WriteBoolean(section, test.Name + QStringLiteral("\\Use"), test.Use);
        if (test.OnSaveConfiguration)
            test.OnSaveConfiguration(test.Name, cfg, section);
    }
}

// The one place where a user's choice changes test.Use, keeping the registry, the box and the
// count in step. An index out of range is ignored. Asking to switch on a test without OnTestObject
// leaves it off, and the box is set back to match.
void TCrossTestDlg::SetTestUse(int Index, bool Use)
{
    if (Index < 0 || Index >= FTest.size())
        return;
    TCrossTest& test = FTest[Index];
    test.Use = Use && bool(test.OnTestObject);
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("Use") + test.Name))
        box->setChecked(test.Use);
    UpdateCountLbl();
}

void TCrossTestDlg::UseClick(QCheckBox* Box)
{
    // The box has already changed its state when clicked arrives, so isChecked gives the new
    // choice.
    SetTestUse(Box->property("tag").toInt(), Box->isChecked());
}

void TCrossTestDlg::PageControlChange()
{
    UpdateCountLbl();
}

void TCrossTestDlg::SelectAllOfType(TTestType Type, bool Use)
{
    for (int i = 0; i < FTest.size(); ++i)
        if (FTest[i].TestType == Type)
            SetTestUse(i, Use);
}

void TCrossTestDlg::IntersectionSet(QObject* Sender)
{
    // The parameter's name is the sender's object name without its first four characters: a name
    // of twelve characters leaves the last eight. Renaming such a control therefore changes the
    // parameter it sets. IntersectionReset has to derive the name in the same way.
    if (Sender)
        SetTestParam(Sender->objectName().mid(4), true);
}

void TCrossTestDlg::IntersectionReset(QObject* Sender)
{
    if (Sender)
        SetTestParam(Sender->objectName().mid(4), false);
}

// Counts the tests of the active page and enables the start button when at least one of them is
// switched on and no run is in progress. With two of five tests on, the label reads "Vybráno: 2 /
// 5".
void TCrossTestDlg::UpdateCountLbl()
{
    // CountLbl is created before OkBtn, so the presence of the button means that the label can be
    // used as well.
    if (!OkBtn)
        return;
    // Cleared in advance, so that the early return for a page without tests leaves an empty label
    // and a disabled button.
    OkBtn->setEnabled(false);
    CountLbl->clear();
    const int page = PageControl->ActivePageIndex();
    if (page < 0 || page >= 3)
        return;
    int total = 0;
    int selected = 0;
    for (const TCrossTest& test : FTest)
        if (CrossTestPage(test.TestType) == page) {
            ++total;
            if (test.Use)
                ++selected;
        }
    CountLbl->setText(QStringLiteral("Vybráno: ") + FloatToStrGrouped(3, false, selected) + QStringLiteral(" / ") +
                      FloatToStrGrouped(3, false, total));
    OkBtn->setEnabled(selected > 0 && !FRunning);
}

// Makes the dialog available by its class name; it has to be called before anything asks for the
// dialog that way. The creator ignores the parameters it is given.
void RegisterCrossTestDlg()
{
    RegisterClassCreator(TCrossTestDlg::ClassName, [](QVariantMap&) { return TCrossTestDlg::Execute<>(); });
}
