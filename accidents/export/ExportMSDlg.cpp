/*
 * Drives the export dialog by rearranging the two pages inherited from TfrmExport and moving
 * values between their controls and the controller. InitOptions counts the collision places once,
 * and those counts then decide which choices are enabled, whether Next is available and what
 * PerformProcessing hands to the controller. LoadOptions fills a page from the controller, and
 * SaveOptions checks the page and writes it back. The mapping tree holds its own copies of the
 * mapping rows, so edits reach the controller only when page two is saved. InitOptions has to run
 * before page two is loaded, because it supplies the column names by which the tree shows its
 * rows.
 */
#include "accidents/export/ExportMSDlg.h"

#include "accidents/data/NehodaRzv.h"
#include "accidents/dialogs/BrwRzvDb.h"
#include "kernel/attributes/SelectDb.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrPanel.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

const QString TfrmExportMS::Caption = QStringLiteral("Export míst střetů a protokolů");
const QString TfrmExportMS::MsgNoKind = QStringLiteral("Nebyl vybrán druh exportovaných dat !");
const QString TfrmExportMS::MsgNoFolder = QStringLiteral("Zadejte umístění cílových souborů.");
const QString TfrmExportMS::MsgNoExpDb = QStringLiteral("Není zadaná výstupní databáze !");
const QString TfrmExportMS::MsgBadExpDb = QStringLiteral("Výstupní databáze není platná !");
const QString TfrmExportMS::MsgNoMapping = QStringLiteral("Položky protokolu nejsou nastaveny !");
const QString TfrmExportMS::PathCaption = QStringLiteral("Umístění výstupních souborů :");
const QString TfrmExportMS::DbPathCaption = QStringLiteral("Cesta výstupní databáze :");

namespace {

const QString ClassName = QStringLiteral("TfrmExportMS");

// A count as the choices show it: " (1 234)".
QString msCountSuffix(int Count)
{
    return QStringLiteral(" (") + FloatToStrGrouped(3, false, Count) + QLatin1Char(')');
}

// The collision places: point objects of level 11.
const TGrfIdt cMSFrom = TGrfIdt::Make(1, 11, 0, 0);
// The two bounds leave the last two parts free from 0 to the int32 maximum, so a count between
// them covers the whole level whatever those parts hold.
const TGrfIdt cMSTo =
    TGrfIdt::Make(1, 11, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());

// Must agree with the range cMSFrom to cMSTo: the selected objects are counted through this test
// and all objects through the range, and the two counts stand side by side on page one.
bool isCollisionPlace(const TGrfIdt& Idt) { return Idt.Kind == 1 && Idt.Level == 11; }

// Null when there is no map or no layer manager, so callers test the result before they use it.
ILayerGRFPtr activeLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

// Null without a map or a database manager. SaveOptions treats a null session like a database that
// does not exist.
IidaSessionPtr defaultSession()
{
    const IidaManagerPtr m = Map ? Map->GetIda() : nullptr;
    return m ? m->GetSession(m->GetDefaultSession()) : nullptr;
}

} // namespace

// The Nx of a mapping row is an index into this list, so the field order of tNehodaPopisDef
// decides which field a row means.
QStringList TfrmExportMS::DescriptionFields()
{
    QStringList out;
    for (const TidaField& f : tNehodaPopisDef::Fields())
        out << f.Name;
    return out;
}

