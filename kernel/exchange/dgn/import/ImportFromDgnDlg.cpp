/*
 * Drives the wizard page that ties the levels of a DGN drawing to destination levels and picks the
 * element kinds to import. The import controller holds the settings: InitOptions copies them into
 * the controls and trees, and SaveOptions checks the page and writes them back. In between, the
 * tree rows hold copies, so an edited cell or a changed tick reaches the controller only through
 * SaveOptions. The defaults, a settings file or a fresh read of the drawing go into the controller
 * first, and the tree is then rebuilt from it.
 */
#include "kernel/exchange/dgn/import/ImportFromDgnDlg.h"

#include "kernel/base/Messages.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/dgn/DgnElement.h"
#include "kernel/exchange/dgn/import/DgnLevelSettings.h"
#include "kernel/exchange/dgn/import/ImportFromDgnActions.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

const QString TfrmImportFromDGN::Caption = QStringLiteral("Import ze souboru formátu DGN");
const QString TfrmImportFromDGN::MsgNoPermittedLevel = QStringLiteral("Neexistují žádné vrstvy pro import objektů.");
const QString TfrmImportFromDGN::MsgNoLevelChecked = QStringLiteral("Vyberte prosím vrstvu(y) pro import objektů.");
const QString TfrmImportFromDGN::MsgNoKindChecked =
    QStringLiteral("Vyberte prosím druh(y) elementu(ů) pro import objektů.");
const QString TfrmImportFromDGN::SettingsFilter = QStringLiteral("Soubor nastaveni vrstev (*.ini)|*.ini");

namespace {

// These names are part of the level settings file. A renamed key would not be found in files
// already saved, and loading would fall back to the default value.
const QString keyVersion = QStringLiteral("Version");
const QString keySelectedLevels = QStringLiteral("SelectedLevels");

// Keeps the values of one DGN level together: level 7 with "Number" gives LevelLinks\7\Number.
// Saving and loading both build their keys here, so the two cannot drift apart.
QString levelKey(int DgnLevel, const QString& What)
{
    return QStringLiteral("LevelLinks\\") + QString::number(DgnLevel) + u'\\' + What;
}

// The set holds bytes, so a level above 255 is left out; without the test the cast would wrap and
// 256 would select level 0.
TByteSet levelsOf(const TLevelLinks& Links)
{
    TByteSet s;
    for (const TLevelLinkRec& l : Links)
        if (l.DGNLevelNumber <= 255)
            s.Include(uint8_t(l.DGNLevelNumber));
    return s;
}

} // namespace

