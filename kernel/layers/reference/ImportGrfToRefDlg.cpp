/*
 * A three-page wizard that collects the settings for importing objects from a graphic file into a
 * reference file and keeps them in FController. LoadOptions fills a page from the controller and
 * SaveOptions writes it back, where page 0 is the source, 1 the kinds and levels, and 2 the
 * destination. Page 1 is filled by opening the source through the controller, so page 0 has to be
 * saved before it. The level tree is built from level names read as backslash paths, and its
 * checked rows become the list of level numbers. Source and kind handling is borrowed from the
 * static helpers of TfrmImportGrfToGrf.
 */
#include "kernel/layers/reference/ImportGrfToRefDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/exchange/import/ImportGrfToGrfController.h"
#include "kernel/exchange/import/ImportGrfToGrfDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/reference/RefImportDest.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/ObjectFactory.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

using TGrfWizard = TfrmImportGrfToGrf;

bool tableExists(const QString& Session, const QString& Database, const QString& Table)
{
    // Without a map or its manager the answer is false, so the options that depend on the table
    // end up disabled instead of failing.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida && !Database.isEmpty() && ida->TableExists(Session, Database, Table);
}

} // namespace

// Builds the pages in the order that LoadOptions and SaveOptions count on: the base's crPage1 is
// index 0, crPage2 index 1 and the destination page index 2. Adding a page between them means
// renumbering the cases in both methods.
TfrmImportGrfToRef::TfrmImportGrfToRef(QWidget* Owner)
    : TRefImportWizard(Owner)
{
    setObjectName(QString::fromLatin1(ClassName));
    setWindowTitle(Caption);
    {
        QWidget* page = crPage1->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttSourceFileName"), QStringLiteral("Volba zdrojového souboru"), page));
        layout->addWidget(new QLabel(QStringLiteral("Typ připojení"), page));
        cmbSourceConnectionType = new TcrComboBox(page);
        cmbSourceConnectionType->setObjectName(QStringLiteral("cmbSourceConnectionType"));
        cmbSourceConnectionType->addItems({QStringLiteral("Lokální"), QStringLiteral("Síťové")});
        layout->addWidget(cmbSourceConnectionType);
        layout->addWidget(new QLabel(QStringLiteral("Soubor"), page));
        cbeSourceFileName = new TcrComboEdit(page);
        cbeSourceFileName->setObjectName(QStringLiteral("cbeSourceFileName"));
        cbeSourceFileName->SetAllowUserInput(true);
        cbeSourceFileName->OnButtonClick = [this](QObject*) { cbeSourceFileNameButtonClick(); };
        layout->addWidget(cbeSourceFileName);
        layout->addStretch(1);
        // Qt emits currentIndexChanged for changes made by code as well as by the user, so the
        // slot must not assume a click.
        connect(cmbSourceConnectionType, &QComboBox::currentIndexChanged, this,
                [this](int) { SourceConnectionTypeChanged(); });
    }
    {
        crPage2 = AddPage(QStringLiteral("crPage2"));
        QWidget* page = crPage2->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttParameters"), QStringLiteral("Parametry importu"), page));
        trvSelectedKinds = TGrfWizard::MakeKindsTree(page, layout);
        trvSelectedLevels = TGrfWizard::MakeCheckTree(page, layout, "trvSelectedLevels",
                                                      {QStringLiteral("Vrstva"), QStringLiteral("Počet")});
        trvSelectedKinds->SetName(QStringLiteral("trvSelectedKinds"));
        trvSelectedLevels->SetName(QStringLiteral("trvSelectedLevels"));
        // Number 0 marks a group row, which shows its name and leaves the count column blank. A
        // level with number 12, name Voda and 1 object shows "12 Voda" in the first column and its
        // count in the second.
        trvSelectedLevels->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                          TVSTTextType, QString& CellText) {
            const auto* n = Sender->GetNodeData<TLevelNode>(Node);
            if (!n)
                return;
            if (n->Number == 0)
                CellText = Column == 0 ? n->Name : QString();
            else
                CellText = Column == 0 ? QString::number(n->Number) + u' ' + n->Name
                                       : FloatToStrGrouped(0, false, n->Count);
        };
        chbImportDocuments = new TcrCheckBox(QStringLiteral("Importovat dokumentaci objektu"), page);
        chbImportDocuments->setObjectName(QStringLiteral("chbImportDocuments"));
        chbApplyStyle = new TcrCheckBox(QStringLiteral("Aplikovat styl z tématu"), page);
        chbApplyStyle->setObjectName(QStringLiteral("chbApplyStyle"));
        ThemeEdi = new QComboBox(page);
        ThemeEdi->setObjectName(QStringLiteral("ThemeEdi"));
        layout->addWidget(chbImportDocuments);
        layout->addWidget(chbApplyStyle);
        layout->addWidget(ThemeEdi);
    }
    // Has to run before the next block, which extends Destination.Page and connects to
    // Destination.Clear.
    AddRefDestinationPage();
    {
        QWidget* page = Destination.Page->widget();
        auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
        lblCollision = new QLabel(QStringLiteral("Existující objekty"), page);
        lblCollision->setObjectName(QStringLiteral("lblCollision"));
        const auto radio = [&](const char* Name, const QString& Text) {
            auto* r = new TcrRadioButton(Text, page);
            r->setObjectName(QString::fromLatin1(Name));
            return r;
        };
        rbtRequest = radio("rbtRequest", QStringLiteral("Dotázat se při výskytu"));
        rbtOverwriteAll = radio("rbtOverwriteAll", QStringLiteral("Přepsat vše"));
        rbtSkipAll = radio("rbtSkipAll", QStringLiteral("Přeskočit vše"));
        rbtRenumberAll = radio("rbtRenumberAll", QStringLiteral("Přečíslovat vše"));
        rbtRequest->setChecked(true);
        // The new widgets go in front of the layout's last item, which stays last. With 5 items
        // the insertion starts at 4, the five widgets take positions 4 to 8 and the old last item
        // moves to 9.
        int at = layout ? layout->count() - 1 : 0;
        for (QWidget* w : std::initializer_list<QWidget*>{lblCollision, rbtRequest, rbtOverwriteAll, rbtSkipAll,
                                                          rbtRenumberAll})
            if (layout)
                layout->insertWidget(at++, w);
        // Covers changes of the check mark alone. Enabling or disabling the box emits no toggled
        // signal, so code that does that calls UpdateCollisionControls itself.
        connect(Destination.Clear, &QCheckBox::toggled, this, [this] { UpdateCollisionControls(); });
    }

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvSelectedKinds->LoadHeaderLayout(&Ini, Section);
        trvSelectedLevels->LoadHeaderLayout(&Ini, Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvSelectedKinds->SaveHeaderLayout(&Ini, Section);
        trvSelectedLevels->SaveHeaderLayout(&Ini, Section);
    };
    const auto action = [this](QMenu* Menu, QWidget* Tree, const QString& Text, auto Slot) {
        return ExchangeTreeAction(this, Menu, Tree, Text, Slot);
    };
    pmnKinds = new QMenu(this);
    pmnKinds->setObjectName(QStringLiteral("pmnSelectedKinds"));
    actKindsAll = action(pmnKinds, trvSelectedKinds, QStringLiteral("Vybrat vše"),
                         [this] { ExchangeCheckAll(*trvSelectedKinds, true); });
    actKindsNone = action(pmnKinds, trvSelectedKinds, QStringLiteral("Vyprázdnit výběr"),
                          [this] { ExchangeCheckAll(*trvSelectedKinds, false); });
    pmnLevels = new QMenu(this);
    pmnLevels->setObjectName(QStringLiteral("pmnSelectedLevels"));
    actLevelsAll = action(pmnLevels, trvSelectedLevels, QStringLiteral("Vybrat vše"),
                          [this] { ExchangeCheckAll(*trvSelectedLevels, true); });
    actLevelsNone = action(pmnLevels, trvSelectedLevels, QStringLiteral("Vyprázdnit výběr"),
                           [this] { ExchangeCheckAll(*trvSelectedLevels, false); });
    ExchangeTreeContextMenu(this, trvSelectedKinds, pmnKinds, [this] { UpdateMenus(); });
    ExchangeTreeContextMenu(this, trvSelectedLevels, pmnLevels, [this] { UpdateMenus(); });
}

