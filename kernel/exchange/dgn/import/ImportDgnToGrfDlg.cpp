/*
 * Builds and runs a wizard that moves a drawing's settings between its controls and an import
 * controller, then starts the import. Open creates the controller; after that LoadOptions fills a
 * page from it and SaveOptions stores the page back, the page index tying the two together.
 * Leaving the source page forwards runs the pre-read, and its levels, kinds, extent and definition
 * count feed the later pages. The level tree works on two lists, FSrcLevels for the rows and
 * FDestLevels for the possible targets, which FillLevels rebuilds together. Level links and the
 * selection can also be written to a settings file and read back through the same FillLevels.
 */
#include "kernel/exchange/dgn/import/ImportDgnToGrfDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/exchange/dgn/import/DgnPreread.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Transformation.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/exchange/dgn/DgnElement.h"
#include "kernel/exchange/dgn/import/DgnLevelSettings.h"
#include "kernel/exchange/import/NewIdtMethodBox.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

const QString TfrmImportDgnToGrf::MsgNoLevelChecked = QStringLiteral("Vyberte prosím vrstvu(y) pro import objektů.");
const QString TfrmImportDgnToGrf::MsgNoKindChecked =
    QStringLiteral("Vyberte prosím druh(y) elementu(ů) pro import objektů.");
const QString TfrmImportDgnToGrf::SettingsFilter = QStringLiteral("Soubor nastaveni vrstev (*.ini)|*.ini");

namespace {

const QString keyVersion = QStringLiteral("Version");
// Written by SaveLevelSettings and read by LoadLevelSettings, so a changed spelling would make
// older settings files load with no level selected.
const QString keySelectedLevels = QStringLiteral("SelectedLevels");

// Gives null when the map or its layer manager is absent. Callers have to test the result, and
// each decides for itself what a missing layer means.
std::shared_ptr<ILayerGRF> grfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

// A missing map, administrator or rights manager counts as no right. This is the opposite of
// levelPermitted, where a missing application means the level is allowed.
bool hasRight(const QStringList& Path)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const std::shared_ptr<IRightsMgr> rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Path);
}

// The number, one blank, then the name, as in "12 Roads". SetRowDestination splits such a text at
// its first blank, so the number has to stay in front and must not contain a blank, for instance
// as a digit separator.
QString levelText(uint16_t Number, const QString& Name)
{
    return QString::number(Number) + u' ' + Name;
}

} // namespace