// Builds the controls, handlers and menus only; the values come later from the controller, in
// InitOptions.
TfrmImportFromDGN::TfrmImportFromDGN(QWidget* Owner) : TfrmImport(Owner)
{
    setObjectName(QString::fromLatin1(ClassName));
    setWindowTitle(Caption);
    opdSourceFile->SetFilter(QStringLiteral("Microstation CAD drawing file (*.dgn)|*.dgn|All files (*.*)|*.*"));
    crPageParams = AddImportPage(QStringLiteral("crPageParams"));
    QWidget* page = crPageParams->widget();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(PageTitle(QStringLiteral("sttParams"), QStringLiteral("Parametry importu"), page));
    auto* trees = new QHBoxLayout();
    layout->addLayout(trees, 1);
    // Setup shared by both trees: columns, a visible header and check box support. The lambda
    // captures by reference, so it must not outlive the constructor.
    const auto tree = [&](const char* Name, const QStringList& Columns) {
        auto* t = new TcrTreeView(page);
        t->setObjectName(QString::fromLatin1(Name));
        t->SetName(QString::fromLatin1(Name));
        AddDgnTreeColumns(*t, Columns);
        t->Header().SetOptions(t->Header().Options() + hoVisible);
        t->TreeOptions().SetMiscOptions(t->TreeOptions().MiscOptions() + toCheckSupport);
        return t;
    };
    trvLevelLinks = tree("trvLevelLinks", {QStringLiteral("DGN vrstva"), QStringLiteral("Název DGN vrstvy"),
                                           QStringLiteral("Cílová vrstva"), QStringLiteral("Název cílové vrstvy")});
    // Turns editing on for the level tree alone. Which of its cells really open an editor is
    // decided per column by CanEdit, through LevelEditor.
    trvLevelLinks->TreeOptions().SetMiscOptions(trvLevelLinks->TreeOptions().MiscOptions() + toEditable);
    // Reads only the record stored in the node, so LevelRowTexts can call the same handler to get
    // the texts the tree shows.
    trvLevelLinks->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                                  QString& CellText) {
        const auto* r = Sender->GetNodeData<TLevelLinkRec>(Node);
        if (!r)
            return;
        switch (Column) {
        case 0: CellText = QString::number(r->DGNLevelNumber); break;
        case 1: CellText = r->DGNSrcLevelName; break;
        case 2: CellText = QString::number(r->GrfLevel.Number); break;
        default: CellText = r->GrfLevel.Name; break;
        }
    };
    trvLevelLinks->OnCreateEditor = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                           IVTEditLinkPtr& Link) { Link = LevelEditor(Sender, Node, Column); };
    trvElementKinds = tree("trvElementKinds", {QStringLiteral("Druh elementu")});
    trvElementKinds->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType,
                                    QString& CellText) {
        if (const auto* kind = Sender->GetNodeData<uint8_t>(Node))
            CellText = DgnElementTypeName(*kind);
    };
    trees->addWidget(trvLevelLinks, 3);
    trees->addWidget(trvElementKinds, 1);
    auto* encoding = new QHBoxLayout();
    encoding->addWidget(new QLabel(QStringLiteral("Kódování textů "), page));
    cmbTextEncoding = new TcrComboBox(page);
    cmbTextEncoding->setObjectName(QStringLiteral("cmbTextEncoding"));
    // InitOptions and SaveOptions translate these entries by index, so a change of their order
    // must be made there too.
    cmbTextEncoding->addItems({QStringLiteral("Windows-1250"), QStringLiteral("Latin 2 (ISO 8859-2)")});
    encoding->addWidget(cmbTextEncoding);
    encoding->addStretch(1);
    layout->addLayout(encoding);
    const auto check = [&](const char* Name, const QString& Text) {
        auto* c = new TcrCheckBox(Text, page);
        c->setObjectName(QString::fromLatin1(Name));
        layout->addWidget(c);
        return c;
    };
    chbImportExternalDb = check("chbImportExternalDb", QStringLiteral("Importovat externí databáze"));
    chbMimoUzemi = check("chbMimoUzemi", QStringLiteral("Neimportovat objekty mimo zpracovávané území"));
    chbExternalDefFile = check("chbExternalDefFile",
                               QStringLiteral("Definice bodových objektů importovat do externího definičního souboru"));
    chbStdPalette = check("chbStdPalette", QStringLiteral("Použít standardní paletu"));

    // The column layout of the level tree is kept with the form's placement, under the same
    // section for restoring and saving.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvLevelLinks->LoadHeaderLayout(&Ini, Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvLevelLinks->SaveHeaderLayout(&Ini, Section);
    };

    const auto action = [this](QMenu* Menu, QWidget* Tree, const QString& Text, auto Slot) {
        return ExchangeTreeAction(this, Menu, Tree, Text, Slot);
    };
    pmnLevels = new QMenu(this);
    actLevelsAll = action(pmnLevels, trvLevelLinks, QStringLiteral("Vybrat vše"),
                          [this] { ExchangeCheckAll(*trvLevelLinks, true); });
    actLevelsNone = action(pmnLevels, trvLevelLinks, QStringLiteral("Vyprázdnit výběr"),
                           [this] { ExchangeCheckAll(*trvLevelLinks, false); });
    actLevelsDefault = action(pmnLevels, trvLevelLinks, QStringLiteral("Výchozí nastavení vrstev"),
                              [this] { DefaultLevels(); });
    actLevelsSave = action(pmnLevels, trvLevelLinks, QStringLiteral("Uložit nastavení vrstev do souboru"),
                           [this] { SaveLevelSettingsAsk(); });
    actLevelsLoad = action(pmnLevels, trvLevelLinks, QStringLiteral("Načíst nastavení vrstev ze souboru"),
                           [this] { LoadLevelSettingsAsk(); });
    actLevelsRead = action(pmnLevels, trvLevelLinks, QStringLiteral("Načíst vrstvy z DGN souboru"),
                           [this] { ReadLevelsFromDgn(); });
    actLevelsRead->setToolTip(QStringLiteral("Načíst použité vrstvy z DGN souboru"));
    actLevelsRead->setStatusTip(actLevelsRead->toolTip());
    pmnKinds = new QMenu(this);
    actKindsAll = action(pmnKinds, trvElementKinds, QStringLiteral("Vybrat vše"),
                         [this] { ExchangeCheckAll(*trvElementKinds, true); });
    actKindsNone = action(pmnKinds, trvElementKinds, QStringLiteral("Vyprázdnit výběr"),
                          [this] { ExchangeCheckAll(*trvElementKinds, false); });
    ExchangeTreeContextMenu(this, trvLevelLinks, pmnLevels, [this] { UpdateMenus(); });
    ExchangeTreeContextMenu(this, trvElementKinds, pmnKinds, [this] { UpdateMenus(); });
}

