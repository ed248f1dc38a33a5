/*
 * Runs a three-page import dialog that takes graphic objects from a chosen source table into the
 * active one. Open creates the controller, which carries the choices between pages: LoadOptions
 * copies them from it into the widgets, and SaveOptions copies them back and can refuse to go
 * forward. Page 0 must be stored before page 1 can load, because the source is opened from the
 * controller's names. The level page works on FDestLevels, a list kept sorted by number that backs
 * the tree's texts, its in-place editor and the bulk change. PerformProcessing then hands the
 * import to the controller.
 */
#include "kernel/exchange/import/ImportGrfToGrfDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/exchange/import/NewIdtMethodBox.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/objects/MapObject.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

// The first two stop the level page from loading by way of FillKinds, and the third does the same
// in LoadSourcePage. The last two appear only when the user goes forward from that page with
// nothing ticked.
const QString TfrmImportGrfToGrf::MsgNoSystemInfo = QStringLiteral("Zdrojový soubor neobsahuje systémové informace!");
const QString TfrmImportGrfToGrf::MsgNoObjects = QStringLiteral("Zdrojový soubor neobsahuje žádné grafické objekty.");
const QString TfrmImportGrfToGrf::MsgNoLevels = QStringLiteral("Zdrojový soubor neobsahuje tabulku vrstev.");
const QString TfrmImportGrfToGrf::MsgNoKinds = QStringLiteral("Vyberte prosím druh(y) objektu(ů) pro import.");
const QString TfrmImportGrfToGrf::MsgNoLevelChecked = QStringLiteral("Vyberte prosím vrstvu(y) pro import objektů.");

namespace {

// Indexed directly by the object kind number. Entry 0 is a blank placeholder so that kinds 1 to 9
// match their index: kind 3 reads "Plocha". The bound of 10 in MakeKindsTree has to follow the
// length of this table.
const QString kindNames[] = {QString(),           QStringLiteral("Bod"),    QStringLiteral("Linie"),
                             QStringLiteral("Plocha"), QStringLiteral("Text"), QStringLiteral("Elipsa"),
                             QStringLiteral("Kóta"),   QStringLiteral("Obrázek"), QStringLiteral("Skupina"),
                             QStringLiteral("Oblouk")};

QString grouped(int Value)
{
    return FloatToStrGrouped(0, false, Value);
}

} // namespace