TfrmExportMS::TfrmExportMS(QWidget* Owner) : TfrmExport(Owner)
{
    setObjectName(ClassName);
    setWindowTitle(Caption);
    // InitOptions reads these two texts back from the buttons and appends the counts to them, so
    // they are set here without any number.
    rbtSelectedObjects->setText(QStringLiteral("Vybrané objekty míst střetů"));
    rbtAllObjects->setText(QStringLiteral("Všechny objekty míst střetů"));
    {
        // Page one: the kinds around the inherited choices of objects.
        auto* layout = qobject_cast<QVBoxLayout*>(crPage1->widget()->layout());
        QWidget* page = crPage1->widget();
        chbMS = new TcrCheckBox(QStringLiteral("export míst střetů"), page);
        chbMS->setObjectName(QStringLiteral("chbMS"));
        rbtExp = new TcrRadioButton(QStringLiteral("Dosud neexportovaná místa střetu"), page);
        rbtExp->setObjectName(QStringLiteral("rbtExp"));
        // Joining the inherited group makes the three choices exclusive: checking one clears the
        // others, and SaveOptions relies on that when it derives a single source from them.
        rbtSelectedObjects->group()->addButton(rbtExp);
        chbProt = new TcrCheckBox(QStringLiteral("export protokolů darad"), page);
        chbProt->setObjectName(QStringLiteral("chbProt"));
        Label2 = new QLabel(QStringLiteral("Datum posledního exportu : "), page);
        Label2->setObjectName(QStringLiteral("Label2"));
        edtEDatExp = new TcrEdit(page);
        edtEDatExp->setObjectName(QStringLiteral("edtEDatExp"));
        edtEDatExp->SetReadOnly(true);
        // After the title: the kind, the three choices, the protocols, the date.
        layout->insertWidget(1, chbMS);
        // The positions count on the insertions before them: with chbMS at 1 the two inherited
        // choices move to 2 and 3, which leaves 4 for this one. Changing the order of the calls
        // changes the layout.
        layout->insertWidget(4, rbtExp);
        layout->insertWidget(5, chbProt);
        auto* row = new QHBoxLayout;
        row->addWidget(Label2);
        row->addWidget(edtEDatExp, 1);
        layout->insertLayout(6, row);
        // The clicked signal comes from the user only, not from setChecked, so LoadOptions has to
        // call chbMSClick itself after it sets the box.
        connect(chbMS, &QCheckBox::clicked, this, [this] { chbMSClick(); });
        connect(chbProt, &QCheckBox::clicked, this, [this] { chbProtClick(); });
    }
    {
        // Page two: the inherited destination gives way to the folder.
        sttDestFile->setText(QStringLiteral("Parametry exportu"));
        // The inherited destination is hidden but stays in the layout, where its index is the
        // anchor for the new controls further down.
        cbeDestFileName->setVisible(false);
        chbClearDestFile->setVisible(false);
        QWidget* page = crPage2->widget();
        auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
        lblPath = new QLabel(PathCaption, page);
        lblPath->setObjectName(QStringLiteral("lblPath"));
        dreExp = new TcrComboEdit(page);
        dreExp->setObjectName(QStringLiteral("dreExp"));
        dreExp->SetAllowUserInput(true);
        dreExp->OnButtonClick = [this](QObject*) { DirButtonClick(); };
        chbKomp = new TcrCheckBox(QStringLiteral("komprimace výstupních souborů"), page);
        chbKomp->setObjectName(QStringLiteral("chbKomp"));
        // Here toggled is used, which also reports a change made by setChecked, but nothing when
        // the state stays the same. LoadOptions therefore still calls chbKompClick to cover a box
        // that already had the loaded value.
        connect(chbKomp, &QCheckBox::toggled, this, [this] { chbKompClick(); });
        Label1 = new QLabel(QStringLiteral("Výstupní databáze :"), page);
        Label1->setObjectName(QStringLiteral("Label1"));
        cmbExport = new TcrComboEdit(page);
        cmbExport->setObjectName(QStringLiteral("cmbExport"));
        cmbExport->SetAllowUserInput(true);
        cmbExport->OnButtonClick = [this](QObject*) { cmbExportButtonClick(); };

        crPanel1 = new TcrPanel(page);
        crPanel1->setObjectName(QStringLiteral("crPanel1"));
        crPanel1->SetCaption(QStringLiteral("Položky protokolu"));
        auto* panelLayout = new QVBoxLayout(crPanel1);
        auto* tools = new QHBoxLayout;
        // Builds one tool button, adds it to the row and connects it to a member function. It
        // captures the local row by reference, so it may be used only inside this block.
        const auto tool = [&](const char* Name, const QString& Hint, void (TfrmExportMS::*Slot)()) {
            auto* b = new QToolButton(crPanel1);
            b->setObjectName(QString::fromLatin1(Name));
            b->setToolTip(Hint);
            b->setText(Hint);
            connect(b, &QToolButton::clicked, this, Slot);
            tools->addWidget(b);
            return b;
        };
        tbiAdd = tool("tbiAdd", QStringLiteral("Přidat položku"), &TfrmExportMS::tbiAddClick);
        tbiEdit = tool("tbiEdit", QStringLiteral("Opravit položku"), &TfrmExportMS::tbiEditClick);
        tbiDel = tool("tbiDel", QStringLiteral("Vymazat položku"), &TfrmExportMS::tbiDelClick);
        tools->addStretch(1);
        btnBrProt = new QPushButton(QStringLiteral("Seznam protokolů darad"), crPanel1);
        btnBrProt->setObjectName(QStringLiteral("btnBrProt"));
        connect(btnBrProt, &QPushButton::clicked, this, [this] { btnBrProtClick(); });
        tools->addWidget(btnBrProt);
        panelLayout->addLayout(tools);

        trvPol = new TcrTreeView(crPanel1);
        trvPol->setObjectName(QStringLiteral("trvPol"));
        TVirtualTreeColumn* c0 = trvPol->Header().Columns().Add();
        c0->SetText(QStringLiteral("Položka NX"));
        c0->SetWidth(110);
        TVirtualTreeColumn* c1 = trvPol->Header().Columns().Add();
        c1->SetText(QStringLiteral("Položka LOTUS"));
        c1->SetWidth(200);
        trvPol->Header().SetOptions(trvPol->Header().Options() + hoVisible);
        trvPol->TreeOptions().SetMiscOptions(trvPol->TreeOptions().MiscOptions() + toEditable);
        // The nodes store no text, only a tFldProt, and both columns are worked out at each
        // request. An Nx outside the field list, such as -1, gives an empty text because value()
        // returns a default string for a bad index.
        trvPol->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                                   QString& CellText) {
            const auto* d = Sender->GetNodeData<tFldProt>(Node);
            if (!d)
                return;
            CellText = Column == 0 ? DescriptionFields().value(d->Nx) : ColumnName(d->Lotus);
        };
        trvPol->OnCreateEditor = [this](TCustomVirtualStringTree* Sender, PVirtualNode, int Column,
                                        IVTEditLinkPtr& Link) {
            // Only the protocol column is chosen, from the protocol table's columns.
            if (Column != 1) {
                Link = std::make_shared<TExchangeNoEditLink>();
                return;
            }
            auto link = TcrVTEditorLink::Create(Sender, etComboBox);
            link->SetPromptChangeValue(false);
            // The choices are read from the controller each time an editor is prepared, so they
            // follow the list that InitOptions last stored there.
            link->SetOnPrepareEditor([this](IcrVTEditorLink& L, TCustomVirtualStringTree*, PVirtualNode, int) {
                auto* combo = static_cast<QComboBox*>(L.Editor());
                if (const auto c = MSController())
                    for (const auto& f : c->GetAdoFlds())
                        combo->addItem(f.second);
            });
            link->SetOnChangeEditedValue([this](IcrVTEditorLink&, TCustomVirtualStringTree* T, PVirtualNode Edited, int,
                                                const QVariant& Value) {
                // SetRowColumn works with row numbers, so the node is looked up in tree order. A
                // node that is no longer there gives -1, which SetRowColumn ignores.
                const QList<PVirtualNode> nodes = ExchangeTreeNodes(*static_cast<TcrTreeView*>(T));
                SetRowColumn(int(nodes.indexOf(Edited)), Value.toString());
            });
            Link = link;
        };
        trvPol->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { UpdateToolItems(); };
        panelLayout->addWidget(trvPol, 1);

        // Starts just behind the hidden destination and moves on by one with each control, which
        // keeps them in the order of the calls. Only the panel has a stretch factor, so the
        // mapping tree takes the spare height.
        int at = layout->indexOf(cbeDestFileName) + 1;
        layout->insertWidget(at++, lblPath);
        layout->insertWidget(at++, dreExp);
        layout->insertWidget(at++, chbKomp);
        layout->insertWidget(at++, Label1);
        layout->insertWidget(at++, cmbExport);
        layout->insertWidget(at++, crPanel1, 1);
    }
}

