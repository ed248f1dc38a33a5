/*
 * Builds the first page and the shift field of the wizard on top of the inherited DGN wizard, then
 * moves values between the edits and the controller. A change of the folder text relists the
 * drawings, and a checked drawing can lend its name to the action. Leaving the first page forward
 * checks the input, hands it to the controller and reads the levels, whose names are then replaced
 * by the configured ones before the link tree is filled. Without a controller of the expected
 * class the page methods change nothing in the import.
 */
#include "kernel/layers/dsps/ImportDspsDlg.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

const QString msgUnexpected = QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s");

// Null when there is no map, no layer manager or no DSPS layer, so callers test the result. It is
// looked up at each call and not kept.
std::shared_ptr<ILayerDsps> dspLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetDsp() : nullptr;
}

std::shared_ptr<ILayerDspCfg> dspCfg()
{
    const std::shared_ptr<ILayerDsps> layer = dspLayer();
    return layer ? layer->GetCfg() : nullptr;
}

// The configuration's name of a level; empty when it has none.
QString configuredName(uint16_t Level)
{
    const std::shared_ptr<ILayerDspCfg> cfg = dspCfg();
    return cfg ? cfg->LevelName(Level, QString(), QStringLiteral(" / "), false, false) : QString();
}

} // namespace

TfrmImportDSPS::TfrmImportDSPS(QWidget* Owner) : TfrmImportFromDGN(Owner)
{
    setObjectName(QString::fromLatin1(ClassName));
    setWindowTitle(Caption);
    // The source of this wizard is a folder of drawings, not one file.
    sttSourceFileName->hide();
    cbeSourceFileName->hide();
    {
        QWidget* page = crPage1->widget();
        auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
        auto* grid = new QGridLayout();
        // The editor parameter is generic, so the same helper places text and numeric edits. It
        // returns the label because one caller keeps it: InitOptions later changes the text and
        // the enabled state of lblAkce.
        const auto edit = [&](int Row, const char* Name, const QString& Label, auto* Edit) {
            auto* l = new QLabel(Label, page);
            Edit->setObjectName(QString::fromLatin1(Name));
            l->setBuddy(Edit);
            grid->addWidget(l, Row, 0);
            grid->addWidget(Edit, Row, 1);
            return l;
        };
        edtAkce = new TcrEdit(page);
        lblAkce = edit(0, "edtAkce", AkceCaption, edtAkce);
        lblAkce->setObjectName(QStringLiteral("lblAkce"));
        edtNazev = new TcrEdit(page);
        edit(1, "edtNazev", QStringLiteral("Název akce :"), edtNazev);
        edtRok = new TcrNumericEdit(page);
        edtRok->SetNumberType(ntInteger);
        edtRok->SetMinValue(0);
        // SaveOptions narrows the year to uint16_t, and 65535 is the largest value that passes
        // through that unchanged.
        edtRok->SetMaxValue(65535);
        edit(2, "edtRok", QStringLiteral("Rok :"), edtRok);
        // The positions 0 to 3 used from here on put the new rows above whatever the inherited
        // page already holds. Only the tree gets a stretch factor here, so it takes the spare
        // height ahead of the edits.
        layout->insertLayout(0, grid);
        auto* source = new QLabel(QStringLiteral("Cesta zdrojových souborů"), page);
        source->setObjectName(QStringLiteral("sttSource"));
        edSource = new TcrComboEdit(page);
        edSource->setObjectName(QStringLiteral("edSource"));
        edSource->SetAllowUserInput(true);
        layout->insertWidget(1, source);
        layout->insertWidget(2, edSource);
        trvFiles = new TcrTreeView(page);
        trvFiles->setObjectName(QStringLiteral("trvFiles"));
        trvFiles->SetName(QStringLiteral("trvFiles"));
        // The existing options are kept and check support is added; the check boxes that FillFiles
        // gives to the nodes depend on it.
        trvFiles->TreeOptions().SetMiscOptions(trvFiles->TreeOptions().MiscOptions() + toCheckSupport);
        trvFiles->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType,
                                 QString& CellText) {
            // A node carries the file name as a QString, and the pointer is null for a node
            // without such data; the text then stays as it was.
            if (const auto* name = Sender->GetNodeData<QString>(Node))
                CellText = *name;
        };
        trvFiles->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { fileChecked(Node); };
        layout->insertWidget(3, trvFiles, 1);
        pmnFiles = new QMenu(this);
        pmnFiles->setObjectName(QStringLiteral("pmnFiles"));
        tbiAll = ExchangeTreeAction(this, pmnFiles, trvFiles, QStringLiteral("Vybrat vše"), [this] { tbiAllClick(); });
        tbiAll->setObjectName(QStringLiteral("tbiAll"));
        tbiNone = ExchangeTreeAction(this, pmnFiles, trvFiles, QStringLiteral("Vyprázdnit výběr"),
                                     [this] { tbiNoneClick(); });
        tbiNone->setObjectName(QStringLiteral("tbiNone"));
        ExchangeTreeContextMenu(this, trvFiles, pmnFiles, [this] { UpdateFileMenu(); });
        edSource->OnButtonClick = [this](QObject*) { edSourceButtonClick(); };
        // The signal comes for typed text as well as for setText, which is why InitOptions and
        // edSourceButtonClick set the text and do not call FillFiles themselves. Each change of
        // the text also drops the checks made so far.
        connect(edSource, &QLineEdit::textChanged, this, [this] { FillFiles(); });
    }
    {
        QWidget* page = crPageParams->widget();
        auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
        auto* row = new QHBoxLayout();
        auto* l = new QLabel(QStringLiteral("Posunutí čísla cílové vrstvy o :"), page);
        edtShiftLev = new TcrNumericEdit(page);
        edtShiftLev->setObjectName(QStringLiteral("edtShiftLev"));
        edtShiftLev->SetNumberType(ntInteger);
        edtShiftLev->SetMinValue(0);
        l->setBuddy(edtShiftLev);
        row->addWidget(l);
        row->addWidget(edtShiftLev);
        row->addStretch(1);
        layout->addLayout(row);
    }
    // The DGN wizard reads the levels of its one source file; this one reads
    // those of the first checked drawing.
    QObject::disconnect(actLevelsRead, &QAction::triggered, nullptr, nullptr);
    // The disconnect has to run before this line. With a null receiver and slot it removes every
    // connection of the signal, so in the reverse order it would remove this one too.
    connect(actLevelsRead, &QAction::triggered, this, [this] { ReadDspsLevels(); });
}