TfrmImportFromDGN::~TfrmImportFromDGN() = default;

bool TfrmImportFromDGN::Execute(TLayerType aLayerType, const QString& aDatabaseName, const QString& aTableName)
{
    return TfrmImport::Execute<TfrmImportFromDGN>(aLayerType, aDatabaseName, aTableName);
}

// Parameters may be left out: a missing LayerType becomes ltGrf, and missing database and table
// names become empty strings.
void TfrmImportFromDGN::Register()
{
    // Whoever runs the import by its name needs the right its command asks.
    RegisterClassCreator(QString::fromLatin1(ClassName), [](QVariantMap& Params) {
        if (!ExchangeRightHeld(TImportFromDgnActions::RightName.join(u'\\'), Caption))
            return false;
        return Execute(TLayerType(Params.value(QStringLiteral("LayerType"), int(ltGrf)).toInt()),
                       Params.value(QStringLiteral("DatabaseName")).toString(),
                       Params.value(QStringLiteral("TableName")).toString());
    });
}

void TfrmImportFromDGN::Unregister() { RegisterClassCreator(QString::fromLatin1(ClassName), nullptr); }

TImportControllerClass TfrmImportFromDGN::ControllerClass() const
{
    return ImportControllerClassOf<TImportDGNController>();
}

// Null when the controller is not set or is of another class, so callers test the result before
// they use it.
std::shared_ptr<TImportDGNController> TfrmImportFromDGN::DgnController() const
{
    return std::dynamic_pointer_cast<TImportDGNController>(FController);
}

QString TfrmImportFromDGN::DefaultLevelName(int Number)
{
    return QStringLiteral("Vrstva") + QString::number(Number);
}

// ---- the trees ----

QList<std::pair<TLevelLinkRec, bool>> TfrmImportFromDGN::LevelRows() const
{
    // Copies each record with its tick in tree order. Changing the returned list does not touch
    // the tree.
    QList<std::pair<TLevelLinkRec, bool>> out;
    for (PVirtualNode n : ExchangeTreeNodes(*trvLevelLinks))
        if (const auto* r = trvLevelLinks->GetNodeData<TLevelLinkRec>(n))
            out.append({*r, ExchangeNodeChecked(*trvLevelLinks, n)});
    return out;
}

QList<std::pair<uint8_t, bool>> TfrmImportFromDGN::KindRows() const
{
    QList<std::pair<uint8_t, bool>> out;
    for (PVirtualNode n : ExchangeTreeNodes(*trvElementKinds))
        if (const auto* k = trvElementKinds->GetNodeData<uint8_t>(n))
            out.append({*k, ExchangeNodeChecked(*trvElementKinds, n)});
    return out;
}