TfrmImportGrfToRef::~TfrmImportGrfToRef() = default;

void TfrmImportGrfToRef::UpdateMenus()
{
    ExchangeEnableCheckActions(*trvSelectedKinds, actKindsAll, actKindsNone);
    ExchangeEnableCheckActions(*trvSelectedLevels, actLevelsAll, actLevelsNone);
}

// ---- the level tree ------------------------------------------------------------------------------------

void TfrmImportGrfToRef::FillLevels(const IObjLevels& Levels, const IGrfSystemInfo* Info,
                                    const QList<uint16_t>& Selected)
{
    // Nothing between BeginUpdate and EndUpdate may return early, or the tree would be left in its
    // update state.
    trvSelectedLevels->BeginUpdate();
    trvSelectedLevels->Clear();
    for (int i = 0; i < Levels.LevelCount(); ++i) {
        const tGrfLevelRec rec = Levels.GetLevelRec(i);
        // Sums the level's objects over kinds 1 to 9. Without system information the count stays 0
        // for every level and the tree remains empty.
        int count = 0;
        if (Info)
            for (uint8_t k = 1; k <= 9; ++k)
                count += Info->GetObjCount(k, rec.Number);
        // Levels without objects get no row. As SaveOptions rebuilds the selection from the rows,
        // a number selected earlier for such a level drops out when the page is saved.
        if (count <= 0)
            continue;
        // All parts but the last name nested groups, and the last one names the level:
        // "Site\Voda\Rad" gives group Site, group Voda in it and the leaf Rad. A name without a
        // backslash yields a single part and lands at the root; an empty name still yields one
        // empty part, so last() has an element.
        const QStringList parts = rec.Name.split(u'\\');
        PVirtualNode parent = nullptr;
        for (int p = 0; p + 1 < parts.size(); ++p) {
            // Only the parent's last child is joined: a group of the same
            // name after other nodes starts a group of its own.
            PVirtualNode last = trvSelectedLevels->GetLastChild(parent ? parent : trvSelectedLevels->RootNode());
            const auto* d = last ? trvSelectedLevels->GetNodeData<TLevelNode>(last) : nullptr;
            // A level's own row is not used as a group even if the name matches. Level 5 "Voda"
            // followed by level 6 "Voda\Rad" gives the leaf "5 Voda" and, after it, a group Voda
            // holding "6 Rad".
            if (!d || d->Number != 0 || !AnsiSameText(d->Name, parts[p])) {
                TLevelNode group;
                // Just the name is set; the row counts as a group because Number keeps its
                // default, which has to be 0.
                group.Name = parts[p];
                last = trvSelectedLevels->AddChildren(parent, {std::any(group)}).front();
                trvSelectedLevels->SetCheckType(last, ctTriStateCheckBox);
            }
            parent = last;
        }
        TLevelNode node{rec.Number, parts.last(), count};
        const PVirtualNode n = trvSelectedLevels->AddChildren(parent, {std::any(node)}).front();
        trvSelectedLevels->SetCheckType(n, ctCheckBox);
        trvSelectedLevels->SetCheckState(n, Selected.contains(rec.Number) ? csCheckedNormal : csUncheckedNormal);
    }
    // Expanding waits for a second pass because a group is created before its children are added.
    for (PVirtualNode n : ExchangeTreeNodes(*trvSelectedLevels))
        if (trvSelectedLevels->GetFirstChild(n))
            trvSelectedLevels->SetExpanded(n, true);
    trvSelectedLevels->EndUpdate();
}