// Pages are added in the order source, levels, collisions, and LoadOptions and SaveOptions switch
// on those positions as 0, 1 and 2. Moving or inserting a page here means renumbering both
// switches.
TfrmImportGrfToGrf::TfrmImportGrfToGrf(QWidget* Owner) : TfrmImportIntoActiveFile(Owner)
{
    setWindowTitle(QStringLiteral("Import z interního formátu do aktivního souboru"));
    MakeSourcePage([this](QWidget* Page, QVBoxLayout* Layout) {
        Layout->addWidget(new QLabel(QStringLiteral("Typ připojení"), Page));
        cmbSourceConnectionType = new TcrComboBox(Page);
        cmbSourceConnectionType->setObjectName(QStringLiteral("cmbSourceConnectionType"));
        // The item order is part of the logic: index 0 is treated as local and index 1 as network
        // in ShowSource, SaveOptions and the browse button.
        cmbSourceConnectionType->addItems({QStringLiteral("Lokální"), QStringLiteral("Síťové")});
        Layout->addWidget(cmbSourceConnectionType);
        Layout->addWidget(new QLabel(QStringLiteral("Soubor"), Page));
    });
    {
        crPage2 = AddPage(QStringLiteral("crPage2"));
        QWidget* page = crPage2->widget();
        auto* layout = new QVBoxLayout(page);
        const auto tree = [&](const char* Name, const QStringList& Columns) {
            return MakeCheckTree(page, layout, Name, Columns);
        };
        trvSelectedKinds = MakeKindsTree(page, layout);
        trvSelectedLevels = tree("trvSelectedLevels", {QStringLiteral("Zdrojová vrstva"), QStringLiteral("Cílová vrstva"),
                                                       QStringLiteral("Počet")});
        trvSelectedLevels->setToolTip(
            QStringLiteral("Cílovou vrstvu změníte poklepáním na číslo cílové vrstvy nebo klávesou F2"));
        // Several rows can be selected at once because ChangeDestLevels and AddNewLevel act on the
        // selected rows, which are independent of the ticked ones.
        trvSelectedLevels->TreeOptions().SetSelectionOptions(trvSelectedLevels->TreeOptions().SelectionOptions() +
                                                             toMultiSelect);
        trvSelectedLevels->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                              TVSTTextType, QString& CellText) {
            const auto* n = Sender->GetNodeData<TLevelNode>(Node);
            if (!n)
                return;
            // A source level of 0 marks a group row, made from a part of a level's path. It has a
            // caption in the first column and nothing in the other two.
            if (n->SourceLevel == 0) {
                CellText = Column == 0 ? n->Text : QString();
                return;
            }
            switch (Column) {
            case 0:
                CellText = QString::number(n->SourceLevel) + u' ' + n->Text;
                break;
            case 1:
                // The name is looked up from the number whenever the cell text is asked for, so a
                // changed DestLevel shows up after a repaint without any text being stored in the
                // tree.
                CellText = QString::number(n->DestLevel) + u' ' + DestLevelName(n->DestLevel);
                break;
            default:
                CellText = grouped(n->Count);
                break;
            }
        };
        // "Cílová vrstva" is chosen in place from the destination levels.
        trvSelectedLevels->TreeOptions().SetMiscOptions(trvSelectedLevels->TreeOptions().MiscOptions() + toEditable);
        trvSelectedLevels->OnCreateEditor = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                                   IVTEditLinkPtr& Link) { Link = DestLevelEditor(Sender, Node, Column); };
        sttParameters = PageTitle(QStringLiteral("sttParameters"), QStringLiteral("Parametry importu"), page);
        layout->addWidget(sttParameters);
        chbImportDefs = new TcrCheckBox(QStringLiteral("Importovat definice objektů"), page);
        chbImportDefs->setObjectName(QStringLiteral("chbImportDefs"));
        chbApplyStyle = new TcrCheckBox(QStringLiteral("Aplikovat styl z tématu"), page);
        chbApplyStyle->setObjectName(QStringLiteral("chbApplyStyle"));
        ThemeEdi = new QComboBox(page);
        ThemeEdi->setObjectName(QStringLiteral("ThemeEdi"));
        layout->addWidget(chbImportDefs);
        layout->addWidget(chbApplyStyle);
        layout->addWidget(ThemeEdi);
    }
    {
        crPage3 = AddPage(QStringLiteral("crPage3"));
        QWidget* page = crPage3->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttCollisions"), QStringLiteral("Řešení kolizí"), page));
        layout->addWidget(new QLabel(QStringLiteral("Importované objekty budou přidány jako nové"), page));
        const auto radio = [&](QWidget* Parent, QLayout* Into, const char* Name, const QString& Caption,
                               const QString& Hint) {
            auto* r = new TcrRadioButton(Caption, Parent);
            r->setObjectName(QString::fromLatin1(Name));
            r->setToolTip(Hint);
            Into->addWidget(r);
            return r;
        };
        // The three radio pointers below are shortcuts to buttons that belong to this box. Loading
        // and reading the choice goes through the box itself, in LoadOptions and SaveOptions.
        FNewIdtMethod = std::make_unique<TNewIdtMethodBox>(page, QStringLiteral("Nový identifikátor:"));
        QGroupBox* idt = FNewIdtMethod->Box();
        NewIdtMethod0Edi = FNewIdtMethod->Radio(nimUnique);
        NewIdtMethod1Edi = FNewIdtMethod->Radio(nimRandom);
        NewIdtMethod2Edi = FNewIdtMethod->Radio(nimFree);
        auto* col = new QGroupBox(QStringLiteral("Kolize s definicemi"), page);
        col->setToolTip(QStringLiteral("Kolize s již existujícími definicemi čar, šraf a bodovách objektů:"));
        auto* colLayout = new QVBoxLayout(col);
        CollisionDef0Edi = radio(col, colLayout, "CollisionDef0Edi", QStringLiteral("Dotázat se při výskytu"), {});
        CollisionDef1Edi = radio(col, colLayout, "CollisionDef1Edi", QStringLiteral("Přepsat vše"), {});
        CollisionDef2Edi = radio(col, colLayout, "CollisionDef2Edi", QStringLiteral("Přeskočit vše"), {});
        CollisionDef3Edi = radio(col, colLayout, "CollisionDef3Edi", QStringLiteral("Přidat s novým identifikátorem"),
                                 {});
        // Gives the group a valid choice from the start; loading page 2 replaces it with the
        // controller's preset.
        CollisionDef0Edi->setChecked(true);
        layout->addWidget(idt);
        layout->addWidget(col);
        layout->addStretch(1);
    }
    // The trees' columns keep their layout with the dialog's placement.
    trvSelectedKinds->SetName(QStringLiteral("trvSelectedKinds"));
    trvSelectedLevels->SetName(QStringLiteral("trvSelectedLevels"));
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvSelectedKinds->LoadHeaderLayout(&Ini, Section);
        trvSelectedLevels->LoadHeaderLayout(&Ini, Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvSelectedKinds->SaveHeaderLayout(&Ini, Section);
        trvSelectedLevels->SaveHeaderLayout(&Ini, Section);
    };
    // Fires on programmatic index changes too, which is why ShowSource blocks the signals of the
    // combo while it fills it.
    connect(cmbSourceConnectionType, &QComboBox::currentIndexChanged, this,
            [this](int) { SourceConnectionTypeChanged(); });
    cbeSourceFileName->OnButtonClick = [this](QObject*) { cbeSourceFileNameButtonClick(); };

    const auto action = [this](QMenu* Menu, QWidget* Tree, const QString& Caption, auto Slot) {
        return ExchangeTreeAction(this, Menu, Tree, Caption, Slot);
    };
    pmnKinds = new QMenu(this);
    actKindsAll = action(pmnKinds, trvSelectedKinds, QStringLiteral("Vybrat vše"), [this] { CheckAll(trvSelectedKinds, true); });
    actKindsNone = action(pmnKinds, trvSelectedKinds, QStringLiteral("Vyprázdnit výběr"),
                          [this] { CheckAll(trvSelectedKinds, false); });
    pmnLevels = new QMenu(this);
    actLevelsAll = action(pmnLevels, trvSelectedLevels, QStringLiteral("Vybrat vše"),
                          [this] { CheckAll(trvSelectedLevels, true); });
    actLevelsNone = action(pmnLevels, trvSelectedLevels, QStringLiteral("Vyprázdnit výběr"),
                           [this] { CheckAll(trvSelectedLevels, false); });
    actLevelsDefault = action(pmnLevels, trvSelectedLevels, QStringLiteral("Výchozí nastavení vrstev"),
                              [this] { DefaultLevels(); });
    actLevelsAdd = action(pmnLevels, trvSelectedLevels, QStringLiteral("Přidat novou vrstvu"), [this] { AddNewLevelAsk(); });
    actLevelsAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    // Limits the key to the moments when the tree has the focus. The same setting matters even
    // more for Space below, since a dialog-wide Space would take the key away from the check boxes
    // and radio buttons.
    actLevelsAdd->setShortcutContext(Qt::WidgetShortcut);
    pmnLevels->addSeparator();
    actLevelsChange = action(pmnLevels, trvSelectedLevels, QStringLiteral("Změnit cílové vrstvy"),
                             [this] { ChangeDestLevelsAsk(); });
    actLevelsChange->setShortcut(QKeySequence(Qt::Key_Space));
    actLevelsChange->setShortcutContext(Qt::WidgetShortcut);
    actLevelsChange->setToolTip(QStringLiteral("Změnt cílovou vrstvu u všech vybraných"));
    actLevelsChange->setStatusTip(actLevelsChange->toolTip());
    ExchangeTreeContextMenu(this, trvSelectedKinds, pmnKinds, [this] { UpdateMenus(); });
    ExchangeTreeContextMenu(this, trvSelectedLevels, pmnLevels, [this] { UpdateMenus(); });
}