QStringList TfrmImportFromDGN::LevelRowTexts(int Row) const
{
    const QList<PVirtualNode> nodes = ExchangeTreeNodes(*trvLevelLinks);
    QStringList out;
    // A row outside the tree gives an empty list, not four empty texts.
    if (Row < 0 || Row >= nodes.size())
        return out;
    for (int c = 0; c < 4; ++c) {
        QString text;
        trvLevelLinks->OnGetText(trvLevelLinks, nodes[Row], c, ttNormal, text);
        out << text;
    }
    return out;
}

// Rebuilds the rows from the controller, which drops edits and ticks not yet stored there. Without
// a controller the tree stays empty.
void TfrmImportFromDGN::FillLevelLinksTree()
{
    trvLevelLinks->Clear();
    const auto c = DgnController();
    if (!c)
        return;
    const TByteSet selected = c->GetSelectedLevels();
    for (const TLevelLinkRec& l : c->GetLevelLinks()) {
        const PVirtualNode n = trvLevelLinks->AddChildren(nullptr, {std::any(l)}).front();
        trvLevelLinks->SetCheckType(n, ctCheckBox);
        // The range test comes before the cast: level 300 would otherwise become 44 and take over
        // the tick of level 44. Levels above 255 are shown unticked.
        trvLevelLinks->SetCheckState(n, l.DGNLevelNumber <= 255 && selected.Contains(uint8_t(l.DGNLevelNumber))
                                            ? csCheckedNormal
                                            : csUncheckedNormal);
    }
}

void TfrmImportFromDGN::FillElementKindsTree()
{
    trvElementKinds->Clear();
    const auto c = DgnController();
    if (!c)
        return;
    const tSetOfDgnKind kinds = c->GetElementKinds();
    // The kinds come in ascending order of their number. One outside DgnImportableKinds gets no
    // row, and as SaveOptions builds the set from the rows, such a kind drops out of the
    // controller's selection.
    for (int k = 0; k < 128; ++k) {
        if (!DgnImportableKinds().Contains(uint8_t(k)))
            continue;
        const PVirtualNode n = trvElementKinds->AddChildren(nullptr, {std::any(uint8_t(k))}).front();
        trvElementKinds->SetCheckType(n, ctCheckBox);
        trvElementKinds->SetCheckState(n, kinds.Contains(uint8_t(k)) ? csCheckedNormal : csUncheckedNormal);
    }
}

void TfrmImportFromDGN::UpdateMenus()
{
    ExchangeEnableCheckActions(*trvElementKinds, actKindsAll, actKindsNone);
    ExchangeEnableCheckActions(*trvLevelLinks, actLevelsAll, actLevelsNone);
    // An empty name, a folder or a file that does not exist disables reading the levels.
    actLevelsRead->setEnabled(QFileInfo(cbeSourceFileName->text()).isFile());
}

// Compares the number alone; a permitted level with a different name still counts as a match.
bool TfrmImportFromDGN::permitted(uint16_t Number) const
{
    return std::any_of(FPermitLevels.begin(), FPermitLevels.end(),
                       [Number](const tGrfLevelRec& L) { return L.Number == Number; });
}

TLevelLinks TfrmImportFromDGN::RedirectLinks(const TLevelLinks& Links) const
{
    if (!FKnownDestFileName)
        return Links;
    TLevelLinks out = Links;
    for (TLevelLinkRec& l : out)
        if (!permitted(l.GrfLevel.Number))
            l.GrfLevel = FPermitLevels.isEmpty() ? tGrfLevelRec{0, QStringLiteral("???")} : FPermitLevels.first();
    return out;
}