TfrmExportMS::~TfrmExportMS() = default;

// The right of the command "Export MS a protokolů pro externí uživatele".
void TfrmExportMS::Register()
{
    RegisterExportDialog<TfrmExportMS>(ClassName, QStringLiteral("Tools\\Grf\\ActiveFile\\Export\\ExportProt"));
}

void TfrmExportMS::Unregister() { RegisterExchangeDialog(ClassName, nullptr); }

// The controller must be a TExportMSController, as MSController casts to its interface and the
// options of this dialog are loaded and saved only when that cast succeeds.
IExportControllerPtr TfrmExportMS::CreateController(const QString& aDatabaseName, const QString& aTableName,
                                                    const QString& aPassword)
{
    return std::make_shared<TExportMSController>(aDatabaseName, aTableName, aPassword);
}

// Null while there is no controller or when it lacks this interface. Callers then skip their work
// instead of failing.
IExportMSControllerPtr TfrmExportMS::MSController() const
{
    return std::dynamic_pointer_cast<IExportMSController>(Controller());
}

// Goes through the selection of the active layer and counts only the collision places in it: five
// selected objects of which two are on level 11 give 2. No layer or an empty selection gives 0.
int TfrmExportMS::SelectedMSCount()
{
    const ILayerGRFPtr grf = activeLayer();
    const ISelectFilePtr selection = grf ? grf->SelectFile() : nullptr;
    if (!selection || selection->Count() == 0)
        return 0;
    int count = 0;
    selection->ReadIdts(pmNone, QString(), QString(), [&count](const TGrfIdt& Idt, double) {
        if (isCollisionPlace(Idt))
            ++count;
    });
    return count;
}