void TfrmImportGrfToGrf::CheckAll(TcrTreeView* Tree, bool Checked)
{
    ExchangeCheckAll(*Tree, Checked);
}

void TfrmImportGrfToGrf::UpdateMenus()
{
    ExchangeEnableCheckActions(*trvSelectedKinds, actKindsAll, actKindsNone);
    ExchangeEnableCheckActions(*trvSelectedLevels, actLevelsAll, actLevelsNone);
    // Needs a selected row, whereas the two actions above depend on the check marks. A selected
    // group row enables it as well; ChangeDestLevels then passes over that row.
    actLevelsChange->setEnabled(trvSelectedLevels->SelectedCount() > 0);
}

// Points the selected level rows at one destination and leaves group rows alone. With source
// levels 5 and 7 selected, a call with 12 makes both of them import into 12, and unselected rows
// keep their own destination.
void TfrmImportGrfToGrf::ChangeDestLevels(uint16_t Number)
{
    for (PVirtualNode n : ExchangeTreeNodes(*trvSelectedLevels))
        if (auto* d = trvSelectedLevels->GetNodeData<TLevelNode>(n);
            d && d->SourceLevel != 0 && trvSelectedLevels->Selected(n)) {
            d->DestLevel = Number;
            d->DestName = DestLevelName(Number);
        }
    // The node data was changed behind the tree's back, so the cells have to be repainted to ask
    // OnGetText for the new texts.
    trvSelectedLevels->viewport()->update();
}

// Supplies the editor for one cell. Anything other than the destination column of a level row gets
// a link that does no editing, and so does every cell while there are no destinations to choose
// from.
IVTEditLinkPtr TfrmImportGrfToGrf::DestLevelEditor(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column)
{
    const auto* n = Tree->GetNodeData<TLevelNode>(Node);
    if (Column != 1 || !n || n->SourceLevel == 0 || FDestLevels.isEmpty())
        return std::make_shared<TExchangeNoEditLink>();
    auto link = TcrVTEditorLink::Create(Tree, etComboBox);
    // The choice counts when the edit is accepted, not while the list moves.
    link->SetPromptChangeValue(false);
    link->SetOnPrepareEditor([this](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode, int) {
        // The cast relies on the link having been created with etComboBox above; another editor
        // type would make it invalid.
        auto* combo = static_cast<QComboBox*>(Link.Editor());
        for (const tGrfLevelRec& r : FDestLevels)
            combo->addItem(QString::number(r.Number) + u' ' + r.Name);
    });
    link->SetOnChangeEditedValue([this](IcrVTEditorLink&, TCustomVirtualStringTree* Sender, PVirtualNode Edited, int,
                                        const QVariant& Value) {
        bool ok = false;
        // Items read as number, space, name, so the part before the first space is the level
        // number. "12 Hlavní řad" gives 12, and further spaces in the name do no harm.
        const uint number = Value.toString().section(u' ', 0, 0).toUInt(&ok);
        // The parsed number must match an entry of the destination list before it is stored. Text
        // that is no number, or a level that is not on offer, leaves the row as it was. The match
        // also comes before the narrowing to 16 bits.
        const bool known = ok && std::any_of(FDestLevels.begin(), FDestLevels.end(),
                                             [number](const tGrfLevelRec& R) { return R.Number == number; });
        if (auto* d = Sender->GetNodeData<TLevelNode>(Edited); d && known) {
            d->DestLevel = uint16_t(number);
            d->DestName = DestLevelName(d->DestLevel);
        }
    });
    return link;
}

