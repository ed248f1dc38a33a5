/*
 * Drives a four-page import wizard whose state lives in the controller: LoadOptions copies it into
 * a page's controls and SaveOptions writes it back, refusing to go on by returning false. Leaving
 * the source page forwards runs the controller's Preread, which supplies the levels, element
 * kinds, definition count and extent that the next two pages show. On the levels page the tree
 * nodes themselves hold the user's destination numbers and names until SaveOptions collects them.
 * The same nodes are written to and refilled from a separate level settings file, so that path
 * bypasses the controller.
 */
#include "kernel/layers/reference/ImportDgnToRefDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Messages.h"
#include "kernel/exchange/dgn/import/DgnPreread.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/exchange/dgn/DgnElement.h"
#include "kernel/exchange/dgn/import/DgnLevelSettings.h"
#include "kernel/exchange/import/ImportDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/reference/RefImportDest.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString keyVersion = QStringLiteral("Version");
const QString keySelectedLevels = QStringLiteral("SelectedLevels");

// Prefix of the keys of one drawing level; level 7 gives "LevelLinks\7\" and so the key
// "LevelLinks\7\DestNumber". Saving and loading both build their keys here, so a change of the
// format makes settings files already written unreadable.
QString levelGroup(int DgnLevel)
{
    return QStringLiteral("LevelLinks\\") + QString::number(DgnLevel) + u'\\';
}

// The name a level without a name of its own takes.
QString defaultName(int Number)
{
    return QStringLiteral("vrstva") + QString::number(Number);
}

} // namespace