TfrmImportDSPS::~TfrmImportDSPS() = default;

bool TfrmImportDSPS::Execute(int32_t& ActionId)
{
    // Zero means that no action was made. The value changes only after DoExecute has returned, so
    // an exception from the wizard leaves zero and the result is false.
    ActionId = 0;
    try {
        TfrmImportDSPS dialog;
        dialog.Open(ltDsp, QString(), QString());
        dialog.DoExecute();
        if (const auto c = dialog.DspsController())
            ActionId = c->GetActionId();
    } catch (const EMsg& e) {
        e.Show();
    } catch (const std::exception& e) {
        MessageErrorFmt(msgUnexpected, {QString::fromLatin1(ClassName), ExceptionText(e)});
    }
    return ActionId != 0;
}

void TfrmImportDSPS::Register()
{
    // Whoever runs the wizard by its name needs the right of the browser's
    // command that makes a new action.
    RegisterClassCreator(QString::fromLatin1(ClassName), [](QVariantMap& Params) {
        // When the right is refused, the parameters come back without an "ActionId" entry. After a
        // run the entry is there even if it is zero.
        if (!ExchangeRightHeld(QStringLiteral("Tools\\Dsp\\Action\\New"), Caption))
            return false;
        int32_t id = 0;
        const bool done = Execute(id);
        Params.insert(QStringLiteral("ActionId"), id);
        return done;
    });
}

void TfrmImportDSPS::Unregister() { RegisterClassCreator(QString::fromLatin1(ClassName), nullptr); }

TImportControllerClass TfrmImportDSPS::ControllerClass() const
{
    // DspsController casts the inherited FController to this class, so the two must name the same
    // type.
    return ImportControllerClassOf<TImportDSPSController>();
}

std::shared_ptr<TImportDSPSController> TfrmImportDSPS::DspsController() const
{
    // The result is null as long as FController is empty or holds a controller of another class;
    // callers check for it.
    return std::dynamic_pointer_cast<TImportDSPSController>(FController);
}

bool TfrmImportDSPS::autoEc() const
{
    // Without a configuration the number counts as not automatic, so the user has to enter one.
    const std::shared_ptr<ILayerDspCfg> cfg = dspCfg();
    return cfg && cfg->GetAutoEC();
}