// Asks for one destination and applies it to the whole selection. The focused row supplies the
// preselected item, so nothing is asked when the focus is on a group row or nowhere, even if level
// rows are selected.
void TfrmImportGrfToGrf::ChangeDestLevelsAsk()
{
    const auto* focused = trvSelectedLevels->GetNodeData<TLevelNode>(trvSelectedLevels->FocusedNode());
    if (!focused || focused->SourceLevel == 0 || FDestLevels.isEmpty())
        return;
    QStringList items;
    // Stays at the first item when the focused row's destination is not in the list.
    int32_t index = 0;
    for (int i = 0; i < FDestLevels.size(); ++i) {
        items << QString::number(FDestLevels[i].Number) + u' ' + FDestLevels[i].Name;
        if (FDestLevels[i].Number == focused->DestLevel)
            index = i;
    }
    TInputEditDlg dlg;
    dlg.AddCombo(QStringLiteral("Cílová vrstva"), 0, index, items, 0);
    // The index goes into the combo as the starting item and is read afterwards as the choice. The
    // range check guards the list access below against an index that matches no item.
    if (!dlg.Execute(QStringLiteral("Pro vybrabé vrstvy")) || index < 0 || index >= FDestLevels.size())
        return;
    ChangeDestLevels(FDestLevels[index].Number);
}

// Deleting the object held by the FNewIdtMethod pointer requires the complete TNewIdtMethodBox
// type, whose header is included here.
TfrmImportGrfToGrf::~TfrmImportGrfToGrf() = default;

// The controller has to exist before OpenActive runs, since it is passed in there. LoadOptions
// refuses to load a page without one.
void TfrmImportGrfToGrf::Open(const QString& Database, const QString& Table, const QString& Password)
{
    FController = std::make_shared<TImportGrfToGrfController>();
    OpenActive(ClassName, FController, Database, Table, Password);
}

void TfrmImportGrfToGrf::ShowSource(TcrComboBox& Connection, TcrComboEdit& Edit, TidaConnectionType Type,
                                    const QString& FileName, int& LastIndex)
{
    // Setting the index would otherwise run the connected handler that swaps the two remembered
    // texts. LastIndex is set to the same position, so the next change by the user is measured
    // from what is shown now.
    const QSignalBlocker block(&Connection);
    LastIndex = Type == ctTCP ? 1 : 0;
    Connection.setCurrentIndex(LastIndex);
    Edit.setText(FileName);
    Edit.setEnabled(true);
}

// Checks the source before leaving the first page. A local source must exist as a table; for a
// network one a non-empty text is enough here, and failure to open it is reported by
// LoadSourcePage. Without a map or its manager a local source counts as missing.
bool TfrmImportGrfToGrf::SourceChosen(bool Local, const QString& Text, const QString& Session,
                                      const QString& Database, const QString& Table)
{
    bool ok = !Text.isEmpty();
    if (ok && Local) {
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        ok = ida && ida->TableExists(Session, Database, Table);
    }
    if (!ok)
        MessageWarning(MsgNoSource);
    return ok;
}

TcrTreeView* TfrmImportGrfToGrf::MakeCheckTree(QWidget* Page, QLayout* Layout, const char* Name,
                                              const QStringList& Columns)
{
    auto* t = new TcrTreeView(Page);
    t->setObjectName(QString::fromLatin1(Name));
    for (const QString& c : Columns)
        t->Header().Columns().Add()->SetText(c);
    t->Header().SetOptions(t->Header().Options() + hoVisible);
    t->TreeOptions().SetMiscOptions(t->TreeOptions().MiscOptions() + toCheckSupport);
    // A box layout accepts a stretch factor, which lets the tree take the spare height of the
    // page. A plain QLayout has no such argument, so the tree is then just appended.
    if (auto* box = qobject_cast<QBoxLayout*>(Layout))
        box->addWidget(t, 1);
    else
        Layout->addWidget(t);
    return t;
}

TcrTreeView* TfrmImportGrfToGrf::MakeKindsTree(QWidget* Page, QLayout* Layout)
{
    TcrTreeView* tree = MakeCheckTree(Page, Layout, "trvSelectedKinds", {QStringLiteral("Druh objektu")});
    // The callback captures nothing and takes the kind from the node itself, so it does not depend
    // on a dialog instance. A kind number of 10 or more gives an empty caption instead of reading
    // past the table.
    tree->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType, QString& CellText) {
        if (const auto* kind = Sender->GetNodeData<uint8_t>(Node))
            CellText = *kind < 10 ? kindNames[*kind] : QString();
    };
    return tree;
}