// Builds all pages up front and leaves them without data, because values arrive page by page
// through LoadOptions. The pages are added in the order of the indexes that LoadOptions and
// SaveOptions switch on: source 0, levels and kinds 1, parameters 2, destination 3. A page
// inserted between them shifts the cases in both methods.
TfrmImportDgnToRef::TfrmImportDgnToRef(QWidget* Owner)
    : TRefImportWizard(Owner)
{
    setObjectName(QString::fromLatin1(ClassName));
    setWindowTitle(Caption);
    {
        QVBoxLayout* layout = RefImportSourcePage(
            this, crPage1->widget(), cbeSourceFileName, odlSourceFile,
            QStringLiteral("Microstation CAD drawing file (*.dgn)|*.dgn|All files (*.*)|*.*"),
            [this] { cbeSourceFileNameButtonClick(); });
        layout->addStretch(1);
    }
    {
        crPage2 = AddPage(QStringLiteral("crPage2"));
        QWidget* page = crPage2->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttLevels"), QStringLiteral("Vrstvy a druhy elementů"), page));
        auto* trees = new QHBoxLayout();
        layout->addLayout(trees, 1);
        // Common set-up of both trees. Options are added to those already set rather than
        // assigned, so the check box support given here survives when toEditable is added to the
        // level tree below.
        const auto tree = [&](const char* Name, const QStringList& Columns) {
            auto* t = new TcrTreeView(page);
            t->setObjectName(QString::fromLatin1(Name));
            t->SetName(QString::fromLatin1(Name));
            AddDgnTreeColumns(*t, Columns);
            t->Header().SetOptions(t->Header().Options() + hoVisible);
            t->TreeOptions().SetMiscOptions(t->TreeOptions().MiscOptions() + toCheckSupport);
            return t;
        };
        trvLevelLinks = tree("trvLevelLinks", {QStringLiteral("DGN vrstva"), QStringLiteral("Číslo cílové vrstvy"),
                                               QStringLiteral("Název cílové vrstvy"), QStringLiteral("Počet")});
        trvLevelLinks->setToolTip(QStringLiteral("Změna názvu nebo čísla cílové vrstvy\r\nje možno klávesou F2"));
        trvLevelLinks->TreeOptions().SetMiscOptions(trvLevelLinks->TreeOptions().MiscOptions() + toEditable);
        // Cell texts are made from the node's data on demand and stored nowhere else. An edit
        // therefore has to change the TLevelNode, and a repaint then shows it. Column 0 joins
        // number and source name, so level 5 named ROADS reads "5 ROADS".
        trvLevelLinks->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                                      QString& CellText) {
            const auto* n = Sender->GetNodeData<TLevelNode>(Node);
            if (!n)
                return;
            switch (Column) {
            case 0: CellText = QString::number(n->DgnLevel) + u' ' + n->SrcName; break;
            case 1: CellText = QString::number(n->Dest.Number); break;
            case 2: CellText = n->Dest.Name; break;
            default: CellText = FloatToStrGrouped(0, false, n->Count); break;
            }
        };
        trvLevelLinks->OnCreateEditor = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                               IVTEditLinkPtr& Link) { Link = LevelEditor(Sender, Node, Column); };
        trvElementKinds = tree("trvElementKinds", {QStringLiteral("Druh elementu")});
        // The node data are a bare uint8_t, the element type number. LoadOptions stores exactly
        // that type in the std::any and KindNodes asks for it again, so the three places must keep
        // naming the same type.
        trvElementKinds->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType,
                                        QString& CellText) {
            if (const auto* kind = Sender->GetNodeData<uint8_t>(Node))
                CellText = DgnElementTypeName(*kind);
        };
        trees->addWidget(trvLevelLinks, 3);
        trees->addWidget(trvElementKinds, 1);
        const auto check = [&](const char* Name, const QString& Text) {
            auto* c = new TcrCheckBox(Text, page);
            c->setObjectName(QString::fromLatin1(Name));
            layout->addWidget(c);
            return c;
        };
        chbImportPalette = check("chbImportPalette", QStringLiteral("Importovat paletu"));
        chbImportExternalDb = check("chbImportExternalDb", QStringLiteral("Importovat externí databáze"));
        chbImportDefs = check("chbImportDefs", QStringLiteral("Importovat definice bodových objektů"));
    }
    {
        crPage3 = AddPage(QStringLiteral("crPage3"));
        QWidget* page = crPage3->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttParameters"), QStringLiteral("Parametry importu"), page));
        const auto edit = [&](QGridLayout* Grid, int Row, const char* Name, const QString& Label, const QString& Hint) {
            auto* e = new TcrEdit(page);
            e->setObjectName(QString::fromLatin1(Name));
            e->setToolTip(Hint);
            Grid->addWidget(new QLabel(Label, page), Row, 0);
            Grid->addWidget(e, Row, 1);
            return e;
        };
        auto* factors = new QGroupBox(QStringLiteral("Výškový a šířkový koef. textů"), page);
        auto* f = new QGridLayout(factors);
        edtHeightKoefTxt = edit(f, 0, "edtHeightKoefTxt", QStringLiteral("Výška [%]"),
                                QStringLiteral("Zmenšení výšky fontu (doporučeno 75%)"));
        edtWidthKoefTxt = edit(f, 1, "edtWidthKoefTxt", QStringLiteral("Šířka [%]"),
                               QStringLiteral("Zmenšení šířky fontu (doporučeno 50%)"));
        layout->addWidget(factors);
        auto* shifts = new QGroupBox(QStringLiteral("Posun textů"), page);
        auto* s = new QGridLayout(shifts);
        edtMoveYKoefTxt = edit(s, 0, "edtMoveYKoefTxt", QStringLiteral("Y [%]"),
                               QStringLiteral("Posun textu doleva  (doporučeno 10% velikosti fontu)"));
        edtMoveXKoefTxt = edit(s, 1, "edtMoveXKoefTxt", QStringLiteral("X [%]"),
                               QStringLiteral("Posun textu dolů (doporučeno 10% velikosti fontu)"));
        layout->addWidget(shifts);
        auto* grid = new QGridLayout();
        edtZoom = edit(grid, 0, "edtZoom", QStringLiteral("Zvětšení rozměrů"), QString());
        auto* move = new QGroupBox(QStringLiteral("Posun"), page);
        auto* m = new QGridLayout(move);
        edtMoveY = edit(m, 0, "edtMoveY", QStringLiteral("Y"), QString());
        edtMoveX = edit(m, 1, "edtMoveX", QStringLiteral("X"), QString());
        layout->addLayout(grid);
        layout->addWidget(move);
        layout->addWidget(new QLabel(QStringLiteral("Meze "), page));
        edtRange = new QPlainTextEdit(page);
        edtRange->setObjectName(QStringLiteral("edtRange"));
        edtRange->setReadOnly(true);
        edtRange->setMaximumHeight(60);
        layout->addWidget(edtRange);
        auto* encoding = new QHBoxLayout();
        encoding->addWidget(new QLabel(QStringLiteral("Kódování textů "), page));
        cmbTextEncoding = new TcrComboBox(page);
        cmbTextEncoding->setObjectName(QStringLiteral("cmbTextEncoding"));
        cmbTextEncoding->addItems({QStringLiteral("Windows-1250"), QStringLiteral("Latin 2 (ISO 8859-2)")});
        encoding->addWidget(cmbTextEncoding);
        encoding->addStretch(1);
        layout->addLayout(encoding);
        auto* outside = new QHBoxLayout();
        outside->addWidget(new QLabel(QStringLiteral("Objekty mimo zpracovávaném území"), page));
        chbTestWorkingRect = new TcrCheckBox(QStringLiteral("Přeskočit"), page);
        chbTestWorkingRect->setObjectName(QStringLiteral("chbTestWorkingRect"));
        outside->addWidget(chbTestWorkingRect);
        outside->addStretch(1);
        layout->addLayout(outside);
        auto* quadrant = new QGroupBox(QStringLiteral("Kvadrant souřadného systému "), page);
        auto* q = new QVBoxLayout(quadrant);
        edtPositiveCoordKind = new TcrRadioButton(QStringLiteral("První (kladné souřadnice)"), quadrant);
        edtPositiveCoordKind->setObjectName(QStringLiteral("edtPositiveCoordKind"));
        edtNegativeCoordKind = new TcrRadioButton(QStringLiteral("Třetí (záporné souřadnice)"), quadrant);
        edtNegativeCoordKind->setObjectName(QStringLiteral("edtNegativeCoordKind"));
        q->addWidget(edtPositiveCoordKind);
        q->addWidget(edtNegativeCoordKind);
        layout->addWidget(quadrant);
        layout->addStretch(1);
        // Typing in the zoom or shift fields recomputes the extent at once from the texts, before
        // anything is saved to the controller.
        for (TcrEdit* e : {edtZoom, edtMoveY, edtMoveX})
            connect(e, &QLineEdit::textChanged, this, [this] { RefreshRange(); });
        // One connection serves both radio buttons: they are auto-exclusive children of the same
        // group box, so choosing either one toggles this one too.
        connect(edtPositiveCoordKind, &QRadioButton::toggled, this, [this] { RefreshRange(); });
    }
    AddRefDestinationPage();
    // Both notes go in front of the last item of the destination page's layout. The count is read
    // again for the second, which puts it below the first: with 5 items the first lands at index 4
    // and the second at index 5. With a layout of another type the notes are left out.
    if (auto* layout = qobject_cast<QVBoxLayout*>(Destination.Page->widget()->layout())) {
        QWidget* page = Destination.Page->widget();
        layout->insertWidget(layout->count() - 1, new QLabel(QStringLiteral("Importované objekty budou přidány jako nové"), page));
        layout->insertWidget(layout->count() - 1, new QLabel(QStringLiteral("Stávající definice budou  přepsány"), page));
    }

    // The column layout of the level tree travels with the form's placement, in the same section
    // that LevelSettingsSection uses once it is known.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvLevelLinks->LoadHeaderLayout(&Ini, Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvLevelLinks->SaveHeaderLayout(&Ini, Section);
    };

    const auto action = [this](QMenu* Menu, QWidget* Tree, const QString& Text, auto Slot) {
        return ExchangeTreeAction(this, Menu, Tree, Text, Slot);
    };
    pmnLevelLinks = new QMenu(this);
    pmnLevelLinks->setObjectName(QStringLiteral("pmnLevelLinks"));
    actLevelsAll = action(pmnLevelLinks, trvLevelLinks, QStringLiteral("Vybrat vše"),
                          [this] { ExchangeCheckAll(*trvLevelLinks, true); });
    actLevelsNone = action(pmnLevelLinks, trvLevelLinks, QStringLiteral("Vyprázdnit výběr"),
                           [this] { ExchangeCheckAll(*trvLevelLinks, false); });
    actLevelsDefault = action(pmnLevelLinks, trvLevelLinks, QStringLiteral("Výchozí nastavení vrstev"),
                              [this] { DefaultLevels(); });
    pmnLevelLinks->addSeparator();
    actLevelsSave = action(pmnLevelLinks, trvLevelLinks, QStringLiteral("Uložit nastavení vrstev do souboru"),
                           [this] { SaveLevelSettingsAsk(); });
    actLevelsLoad = action(pmnLevelLinks, trvLevelLinks, QStringLiteral("Načíst nastavení vrstev ze souboru"),
                           [this] { LoadLevelSettingsAsk(); });
    pmnLevelLinks->addSeparator();
    actLevelsRead = action(pmnLevelLinks, trvLevelLinks, QStringLiteral("Načíst vrstvy z DGN souboru"),
                           [this] { ReadLevelsFromDgn(); });
    pmnElementKinds = new QMenu(this);
    pmnElementKinds->setObjectName(QStringLiteral("pmnElementKinds"));
    actKindsAll = action(pmnElementKinds, trvElementKinds, QStringLiteral("Vybrat vše"),
                         [this] { ExchangeCheckAll(*trvElementKinds, true); });
    actKindsNone = action(pmnElementKinds, trvElementKinds, QStringLiteral("Vyprázdnit výběr"),
                          [this] { ExchangeCheckAll(*trvElementKinds, false); });
    ExchangeTreeContextMenu(this, trvLevelLinks, pmnLevelLinks, [this] { UpdateMenus(); });
    ExchangeTreeContextMenu(this, trvElementKinds, pmnElementKinds, [this] { UpdateMenus(); });
}