// The order in which the pages are made fixes the indexes used in LoadOptions and SaveOptions:
// source 0, kinds and levels 1, parameters 2, collisions 3. A page inserted between them shifts
// the cases of both methods.
TfrmImportDgnToGrf::TfrmImportDgnToGrf(QWidget* Owner) : TfrmImportIntoActiveFile(Owner)
{
    setObjectName(QString::fromLatin1(ClassName));
    setWindowTitle(QStringLiteral("Import z DGN do aktivního souboru"));
    MakeSourcePage();
    BrowseSourceFiles(QStringLiteral("Microstation CAD drawing file (*.dgn)|*.dgn|All files (*.*)|*.*"));
    {
        crPage2 = AddPage(QStringLiteral("crPage2"));
        QWidget* page = crPage2->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttLevels"), QStringLiteral("Druhy, vrstvy"), page));
        // Makes one check-box tree for the page. Options are added to those already set, not
        // assigned, so that the tree's other defaults stay. Both trees get the same stretch factor
        // and share the height left on the page.
        const auto tree = [&](const char* Name, const QStringList& Columns) {
            auto* t = new TcrTreeView(page);
            t->setObjectName(QString::fromLatin1(Name));
            AddDgnTreeColumns(*t, Columns);
            t->Header().SetOptions(t->Header().Options() + hoVisible);
            t->TreeOptions().SetMiscOptions(t->TreeOptions().MiscOptions() + toCheckSupport);
            layout->addWidget(t, 1);
            return t;
        };
        trvLevelLinks = tree("trvLevelLinks", {QStringLiteral("DGN vrstva"), QStringLiteral("Cílová vrstva"),
                                               QStringLiteral("Počet")});
        trvLevelLinks->setToolTip(QStringLiteral("Změna názvu nebo čísla cílové vrstvy\r\nje možno klávesou F2"));
        // Several rows can be selected at once because ChangeDestLevels gives the new destination
        // to every selected row. Selection and check state are independent: the check decides what
        // is imported, the selection what the menu changes.
        trvLevelLinks->TreeOptions().SetSelectionOptions(trvLevelLinks->TreeOptions().SelectionOptions() +
                                                         toMultiSelect);
        trvLevelLinks->TreeOptions().SetMiscOptions(trvLevelLinks->TreeOptions().MiscOptions() + toEditable);
        // The tree holds no texts of its own; they are made from the TLevelRow of the node
        // whenever they are asked for. Code that alters a row therefore only has to repaint the
        // viewport.
        trvLevelLinks->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                          TVSTTextType, QString& CellText) {
            const auto* r = Sender->GetNodeData<TLevelRow>(Node);
            if (!r)
                return;
            switch (Column) {
            case 0:
                CellText = levelText(r->DgnLevel, r->SrcName);
                break;
            case 1:
                CellText = levelText(r->DestLevel, r->DestName);
                break;
            default:
                CellText = FloatToStrGrouped(0, false, r->Count);
                break;
            }
        };
        // The link comes from DestLevelEditor, which offers a real editor for column 1 only,
        // although the tree as a whole is editable.
        trvLevelLinks->OnCreateEditor = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                               IVTEditLinkPtr& Link) { Link = DestLevelEditor(Sender, Node, Column); };
        trvElementKinds = tree("trvElementKinds", {QStringLiteral("Druh elementu")});
        trvElementKinds->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType,
                                        QString& CellText) {
            if (const auto* kind = Sender->GetNodeData<uint8_t>(Node))
                CellText = DgnElementTypeName(*kind);
        };
        chbImportDefs = new TcrCheckBox(QStringLiteral("Importovat definice bodových objektů"), page);
        chbImportDefs->setObjectName(QStringLiteral("chbImportDefs"));
        layout->addWidget(chbImportDefs);
    }
    {
        crPage3 = AddPage(QStringLiteral("crPage3"));
        QWidget* page = crPage3->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttParameters"), QStringLiteral("Parametry importu"), page));
        auto* grid = new QGridLayout();
        layout->addLayout(grid);
        int row = 0;
        // Adds a caption and an edit in the next row of the grid. The counter is captured by
        // reference, so the order of the calls below is the order on the page.
        const auto edit = [&](const char* Name, const QString& Caption, const QString& Hint) {
            auto* label = new QLabel(Caption, page);
            auto* e = new TcrEdit(page);
            e->setObjectName(QString::fromLatin1(Name));
            e->setToolTip(Hint);
            grid->addWidget(label, row, 0);
            grid->addWidget(e, row, 1);
            ++row;
            return e;
        };
        edtHeightKoefTxt = edit("edtHeightKoefTxt", QStringLiteral("Výška fontu [%]"),
                                QStringLiteral("Zmenšení výšky fontu (doporučeno 75%)"));
        edtWidthKoefTxt = edit("edtWidthKoefTxt", QStringLiteral("Šířka fontu [%]"),
                               QStringLiteral("Zmenšení šířky fontu (doporučeno 50%)"));
        edtMoveYKoefTxt = edit("edtMoveYKoefTxt", QStringLiteral("Posun textu doleva [%]"),
                               QStringLiteral("Posun textu doleva  (doporučeno 10% velikosti fontu)"));
        edtMoveXKoefTxt = edit("edtMoveXKoefTxt", QStringLiteral("Posun textu dolů [%]"),
                               QStringLiteral("Posun textu dolů (doporučeno 10% velikosti fontu)"));
        edtZoom = edit("edtZoom", QStringLiteral("Měřítko"), QStringLiteral("Zvětšení / zmenšení výšky fontu (doporučeno 0,75)"));
        edtMoveY = edit("edtMoveY", QStringLiteral("Posun Y"), QString());
        edtMoveX = edit("edtMoveX", QStringLiteral("Posun X"), QString());
        edtRange = new QPlainTextEdit(page);
        edtRange->setObjectName(QStringLiteral("edtRange"));
        edtRange->setReadOnly(true);
        layout->addWidget(edtRange);
        cmbTextEncoding = new TcrComboBox(page);
        cmbTextEncoding->setObjectName(QStringLiteral("cmbTextEncoding"));
        cmbTextEncoding->addItems({QStringLiteral("Windows-1250"), QStringLiteral("Latin 2 (ISO 8859-2)")});
        layout->addWidget(cmbTextEncoding);
        layout->addWidget(new QLabel(QStringLiteral("Objekty mimo zpracovávaném území"), page));
        chbTestWorkingRect = new TcrCheckBox(QStringLiteral("Přeskočit"), page);
        chbTestWorkingRect->setObjectName(QStringLiteral("chbTestWorkingRect"));
        layout->addWidget(chbTestWorkingRect);
        auto* quadrant = new QGroupBox(QStringLiteral("Kvadrant"), page);
        auto* q = new QVBoxLayout(quadrant);
        edtPositiveCoordKind = new TcrRadioButton(QStringLiteral("První (kladné souřadnice)"), quadrant);
        edtPositiveCoordKind->setObjectName(QStringLiteral("edtPositiveCoordKind"));
        edtNegativeCoordKind = new TcrRadioButton(QStringLiteral("Třetí (záporné souřadnice)"), quadrant);
        edtNegativeCoordKind->setObjectName(QStringLiteral("edtNegativeCoordKind"));
        q->addWidget(edtPositiveCoordKind);
        q->addWidget(edtNegativeCoordKind);
        layout->addWidget(quadrant);
        layout->addStretch(1);
        // Connected only after edtRange exists, since the slot writes into it. Moving or scaling
        // the drawing changes the shown extent with each keystroke, before anything is stored in
        // the controller.
        for (TcrEdit* e : {edtZoom, edtMoveY, edtMoveX})
            connect(e, &QLineEdit::textChanged, this, [this] { RefreshRange(); });
        // The two quadrant buttons have the same parent and so exclude each other. A switch in
        // either direction toggles this one, which makes a second connection needless; it would
        // only compute the extent twice.
        connect(edtPositiveCoordKind, &QRadioButton::toggled, this, [this] { RefreshRange(); });
    }
    {
        crPage4 = AddPage(QStringLiteral("crPage4"));
        QWidget* page = crPage4->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttCollisions"), QStringLiteral("Řešení kolizí"), page));
        // The box owns the choice of the numbering method and is asked for it by Load and Checked.
        // The three buttons fetched from it here only receive their captions and hints.
        FNewIdtMethod = std::make_unique<TNewIdtMethodBox>(page, QStringLiteral("Nový identifikátor:"));
        NewIdtMethod0Edi = FNewIdtMethod->Radio(nimUnique);
        NewIdtMethod1Edi = FNewIdtMethod->Radio(nimRandom);
        NewIdtMethod2Edi = FNewIdtMethod->Radio(nimFree);
        NewIdtMethod0Edi->setText(QStringLiteral("Přidělit unikátní identifikátor"));
        NewIdtMethod1Edi->setText(QStringLiteral("Přidělit náhodné číslo"));
        NewIdtMethod2Edi->setText(QStringLiteral("Přidělit další číslo volné v pořadí"));
        NewIdtMethod0Edi->setToolTip(QStringLiteral("Přidělí první volné číslo v řadě a při sync. otestuje "
                                                    "ununikátnost na serveru (pomalé pro velké množství)"));
        NewIdtMethod1Edi->setToolTip(
            QStringLiteral("Vygeneruje náhodné (záporné) číslo a ověří, že v souboru neexistuje (vždy rychlé)"));
        NewIdtMethod2Edi->setToolTip(QStringLiteral(
            "Přidělí první volné číslo v řadě a unikátnost netestuje (za unikátnost ručí uživatel)"));
        layout->addWidget(FNewIdtMethod->Box());
        auto* col = new QGroupBox(QStringLiteral("Kolize s definicemi"), page);
        auto* colLayout = new QVBoxLayout(col);
        // The common parent col makes these buttons exclude each other and keeps them independent
        // of the numbering buttons on the same page.
        const auto radio = [&](const char* Name, const QString& Caption) {
            auto* r = new TcrRadioButton(Caption, col);
            r->setObjectName(QString::fromLatin1(Name));
            colLayout->addWidget(r);
            return r;
        };
        // The order ask, overwrite, skip, add is repeated in the lists handed to
        // CheckCollisionPreset and CheckedCollisionPreset. The three places must agree, or a
        // stored preset would come back as a different answer.
        CollisionDef0Edi = radio("CollisionDef0Edi", QStringLiteral("Dotázat se při výskytu"));
        CollisionDef1Edi = radio("CollisionDef1Edi", QStringLiteral("Přepsat vše"));
        CollisionDef2Edi = radio("CollisionDef2Edi", QStringLiteral("Přeskočit vše"));
        CollisionDef3Edi = radio("CollisionDef3Edi", QStringLiteral("Přidat vše"));
        CollisionDef0Edi->setChecked(true);
        layout->addWidget(col);
        layout->addStretch(1);
    }
    trvLevelLinks->SetName(QStringLiteral("trvLevelLinks"));
    // The column layout of the level tree travels with the form's own placement, in the same ini
    // section, and not with the import settings of the controller.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvLevelLinks->LoadHeaderLayout(&Ini, Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvLevelLinks->SaveHeaderLayout(&Ini, Section);
    };

    // Slot is a generic parameter so that each menu line can pass its own lambda; the action is
    // tied to the tree it works on.
    const auto action = [this](QMenu* Menu, QWidget* Tree, const QString& Caption, auto Slot) {
        return ExchangeTreeAction(this, Menu, Tree, Caption, Slot);
    };
    pmnLevels = new QMenu(this);
    actLevelsAll = action(pmnLevels, trvLevelLinks, QStringLiteral("Vybrat vše"), [this] { CheckAll(trvLevelLinks, true); });
    actLevelsNone = action(pmnLevels, trvLevelLinks, QStringLiteral("Vyprázdnit výběr"),
                           [this] { CheckAll(trvLevelLinks, false); });
    actLevelsDefault = action(pmnLevels, trvLevelLinks, QStringLiteral("Výchozí nastavení vrstev"),
                              [this] { DefaultLevels(); });
    actLevelsAdd = action(pmnLevels, trvLevelLinks, QStringLiteral("Přidat novou vrstvu"), [this] { AddNewLevelAsk(); });
    actLevelsSave = action(pmnLevels, trvLevelLinks, QStringLiteral("Uložit nastavení vrstev do souboru"),
                           [this] { SaveLevelSettingsAsk(); });
    actLevelsLoad = action(pmnLevels, trvLevelLinks, QStringLiteral("Načíst nastavení vrstev ze souboru"),
                           [this] { LoadLevelSettingsAsk(); });
    pmnLevels->addSeparator();
    actLevelsChange = action(pmnLevels, trvLevelLinks, QStringLiteral("Změnit cílové vrstvy"),
                             [this] { ChangeDestLevelsAsk(); });
    pmnKinds = new QMenu(this);
    actKindsAll = action(pmnKinds, trvElementKinds, QStringLiteral("Vybrat vše"), [this] { CheckAll(trvElementKinds, true); });
    actKindsNone = action(pmnKinds, trvElementKinds, QStringLiteral("Vyprázdnit výběr"),
                          [this] { CheckAll(trvElementKinds, false); });
    // UpdateMenus is handed over as a callback, because which actions make sense depends on the
    // checks and the focused row at the time the menu is used.
    ExchangeTreeContextMenu(this, trvLevelLinks, pmnLevels, [this] { UpdateMenus(); });
    ExchangeTreeContextMenu(this, trvElementKinds, pmnKinds, [this] { UpdateMenus(); });
}