void TfrmExportMS::InitOptions()
{
    // The texts are taken before the base call and put back after it, so whatever the base writes
    // there does not get in front of the counts.
    const QString selectedText = rbtSelectedObjects->text();
    const QString allText = rbtAllObjects->text();
    TfrmExport::InitOptions();
    rbtSelectedObjects->setText(selectedText);
    rbtAllObjects->setText(allText);
    FMSSelectedCount = 0;
    FMSObjectCount = 0;
    FMSCount = 0;
    const IExportMSControllerPtr c = MSController();
    if (!c)
        return;
    const ILayerGRFPtr grf = activeLayer();
    // The selection belongs to the active layer, so it says something about this export only if
    // the active file is also the source. Otherwise FMSSelectedCount stays 0, and page one
    // disables the choice of selected objects.
    const bool sourceIsActive =
        grf && grf->ActiveDatabaseName().compare(c->GetSourceDatabaseName(), Qt::CaseInsensitive) == 0 &&
        grf->ActiveTableName().compare(c->GetSourceTableName(), Qt::CaseInsensitive) == 0;
    if (sourceIsActive) {
        FMSSelectedCount = SelectedMSCount();
        rbtSelectedObjects->setText(selectedText + msCountSuffix(FMSSelectedCount));
    }
    if (const IGrfFilePtr source = c->GetSourceFile())
        FMSObjectCount = source->Count(cMSFrom, cMSTo, QString());
    rbtAllObjects->setText(allText + msCountSuffix(FMSObjectCount));

    // A table that cannot be opened is not reported here: FMSCount stays 0, and the choice of
    // places not yet exported is later disabled.
    if (grf && !grf->ActiveDatabaseName().isEmpty()) {
        TIdaError error;
        if (const INehodaRZVPtr places = TNehodaRZV::Open(defaultSession(), grf->ActiveDatabaseName(),
                                                          grf->ActiveTableName() + cNehRzvSuffix, false, error)) {
            FMSCount = int(places->NotExportCount());
            rbtExp->setText(rbtExp->text() + msCountSuffix(FMSCount));
        }
    }
    // A date of 0 means that there is no last export to show, and dashes stand in its place.
    const TDateTime last = c->GetLastExp();
    edtEDatExp->setText(last == 0 ? QStringLiteral("---") : FormatDateTime(QStringLiteral("dd.mm.yyyy  hh:nn"), last));

    // The column keys are narrowed to 16 bits, the type that tFldProt keeps in Lotus. The list has
    // to be stored before the tree is filled, since ColumnName looks the names up in the
    // controller.
    TProtocolFields names;
    TbrwRZVDb::FldNames(TExportMSController::ProtocolConnection(), names);
    tAdoFlds flds;
    for (const auto& n : names)
        flds << qMakePair(int16_t(n.first), n.second);
    c->SetAdoFlds(flds);
}