TfrmImportDgnToRef::~TfrmImportDgnToRef() = default;

// ---- the trees -------------------------------------------------------------------------------------------

QList<std::pair<TfrmImportDgnToRef::TLevelNode, bool>> TfrmImportDgnToRef::LevelNodes() const
{
    // The bool beside each node is its check state, so callers receive unchecked rows as well and
    // must test it themselves. The nodes are copies; to change a row, go through GetNodeData as
    // SetNodeCell does.
    return ExchangeCheckedRows<TLevelNode>(*trvLevelLinks);
}

QList<std::pair<uint8_t, bool>> TfrmImportDgnToRef::KindNodes() const
{
    return ExchangeCheckedRows<uint8_t>(*trvElementKinds);
}

// The 4 is the number of columns given to the level tree in the constructor and has to follow it.
QStringList TfrmImportDgnToRef::LevelNodeTexts(int Row) const { return ExchangeRowTexts(*trvLevelLinks, Row, 4); }

QString TfrmImportDgnToRef::KindNodeText(int Row) const { return ExchangeRowTexts(*trvElementKinds, Row, 1).value(0); }

// Replaces all rows of the level tree, one per entry of Levels, and so discards edits not yet
// saved. Links only supplies destinations and Selected only the check marks; entries in them for
// levels missing from Levels are ignored.
void TfrmImportDgnToRef::FillLevels(const TDgnLevels& Levels, const TDgnLevelLinks& Links, const TByteSet& Selected)
{
    trvLevelLinks->BeginUpdate();
    trvLevelLinks->Clear();
    for (const TDgnLevelRec& l : Levels) {
        TLevelNode node;
        node.DgnLevel = l.Number;
        node.SrcName = l.Name;
        node.Count = l.Count;
        const auto link = std::find_if(Links.begin(), Links.end(),
                                       [&](const TDgnLevelLinkRec& R) { return R.DGNLevel == l.Number; });
        if (link == Links.end() || link->GrfLevel == 0)
            node.Dest = tGrfLevelRec{l.Number, l.Name.isEmpty() || l.Name == QStringLiteral("???")
                                                   ? defaultName(l.Number)
                                                   : l.Name};
        else
            node.Dest = tGrfLevelRec{link->GrfLevel, link->GrfName};
        const PVirtualNode n = trvLevelLinks->AddChildren(nullptr, {std::any(node)}).front();
        trvLevelLinks->SetCheckType(n, ctCheckBox);
        trvLevelLinks->SetCheckState(n, Selected.Contains(l.Number) ? csCheckedNormal : csUncheckedNormal);
    }
    trvLevelLinks->EndUpdate();
}