// Rebuilds the kinds tree with the kinds that occur in the source, ticking those in Selected. Both
// refusals come before the tree is cleared, so a failed call leaves its old rows in place.
bool TfrmImportGrfToGrf::FillKinds(TcrTreeView& Tree, const IGrfSystemInfo* Info, const TDroKinds& Selected)
{
    if (!Info) {
        MessageWarning(MsgNoSystemInfo);
        return false;
    }
    if (Info->GetIncludedKinds().IsEmpty()) {
        MessageWarning(MsgNoObjects);
        return false;
    }
    Tree.Clear();
    // The counter is a uint8_t on purpose: it is stored in a std::any, which keeps the exact type,
    // and CheckedKinds and the text callback read it back as uint8_t.
    for (uint8_t k = 1; k <= 9; ++k) {
        if (!Info->GetIncludedKinds().Contains(k))
            continue;
        const PVirtualNode node = Tree.AddChildren(nullptr, {std::any(k)}).front();
        Tree.SetCheckType(node, ctCheckBox);
        Tree.SetCheckState(node, Selected.Contains(k) ? csCheckedNormal : csUncheckedNormal);
    }
    ExchangeFitColumns(Tree);
    return true;
}

// The reverse of FillKinds: collects the kind numbers of the ticked rows. The result is empty when
// nothing is ticked, which SaveOptions tests before it lets the user go forward.
TDroKinds TfrmImportGrfToGrf::CheckedKinds(TcrTreeView& Tree)
{
    TDroKinds kinds;
    for (PVirtualNode n : ExchangeTreeNodes(Tree))
        if (const auto* k = Tree.GetNodeData<uint8_t>(n); k && ExchangeNodeChecked(Tree, n))
            kinds.Include(*k);
    return kinds;
}

// Lets the user pick a source and writes it back to Text. Cancelling any of the dialogs returns
// false with Text unchanged. The local branch asks for a folder and then a table in it; the
// network branch uses a single table dialog.
bool TfrmImportGrfToGrf::BrowseGrfSource(QWidget* Parent, bool Local, QString& Text, QString& Password)
{
    QString database, table;
    if (Local) {
        // A local store is a folder whose tables lie in one store file.
        Password.clear();
        const QFileInfo shown(Text);
        database = QFileDialog::getExistingDirectory(Parent, QString(), shown.path());
        if (database.isEmpty())
            return false;
        // The table name shown so far is offered again: for "town.nx3" this gives "town". If the
        // folder "D:/maps" is then chosen and the table kept, Text becomes "D:/maps/town.nx3".
        table = shown.completeBaseName();
        QString ignored;
        if (!TOpenTableDlg::Execute(TImportGrfToGrfController::LocalSession, database, table, ignored, true,
                                    TidaFileTypes{ftGrf}, true, false))
            return false;
        Text = database + u'/' + table + QStringLiteral(".nx3");
        return true;
    }
    const TIdaFullName shown = StrToIdaFullName(Text);
    database = shown.DatabaseName;
    table = shown.TableName;
    // Kept apart from the output parameter so that a cancelled dialog does not overwrite the
    // password already held by the caller.
    QString password;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!TOpenTableDlg::Execute(ida ? ida->GetDefaultSession() : QString(), database, table, password, false,
                                TidaFileTypes{ftGrf}, true, false))
        return false;
    Text = FormatIdaName(database, table);
    Password = password;
    return true;
}

void TfrmImportGrfToGrf::cbeSourceFileNameButtonClick()
{
    QString text = cbeSourceFileName->text();
    if (BrowseGrfSource(this, cmbSourceConnectionType->currentIndex() == 0, text, FSourcePassword))
        cbeSourceFileName->setText(text);
}

// Keeps one source text per connection type, with the hidden one in Second. If the edit shows "A"
// and Second holds "B", a change from index 0 to 1 shows "B" and stores "A", and changing back
// restores both. An unchanged index must do nothing, or the texts would be swapped without a
// change of type.
void TfrmImportGrfToGrf::SwapSourceText(int Index, int& LastIndex, TcrComboEdit& Edit, QString& Second)
{
    if (Index == LastIndex)
        return;
    LastIndex = Index;
    const QString shown = Edit.text();
    Edit.setText(Second);
    Second = shown;
}

void TfrmImportGrfToGrf::SourceConnectionTypeChanged()
{
    SwapSourceText(cmbSourceConnectionType->currentIndex(), FLastConnectionIndex, *cbeSourceFileName,
                   FSecondSourceFileName);
}

// Fills the widgets of the page about to be shown from the controller. False means the page cannot
// be shown: either there is no controller, or LoadSourcePage has already told the user what is
// wrong with the source.
bool TfrmImportGrfToGrf::LoadOptions(int PageIndex, bool& SkipPage)
{
    (void)SkipPage;
    if (!FController)
        return false;
    switch (PageIndex) {
    case 0: {
        ShowSource(*cmbSourceConnectionType, *cbeSourceFileName, FController->GetSourceConnectionType(),
                   FController->GetSourceFileName(), FLastConnectionIndex);
        return true;
    }
    case 1:
        return LoadSourcePage();
    case 2: {
        FNewIdtMethod->Load(FController->GetNewIdtMethod());
        CheckCollisionPreset({CollisionDef0Edi, CollisionDef1Edi, CollisionDef2Edi, CollisionDef3Edi},
                             FController->GetGlobalCollisionDef());
        return true;
    }
    default:
        return true;
    }
}