// Returns copies of the rows' data, groups included, so a caller that wants levels must leave out
// the entries with Number 0.
QList<TfrmImportGrfToRef::TShownLevel> TfrmImportGrfToRef::LevelNodes() const
{
    QList<TShownLevel> out;
    for (PVirtualNode n : ExchangeTreeNodes(*trvSelectedLevels))
        if (const auto* d = trvSelectedLevels->GetNodeData<TLevelNode>(n))
            out << TShownLevel{*d, trvSelectedLevels->GetNodeLevel(n), ExchangeNodeChecked(*trvSelectedLevels, n)};
    return out;
}

QStringList TfrmImportGrfToRef::LevelNodeTexts(int Index) const
{
    return ExchangeRowTexts(*trvSelectedLevels, Index, 2);
}

// ---- the source and the destination ----------------------------------------------------------------------

void TfrmImportGrfToRef::SourceConnectionTypeChanged()
{
    // FLastConnectionIndex tells which connection type the edit's text belonged to before the
    // change, and FSecondSourceFileName holds the other text. LoadOptions passes the same
    // FLastConnectionIndex to ShowSource, so both work from one record of the type shown.
    TGrfWizard::SwapSourceText(cmbSourceConnectionType->currentIndex(), FLastConnectionIndex, *cbeSourceFileName,
                               FSecondSourceFileName);
}