QString TfrmImportDSPS::DefaultLevelName(int Number)
{
    // The range is checked before the cast, since 65536 would otherwise wrap to 0 and get the name
    // of level 0. Numbers outside the range and levels with no configured name fall back to the
    // inherited name.
    const QString name = Number >= 0 && Number <= 0xFFFF ? configuredName(uint16_t(Number)) : QString();
    return name.isEmpty() ? TfrmImportFromDGN::DefaultLevelName(Number) : name;
}

// Page indexes start at zero, so the last page is at PageCount() - 1 and this stops one page
// earlier: with four pages the result is 2.
int TfrmImportDSPS::LastPageIndex() { return pgcProcessingOptions->PageCount() - 2; }

void TfrmImportDSPS::applyLevelNames()
{
    const auto c = DspsController();
    if (!c || !dspLayer())
        return;
    // The links are changed in a local list, so they reach the controller only through
    // SetLevelLinks at the end. A level with no configured name keeps the name it already had.
    TLevelLinks links = c->GetLevelLinks();
    for (TLevelLinkRec& l : links) {
        const QString name = configuredName(l.GrfLevel.Number);
        if (!name.isEmpty())
            l.GrfLevel.Name = name;
    }
    c->SetLevelLinks(links);
}

void TfrmImportDSPS::InitOptions()
{
    // The names go into the links before the inherited part runs, so anything it takes from the
    // links already has them.
    applyLevelNames();
    TfrmImportFromDGN::InitOptions();
    const auto c = DspsController();
    // The limit is set before the value and also when there is no controller. It keeps the shift
    // far inside the uint16_t that SaveOptions casts it to.
    edtShiftLev->SetMaxValue(MaxShiftLev);
    if (!c)
        return;
    // When this changes the text, the signal fills the drawing list, with nothing checked.
    edSource->setText(c->GetSourceFileName());
    edtRok->SetValue(int(c->GetRok()));
    edtShiftLev->SetValue(int(c->GetShiftLev()));
    // With automatic numbering the edit is locked and its label says why; SaveOptions skips the
    // checks of the number under the same condition.
    const bool automatic = autoEc();
    lblAkce->setText(automatic ? AkceCaption + AutoEcSuffix : AkceCaption);
    lblAkce->setEnabled(!automatic);
    edtAkce->setEnabled(!automatic);
}

// ---- the drawings ----

QList<std::pair<QString, bool>> TfrmImportDSPS::FileRows() { return ExchangeCheckedRows<QString>(*trvFiles); }

void TfrmImportDSPS::SetFileChecked(const QString& Name, bool Checked)
{
    for (PVirtualNode n : ExchangeTreeNodes(*trvFiles))
        if (const auto* name = trvFiles->GetNodeData<QString>(n); name && *name == Name)
            trvFiles->SetCheckState(n, Checked ? csCheckedNormal : csUncheckedNormal);
}