// Lists levels 1 to 63, the whole range a drawing of this format can use, without reading any
// file. Names are empty and no links are passed, so FillLevels proposes "vrstva1" to "vrstva63"
// under the levels' own numbers, all checked and with a count of 0.
void TfrmImportDgnToRef::DefaultLevels()
{
    TDgnLevels levels;
    TByteSet all;
    for (int n = 1; n <= 63; ++n) {
        levels << TDgnLevelRec{uint8_t(n), QString(), 0};
        all.Include(uint8_t(n));
    }
    FillLevels(levels, {}, all);
}

// The file name has to reach the controller first, because Preread takes no argument and works on
// the name stored there. When the read fails or is interrupted the tree stays as it was. On
// success empty links are passed on purpose of a fresh start: destinations typed before are
// replaced by the drawing's own numbers and names.
void TfrmImportDgnToRef::ReadLevelsFromDgn()
{
    FController->SetSourceFileName(cbeSourceFileName->text());
    if (FController->Preread())
        FillLevels(FController->GetLevels(), {}, FController->GetSelectedLevels());
}

// Both context menus share this callback, so it refreshes the check actions of both trees
// whichever menu asked for it.
void TfrmImportDgnToRef::UpdateMenus()
{
    ExchangeEnableCheckActions(*trvElementKinds, actKindsAll, actKindsNone);
    ExchangeEnableCheckActions(*trvLevelLinks, actLevelsAll, actLevelsNone);
}