TfrmImportDgnToGrf::~TfrmImportDgnToGrf() = default;

// A new controller is made for each opening, so nothing of a previous run remains in it. It has to
// exist before OpenActive, which receives it; until then FController is null, which is why the
// page methods and RefreshRange test it.
void TfrmImportDgnToGrf::Open(const QString& Database, const QString& Table, const QString& Password)
{
    FController = std::make_shared<TImportDgnToGrfController>();
    OpenActive(ClassName, FController, Database, Table, Password);
}

// ---- the trees ----

void TfrmImportDgnToGrf::CheckAll(TcrTreeView* Tree, bool Checked)
{
    ExchangeCheckAll(*Tree, Checked);
}

void TfrmImportDgnToGrf::UpdateMenus()
{
    // Every row of the two trees has a check box.
    ExchangeEnableCheckActions(*trvElementKinds, actKindsAll, actKindsNone);
    ExchangeEnableCheckActions(*trvLevelLinks, actLevelsAll, actLevelsNone);
    // ChangeDestLevelsAsk needs a focused row and returns at once without one, so the action is
    // offered only when there is one.
    actLevelsChange->setEnabled(trvLevelLinks->FocusedNode() != nullptr);
}

// Returns copies of all rows with their check state as the second value, unchecked rows included.
// Changing a returned row does not change the tree.
QList<std::pair<TfrmImportDgnToGrf::TLevelRow, bool>> TfrmImportDgnToGrf::LevelRows() const
{
    return ExchangeCheckedRows<TLevelRow>(*trvLevelLinks);
}