// Opens the source and fills the level page from it. System information and the level table are
// required, and without either the page does not load. Styles and themes are optional and merely
// leave their controls disabled or empty.
bool TfrmImportGrfToGrf::LoadSourcePage()
{
    TIdaError error;
    const IGrfFilePtr source = FController->SourceFile(error);
    if (!source) {
        MessageOpenTableError(FController->SourceDatabaseName(), FController->SourceTableName(), error);
        return false;
    }
    const IGrfSystemInfoPtr info = source->GetSystemInfo();
    if (!FillKinds(*trvSelectedKinds, info.get(), FController->GetSelectedKinds()))
        return false;
    auto levels = NewMapObject<TObjLevels>();
    if (!source->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels)) {
        MessageInfo(MsgNoLevels);
        return false;
    }
    // Kept only after the level table has been read. FillLevels takes its rows and object counts
    // from these two members, so they must be set before the call, and DefaultLevels uses them
    // again later.
    FSourceLevels = levels;
    FSourceSysInfo = info;
    FillLevels(FController->GetLevelLinks(), FController->GetSelectedLevels());
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // Styles can be applied only if the source database has a styles table. The result enables
    // both the check box and the theme list, and a missing table also unticks the box whatever the
    // controller remembers.
    const bool styles = ida && ida->TableExists(FController->SourceSessionName(), FController->SourceDatabaseName(),
                                                TImportGrfToGrfController::StylesTable);
    chbApplyStyle->setEnabled(styles);
    chbApplyStyle->setChecked(styles && FController->GetApplyStyle());
    chbImportDefs->setChecked(FController->GetImportDefs());
    ThemeEdi->clear();
    FThemes.clear();
    auto themes = NewMapObject<TObjStyleThemes>();
    // FThemes is filled in step with the combo items, so the combo index can be used to find the
    // theme number in SaveOptions. A source without a theme table leaves both empty, and no
    // message is shown.
    if (source->ObjectRead(TGrfIdt::Make(themes->GetIdt().Kind, 0, 0, 0), themes))
        for (int i = 0; i < themes->ThemeCount(); ++i) {
            const TGrfThemeRec t = themes->GetThemeRec(i);
            FThemes << t.Number;
            ThemeEdi->addItem(QString::number(t.Number) + u' ' + t.Name);
        }
    ThemeEdi->setCurrentIndex(FThemes.isEmpty() ? -1 : 0);
    ThemeEdi->setEnabled(styles);
    return true;
}

// Stores the page's choices in either direction but validates them only when going forward. Going
// back is therefore possible from an incomplete page, and what was entered is still there on
// return.
bool TfrmImportGrfToGrf::SaveOptions(int PageIndex, bool GoForward)
{
    if (!FController)
        return true;
    switch (PageIndex) {
    case 0: {
        const bool local = cmbSourceConnectionType->currentIndex() == 0;
        // These setters come first because the session, database and table names checked below are
        // read back from the controller, not from the widgets.
        FController->SetSourceConnectionType(local ? ctLocalServer : ctTCP);
        FController->SetSourceFileName(cbeSourceFileName->text());
        FController->SetSourcePassword(FSourcePassword);
        return !GoForward || SourceChosen(local, cbeSourceFileName->text(), FController->SourceSessionName(),
                                          FController->SourceDatabaseName(), FController->SourceTableName());
    }
    case 1: {
        const TDroKinds kinds = CheckedKinds(*trvSelectedKinds);
        QList<uint16_t> levels;
        TGrfLevelLinks links;
        // Links are recorded for unticked rows too, so a destination chosen for such a level is
        // remembered. If level 5 is ticked and level 7 is not, the selected list holds 5 while the
        // links hold both.
        for (const auto& [node, on] : LevelNodes()) {
            if (on)
                levels << node.SourceLevel;
            links << TGrfLevelLinkRec{node.SourceLevel, node.DestLevel, node.DestName};
        }
        FController->SetSelectedKinds(kinds);
        FController->SetSelectedLevels(levels);
        FController->SetLevelLinks(links);
        FController->SetApplyStyle(chbApplyStyle->isChecked());
        // With no theme in the list the index is -1, and the theme already held by the controller
        // is left as it is.
        if (ThemeEdi->currentIndex() >= 0 && ThemeEdi->currentIndex() < FThemes.size())
            FController->SetTheme(FThemes[ThemeEdi->currentIndex()]);
        FController->SetImportDefs(chbImportDefs->isChecked());
        if (GoForward && kinds.IsEmpty()) {
            MessageWarning(MsgNoKinds);
            return false;
        }
        if (GoForward && levels.isEmpty()) {
            MessageWarning(MsgNoLevelChecked);
            return false;
        }
        return true;
    }
    case 2:
        FController->SetNewIdtMethod(FNewIdtMethod->Checked());
        FController->SetGlobalCollisionDef(
            CheckedCollisionPreset({CollisionDef0Edi, CollisionDef1Edi, CollisionDef2Edi, CollisionDef3Edi}));
        return true;
    default:
        return true;
    }
}

// Runs the import inside RunShowingErrors. Success means that the controller's last result is
// lrOK; a controller of another type has no such result to ask for and counts as successful once
// Import returns.
bool TfrmImportGrfToGrf::PerformProcessing()
{
    return RunShowingErrors([this] {
        const auto c = std::dynamic_pointer_cast<TImportGrfToGrfController>(FController);
        FController->Import();
        return !c || c->LastResult() == lrOK;
    });
}