// The one path for links from the defaults and from the drawing. The controller must be set before
// the tree is filled, because the tree reads the redirected links back from it.
void TfrmImportFromDGN::takeLinks(const TLevelLinks& Links, const TByteSet& Selected)
{
    if (const auto c = DgnController()) {
        c->SetLevelLinks(RedirectLinks(Links));
        c->SetSelectedLevels(Selected);
    }
    FillLevelLinksTree();
}

// Ties DGN levels 1 to 63 to the destination levels of the same number, so 7 goes to 7 named
// "Vrstva7", and ticks them all. For a known destination takeLinks may then redirect the targets.
void TfrmImportFromDGN::DefaultLevels()
{
    TLevelLinks links;
    for (int n = 1; n <= 63; ++n) {
        TLevelLinkRec l;
        l.DGNLevelNumber = uint16_t(n);
        l.GrfLevel = tGrfLevelRec{uint16_t(n), DefaultLevelName(n)};
        links << l;
    }
    takeLinks(links, levelsOf(links));
}

// Takes the file name straight from the edit box, so the levels can be read without going through
// SaveOptions. When the read does not reach the end of the drawing, the tree keeps its rows.
void TfrmImportFromDGN::ReadLevelsFromDgn()
{
    const auto c = DgnController();
    if (!c)
        return;
    c->SetSourceFileName(cbeSourceFileName->text());
    if (c->ReadLevels())
        takeLinks(c->GetLevelLinks(), c->GetSelectedLevels());
}

// ---- editing ----

bool TfrmImportFromDGN::CanEdit(int Column) const
{
    // The target number can always be changed. The name can be typed only while the destination is
    // not known; in a known file it follows from the number.
    return Column == 2 || (Column == 3 && !FKnownDestFileName);
}

// Changes the copy held by the row, not the controller. A bad row, such as the -1 of a node no
// longer in the tree, or a column that cannot be edited is ignored.
void TfrmImportFromDGN::SetRowCell(int Row, int Column, const QString& Text)
{
    const QList<PVirtualNode> nodes = ExchangeTreeNodes(*trvLevelLinks);
    if (Row < 0 || Row >= nodes.size() || !CanEdit(Column))
        return;
    auto* r = trvLevelLinks->GetNodeData<TLevelLinkRec>(nodes[Row]);
    if (!r)
        return;
    if (Column == 3) {
        r->GrfLevel.Name = Text;
    } else {
        bool ok = false;
        const int number = Text.trimmed().toInt(&ok);
        // A number no level can have leaves the old one, as text does.
        if (ok && number >= (FKnownDestFileName ? 0 : 1) && number <= 0xFFFF) {
            // For a new destination "12" is taken, while "0", "70000" and "abc" leave the old
            // number. A known destination accepts 0 as well. The upper limit keeps the cast to 16
            // bits from wrapping.
            r->GrfLevel.Number = uint16_t(number);
            if (FKnownDestFileName) {
                // Stays as the name when the number is not among the permitted levels, so the old
                // name is never shown beside a new number.
                r->GrfLevel.Name = QStringLiteral("???");
                for (const tGrfLevelRec& l : FPermitLevels)
                    if (l.Number == number)
                        r->GrfLevel.Name = l.Name;
            }
        }
    }
    trvLevelLinks->viewport()->update();
}