QList<std::pair<uint8_t, bool>> TfrmImportDgnToGrf::KindRows() const
{
    return ExchangeCheckedRows<uint8_t>(*trvElementKinds);
}

QStringList TfrmImportDgnToGrf::LevelRowTexts(int Row) const { return ExchangeRowTexts(*trvLevelLinks, Row, 3); }

// value(0) yields an empty string when the row gives no texts, where indexing the list would be
// out of range.
QString TfrmImportDgnToGrf::KindRowText(int Row) const { return ExchangeRowTexts(*trvElementKinds, Row, 1).value(0); }

// Asks the application twice: first whether the import may use the level at all, then whether it
// may do so in the active table. Both must agree. Why may be null and is written only on a
// refusal, so a caller must not read it after true.
bool TfrmImportDgnToGrf::levelPermitted(uint16_t Level, QString* Why) const
{
    const auto layer = grfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    // Without an application there is nobody to object, and every level is allowed.
    if (!app)
        return true;
    QString logText;
    if (!app->GetActionLevelPermited(dbaDgnImport, Level)) {
        if (Why)
            *Why = QStringLiteral("Grafický import není povolen pro vrstvu ") + QString::number(Level);
        return false;
    }
    if (!app->FileAccessAction(FActiveTable, Level, dbaDgnImport, logText)) {
        if (Why)
            *Why = logText;
        return false;
    }
    return true;
}

// Keeps the target list in order of level numbers. The combo boxes show it in this order, and
// FillLevels takes the first entry, hence the lowest number, as its fallback.
void TfrmImportDgnToGrf::sortDestLevels()
{
    std::stable_sort(FDestLevels.begin(), FDestLevels.end(),
                     [](const tGrfLevelRec& A, const tGrfLevelRec& B) { return A.Number < B.Number; });
}

bool TfrmImportDgnToGrf::destKnown(uint16_t Number) const
{
    return std::any_of(FDestLevels.begin(), FDestLevels.end(), [Number](const tGrfLevelRec& R) { return R.Number == Number; });
}

void TfrmImportDgnToGrf::addDestLevel(uint16_t Number, const QString& Name)
{
    FDestLevels << tGrfLevelRec{Number, Name.isEmpty() || Name == QStringLiteral("???")
                                            ? QStringLiteral("vrstva ") + QString::number(Number)
                                            : Name};
}