// ---- in-place editing ------------------------------------------------------------------------------------

void TfrmImportDgnToRef::SetNodeCell(int Row, int Column, const QString& Text)
{
    // Writes an edited text into the row's node. Rows out of range are ignored, including the -1
    // that LevelEditor passes when the edited node is no longer in the tree, and so are columns
    // other than the destination number and name.
    const QList<PVirtualNode> nodes = ExchangeTreeNodes(*trvLevelLinks);
    if (Row < 0 || Row >= nodes.size() || (Column != 1 && Column != 2))
        return;
    auto* n = trvLevelLinks->GetNodeData<TLevelNode>(nodes[Row]);
    if (!n)
        return;
    if (Column == 2) {
        n->Dest.Name = Text;
    } else {
        bool ok = false;
        const uint number = Text.trimmed().toUInt(&ok);
        // The range is tested before the cast, which would otherwise wrap: 70000 would become
        // 4464. Text that is no number or exceeds 65535 gives 0, the value FillLevels later reads
        // as a level without a link; " 12 " gives 12.
        n->Dest.Number = ok && number <= 0xFFFF ? uint16_t(number) : 0;
    }
    trvLevelLinks->viewport()->update();
}

// Chooses the editor of a cell: a spin editor for the destination number, a plain one for the
// destination name. The source level and the count get a TExchangeNoEditLink, so a link object
// comes back in every case and never null.
IVTEditLinkPtr TfrmImportDgnToRef::LevelEditor(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column)
{
    if ((Column != 1 && Column != 2) || !Tree->GetNodeData<TLevelNode>(Node))
        return std::make_shared<TExchangeNoEditLink>();
    auto link = TcrVTEditorLink::Create(Tree, Column == 1 ? etSpin : etEdit);
    link->SetPromptChangeValue(false);
    link->SetOnPrepareEditor([Column](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode, int) {
        if (Column != 1)
            return;
        // The lower limit 1 keeps the user from entering 0, which stands for no link; the upper
        // one is the largest value the 16-bit destination number can hold.
        if (auto* spin = dynamic_cast<TcrNumericEdit*>(Link.Editor())) {
            spin->SetMinValue(1);
            spin->SetMaxValue(65535);
        }
    });
    // The new value goes through SetNodeCell as text, even from the spin editor, so conversion and
    // range check exist in one place. The row is looked up when the value changes, not when the
    // editor is created.
    link->SetOnChangeEditedValue([this, Column](IcrVTEditorLink&, TCustomVirtualStringTree*, PVirtualNode Edited, int,
                                                const QVariant& Value) {
        SetNodeCell(int(ExchangeTreeNodes(*trvLevelLinks).indexOf(Edited)), Column, Value.toString());
    });
    return link;
}