bool TfrmExportMS::LoadOptions(int PageIndex, bool& SkipPage)
{
    if (!TfrmExport::LoadOptions(PageIndex, SkipPage))
        return false;
    const IExportMSControllerPtr c = MSController();
    if (!c)
        return true;
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage1)) {
        // The base judged the selection by all its objects; here only the
        // collision places count.
        if (FMSSelectedCount <= 0 && rbtSelectedObjects->isChecked())
            rbtAllObjects->setChecked(true);
        // Repeats for the collision places what the base decided for the whole selection. A
        // selection made up only of other objects counts as empty here.
        rbtSelectedObjects->setEnabled(FMSSelectedCount > 0);
        const tExportDefSet set = c->GetExportSet();
        chbMS->setChecked(set & ExportDefBit(edMS));
        chbProt->setChecked(set & ExportDefBit(edProt));
        // Has to come after chbMS is set and before the stored source is applied: it settles which
        // buttons are enabled, and the esSel case below is taken only when its button is.
        chbMSClick();
        switch (c->GetExportSrc()) {
        case esNotExp:
            rbtExp->setChecked(true);
            break;
        case esSel:
            if (rbtSelectedObjects->isEnabled())
                rbtSelectedObjects->setChecked(true);
            break;
        case esAll:
            rbtAllObjects->setChecked(true);
            break;
        }
        // setChecked also works on a disabled button, so a stored esNotExp can end up checked
        // although nothing is left to export. With FMSCount at 0 the choice falls back to all
        // objects.
        if (rbtExp->isChecked() && FMSCount == 0)
            rbtAllObjects->setChecked(true);
        return true;
    }
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage2)) {
        dreExp->setText(c->GetDestFileName());
        chbKomp->setChecked(c->GetComp());
        cmbExport->setText(c->GetExpDbName());
        // Called directly because setChecked emits nothing if the box already had this state, and
        // the label and the database field would then keep their old look.
        chbKompClick();
        FillTree(c->GetFldsProt());
        UpdateToolItems();
        return true;
    }
    return true;
}

// A page that fails a check shows its warning and gives false. On page two the folder and the
// compression are already in the controller when a later check fails, while the mapping is stored
// last, after all checks have passed.
bool TfrmExportMS::SaveOptions(int PageIndex, bool GoForward)
{
    (void)GoForward;
    const IExportMSControllerPtr c = MSController();
    if (!c)
        return true;
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage1)) {
        if (!chbMS->isChecked() && !chbProt->isChecked()) {
            MessageWarning(MsgNoKind);
            return false;
        }
        tExportDefSet set = 0;
        if (chbMS->isChecked())
            set |= ExportDefBit(edMS);
        if (chbProt->isChecked())
            set |= ExportDefBit(edProt);
        c->SetExportSet(set);
        // The order of the tests matters only as a fallback: when neither of the first two choices
        // is checked, the source is esAll.
        c->SetExportSrc(rbtExp->isChecked() ? esNotExp : rbtSelectedObjects->isChecked() ? esSel : esAll);
        c->SetSelectFileUse(rbtSelectedObjects->isChecked());
        return true;
    }
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage2)) {
        const QString folder = dreExp->text();
        // isDir is false for a path that does not exist, so the folder must already be there;
        // nothing here creates it.
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            MessageWarning(MsgNoFolder);
            dreExp->setFocus();
            return false;
        }
        c->SetDestFileName(folder);
        c->SetComp(chbKomp->isChecked());
        // The output database is required only with compression, so without it an empty or unknown
        // name passes.
        if (chbKomp->isChecked()) {
            const QString db = cmbExport->text();
            if (db.isEmpty()) {
                MessageWarning(MsgNoExpDb);
                return false;
            }
            const IidaSessionPtr session = defaultSession();
            if (!session || !session->DatabaseExists(db)) {
                MessageWarning(MsgBadExpDb);
                return false;
            }
        }
        c->SetExpDbName(cmbExport->text());
        const tFldProts rows = MappingRows();
        // Lotus values from 0 up are column keys and -1 means not mapped. One mapped row is
        // enough, and an export without protocols needs none.
        const bool anyMapped = std::any_of(rows.begin(), rows.end(), [](const tFldProt& R) { return R.Lotus >= 0; });
        // The kinds are read from the controller, where page one stored them, and not from the
        // check box. Page one therefore has to be saved before page two is judged.
        if ((c->GetExportSet() & ExportDefBit(edProt)) && !anyMapped) {
            MessageWarning(MsgNoMapping);
            return false;
        }
        c->SetFldsProt(rows);
        return true;
    }
    return true;
}