// The placeholder stands for a number that is not among the targets. It is the same text
// LoadLevelSettings uses for a missing source name.
QString TfrmImportDgnToGrf::DestLevelName(uint16_t Number) const
{
    for (const tGrfLevelRec& r : FDestLevels)
        if (r.Number == Number)
            return r.Name;
    return QStringLiteral("???");
}

// Rebuilds targets and rows from scratch. The targets must be complete and sorted before the first
// row is made, because each row looks up its number and name in them. Selected also becomes the
// base that SaveOptions later updates row by row.
void TfrmImportDgnToGrf::FillLevels(const TDgnLevels& Levels, const TDgnLevelLinks& Links, const TByteSet& Selected)
{
    FSrcLevels = Levels;
    FSelectedLevels = Selected;
    FDestLevels.clear();
    const auto layer = grfLayer();
    const std::shared_ptr<IObjLevels> active = layer ? layer->ActiveLevelObj() : nullptr;
    if (active)
        for (int i = 0; i < active->LevelCount(); ++i) {
            // Levels of the active file that may not be written to are left out here, so neither
            // the combo boxes nor the fallback below can offer them.
            const uint16_t number = active->GetLevelRec(i).Number;
            if (levelPermitted(number))
                addDestLevel(number, active->GetLevelShortName(number, QString(), false));
        }
    // A drawing level missing from the active file is offered as a target under its own number and
    // name. With 12 and 20 in the file and 5 and 12 in the drawing, all permitted, the targets are
    // 5, 12 and 20.
    for (const TDgnLevelRec& l : FSrcLevels)
        if (!destKnown(l.Number) && levelPermitted(l.Number))
            addDestLevel(l.Number, l.Name);
    sortDestLevels();

    trvLevelLinks->Clear();
    for (const TDgnLevelRec& l : FSrcLevels) {
        TLevelRow row;
        row.DgnLevel = l.Number;
        row.SrcName = l.Name;
        row.Count = l.Count;
        // Without a link a level goes to the same number. When a level has several links, the
        // first one counts.
        uint16_t dest = l.Number;
        for (const TDgnLevelLinkRec& link : Links)
            if (link.DGNLevel == l.Number) {
                dest = link.GrfLevel;
                break;
            }
        if (!destKnown(dest) && !FDestLevels.isEmpty())
            dest = FDestLevels.first().Number;
        row.DestLevel = dest;
        row.DestName = DestLevelName(dest);
        // One value is passed, so the returned list has exactly one node and front() is valid.
        const PVirtualNode n = trvLevelLinks->AddChildren(nullptr, {std::any(row)}).front();
        trvLevelLinks->SetCheckType(n, ctCheckBox);
        trvLevelLinks->SetCheckState(n, Selected.Contains(l.Number) ? csCheckedNormal : csUncheckedNormal);
    }
}

// Passing no links sends each level back to its own number where that is permitted, and the full
// set checks every row. Links and checks made by hand are lost.
void TfrmImportDgnToGrf::DefaultLevels()
{
    TByteSet all;
    for (const TDgnLevelRec& l : FSrcLevels)
        all.Include(l.Number);
    FillLevels(FSrcLevels, {}, all);
}

// Changes the selected rows only, whatever their check state. The tree does not notice a write
// into its node data, so without the repaint the old destination would stay visible.
void TfrmImportDgnToGrf::ChangeDestLevels(uint16_t Number, const QString& Name)
{
    for (PVirtualNode n : ExchangeTreeNodes(*trvLevelLinks))
        if (auto* r = trvLevelLinks->GetNodeData<TLevelRow>(n); r && trvLevelLinks->Selected(n)) {
            r->DestLevel = Number;
            r->DestName = Name;
        }
    trvLevelLinks->viewport()->update();
}

void TfrmImportDgnToGrf::ChangeDestLevelsAsk()
{
    const auto* focused = trvLevelLinks->GetNodeData<TLevelRow>(trvLevelLinks->FocusedNode());
    if (!focused || FDestLevels.isEmpty())
        return;
    QStringList items;
    // The dialog is given this variable for the chosen entry. It is checked against the list again
    // after Execute, since it is then used as an index.
    int32_t index = 0;
    for (int i = 0; i < FDestLevels.size(); ++i) {
        items << levelText(FDestLevels[i].Number, FDestLevels[i].Name);
        if (FDestLevels[i].Number == focused->DgnLevel)
            index = i;
    }
    TInputEditDlg dlg;
    dlg.AddCombo(QStringLiteral("Cílová vrstva"), 300, index, items, 0);
    if (!dlg.Execute(QStringLiteral("Pro vybrabé vrstvy")) || index < 0 || index >= FDestLevels.size())
        return;
    ChangeDestLevels(FDestLevels[index].Number, FDestLevels[index].Name);
}