// ---- the level settings file -----------------------------------------------------------------------------

QString TfrmImportDgnToRef::LevelSettingsSection() const
{
    // The placement's section once the dialog is shown, its class name before.
    return FormStorage.Section.isEmpty() ? QString::fromLatin1(ClassName) : FormStorage.Section;
}

// Writes what the tree shows now, including edits the controller has not received yet. Unchecked
// levels are written as well, so their destinations survive; the check marks go separately into
// one byte set. Level 5 sent to 12 "Cesty" yields DestNumber 12 and DestName "Cesty" under
// "LevelLinks\5\". Counts are not stored.
bool TfrmImportDgnToRef::SaveLevelSettings(const QString& FileName)
{
    const QString section = LevelSettingsSection();
    auto cfg = std::make_shared<TMapCfgStorage>();
    cfg->WriteInteger(section, keyVersion, 1);
    TByteSet selected;
    for (const auto& [node, on] : LevelNodes()) {
        const QString group = levelGroup(node.DgnLevel);
        cfg->WriteWord(section, group + QStringLiteral("DestNumber"), node.Dest.Number);
        cfg->WriteString(section, group + QStringLiteral("DestName"), node.Dest.Name);
        cfg->WriteString(section, group + QStringLiteral("SrcName"), node.SrcName);
        if (on)
            selected.Include(node.DgnLevel);
    }
    cfg->WriteByteSet(section, keySelectedLevels, selected);
    return SaveDgnLevelSettings(cfg, FileName);
}

// Replaces the tree with the levels listed in the file, whether or not the current drawing
// contains them. When the file cannot be loaded the result is false and the tree is untouched. The
// controller is not changed here; SaveOptions hands the rows over on leaving the page.
bool TfrmImportDgnToRef::LoadLevelSettings(const QString& FileName)
{
    const QString section = LevelSettingsSection();
    const IMapCfgStoragePtr cfg = LoadDgnLevelSettings(FileName, section);
    if (!cfg)
        return false;
    TDgnLevels levels;
    TDgnLevelLinks links;
    for (int n = 1; n <= 63; ++n) {
        const QString group = levelGroup(n);
        // DestNumber alone decides whether a level is in the file. Without it the level gets no
        // row, even if its names are present.
        if (!cfg->KeyExists(section, group + QStringLiteral("DestNumber")))
            continue;
        levels << TDgnLevelRec{uint8_t(n), cfg->ReadString(section, group + QStringLiteral("SrcName"), QStringLiteral("???")),
                               0};
        links << TDgnLevelLinkRec{uint8_t(n), cfg->ReadWord(section, group + QStringLiteral("DestNumber"), uint16_t(n)),
                                  cfg->ReadString(section, group + QStringLiteral("DestName"), defaultName(n))};
    }
    // Counts were given as 0 above, since the file holds none. A file without the selection key
    // falls back to the empty set, which leaves every row unchecked.
    FillLevels(levels, links, cfg->ReadByteSet(section, keySelectedLevels, TByteSet()));
    return true;
}