// Combo index 0 means a local source and any other a network one. If browsing returns false, the
// edit and the proposed destination stay as they were. The password stays in FSourcePassword until
// SaveOptions hands it to the controller with page 0.
void TfrmImportGrfToRef::cbeSourceFileNameButtonClick()
{
    QString text = cbeSourceFileName->text();
    const bool local = cmbSourceConnectionType->currentIndex() == 0;
    if (!TGrfWizard::BrowseGrfSource(this, local, text, FSourcePassword))
        return;
    cbeSourceFileName->setText(text);
    const TidaConnectionType type = local ? ctLocalServer : ctTCP;
    // Proposes the source's table name as the destination, which page 2 then shows. The
    // destination password is emptied along with it, since it was set for the previous name. A
    // source typed into the edit by hand does not pass through here and leaves the destination
    // alone.
    FController->SetDestTableName(TImportGrfToGrfController::SourceTableOf(type, text));
    FController->SetDestPassword(QString());
}

// The base runs first because UpdateCollisionControls reads the state of the clear box, which must
// be settled by then.
void TfrmImportGrfToRef::EnableClearDestFile()
{
    TRefImportWizard::EnableClearDestFile();
    UpdateCollisionControls();
}

// The choices are open just when the clear box is enabled and unchecked. Disabled radio buttons
// keep their check mark, so SaveOptions still stores the policy they show.
void TfrmImportGrfToRef::UpdateCollisionControls()
{
    // An emptied destination leaves nothing to collide with.
    const bool on = Destination.Clear->isEnabled() && !Destination.Clear->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblCollision, rbtRequest, rbtOverwriteAll, rbtSkipAll,
                                                      rbtRenumberAll})
        w->setEnabled(on);
}

// ---- the pages -------------------------------------------------------------------------------------------

bool TfrmImportGrfToRef::loadParametersPage()
{
    TIdaError error;
    IGrfFilePtr source;
    // Works with the source settings that SaveOptions stored from page 0 and may ask the user for
    // a password. A null file ends in a message and false, leaving the page unfilled.
    FController->SourceFile(error, source);
    if (!source) {
        MessageOpenTableError(FController->SourceDatabaseName(), FController->SourceTableName(), error);
        return false;
    }
    const IGrfSystemInfoPtr info = source->GetSystemInfo();
    if (!TGrfWizard::FillKinds(*trvSelectedKinds, info.get(), FController->GetSelectedKinds()))
        return false;
    auto levels = NewMapObject<TObjLevels>();
    // The level table is stored in the file as an object of its own kind with the remaining
    // identifier parts 0. If it cannot be read there are no levels to offer, and the page is
    // refused.
    if (!source->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels)) {
        MessageInfo(TGrfWizard::MsgNoLevels);
        return false;
    }
    FillLevels(*levels, info.get(), FController->GetSelectedLevels());
    const QString session = FController->SourceSessionName();
    const QString database = FController->SourceDatabaseName();
    // Styles are looked up in the source's database, not in the source table, so they depend on
    // what lies beside it. When the table is missing the box is also unchecked, and saving the
    // page then stores false in the controller.
    const bool styles = tableExists(session, database, TImportGrfToGrfController::StylesTable);
    chbApplyStyle->setEnabled(styles);
    chbApplyStyle->setChecked(styles && FController->GetApplyStyle());
    // Documents are expected in a table named after the source: for "Mesto" it is "Mesto_Doc".
    const bool documents = tableExists(session, database, FController->SourceTableName() + QStringLiteral("_Doc"));
    chbImportDocuments->setEnabled(documents);
    chbImportDocuments->setChecked(documents && FController->GetImportDocuments());
    ThemeEdi->clear();
    // FThemes runs parallel to the combo box: entry i holds the number of the theme shown at index
    // i. Both are cleared and filled together, and SaveOptions relies on that match.
    FThemes.clear();
    auto themes = NewMapObject<TObjStyleThemes>();
    FSourceTheme = themes;
    if (source->ObjectRead(TGrfIdt::Make(themes->GetIdt().Kind, 0, 0, 0), themes))
        for (int i = 0; i < themes->ThemeCount(); ++i) {
            const TGrfThemeRec t = themes->GetThemeRec(i);
            FThemes << t.Number;
            ThemeEdi->addItem(QString::number(t.Number) + u' ' + t.Name);
        }
    // With no themes read, the index is -1, and SaveOptions then leaves the controller's theme
    // untouched.
    ThemeEdi->setCurrentIndex(FThemes.isEmpty() ? -1 : 0);
    ThemeEdi->setEnabled(styles);
    return true;
}