// Tells whether objects may be imported into a level of the active table. Both the permission for
// the import action on that level and the file access check must agree. With no layer or
// application to ask, the level is allowed.
bool TfrmImportGrfToGrf::LevelPermitted(uint16_t Level) const
{
    const auto layer = TImportGrfToGrfController::GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (!app)
        return true;
    QString logText;
    return app->GetActionLevelPermited(dbaGrfImport, Level) &&
           app->FileAccessAction(FActiveTable, Level, dbaGrfImport, logText);
}

// DestLevelName does a binary search, so this has to run after every addition to FDestLevels and
// before the next name lookup.
void TfrmImportGrfToGrf::SortDestLevels()
{
    std::stable_sort(FDestLevels.begin(), FDestLevels.end(),
                     [](const tGrfLevelRec& A, const tGrfLevelRec& B) { return A.Number < B.Number; });
}

QString TfrmImportGrfToGrf::DestLevelName(uint16_t Number) const
{
    const auto at = std::lower_bound(FDestLevels.begin(), FDestLevels.end(), Number,
                                     [](const tGrfLevelRec& R, uint16_t N) { return R.Number < N; });
    return at != FDestLevels.end() && at->Number == Number ? at->Name : QStringLiteral("???");
}

// Rebuilds the destination list and then the tree of source levels. Links supplies remembered
// destinations and Selected the levels to tick, where an empty Selected ticks every row.
void TfrmImportGrfToGrf::FillLevels(const TGrfLevelLinks& Links, const QList<uint16_t>& Selected)
{
    FDestLevels.clear();
    const auto layer = TImportGrfToGrfController::GrfLayer();
    const std::shared_ptr<IObjLevels> active = layer ? layer->ActiveLevelObj() : nullptr;
    const auto named = [](uint16_t Number, const QString& Name) {
        return Name.isEmpty() || Name == QStringLiteral("???") ? QStringLiteral("vrstva ") + QString::number(Number)
                                                                 : Name;
    };
    if (active)
        for (int i = 0; i < active->LevelCount(); ++i) {
            const uint16_t number = active->GetLevelRec(i).Number;
            if (LevelPermitted(number))
                FDestLevels << tGrfLevelRec{number, named(number, active->GetLevelShortName(number, QStringLiteral("???"),
                                                                                            false))};
        }
    // A linear search, because the list is still being extended in the next loop and is not sorted
    // until that is done.
    const auto known = [this](uint16_t Number) {
        return std::any_of(FDestLevels.begin(), FDestLevels.end(),
                           [Number](const tGrfLevelRec& R) { return R.Number == Number; });
    };
    // Permitted source levels that the active file does not have are offered as destinations as
    // well, so a level can keep its own number. Where both have the number, the entry from the
    // active file, added first, is the one kept.
    if (FSourceLevels)
        for (int i = 0; i < FSourceLevels->LevelCount(); ++i) {
            const tGrfLevelRec rec = FSourceLevels->GetLevelRec(i);
            if (!known(rec.Number) && LevelPermitted(rec.Number))
                FDestLevels << tGrfLevelRec{rec.Number, named(rec.Number, rec.Name)};
        }
    // Must come before the rows are built: they look names up by binary search and use the first
    // entry as the lowest permitted level.
    SortDestLevels();

    trvSelectedLevels->Clear();
    if (!FSourceLevels)
        return;
    for (int i = 0; i < FSourceLevels->LevelCount(); ++i) {
        const tGrfLevelRec rec = FSourceLevels->GetLevelRec(i);
        // Adds up the objects of kinds 1 to 9 on this level, so 3 points and 2 lines give 5. A
        // level with none gets no row, and so never reaches the selected levels or links that
        // SaveOptions stores.
        int count = 0;
        if (FSourceSysInfo)
            for (uint8_t k = 1; k <= 9; ++k)
                count += FSourceSysInfo->GetObjCount(k, rec.Number);
        if (count <= 0)
            continue;
        // A backslash in a level name separates nested groups. The name "Sítě\Voda\Řad" becomes
        // the level "Řad" under the group "Voda" under "Sítě". A name without one yields a single
        // part, skips the group loop and lands at the top of the tree.
        const QStringList parts = rec.Name.split(u'\\');
        PVirtualNode parent = nullptr;
        for (int p = 0; p + 1 < parts.size(); ++p) {
            PVirtualNode found = nullptr;
            for (PVirtualNode c = trvSelectedLevels->GetFirstChild(parent ? parent : trvSelectedLevels->RootNode());
                 c; c = trvSelectedLevels->GetNextSibling(c)) {
                const auto* d = trvSelectedLevels->GetNodeData<TLevelNode>(c);
                // Only group rows may be reused as parents. A real level with the same caption is
                // passed over, so it never receives children, and levels that share a path prefix
                // end up under one group.
                if (d && d->SourceLevel == 0 && AnsiSameText(d->Text, parts[p])) {
                    found = c;
                    break;
                }
            }
            if (!found) {
                TLevelNode group;
                group.Text = parts[p];
                found = trvSelectedLevels->AddChildren(parent, {std::any(group)}).front();
                // A group can be partly ticked when its levels differ, hence the third state.
                trvSelectedLevels->SetCheckType(found, ctTriStateCheckBox);
            }
            parent = found;
        }
        TLevelNode node;
        node.SourceLevel = rec.Number;
        node.Text = parts.last();
        node.Count = count;
        uint16_t candidate = rec.Number;
        // The first link for this level wins; without one the level is aimed at its own number.
        for (const TGrfLevelLinkRec& l : Links)
            if (l.SrcLevel == rec.Number) {
                candidate = l.DestLevel;
                break;
            }
        node.DestLevel = FDestLevels.isEmpty() || known(candidate) ? candidate : FDestLevels.first().Number;
        node.DestName = DestLevelName(node.DestLevel);
        const PVirtualNode n = trvSelectedLevels->AddChildren(parent, {std::any(node)}).front();
        trvSelectedLevels->SetCheckType(n, ctCheckBox);
        // Without a choice remembered every level with objects is offered
        // ticked: "Další" then has something to import.
        const bool ticked = Selected.isEmpty() || Selected.contains(rec.Number);
        trvSelectedLevels->SetCheckState(n, ticked ? csCheckedNormal : csUncheckedNormal);
    }
    ExchangeFitColumns(*trvSelectedLevels);
}