void TfrmImportDgnToRef::SaveLevelSettingsAsk()
{
    // An empty file name means that no file was chosen, and nothing is written.
    const QString file = AskDgnLevelSettingsFile(this, true, OnAskFileForTest);
    if (!file.isEmpty())
        SaveLevelSettings(file);
}

void TfrmImportDgnToRef::LoadLevelSettingsAsk()
{
    const QString file = AskDgnLevelSettingsFile(this, false, OnAskFileForTest);
    if (!file.isEmpty())
        LoadLevelSettings(file);
}

// ---- the extent and the files ----------------------------------------------------------------------------

TDgnGeometryControls TfrmImportDgnToRef::GeometryControls() const
{
    // The values are matched by position. Most of them are edits of the same type, so two swapped
    // entries would still compile and would silently exchange, say, the text height and width.
    // Loading and saving of the parameters page both use this list and thus cover the same
    // controls.
    return {edtHeightKoefTxt, edtWidthKoefTxt, edtMoveYKoefTxt, edtMoveXKoefTxt, edtZoom, edtMoveY,
            edtMoveX,         cmbTextEncoding,  chbTestWorkingRect, edtPositiveCoordKind, edtNegativeCoordKind};
}

// Combines the extent found by the pre-read with the shifts, zoom and quadrant as they stand in
// the controls, not as last saved. The second arguments are neutral values, a shift of 0 and a
// zoom of 1, so a half-typed number leaves the extent unmoved and unscaled. The outcome is kept in
// FRangeInside.
void TfrmImportDgnToRef::RefreshRange()
{
    FRangeInside = ShowDgnImportExtent(*edtRange, FController->GetRect(), DgnWizardNumber(edtMoveY->text(), 0),
                                       DgnWizardNumber(edtMoveX->text(), 0), DgnWizardNumber(edtZoom->text(), 1.0),
                                       edtNegativeCoordKind->isChecked());
}

void TfrmImportDgnToRef::cbeSourceFileNameButtonClick()
{
    ChooseSourceFile(*odlSourceFile, *cbeSourceFileName);
}

// ---- the pages -------------------------------------------------------------------------------------------

bool TfrmImportDgnToRef::LoadOptions(int PageIndex, bool& SkipPage)
{
    (void)SkipPage;
    switch (PageIndex) {
    case 0:
        cbeSourceFileName->setText(FController->GetSourceFileName());
        return true;
    case 1: {
        chbImportExternalDb->setChecked(FController->GetImportExternalDb());
        chbImportPalette->setChecked(FController->GetImportPalette());
        chbImportDefs->setChecked(FController->GetImportDefs());
        // The whole caption is set anew on each visit instead of being appended to, so the count
        // does not pile up; 3 definitions end it with "(3)".
        chbImportDefs->setText(QStringLiteral("Importovat definice bodových objektů (") +
                               QString::number(FController->GetDefCount()) + u')');
        trvElementKinds->Clear();
        const tSetOfDgnKind kinds = FController->GetKinds();
        const tSetOfDgnKind selected = FController->GetSelectedKinds();
        // Only kinds the pre-read found get a row, in ascending order of type number. The bound
        // 128 follows from the seven bits the format gives to an element's type.
        for (int k = 0; k < 128; ++k) {
            if (!kinds.Contains(uint8_t(k)))
                continue;
            const PVirtualNode n = trvElementKinds->AddChildren(nullptr, {std::any(uint8_t(k))}).front();
            trvElementKinds->SetCheckType(n, ctCheckBox);
            trvElementKinds->SetCheckState(n, selected.Contains(uint8_t(k)) ? csCheckedNormal : csUncheckedNormal);
        }
        // The rows are rebuilt from the controller on each load of the page, so edits reappear
        // only if SaveOptions has stored them before.
        FillLevels(FController->GetLevels(), FController->GetLevelLinks(), FController->GetSelectedLevels());
        return true;
    }
    case 2: {
        LoadDgnGeometry(GeometryControls(), *FController);
        // Filling the edits already triggers RefreshRange through their signals, but only when a
        // text really changes, and possibly while other fields still hold old values. The explicit
        // call shows the final state in either case.
        RefreshRange();
        return true;
    }
    case 3:
        LoadDestination();
        return true;
    default:
        return true;
    }
}