void TfrmImportDSPS::FillFiles()
{
    // The wait cursor lasts until the method returns, on the early return too.
    const TScreenCursorScope hourglass(crHourGlass);
    trvFiles->Clear();
    const QString folder = edSource->text();
    // The list has already been cleared, so a path that is only half typed shows no drawings and
    // raises no message.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QDir dir(folder);
    // QDir matches name filters without regard to case unless told otherwise, so "PLAN.DGN" is
    // listed as well.
    dir.setNameFilters({QStringLiteral("*.dgn")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    // The names stay in the order the file system gives. That order also decides which checked
    // drawing comes first in the list sent to the controller.
    dir.setSorting(QDir::Unsorted);
    for (const QString& name : dir.entryList()) {
        // entryList gives bare file names without the path, which is why the controller receives
        // the folder separately. The std::any must hold a QString, the type that GetNodeData asks
        // for elsewhere.
        const PVirtualNode n = trvFiles->AddChildren(nullptr, {std::any(name)}).front();
        trvFiles->SetCheckType(n, ctCheckBox);
        trvFiles->SetCheckState(n, csUncheckedNormal);
    }
}

void TfrmImportDSPS::fileChecked(PVirtualNode Node)
{
    // Only checking a drawing offers a name, and only into an empty edit. Checking "a.dgn" first
    // sets the name to "a.dgn"; checking "b.dgn" later, or unchecking the first one, leaves it.
    if (!ExchangeNodeChecked(*trvFiles, Node) || !edtNazev->text().isEmpty())
        return;
    if (const auto* name = trvFiles->GetNodeData<QString>(Node))
        edtNazev->setText(*name);
}

void TfrmImportDSPS::tbiAllClick()
{
    trvFiles->BeginUpdate();
    ExchangeCheckAll(*trvFiles, true);
    trvFiles->EndUpdate();
    // The top drawing of the list offers its name to the action. An empty list has no first node
    // and nothing happens.
    if (const PVirtualNode first = trvFiles->GetFirst())
        fileChecked(first);
}

void TfrmImportDSPS::tbiNoneClick() { ExchangeCheckAll(*trvFiles, false); }

void TfrmImportDSPS::UpdateFileMenu() { ExchangeEnableCheckActions(*trvFiles, tbiAll, tbiNone); }

void TfrmImportDSPS::edSourceButtonClick()
{
    const QString start = edSource->text();
    // The test hook takes the place of the system dialog when it is set. An empty result means
    // cancel and leaves the folder and the checks alone.
    const QString chosen = OnChooseFolderForTest ? OnChooseFolderForTest(FolderCaption, start)
                                                 : QFileDialog::getExistingDirectory(this, FolderCaption, start);
    if (!chosen.isEmpty() && chosen != start)
        edSource->setText(chosen);
}

void TfrmImportDSPS::ReadDspsLevels()
{
    const auto c = DspsController();
    if (!c)
        return;
    QStringList files;
    for (const auto& [name, on] : FileRows())
        if (on)
            files << name;
    // The folder and the files must be in the controller before ReadLevels. The values go in as
    // they stand, without the messages that SaveOptions gives.
    c->SetSourceFileName(edSource->text());
    c->SetImportFiles(files);
    // After a failed read the tree is not refilled and goes on showing the earlier links.
    if (!c->ReadLevels())
        return;
    applyLevelNames();
    FillLevelLinksTree();
}

// ---- pages ----

bool TfrmImportDSPS::SaveOptions(int PageIndex, bool GoForward)
{
    const auto c = DspsController();
    if (!c)
        return false;
    // Pages other than the first are left to the inherited wizard. The shift is stored on leaving
    // the parameter page in either direction, whatever the inherited result is.
    if (PageIndex != pgcProcessingOptions->IndexOfPage(crPage1)) {
        const bool left = TfrmImportFromDGN::SaveOptions(PageIndex, GoForward);
        if (PageIndex == pgcProcessingOptions->IndexOfPage(crPageParams))
            c->SetShiftLev(uint16_t(edtShiftLev->AsInteger()));
        return left;
    }
    const QString folder = edSource->text();
    // The checks run in the order folder, drawings, registry number. The first one that fails
    // warns and keeps the user on the page, so one message appears at a time.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        MessageWarning(MsgBadFolder);
        return false;
    }
    c->SetSourceFileName(folder);
    QStringList files;
    for (const auto& [name, on] : FileRows())
        if (on)
            files << name;
    if (files.isEmpty()) {
        MessageWarning(MsgNoFile);
        return false;
    }
    if (!autoEc()) {
        const QString ec = edtAkce->text();
        // A number made of blanks only counts as missing.
        if (ec.trimmed().isEmpty()) {
            MessageWarning(MsgBadEc);
            return false;
        }
        const std::shared_ptr<ILayerDsps> layer = dspLayer();
        // The number is compared with the action table here, before any level is read, so a
        // duplicate is reported on the page where it can be changed.
        if (layer && layer->EcExists(ec)) {
            MessageWarning(MsgEcExists);
            return false;
        }
    }
    c->SetEc(edtAkce->text());
    c->SetNazev(edtNazev->text());
    c->SetRok(uint16_t(edtRok->AsInteger()));
    c->SetImportFiles(files);
    // Levels are read only on the way forward. A failed read does not hold the page: the method
    // still returns true, only without new names or a refilled tree.
    if (GoForward && c->ReadLevels()) {
        applyLevelNames();
        FillLevelLinksTree();
    }
    return true;
}

bool TfrmImportDSPS::ProcessAgain()
{
    if (!ShowOptionalQuestion(AgainQuestionId, AgainQuestion, false))
        return false;
    // fileChecked fills only an empty name, so clearing it lets the next checked drawing name the
    // further action. The other edits are not touched here.
    edtNazev->clear();
    return true;
}