// Cells that must not change get a link that opens no editor. For the others the editor depends on
// the destination: a list of permitted numbers when it is known, a spin box when it is not, and
// plain text for the name.
IVTEditLinkPtr TfrmImportFromDGN::LevelEditor(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column)
{
    if (!CanEdit(Column) || !Tree->GetNodeData<TLevelLinkRec>(Node))
        return std::make_shared<TExchangeNoEditLink>();
    const TVTEditorType type = Column == 3 ? etEdit : FKnownDestFileName ? etComboBox : etSpin;
    auto link = TcrVTEditorLink::Create(Tree, type);
    link->SetPromptChangeValue(false);
    link->SetOnPrepareEditor([this, Column](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode, int) {
        if (Column != 2)
            return;
        if (FKnownDestFileName) {
            // The cast relies on the choice of etComboBox above, made on the same flag; the two
            // conditions must be changed together.
            auto* combo = static_cast<QComboBox*>(Link.Editor());
            for (const tGrfLevelRec& l : FPermitLevels)
                combo->addItem(QString::number(l.Number));
        } else if (auto* spin = dynamic_cast<TcrNumericEdit*>(Link.Editor())) {
            spin->SetMinValue(1);
            spin->SetMaxValue(65535);
        }
    });
    // Turns the edited node into its row index, so that SetRowCell applies the same checks to a
    // value from any editor.
    link->SetOnChangeEditedValue([this, Column](IcrVTEditorLink&, TCustomVirtualStringTree*, PVirtualNode Edited, int,
                                                const QVariant& Value) {
        SetRowCell(int(ExchangeTreeNodes(*trvLevelLinks).indexOf(Edited)), Column, Value.toString());
    });
    return link;
}

// ---- the level settings file ----

QString TfrmImportFromDGN::askFile(bool Save)
{
    return AskDgnLevelSettingsFile(this, Save, OnAskFileForTest);
}

// Writes what the tree shows at the moment, including edits the controller has not received yet.
bool TfrmImportFromDGN::SaveLevelSettings(const QString& FileName)
{
    const QString section = TExportController::ControllerSection(FormStorage.Section);
    auto cfg = std::make_shared<TMapCfgStorage>();
    const QList<std::pair<TLevelLinkRec, bool>> rows = LevelRows();
    if (!rows.isEmpty()) {
        TByteSet selected;
        cfg->WriteInteger(section, keyVersion, 1);
        // Unticked levels are written too, so their targets survive a save and load; only the
        // selection set tells which are ticked.
        for (const auto& [row, on] : rows) {
            cfg->WriteWord(section, levelKey(row.DGNLevelNumber, QStringLiteral("Number")), row.GrfLevel.Number);
            cfg->WriteString(section, levelKey(row.DGNLevelNumber, QStringLiteral("Name")), row.GrfLevel.Name);
            if (on && row.DGNLevelNumber <= 255)
                selected.Include(uint8_t(row.DGNLevelNumber));
        }
        cfg->WriteByteSet(section, keySelectedLevels, selected);
    }
    return SaveDgnLevelSettings(cfg, FileName);
}

// Returns false and changes nothing when no settings can be loaded from the file. Otherwise both
// the controller and the tree take the new links.
bool TfrmImportFromDGN::LoadLevelSettings(const QString& FileName)
{
    const QString section = TExportController::ControllerSection(FormStorage.Section);
    const IMapCfgStoragePtr cfg = LoadDgnLevelSettings(FileName, section);
    if (!cfg)
        return false;
    // The default links decide which levels are looked up, and they supply the values for absent
    // keys. If a file for a new destination holds only the number 12 for level 5, that level goes
    // to 12 with the name "Vrstva5" and the other levels keep their defaults. Redirecting first
    // makes those defaults fit a known destination.
    TLevelLinks links = RedirectLinks(TImportDGNController::DefaultLevelLinks());
    for (TLevelLinkRec& l : links) {
        l.GrfLevel.Number = cfg->ReadWord(section, levelKey(l.DGNLevelNumber, QStringLiteral("Number")), l.GrfLevel.Number);
        l.GrfLevel.Name = cfg->ReadString(section, levelKey(l.DGNLevelNumber, QStringLiteral("Name")), l.GrfLevel.Name);
    }
    // A file without the selection ticks all the default levels.
    const TByteSet selected = cfg->ReadByteSet(section, keySelectedLevels, levelsOf(links));
    if (const auto c = DgnController()) {
        c->SetLevelLinks(links);
        c->SetSelectedLevels(selected);
    }
    FillLevelLinksTree();
    return true;
}

void TfrmImportFromDGN::SaveLevelSettingsAsk()
{
    const QString file = askFile(true);
    // An empty name means that no file was chosen, and nothing is written.
    if (!file.isEmpty())
        SaveLevelSettings(file);
}