// Takes the text of a combo entry and sets the row from it. A row outside the tree, including -1,
// is ignored.
void TfrmImportDgnToGrf::SetRowDestination(int Row, const QString& Text)
{
    const QList<PVirtualNode> nodes = ExchangeTreeNodes(*trvLevelLinks);
    if (Row < 0 || Row >= nodes.size())
        return;
    auto* r = trvLevelLinks->GetNodeData<TLevelRow>(nodes[Row]);
    if (!r)
        return;
    const int blank = int(Text.indexOf(u' '));
    bool ok = false;
    // "12 Main road" gives level 12 and the name "Main road", since only the first blank
    // separates; "12" alone gives level 12 and an empty name. Text that is not a number, or a
    // number above 65535 such as 70000, gives level 0 and is not wrapped into another level.
    const uint number = (blank < 0 ? Text : Text.left(blank)).toUInt(&ok);
    r->DestLevel = ok && number <= 0xFFFF ? uint16_t(number) : 0;
    r->DestName = blank < 0 ? QString() : Text.mid(blank + 1);
    trvLevelLinks->viewport()->update();
}

// Columns other than the destination, and an empty target list, get a link object that does no
// editing, so the caller receives a valid link in every case.
IVTEditLinkPtr TfrmImportDgnToGrf::DestLevelEditor(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column)
{
    if (Column != 1 || !Tree->GetNodeData<TLevelRow>(Node) || FDestLevels.isEmpty())
        return std::make_shared<TExchangeNoEditLink>();
    auto link = TcrVTEditorLink::Create(Tree, etComboBox);
    link->SetPromptChangeValue(false);
    // The combo is filled when the editor is prepared, so levels added by AddNewLevel are in it.
    // The cast relies on the link having been created with etComboBox.
    link->SetOnPrepareEditor([this](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode, int) {
        auto* combo = static_cast<QComboBox*>(Link.Editor());
        for (const tGrfLevelRec& r : FDestLevels)
            combo->addItem(levelText(r.Number, r.Name));
    });
    // SetRowDestination works with row positions, so the node is looked up in the list of nodes
    // first. A node no longer in the tree gives -1, which is rejected there.
    link->SetOnChangeEditedValue([this](IcrVTEditorLink&, TCustomVirtualStringTree*, PVirtualNode Edited, int,
                                        const QVariant& Value) {
        const QList<PVirtualNode> nodes = ExchangeTreeNodes(*trvLevelLinks);
        SetRowDestination(int(nodes.indexOf(Edited)), Value.toString());
    });
    return link;
}

// Every check comes before the first change, so a refusal leaves targets and rows untouched and
// has shown its reason. On success the level is only entered in the form's list and given to the
// selected rows; the active file is not altered here.
bool TfrmImportDgnToGrf::AddNewLevel(int Number, const QString& Name)
{
    if (destKnown(uint16_t(Number))) {
        MessageWarning(QStringLiteral("Vrstva ") + QString::number(Number) + QStringLiteral(" je již existuje"));
        return false;
    }
    // Names are compared without regard to case, so "ROADS" is refused when "Roads" is already a
    // target.
    for (const tGrfLevelRec& r : FDestLevels)
        if (AnsiSameText(r.Name, Name)) {
            MessageWarning(QStringLiteral("Název je již použit u vrstvy č. ") + QString::number(r.Number));
            return false;
        }
    if (!hasRight({QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("ActiveFile"),
                   QStringLiteral("EditObjLevels")})) {
        MessageWarning(QStringLiteral("Nemáte oprávnění k editaci vrstev aplikačního souboru"));
        return false;
    }
    const auto layer = grfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    // The application's checks are skipped when there is none, but the user's right above is
    // required in any case.
    if (app) {
        QString logText;
        if (!app->FileAccessTool(FActiveTable, 1, logText)) {
            MessageWarning(logText);
            return false;
        }
        QString why;
        if (!levelPermitted(uint16_t(Number), &why)) {
            MessageWarning(why);
            return false;
        }
    }
    // The list has to be sorted again after the append, since combo boxes and the fallback in
    // FillLevels depend on its order.
    FDestLevels << tGrfLevelRec{uint16_t(Number), Name};
    sortDestLevels();
    ChangeDestLevels(uint16_t(Number), Name);
    return true;
}

void TfrmImportDgnToGrf::AddNewLevelAsk()
{
    // The last values are offered again next time.
    static int32_t lastNumber = 0;
    static QString lastName;
    if (AskNewLevel(QStringLiteral("Číslo"), 60, lastNumber, lastName))
        AddNewLevel(lastNumber, lastName);
}

// ---- the level settings file ----

QString TfrmImportDgnToGrf::askFile(bool Save)
{
    // An empty name means that no file was chosen; both callers then do nothing.
    return AskDgnLevelSettingsFile(this, Save, OnAskFileForTest);
}