// Sets sbtNext after the base has run and so overrides its decision. Protocols do not depend on
// collision places: with all three counts at 0 the button is still enabled when chbProt is
// checked.
void TfrmExportMS::UpdateButtons()
{
    TfrmProcessing::UpdateButtons();
    sbtNext->setEnabled(FMSObjectCount > 0 || FMSSelectedCount > 0 || FMSCount > 0 ||
                        (chbProt && chbProt->isChecked()));
}

bool TfrmExportMS::PerformProcessing()
{
    // The counts are those taken in InitOptions, not fresh ones, and must be in the controller
    // before the base starts the run.
    if (const IExportMSControllerPtr c = MSController()) {
        c->SetSelCount(FMSSelectedCount);
        c->SetAllCount(FMSObjectCount);
        c->SetMSCount(FMSCount);
    }
    return TfrmExport::PerformProcessing();
}

// Enables the three choices by the box and by their counts. When the box is on and rbtExp is
// checked but FMSCount is 0, the check moves to all objects, so no disabled choice stays in force.
// Clearing the box only disables the buttons and leaves the checked one as it was.
void TfrmExportMS::chbMSClick()
{
    const bool ms = chbMS->isChecked();
    rbtExp->setEnabled(ms);
    rbtAllObjects->setEnabled(ms);
    if (ms) {
        rbtSelectedObjects->setEnabled(FMSSelectedCount > 0);
        rbtExp->setEnabled(FMSCount > 0);
        if (rbtExp->isChecked() && !rbtExp->isEnabled())
            rbtAllObjects->setChecked(true);
    } else {
        rbtSelectedObjects->setEnabled(false);
    }
}

void TfrmExportMS::chbProtClick() { UpdateButtons(); }

// Only the caption and the access to cmbExport change; the texts of both fields stay, so switching
// the box back and forth loses nothing.
void TfrmExportMS::chbKompClick()
{
    cmbExport->setEnabled(chbKomp->isChecked());
    lblPath->setText(chbKomp->isChecked() ? DbPathCaption : PathCaption);
}

void TfrmExportMS::cmbExportButtonClick()
{
    // The current name goes in as the starting value and comes back changed. The field is written
    // only when the selection reports success.
    QString name = cmbExport->text();
    if (TfrmSelectDb::Selekce(defaultSession(), name, QStringLiteral("Volba databáze")))
        cmbExport->setText(name);
}

void TfrmExportMS::btnBrProtClick() { TbrwRZVDb::Execute(TExportMSController::ProtocolConnection()); }

void TfrmExportMS::DirButtonClick()
{
    const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Umístění exportu"), dreExp->text());
    // A cancelled directory dialog returns an empty string, and the folder entered before is then
    // kept.
    if (!dir.isEmpty())
        dreExp->setText(dir);
}