// Checks the levels page before going on: at least one level and one kind must be checked, and
// among the checked levels numbers and names must pair one to one. The first failure shows its
// warning and ends the test. Unchecked rows are not compared, so they may clash freely.
bool TfrmImportDgnToRef::levelsAccepted()
{
    QList<tGrfLevelRec> checked;
    for (const auto& [node, on] : LevelNodes())
        if (on)
            checked << node.Dest;
    if (checked.isEmpty()) {
        // An empty tree and a tree with nothing checked get different messages, because checking
        // boxes cannot help in the first case.
        MessageWarning(LevelNodes().isEmpty() ? DgnNoLevelsNote() : MsgNoLevelChecked);
        return false;
    }
    for (int i = 0; i < checked.size(); ++i)
        for (int j = 0; j < checked.size(); ++j) {
            if (i == j)
                continue;
            // Several source levels may be merged into one destination, provided both number and
            // name agree: 12 "Cesty" twice passes. 12 "Cesty" with 13 "Cesty" fails here for the
            // name, and 12 "Cesty" with 12 "Domy" fails below for the number. Names are compared
            // case-sensitively.
            if (checked[i].Name == checked[j].Name && checked[i].Number != checked[j].Number) {
                MessageWarning(MsgDuplicateName);
                return false;
            }
            if (checked[i].Number == checked[j].Number && checked[i].Name != checked[j].Name) {
                MessageWarning(MsgDuplicateNumber);
                return false;
            }
        }
    const QList<std::pair<uint8_t, bool>> kinds = KindNodes();
    // An empty list also satisfies none_of, so a drawing without importable kinds is stopped here
    // as well.
    if (std::none_of(kinds.begin(), kinds.end(), [](const auto& K) { return K.second; })) {
        MessageWarning(MsgNoKindChecked);
        return false;
    }
    return true;
}

// Stores a page's controls in the controller and tells whether the page may be left. Input is
// stored in both directions, whereas the checks that can refuse run only when going forward on the
// first two pages.
bool TfrmImportDgnToRef::SaveOptions(int PageIndex, bool GoForward)
{
    switch (PageIndex) {
    case 0:
        FController->SetSourceFileName(cbeSourceFileName->text());
        if (!GoForward)
            return true;
        if (!QFileInfo(cbeSourceFileName->text()).isFile()) {
            MessageWarning(TfrmImport::MsgNoSource);
            return false;
        }
        // The levels page depends on the results of this read, so a damaged or interrupted one
        // keeps the user on the source page.
        return FController->Preread();
    case 1: {
        FController->SetImportExternalDb(chbImportExternalDb->isChecked());
        FController->SetImportPalette(chbImportPalette->isChecked());
        FController->SetImportDefs(chbImportDefs->isChecked());
        TDgnLevelLinks links;
        TByteSet levels;
        // Links are collected for all rows and the selection only for checked ones, so an
        // unchecked level keeps its destination if it is checked again later.
        for (const auto& [node, on] : LevelNodes()) {
            links << TDgnLevelLinkRec{node.DgnLevel, node.Dest.Number, node.Dest.Name};
            if (on)
                levels.Include(node.DgnLevel);
        }
        tSetOfDgnKind kinds;
        for (const auto& [kind, on] : KindNodes())
            if (on)
                kinds.Include(kind);
        FController->SetLevelLinks(links);
        FController->SetSelectedLevels(levels);
        FController->SetSelectedKinds(kinds);
        // The check comes after the values are stored. A refused page therefore loses no edits,
        // and going back is possible even with a selection that would not be accepted.
        return !GoForward || levelsAccepted();
    }
    case 2:
        SaveDgnGeometry(GeometryControls(), *FController);
        return true;
    case 3:
        return SaveDestination(GoForward);
    default:
        return true;
    }
}

void TfrmImportDgnToRef::Register()
{
    RegisterWizard<TfrmImportDgnToRef>(ClassName, "Dgn");
}