// Writes one group of keys per row, checked or not: level 5 going to 12 puts 12 under
// "LevelLinks\5\DestNumber". The name of the destination is not stored, because loading looks it
// up by number among the current targets.
bool TfrmImportDgnToGrf::SaveLevelSettings(const QString& FileName)
{
    const QString section = FormStorage.Section;
    auto cfg = std::make_shared<TMapCfgStorage>();
    TByteSet selected;
    for (const auto& [row, on] : LevelRows()) {
        const QString key = QStringLiteral("LevelLinks\\") + QString::number(row.DgnLevel) + u'\\';
        cfg->WriteWord(section, key + QStringLiteral("DestNumber"), row.DestLevel);
        cfg->WriteString(section, key + QStringLiteral("SrcName"), row.SrcName);
        if (on)
            selected.Include(row.DgnLevel);
    }
    // With an empty tree neither the version nor the selection is written.
    if (!LevelRows().isEmpty()) {
        cfg->WriteInteger(section, keyVersion, 1);
        cfg->WriteByteSet(section, keySelectedLevels, selected);
    }
    return SaveDgnLevelSettings(cfg, FileName);
}

// Replaces the rows of the tree by the levels in the file. The result is false, with the tree
// unchanged, when the file gives no settings.
bool TfrmImportDgnToGrf::LoadLevelSettings(const QString& FileName)
{
    const QString section = FormStorage.Section;
    const IMapCfgStoragePtr cfg = LoadDgnLevelSettings(FileName, section);
    if (!cfg)
        return false;
    TDgnLevels levels;
    TDgnLevelLinks links;
    // A level is present in the file when its DestNumber key exists; numbers outside 1 to 63 are
    // not looked for. Going through the numbers in order also gives rows in ascending order.
    for (int n = 1; n <= 63; ++n) {
        const QString key = QStringLiteral("LevelLinks\\") + QString::number(n) + u'\\';
        if (!cfg->KeyExists(section, key + QStringLiteral("DestNumber")))
            continue;
        // Read as 64 bits so that the range can be tested before narrowing: 70000 becomes 0, where
        // a plain cast would give 4464. If 0 is not among the targets, FillLevels then picks the
        // lowest one.
        const int64_t dest = cfg->ReadInt64(section, key + QStringLiteral("DestNumber"), 0);
        // A number no level can have counts as missing, not as a wrapped one.
        const uint16_t number = dest >= 0 && dest <= 0xFFFF ? uint16_t(dest) : 0;
        QString name = cfg->ReadString(section, key + QStringLiteral("SrcName"), QString());
        if (name.isEmpty())
            name = QStringLiteral("???");
        // The file holds no counts, so they are taken from the levels shown so far; a level that
        // is not among them gets 0. This must happen before FillLevels, which overwrites
        // FSrcLevels.
        int count = 0;
        for (const TDgnLevelRec& l : FSrcLevels)
            if (l.Number == n)
                count = l.Count;
        levels << TDgnLevelRec{uint8_t(n), name, count};
        // The link carries no name, since FillLevels uses only its number. A file without the
        // selection key yields the empty set, and all rows come up unchecked.
        links << TDgnLevelLinkRec{uint8_t(n), number, QString()};
    }
    FillLevels(levels, links, cfg->ReadByteSet(section, keySelectedLevels, TByteSet()));
    return true;
}

void TfrmImportDgnToGrf::SaveLevelSettingsAsk()
{
    const QString file = askFile(true);
    if (!file.isEmpty())
        SaveLevelSettings(file);
}

void TfrmImportDgnToGrf::LoadLevelSettingsAsk()
{
    const QString file = askFile(false);
    if (!file.isEmpty())
        LoadLevelSettings(file);
}

// ---- the extent ----

TDgnGeometryControls TfrmImportDgnToGrf::GeometryControls() const
{
    // The members are filled by position and many have the same pointer type, so two swapped edits
    // would still compile. The order has to match TDgnGeometryControls exactly.
    return {edtHeightKoefTxt, edtWidthKoefTxt, edtMoveYKoefTxt, edtMoveXKoefTxt, edtZoom, edtMoveY,
            edtMoveX,         cmbTextEncoding,  chbTestWorkingRect, edtPositiveCoordKind, edtNegativeCoordKind};
}

void TfrmImportDgnToGrf::RefreshRange()
{
    if (!FController || !edtRange)
        return;
    // The rectangle comes from the pre-read, but move, zoom and quadrant are taken from the
    // controls, so the extent follows values not yet saved. The numbers 0 and 1.0 passed along are
    // neutral: no shift and no change of scale.
    FRangeInside = ShowDgnImportExtent(*edtRange, FController->GetRect(), DgnWizardNumber(edtMoveY->text(), 0),
                                       DgnWizardNumber(edtMoveX->text(), 0), DgnWizardNumber(edtZoom->text(), 1.0),
                                       edtNegativeCoordKind->isChecked());
}

// ---- pages ----