// Returns copies of the level rows paired with their check state, leaving out group rows. The
// copies stay valid if the tree is refilled afterwards.
QList<std::pair<TfrmImportGrfToGrf::TLevelNode, bool>> TfrmImportGrfToGrf::LevelNodes() const
{
    QList<std::pair<TLevelNode, bool>> out;
    for (PVirtualNode n : ExchangeTreeNodes(*trvSelectedLevels))
        if (const auto* d = trvSelectedLevels->GetNodeData<TLevelNode>(n); d && d->SourceLevel != 0)
            out << std::make_pair(*d, ExchangeNodeChecked(*trvSelectedLevels, n));
    return out;
}

// Returns the three column texts of one row by calling the same callback that serves the tree.
// Index counts the rows as ExchangeTreeNodes lists them, group rows included, and an index out of
// range gives an empty list.
QStringList TfrmImportGrfToGrf::LevelNodeTexts(int Index) const
{
    const QList<PVirtualNode> nodes = ExchangeTreeNodes(*trvSelectedLevels);
    QStringList out;
    if (Index < 0 || Index >= nodes.size())
        return out;
    for (int c = 0; c < 3; ++c) {
        QString text;
        trvSelectedLevels->OnGetText(trvSelectedLevels, nodes[Index], c, ttNormal, text);
        out << text;
    }
    return out;
}

// Drops the remembered links and ticks every level, so each row goes back to its own number where
// that is permitted. FillLevels rebuilds the destinations from the active file and the source, so
// levels added by hand through AddNewLevel leave the list.
void TfrmImportGrfToGrf::DefaultLevels()
{
    QList<uint16_t> all;
    if (FSourceLevels)
        for (int i = 0; i < FSourceLevels->LevelCount(); ++i)
            all << FSourceLevels->GetLevelRec(i).Number;
    FillLevels({}, all);
}

// Adds a destination level after checking that its number is free, its name is unused and import
// into it is permitted. The first failed check shows its own warning and returns false with the
// list and the rows unchanged.
bool TfrmImportGrfToGrf::AddNewLevel(int Number, const QString& Name)
{
    for (const tGrfLevelRec& r : FDestLevels)
        if (r.Number == Number) {
            MessageWarning(QStringLiteral("Vrstva ") + QString::number(Number) + QStringLiteral(" je již existuje"));
            return false;
        }
    for (const tGrfLevelRec& r : FDestLevels)
        if (AnsiSameText(r.Name, Name)) {
            MessageWarning(QStringLiteral("Název je již použit u vrstvy č. ") + QString::number(r.Number));
            return false;
        }
    if (!LevelPermitted(uint16_t(Number))) {
        MessageWarning(QStringLiteral("Grafický import není povolen pro vrstvu ") + QString::number(Number));
        return false;
    }
    FDestLevels << tGrfLevelRec{uint16_t(Number), Name};
    // Restores the order before the repaint below, since drawing the destination column looks
    // names up by binary search.
    SortDestLevels();
    // The new level becomes the destination of the level rows selected at that moment. With no
    // such row selected it is just added to the choices.
    for (PVirtualNode n : ExchangeTreeNodes(*trvSelectedLevels))
        if (auto* d = trvSelectedLevels->GetNodeData<TLevelNode>(n);
            d && d->SourceLevel != 0 && trvSelectedLevels->Selected(n)) {
            d->DestLevel = uint16_t(Number);
            d->DestName = Name;
        }
    trvSelectedLevels->viewport()->update();
    return true;
}

void TfrmImportGrfToGrf::AddNewLevelAsk()
{
    // The last values are offered again next time.
    static int32_t lastNumber = 0;
    static QString lastName;
    // Both values are passed on only when the prompt is accepted. If AddNewLevel then refuses them
    // it has already shown the reason, so its result needs no handling here.
    if (AskNewLevel(QStringLiteral("Čílo"), 0, lastNumber, lastName))
        AddNewLevel(lastNumber, lastName);
}