// Page 1 is the one that can fail here; its false comes from loadParametersPage. SkipPage is left
// as the caller set it.
bool TfrmImportGrfToRef::LoadOptions(int PageIndex, bool& SkipPage)
{
    (void)SkipPage;
    switch (PageIndex) {
    case 0:
        TGrfWizard::ShowSource(*cmbSourceConnectionType, *cbeSourceFileName, FController->GetSourceConnectionType(),
                               FController->GetSourceFileName(), FLastConnectionIndex);
        return true;
    case 1:
        return loadParametersPage();
    case 2: {
        Destination.FileName->setText(FController->GetDestTableName());
        // Must follow setText, because the existence check uses the name just put into the edit.
        Destination.Clear->setEnabled(RefImportDestExists(Destination.FileName->text()));
        Destination.Clear->setChecked(FController->GetClearDestFile());
        // Needed even though toggled is connected: setChecked emits nothing when the check mark
        // does not change, while the enabled state may have.
        UpdateCollisionControls();
        // A policy other than the three named ones falls back to asking at each collision.
        const TTriStateCollision policy = FController->GetGlobalCollision();
        (policy == gcsOverwriteAll ? rbtOverwriteAll
         : policy == gcsSkipAll    ? rbtSkipAll
         : policy == gcsInsertAll  ? rbtRenumberAll
                                   : rbtRequest)
            ->setChecked(true);
        return true;
    }
    default:
        return true;
    }
}

// Stores the page's values in the controller whether the user goes forward or back. On pages 0 and
// 1 the checks apply just to going forward, so an incomplete page can still be left backwards.
bool TfrmImportGrfToRef::SaveOptions(int PageIndex, bool GoForward)
{
    switch (PageIndex) {
    case 0: {
        const bool local = cmbSourceConnectionType->currentIndex() == 0;
        FController->SetSourceConnectionType(local ? ctLocalServer : ctTCP);
        FController->SetSourceFileName(cbeSourceFileName->text());
        FController->SetSourcePassword(FSourcePassword);
        // The session, database and table names are asked of the controller after the setters
        // above, so that they describe the source just entered.
        return !GoForward ||
               TGrfWizard::SourceChosen(local, cbeSourceFileName->text(), FController->SourceSessionName(),
                                        FController->SourceDatabaseName(), FController->SourceTableName());
    }
    case 1: {
        const TDroKinds kinds = TGrfWizard::CheckedKinds(*trvSelectedKinds);
        QList<uint16_t> levels;
        // Group rows are left out by their number 0, and a level number that occurs in several
        // rows is taken once: checked rows 0, 12, 12 and 30 give 12 and 30.
        for (const TShownLevel& l : LevelNodes())
            if (l.Checked && l.Node.Number != 0 && !levels.contains(l.Node.Number))
                levels << l.Node.Number;
        FController->SetSelectedKinds(kinds);
        FController->SetSelectedLevels(levels);
        FController->SetApplyStyle(chbApplyStyle->isChecked());
        // The bounds check covers index -1 of an empty combo box. With FThemes holding 1, 4 and 9,
        // index 2 stores theme 9.
        if (ThemeEdi->currentIndex() >= 0 && ThemeEdi->currentIndex() < FThemes.size())
            FController->SetTheme(FThemes[ThemeEdi->currentIndex()]);
        FController->SetImportDocuments(chbImportDocuments->isChecked());
        // Comes after the setters, so a refused step has already replaced the controller's
        // selection with the empty one.
        if (GoForward && kinds.IsEmpty()) {
            MessageWarning(TGrfWizard::MsgNoKinds);
            return false;
        }
        if (GoForward && levels.isEmpty()) {
            MessageWarning(TGrfWizard::MsgNoLevelChecked);
            return false;
        }
        return true;
    }
    case 2:
        FController->SetGlobalCollision(rbtOverwriteAll->isChecked() ? gcsOverwriteAll
                                        : rbtSkipAll->isChecked()    ? gcsSkipAll
                                        : rbtRenumberAll->isChecked() ? gcsInsertAll
                                                                      : gcsRequest);
        // The policy is stored before the destination is checked, so it is kept even if
        // SaveDestination returns false.
        return SaveDestination(GoForward);
    default:
        return true;
    }
}

// Must be called before the wizard can be created by its registered name; ClassName is also the
// object name set in the constructor.
void TfrmImportGrfToRef::Register()
{
    RegisterWizard<TfrmImportGrfToRef>(ClassName, "Grf");
}