bool TfrmImportDgnToGrf::LoadOptions(int PageIndex, bool& SkipPage)
{
    (void)SkipPage;
    if (!FController)
        return false;
    switch (PageIndex) {
    case 0:
        cbeSourceFileName->setText(FController->GetSourceFileName());
        return true;
    case 1: {
        // These values are those of the last pre-read, which SaveOptions runs when the source page
        // is left forwards.
        FSrcKinds = FController->GetKinds();
        FSelectedKinds = FController->GetSelectedKinds();
        trvElementKinds->Clear();
        // Kinds appear in ascending order, and only those found in the drawing get a row.
        for (int k = 0; k < 128; ++k) {
            if (!FSrcKinds.Contains(uint8_t(k)))
                continue;
            // The explicit uint8_t matters: std::any keeps the exact type, and the readers of this
            // tree ask for uint8_t, not int.
            const PVirtualNode n = trvElementKinds->AddChildren(nullptr, {std::any(uint8_t(k))}).front();
            trvElementKinds->SetCheckType(n, ctCheckBox);
            trvElementKinds->SetCheckState(n, FSelectedKinds.Contains(uint8_t(k)) ? csCheckedNormal : csUncheckedNormal);
        }
        FillLevels(FController->GetLevels(), FController->GetLevelLinks(), FController->GetSelectedLevels());
        // The caption is composed anew each time, so returning to the page does not append a
        // second count.
        chbImportDefs->setText(QStringLiteral("Importovat definice bodových objektů (") +
                               QString::number(FController->GetDefCount()) + u')');
        chbImportDefs->setChecked(FController->GetImportDefs());
        return true;
    }
    case 2: {
        LoadDgnGeometry(GeometryControls(), *FController);
        // An edit reports a change only when its text really differs. After another drawing with
        // the same move and zoom none would, and the extent of the previous one would remain, so
        // it is refreshed explicitly.
        RefreshRange();
        return true;
    }
    case 3: {
        FNewIdtMethod->Load(FController->GetNewIdtMethod());
        CheckCollisionPreset({CollisionDef0Edi, CollisionDef1Edi, CollisionDef2Edi, CollisionDef3Edi},
                             FController->GetGlobalCollisionDef());
        return true;
    }
    default:
        return true;
    }
}

// Stores the page in the controller and tells whether it may be left. Values are checked only on
// the way forward, so a user can always go back from an incomplete page.
bool TfrmImportDgnToGrf::SaveOptions(int PageIndex, bool GoForward)
{
    if (!FController)
        return true;
    switch (PageIndex) {
    case 0:
        FController->SetSourceFileName(cbeSourceFileName->text());
        if (!GoForward)
            return true;
        if (!QFileInfo(cbeSourceFileName->text()).isFile()) {
            MessageWarning(MsgNoSource);
            return false;
        }
        // The following pages need the results of the pre-read, so a drawing that was not read to
        // its end keeps the wizard here.
        return FController->Preread();
    case 1: {
        FController->SetImportDefs(chbImportDefs->isChecked());
        TDgnLevelLinks links;
        // The sets are updated row by row and not rebuilt, so a selected level or kind that has no
        // row keeps its state. Levels of 5 and 9 selected with only a row for 5, unchecked, leave
        // 9.
        for (const auto& [row, on] : LevelRows()) {
            // Every row yields a link, unchecked ones too, so a destination chosen for a level is
            // remembered even while the level is not imported.
            links << TDgnLevelLinkRec{row.DgnLevel, row.DestLevel, row.DestName};
            if (on)
                FSelectedLevels.Include(row.DgnLevel);
            else
                FSelectedLevels.Exclude(row.DgnLevel);
        }
        // Level 0 has no row: nothing of it is imported (the pre-read said so).
        FSelectedLevels.Exclude(0);
        for (const auto& [kind, on] : KindRows()) {
            if (on)
                FSelectedKinds.Include(kind);
            else
                FSelectedKinds.Exclude(kind);
        }
        // Stored before the checks below, so the choices are kept even when the page refuses to go
        // on.
        FController->SetLevelLinks(links);
        FController->SetSelectedLevels(FSelectedLevels);
        FController->SetSelectedKinds(FSelectedKinds);
        if (!GoForward)
            return true;
        const auto anyOn = [](const auto& Rows) {
            return std::any_of(Rows.begin(), Rows.end(), [](const auto& R) { return R.second; });
        };
        if (!anyOn(LevelRows())) {
            // An empty tree gets its own message, since asking the user to check a level would be
            // no help when none is listed.
            MessageWarning(LevelRows().isEmpty() ? DgnNoLevelsNote() : MsgNoLevelChecked);
            return false;
        }
        if (!anyOn(KindRows())) {
            MessageWarning(MsgNoKindChecked);
            return false;
        }
        return true;
    }
    case 2:
        SaveDgnGeometry(GeometryControls(), *FController);
        return true;
    case 3:
        FController->SetNewIdtMethod(FNewIdtMethod->Checked());
        FController->SetGlobalCollisionDef(
            CheckedCollisionPreset({CollisionDef0Edi, CollisionDef1Edi, CollisionDef2Edi, CollisionDef3Edi}));
        return true;
    default:
        return true;
    }
}

// Import returns nothing, so the outcome is read from LastResult afterwards, inside the same
// lambda; a result other than lrOK makes the processing count as not successful.
bool TfrmImportDgnToGrf::PerformProcessing()
{
    return RunShowingErrors([this] {
        FController->Import();
        return FController->LastResult() == lrOK;
    });
}