void TfrmImportFromDGN::LoadLevelSettingsAsk()
{
    const QString file = askFile(false);
    if (!file.isEmpty())
        LoadLevelSettings(file);
}

// ---- pages ----

void TfrmImportFromDGN::InitOptions()
{
    TfrmImport::InitOptions();
    const auto c = DgnController();
    if (!c)
        return;
    chbImportExternalDb->setChecked(c->GetImportExternalDb());
    chbMimoUzemi->setChecked(c->GetMimoUzemi());
    chbStdPalette->setChecked(c->GetStandardPalette());
    // Only the value 4 picks the second entry; any other shows the first. A controller still at
    // its initial 0 therefore gets 2 once SaveOptions stores the page.
    cmbTextEncoding->setCurrentIndex(c->GetTextEncoding() == 4 ? 1 : 0);
    if (FKnownDestFileName) {
        chbExternalDefFile->setChecked(c->GetExternalDefFile());
        chbExternalDefFile->setEnabled(true);
        // Must come before the tree is filled, or the rows would show targets that the known
        // destination does not permit.
        c->SetLevelLinks(RedirectLinks(c->GetLevelLinks()));
    } else {
        chbExternalDefFile->setChecked(false);
        chbExternalDefFile->setEnabled(false);
        // The disabled box is matched in the controller, so an earlier choice cannot stay in force
        // for a destination that is not known.
        c->SetExternalDefFile(false);
    }
    FillLevelLinksTree();
    FillElementKindsTree();
}

// Handles the source page and the parameter page and leaves the rest to the base class. On the
// parameter page the checks run in order, and values stored before a failed check remain in the
// controller.
bool TfrmImportFromDGN::SaveOptions(int PageIndex, bool GoForward)
{
    const auto c = DgnController();
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage1)) {
        if (!TfrmImport::SaveOptions(PageIndex, GoForward))
            return false;
        // Going forward reads the drawing, and a read that fails or is stopped gives false. Going
        // back skips the read, as does a missing controller.
        return !GoForward || !c || c->ReadLevels();
    }
    if (PageIndex != pgcProcessingOptions->IndexOfPage(crPageParams))
        return TfrmImport::SaveOptions(PageIndex, GoForward);
    if (!c)
        return false;
    c->SetImportExternalDb(chbImportExternalDb->isChecked());
    c->SetMimoUzemi(chbMimoUzemi->isChecked());
    c->SetExternalDefFile(chbExternalDefFile->isChecked());
    c->SetStandardPalette(chbStdPalette->isChecked());
    c->SetTextEncoding(cmbTextEncoding->currentIndex() == 1 ? 4 : 2);
    // Tested before the ticks, since without a permitted level no choice of levels could give a
    // link a valid target.
    if (FKnownDestFileName && FPermitLevels.isEmpty()) {
        MessageWarning(MsgNoPermittedLevel);
        return false;
    }
    TLevelLinks links;
    TByteSet levels;
    for (const auto& [row, on] : LevelRows()) {
        // Unticked rows are stored as well, so their targets are still there when the tree is
        // filled again.
        links << row;
        // A ticked level above 255 does not count: if only such levels are ticked, the set stays
        // empty and the warning below appears.
        if (on && row.DGNLevelNumber <= 255)
            levels.Include(uint8_t(row.DGNLevelNumber));
    }
    if (levels.IsEmpty()) {
        MessageWarning(MsgNoLevelChecked);
        return false;
    }
    c->SetLevelLinks(links);
    c->SetSelectedLevels(levels);
    tSetOfDgnKind kinds;
    for (const auto& [kind, on] : KindRows())
        if (on)
            kinds.Include(kind);
    // The links and levels are already stored here, while the controller keeps its former kinds
    // until at least one is ticked.
    if (kinds.IsEmpty()) {
        MessageWarning(MsgNoKindChecked);
        return false;
    }
    c->SetElementKinds(kinds);
    return true;
}