// Each node gets its own copy of the row. The std::any must hold exactly a tFldProt, the type that
// the other methods ask for when they read the node data.
void TfrmExportMS::FillTree(const tFldProts& Rows)
{
    trvPol->Clear();
    for (const tFldProt& r : Rows)
        trvPol->AddChildren(nullptr, {std::any(r)});
}

tFldProts TfrmExportMS::MappingRows() const
{
    tFldProts out;
    for (PVirtualNode n : ExchangeTreeNodes(*trvPol))
        if (const auto* d = trvPol->GetNodeData<tFldProt>(n))
            out << *d;
    return out;
}

// A negative key or one missing from the column list gives an empty text. The row itself keeps its
// key, so a row that looks blank can still count as mapped in SaveOptions.
QString TfrmExportMS::ColumnName(int16_t Lotus) const
{
    if (Lotus < 0)
        return QString();
    if (const auto c = MSController())
        for (const auto& f : c->GetAdoFlds())
            if (f.first == Lotus)
                return f.second;
    return QString();
}

// Asks the tree's own text handler, so the answer cannot differ from what is displayed. A row out
// of range gives an empty string.
QString TfrmExportMS::RowText(int Row, int Column) const
{
    const QList<PVirtualNode> nodes = ExchangeTreeNodes(*trvPol);
    if (Row < 0 || Row >= nodes.size())
        return QString();
    QString text;
    trvPol->OnGetText(trvPol, nodes[Row], Column, ttNormal, text);
    return text;
}

void TfrmExportMS::SetRowColumn(int Row, const QString& Text)
{
    const QList<PVirtualNode> nodes = ExchangeTreeNodes(*trvPol);
    if (Row < 0 || Row >= nodes.size())
        return;
    auto* d = trvPol->GetNodeData<tFldProt>(nodes[Row]);
    if (!d)
        return;
    // Cleared first, so a text that matches no column removes the mapping. With the columns 0 "ID"
    // and 1 "DATUM", the text "datum" gives 1 and an empty text leaves -1. The first match wins.
    d->Lotus = -1;
    if (const auto c = MSController())
        for (const auto& f : c->GetAdoFlds())
            if (f.second.compare(Text, Qt::CaseInsensitive) == 0) {
                d->Lotus = f.first;
                break;
            }
    // The node data was changed directly, without the tree being told, so the repaint has to be
    // requested.
    trvPol->viewport()->update();
}

void TfrmExportMS::tbiAddClick()
{
    const QStringList fields = DescriptionFields();
    // A new row starts on the field POPIS. If the field list has no such name, Nx stays -1 and the
    // first column shows an empty text.
    int nx = -1;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(QLatin1StringView("POPIS"), Qt::CaseInsensitive) == 0) {
            nx = i;
            break;
        }
    // The row begins unmapped. One item is passed in, so front() is its node; focusing it makes
    // the edit button act on the new row at once.
    const PVirtualNode n = trvPol->AddChildren(nullptr, {std::any(tFldProt{int16_t(nx), -1})}).front();
    trvPol->SetFocusedNode(n);
    UpdateToolItems();
}

void TfrmExportMS::tbiEditClick()
{
    if (const PVirtualNode n = trvPol->FocusedNode())
        trvPol->EditNode(n, 1);
}

void TfrmExportMS::tbiDelClick()
{
    // The first 16 rows, indexes 0 to 15, cannot be deleted; index 16 is the first that can. A
    // node that is not found has index -1 and is refused by the same test. UpdateToolItems uses
    // the same limit, and both must change together.
    const PVirtualNode n = trvPol->FocusedNode();
    if (!n || ExchangeTreeNodes(*trvPol).indexOf(n) <= 15)
        return;
    trvPol->DeleteNode(n);
    UpdateToolItems();
}

// Has to be called after each change of the focus or of the rows, because the state of the buttons
// depends on the focused node and its position.
void TfrmExportMS::UpdateToolItems()
{
    const PVirtualNode n = trvPol->FocusedNode();
    tbiAdd->setEnabled(true);
    tbiEdit->setEnabled(n != nullptr);
    tbiDel->setEnabled(n && ExchangeTreeNodes(*trvPol).indexOf(n) > 15);
}
