/*
 * Holds the shared pieces from which the event register's record dialogs and browsers are built.
 * The free functions reach the application's managers through the global Map, and nearly all of
 * them accept a null there and fall back to a default. The browser helpers build on one another:
 * ShownObjectsToSelection collects its objects through ReadShownRecords, which works on a
 * duplicate of the grid. The widget groups connect little themselves: TOperationFields leaves it
 * to the dialog to call LevelRule after a change of level and LinkageRule after a change of the
 * binding. Widgets belong to their Qt parents, so the pointers kept in the structs live no longer
 * than the dialog.
 */
#include "kernel/registers/gui/WCEDlgParts.h"
#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/base/gui/ScreenCursor.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/CompanyFormParts.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/registers/gui/WCEFirmBrw.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/registers/WCERegisterFile.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include <QCheckBox>
#include <QSignalBlocker>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QAction>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace companyform;

namespace wcedlg {

namespace {

// The image of a button that only closes.
constexpr int CloseImage = 3;

// A time of 0 stands for "not stamped yet" and gives an empty text, so that it is not shown as a
// real date. StampConfirmed tests the creation time for the same 0.
QString StampText(TDateTime Time)
{
    return Time != 0 ? DateTimeToStr(Time) : QString();
}

TcrEdit* ReadOnlyEdit(const char* Name, QWidget* Parent)
{
    auto* e = new TcrEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetReadOnly(true);
    return e;
}

} // namespace

// A null at any step of the chain leaves rights null, and the first half of the condition then
// answers true before HasRight is called on it.
bool HasRight(const char* Operation)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return !rights ||
           rights->HasRight(JoinPath({QStringLiteral("Brw"), QStringLiteral("WCE"), QString::fromLatin1(Operation)}));
}

// Null without a map or a tools manager. Callers have to test it; UnderRecordLock takes null as
// "no locking" and runs its body all the same.
ILockMgrPtr Locks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

bool IgnoreOwnLock()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf && grf->IgnoreOwnLock();
}

// Empty when there is no Asc manager, so a caller must be ready for a database without a name.
QString ApplicationDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltGrf) : QString();
}

// The text goes in as the argument of "%s" and not as the format itself. A message holding a
// percent sign, such as a file name with "%d" in it, is therefore printed as it stands. Fail does
// the same.
void Warn(const QString& Text)
{
    MessageWarningFmt(QStringLiteral("%s"), {Text});
}

void Fail(const QString& Text)
{
    MessageErrorFmt(QStringLiteral("%s"), {Text});
}

// Owner is both the parent of the action and the context of the connection: the action is deleted
// with it, and Click is not called once Owner is gone, so Click may capture Owner. Hint is read as
// UTF-8 and serves as both text and tool tip, while Name must be Latin-1.
QAction* AddToolItem(QToolBar* Bar, QObject* Owner, const char* Name, const char* Hint, std::function<void()> Click)
{
    auto* action = new QAction(QString::fromUtf8(Hint), Owner);
    action->setObjectName(QLatin1String(Name));
    action->setToolTip(QString::fromUtf8(Hint));
    Bar->addAction(action);
    QObject::connect(action, &QAction::triggered, Owner, std::move(Click));
    return action;
}

void UnderRecordLock(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt, const QString& Text,
                     const std::function<void()>& Body)
{
    const ILockMgrPtr locks = Locks();
    // Without a lock manager the condition is false and Body runs unlocked. A refused lock ends
    // here, before the guard below exists, so a lock that was not obtained is not released.
    if (locks && !locks->Acquire(DatabaseName, TableName, Idt, QStringLiteral("editace"), IgnoreOwnLock())) {
        Warn(Text + locks->LastMsg());
        return;
    }
    // The guard runs on a normal return and also when Body throws. It captures by reference, which
    // holds because it is destroyed before the locals and parameters it uses.
    const auto release = qScopeGuard([&] {
        if (locks && !locks->Release(DatabaseName, TableName, Idt))
            Fail(Text + locks->LastMsg());
    });
    Body();
}

bool ReadShownRecords(const IidaDataSourcePtr& Grid, const QString& Filter,
                      const std::function<void(const IidaDataSourcePtr&)>& Range, TProgressMode Progress,
                      const QString& Caption, const std::function<void(void*)>& Proc, TReadResult* Result)
{
    // Set before anything can fail, so that the early return for a filter that does not compile
    // leaves the caller an error and not an old value.
    if (Result)
        *Result = lrError;
    static const QString AllFilter = QStringLiteral("_AAA");
    const TScreenCursorScope cursor(crHourGlass);
    // The range and the filter go on this duplicate, not on the browser's own source. It is given
    // the grid's active index before Range is called, so that Range finds the index the browser
    // shows.
    const IidaDataSourcePtr source = Grid->Duplicate();
    source->SetActiveIndex(Grid->GetActiveIndex());
    Range(source);
    QString compiled;
    QString error;
    if (!Filter.isEmpty()) {
        if (!TFilterWizard::FilterPrecompile(Filter, compiled, error)) {
            Fail(error);
            return false;
        }
        source->FilterApply(AllFilter, compiled);
    }
    // Declared after source and compiled, so it is destroyed before them and can still use both.
    // With no user filter compiled stays empty and there is nothing to remove.
    const auto removeFilter = qScopeGuard([&] {
        if (!compiled.isEmpty())
            source->FilterRemove(AllFilter);
    });
    // From here on the function returns true however the reading ends; a caller that has to know
    // whether it ran to the end must pass Result.
    const TReadResult read = TIdaFile::ReadRecords(Progress, Caption, source, QString(), false, rdForward, Proc);
    if (Result)
        *Result = read;
    return true;
}

// There are two ways to get false: without a layer or a work file it returns silently, and only an
// object that cannot be found or read shows the error. True means the object was read; without a
// localization service the map does not move.
bool ShowObjectInMap(const TGrfIdt& Idt)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? std::dynamic_pointer_cast<IGrfFile>(layer->WorkFile(true)) : nullptr;
    if (!file)
        return false;
    const IGrfObjectPtr obj =
        file->ObjectExists(Idt) ? std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(Idt)) : nullptr;
    if (!obj) {
        Fail(QStringLiteral("Objekt ") + GrfIdtToStr(Idt) + QStringLiteral(" nenalezen"));
        return false;
    }
    if (auto* search = dynamic_cast<ILocalizationSearch*>(Map ? Map->GetLocalization().get() : nullptr))
        search->Localize(obj);
    return true;
}

void ShownObjectsToSelection(const IidaDataSourcePtr& Grid, const QString& Filter,
                             const std::function<void(const IidaDataSourcePtr&)>& Range, const QString& Caption,
                             const QString& QuestionKey, const std::function<TGrfIdt(void*)>& IdtOf)
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || !Grid)
        return;
    const std::shared_ptr<TSelectFile> set = TSelectFile::Create();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // The set is tied to the session and the work file's table before any identifier goes in.
    // Without a database manager the session name is empty.
    set->Assign(ida ? ida->GetDefaultSession() : QString(), layer->WorkDatabaseName(), layer->WorkTableName(),
                layer->WorkPassword(), true);
    if (!ReadShownRecords(Grid, Filter, Range, pmProgress, Caption, [&](void* Rec) { set->Insert(IdtOf(Rec), 1.0); }))
        return;
    // Taken from the set after the reading. With 0 no question is asked and the layer keeps the
    // selection it had, as it does when the user answers No.
    const int count = set->Count();
    if (count > 0 && ShowOptionalQuestion(QuestionKey,
                                          QStringLiteral("Nalezeno ") + QString::number(count) +
                                              QStringLiteral(" objektů. Ustavit je jako nový výběr?"),
                                          true)) {
        // The layer gets the set first and the controls are refreshed after it, so that they draw
        // the new selection.
        layer->SetSelectFile(set);
        if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
            gui->RefreshControls();
    }
}

// The page is made without a parent; addTab hands it to the tab widget, which then owns it
// together with the memo. Page is an output and whatever it held before is overwritten.
TcrMemo* AddCommentPage(QTabWidget* Pages, QWidget*& Page)
{
    Page = new QWidget;
    Page->setObjectName(QStringLiteral("tsComment"));
    Pages->addTab(Page, QStringLiteral("Poznámka"));
    auto* memo = new TcrMemo(Page);
    memo->setObjectName(QStringLiteral("memComment"));
    (new QVBoxLayout(Page))->addWidget(memo);
    return memo;
}

// The returned struct is a plain set of pointers into the page that Pages owns, so it may be
// copied but not used after the tabs are gone. The stretch on the empty row 4 takes the spare
// height and keeps rows 0 to 3 together at the top.
THistoryPage AddHistoryPage(QTabWidget* Pages)
{
    THistoryPage h;
    h.Page = new QWidget;
    h.Page->setObjectName(QStringLiteral("tsHistory"));
    Pages->addTab(h.Page, QStringLiteral("Historie"));
    auto* grid = new QGridLayout(h.Page);
    h.ZalozeniEdi = ReadOnlyEdit("ZalozeniEdi", h.Page);
    h.ZalozeniDat = ReadOnlyEdit("ZalozeniDat", h.Page);
    h.ZmenaEdi = ReadOnlyEdit("ZmenaEdi", h.Page);
    h.ZmenaDat = ReadOnlyEdit("ZmenaDat", h.Page);
    AddLabel(grid, QStringLiteral("Založil"), 0, 0, h.ZalozeniEdi);
    grid->addWidget(h.ZalozeniEdi, 0, 1);
    AddLabel(grid, QStringLiteral("Datum založení"), 1, 0, h.ZalozeniDat);
    grid->addWidget(h.ZalozeniDat, 1, 1);
    AddLabel(grid, QStringLiteral("Změnil"), 2, 0, h.ZmenaEdi);
    grid->addWidget(h.ZmenaEdi, 2, 1);
    AddLabel(grid, QStringLiteral("Datum změny"), 3, 0, h.ZmenaDat);
    grid->addWidget(h.ZmenaDat, 3, 1);
    grid->setRowStretch(4, 1);
    return h;
}

void THistoryPage::Fill(const THistoryRec& History) const
{
    ZalozeniEdi->setText(UserNameOf(History.CreationUser));
    ZalozeniDat->setText(StampText(History.CreationTime));
    ZmenaEdi->setText(UserNameOf(History.UpdateUser));
    ZmenaDat->setText(StampText(History.UpdateTime));
}

// The creation time alone decides whether the record is new. A record with CreationTime 0 gets the
// user and time in both pairs; confirmed again later, it has only its update pair changed. Without
// administration the user is 0.
void StampConfirmed(THistoryRec& History)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const uint32_t user = admin ? admin->GetActiveUserRec().Common.UserID : 0;
    // Read once, so that a new record carries exactly the same time as its creation and its
    // change.
    const TDateTime now = Now();
    History.UpdateUser = user;
    History.UpdateTime = now;
    if (History.CreationTime == 0) {
        History.CreationUser = user;
        History.CreationTime = now;
    }
}

// The casts pick the gentler read-only state where the control has one; a widget that is none of
// the three, such as a plain button, is disabled. Inputs must hold no null pointer, because a null
// fails all three casts and reaches the last branch.
void SetReadOnly(const QList<QWidget*>& Inputs)
{
    for (QWidget* w : Inputs) {
        if (auto* e = dynamic_cast<TcrCustomEdit*>(w))
            e->SetReadOnly(true);
        else if (auto* c = dynamic_cast<TcrCustomComboBox*>(w))
            c->SetReadOnly(true);
        else if (auto* m = dynamic_cast<TcrMemo*>(w))
            m->SetReadOnly(true);
        else
            w->setEnabled(false);
    }
}

void ShowModeButtons(QPushButton* OKBtn, QPushButton* CancelBtn)
{
    OKBtn->setVisible(false);
    CancelBtn->setText(QStringLiteral("Zavřít"));
    // The picture is optional: without loaded resources, or with a list too short to hold index 3,
    // the button keeps its text only.
    const TBtnImageList* list = AplikRes() ? &AplikRes()->ImagesGUI : nullptr;
    if (list && list->Loaded() && CloseImage < list->ImageCount())
        CancelBtn->setIcon(list->GetIcon(CloseImage));
}

// Without an Asc manager the answer is true. Otherwise the query must succeed and also report the
// table as not synchronised; if it fails, the answer is false and the error text is dropped.
bool LocalNumbering(const QString& DatabaseName, const QString& TableName)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    bool synchronised = false;
    QString error;
    return !asc || (asc->SyncTableExists(DatabaseName, TableName, synchronised, error) && !synchronised);
}

int32_t ClockNumber()
{
    // The mask clears the top bit, so the number fits a non-negative int32_t: 0x80000005 becomes
    // 5. The result lies between 0 and 2147483647, the same range as the firm identifier field
    // accepts.
    return int32_t(GetUniqueNumber(0) & 0x7FFFFFFF);
}

void RecordDocuments(int32_t Id, const QString& DatabaseName, const QString& LinkTable, bool Editable,
                     const QString& Caption)
{
    // Id 0 means there is no record to hang documents on, so nothing is opened.
    if (Id == 0)
        return;
    const TGrfIdt idt = TGrfIdt::Make(0, 0, 0, Id);
    if (!Editable) {
        ExecuteBrwDocumentLink(idt, DatabaseName, DocumentSiteLocalBit, AllDocumentTypes, ltGrf, false, QString(),
                               LinkTable);
        return;
    }
    // The step has to be a named local: it then lives until the document browser below returns and
    // covers the whole edit. An unnamed temporary would end before the browser opened. Viewing
    // returns above and opens no step.
    const TWCERegisterFile::TArchiveStep step(Caption, DatabaseName);
    ExecuteBrwDocumentLink(idt, DatabaseName, DocumentSiteLocalBit, AllDocumentTypes, ltGrf, true, QString(),
                           LinkTable);
}

// ---------------------------------------------------------------- the firm group

TFirmGroup::TFirmGroup(QWidget* Parent) : QGroupBox(QStringLiteral(" Firma "), Parent)
{
    setObjectName(QStringLiteral("gbFirma"));
    cbIdentFirmy = new TcrNumericEdit(this);
    cbIdentFirmy->setObjectName(QStringLiteral("cbIdentFirmy"));
    // The field is 64-bit, yet its limits are 0 and the largest int32_t, because the identifier is
    // kept as int32_t in FIdentFirm.
    cbIdentFirmy->SetNumberType(ntInt64);
    cbIdentFirmy->SetMinValue(0);
    cbIdentFirmy->SetMaxValue(qint64(2147483647));
    // The firm is chosen, never typed: what is typed is no checked firm.
    cbIdentFirmy->SetReadOnly(true);
    btnIdentFirmy = SelectionButton(QStringLiteral("btnIdentFirmy"), this);
    btnIdentFirmy->setToolTip(QStringLiteral("Volba firmy"));
    edNazevFirmy = ReadOnlyEdit("edNazevFirmy", this);
    InfoFirmaBtn = SelectionButton(QStringLiteral("InfoFirmaBtn"), this);
    InfoFirmaBtn->setText(QStringLiteral("i"));
    InfoFirmaBtn->setToolTip(QStringLiteral("Zobrazit informační záznam firmy"));
    InfoFirmaBtn->setEnabled(false);
    auto* grid = new QGridLayout(this);
    AddLabel(grid, QStringLiteral("Identifikátor : "), 0, 0, cbIdentFirmy);
    grid->addWidget(WithButton(cbIdentFirmy, btnIdentFirmy), 0, 1);
    AddLabel(grid, QStringLiteral("Název :"), 1, 0, edNazevFirmy);
    grid->addWidget(WithButton(edNazevFirmy, InfoFirmaBtn), 1, 1);
    connect(btnIdentFirmy, &QToolButton::clicked, this, [this] { PickFirm(); });
    connect(InfoFirmaBtn, &QToolButton::clicked, this, [this] { ShowInfo(); });
}

void TFirmGroup::ShowFirm(int32_t Id)
{
    FIdentFirm = Id;
    TWCEFirmRec rec;
    FFound = Id != 0 && TWCEFirmBrw::Find(Id, rec, false);
    cbIdentFirmy->SetValue(Id != 0 ? QVariant(qint64(Id)) : QVariant());
    edNazevFirmy->setText(FFound ? rec.Nazev : Id != 0 ? QStringLiteral("????") : QString());
    InfoFirmaBtn->setEnabled(FFound);
}

bool TFirmGroup::PickFirm()
{
    // The picker works on a copy, so a cancelled choice leaves the firm shown and the members
    // untouched.
    int32_t id = FIdentFirm;
    if (!TWCEFirmBrw::Vyber(id))
        return false;
    // Done before OnPicked, so that the handler already reads the new firm from Firm() and
    // Found().
    ShowFirm(id);
    if (OnPicked)
        OnPicked();
    return true;
}

void TFirmGroup::ShowInfo()
{
    // The method is public and can be called without the button, so it checks for itself that
    // there is a firm to show.
    if (FFound)
        TWCEFirmBrw::View(FIdentFirm);
}

// Only the picker is switched. Identifier and name are read-only from the constructor on, and the
// info button stays usable because it only views.
void TFirmGroup::SetReadOnly(bool Value)
{
    btnIdentFirmy->setEnabled(!Value);
}

// ---------------------------------------------------------------- the operation of a price

TOperationFields::TOperationFields(QWidget* Parent)
{
    // Parent owns all these widgets; the struct just points at them and must not be used after
    // Parent is deleted. The level list is empty until FillLevels is called, and SelectedLevel
    // gives 0 until then.
    cbLevel = new TcrComboBox(Parent);
    cbLevel->setObjectName(QStringLiteral("cbLevel"));
    cbLevel->setEditable(false);
    cisOperation = new TcrCodeBook(Parent);
    cisOperation->setObjectName(QStringLiteral("cisOperation"));
    lbOperation = new QLabel(QStringLiteral("Operace : "), Parent);
    lbOperation->setBuddy(cisOperation);
    cbLinkage = new TcrCheckBox(QStringLiteral("Vazba na číselník"), Parent);
    cbLinkage->setObjectName(QStringLiteral("cbLinkage"));
    gbCodebook = new QGroupBox(Parent);
    gbCodebook->setObjectName(QStringLiteral("gbCodebook"));
    auto* books = new QGridLayout(gbCodebook);
    edNameCodebook = new TcrEdit(gbCodebook);
    edNameCodebook->setObjectName(QStringLiteral("edNameCodebook"));
    edNameCodebook->SetMaxLength(50);
    cisValue = new TcrCodeBook(gbCodebook);
    cisValue->setObjectName(QStringLiteral("cisValue"));
    AddLabel(books, QStringLiteral("Jméno číselníku : "), 0, 0, edNameCodebook);
    books->addWidget(edNameCodebook, 0, 1);
    AddLabel(books, QStringLiteral("Hodnota číselníku :"), 1, 0, cisValue);
    books->addWidget(cisValue, 1, 1);
}

void TOperationFields::FillLevels(uint16_t Level)
{
    const tWCE_Levels& levels = WCEConfig().Levels;
    // Keeps handlers of the list quiet while it is cleared, refilled and set. As the final
    // selection is silent too, the caller has to call LevelRule itself, as ShowIdPrice does.
    const QSignalBlocker block(cbLevel);
    cbLevel->clear();
    cbLevel->addItem(QStringLiteral("nezadáno"));
    int current = 0;
    for (int i = 0; i < levels.size(); ++i) {
        cbLevel->addItem(levels[i].Name);
        // Item 0 is "nezadáno", so level i sits at item i + 1. With levels numbered 10 and 20,
        // Level 20 matches at i = 1 and selects item 2. A number that is not in the list leaves
        // item 0 selected.
        if (levels[i].Number == Level)
            current = i + 1;
    }
    cbLevel->setCurrentIndex(current);
}

// The reverse of FillLevels: item 2 reads levels[1]. The configured levels are read afresh, so
// they must keep the order they had when the list was filled. Item 0, an empty list (-1) and an
// index past the levels give 0.
uint16_t TOperationFields::SelectedLevel() const
{
    const int index = cbLevel->currentIndex();
    const tWCE_Levels& levels = WCEConfig().Levels;
    return index >= 1 && index <= levels.size() ? levels[index - 1].Number : 0;
}

void TOperationFields::LevelRule(uint8_t WCEType)
{
    // Read before the code book is switched and set again after it, so that the chosen code does
    // not depend on what the switch does to the control.
    const int64_t operation = cisOperation->Code();
    if (cbLevel->currentIndex() <= 0) {
        cbLinkage->setVisible(false);
        gbCodebook->setVisible(false);
        cisOperation->setVisible(false);
        lbOperation->setVisible(false);
        cisOperation->SetCodeBookName(QString());
        cisOperation->setEnabled(false);
        edNameCodebook->setToolTip(QString());
        return;
    }
    const uint16_t level = SelectedLevel();
    QString hint;
    LinkageCodebooksHint(level, hint);
    edNameCodebook->setToolTip(hint);
    cisOperation->setVisible(true);
    lbOperation->setVisible(true);
    cisOperation->setEnabled(true);
    cisOperation->SetCodeBookName(WCEOperationCodeBook(WCEType, level));
    cisOperation->SetCode(operation);
    const bool working = WCEType == WCETypeWorking;
    cbLinkage->setVisible(working);
    gbCodebook->setVisible(working);
    // For an operating event the binding fields are only made available; their content is left to
    // LinkageRule, which the caller runs once it has set them.
    if (working) {
        cbLinkage->setEnabled(true);
        return;
    }
    // A capital event drops its binding. LinkageRule is called directly, because a box that was
    // already unchecked sends no signal, and the name and the value's book must be cleared in that
    // case too.
    cbLinkage->setChecked(false);
    LinkageRule();
}

void TOperationFields::LinkageRule()
{
    if (!cbLinkage->isChecked()) {
        {
            // Clearing the name must not call a handler that listens to its changes, as such a
            // handler may lead back into this method.
            const QSignalBlocker block(edNameCodebook);
            edNameCodebook->clear();
        }
        edNameCodebook->setEnabled(false);
        cisValue->SetCodeBookName(QString());
        cisValue->setEnabled(false);
        return;
    }
    edNameCodebook->setEnabled(true);
    // Trimmed in the same way as in IdPrice, so the book opened here is the one whose name is
    // stored. A name of spaces only counts as empty and leaves the value disabled.
    const QString name = edNameCodebook->text().trimmed();
    cisValue->SetCodeBookName(name);
    cisValue->setEnabled(!name.isEmpty());
}

// The box decides about the binding: unchecked, the name is empty and the value 0 whatever the
// fields still hold. Level and operation are taken as they are shown, and nothing is checked here.
TWCE_IdPriceRec TOperationFields::IdPrice(int32_t Firm) const
{
    TWCE_IdPriceRec id;
    id.Firm = Firm;
    id.Level = SelectedLevel();
    id.Operation = int32_t(cisOperation->Code());
    id.Linkage = cbLinkage->isChecked();
    id.NameCodebook = id.Linkage ? edNameCodebook->text().trimmed() : QString();
    id.Value = id.Linkage ? int32_t(cisValue->Code()) : 0;
    return id;
}

void TOperationFields::ShowIdPrice(const TWCE_IdPriceRec& Id, uint8_t WCEType)
{
    FillLevels(Id.Level);
    // The order matters. The level must be selected and the code set before LevelRule, which picks
    // the book by the selected level and carries over the code it finds in the control; set later,
    // that would be the code of the record shown before.
    cisOperation->SetCode(Id.Operation);
    LevelRule(WCEType);
    // After LevelRule, which may uncheck the box itself.
    cbLinkage->setChecked(Id.Linkage);
    {
        // The name is put in silently and then LinkageRule is called once, opening the value's
        // book by that name or clearing the name when there is no binding. The value comes last,
        // when its book is already set.
        const QSignalBlocker block(edNameCodebook);
        edNameCodebook->setText(Id.NameCodebook);
    }
    LinkageRule();
    cisValue->SetCode(Id.Value);
}

// The caller owns Fields through the unique_ptr, while the widgets belong to the returned group.
// Fields must therefore not be used once the group is deleted. The button is left unconnected for
// the caller.
QGroupBox* AddOperationGroup(QWidget* Parent, std::unique_ptr<TOperationFields>& Fields, QPushButton*& SelectBtn)
{
    auto* operation = new QGroupBox(QStringLiteral(" Operace "), Parent);
    operation->setObjectName(QStringLiteral("gbOperace"));
    auto* ops = new QGridLayout(operation);
    Fields = std::make_unique<TOperationFields>(operation);
    AddLabel(ops, QStringLiteral("Vrstva :"), 0, 0, Fields->cbLevel);
    ops->addWidget(Fields->cbLevel, 0, 1);
    ops->addWidget(Fields->lbOperation, 1, 0);
    ops->addWidget(Fields->cisOperation, 1, 1);
    ops->addWidget(Fields->cbLinkage, 2, 0, 1, 2);
    ops->addWidget(Fields->gbCodebook, 3, 0, 1, 2);
    SelectBtn = new QPushButton(QStringLiteral("Volba operace"), operation);
    SelectBtn->setObjectName(QStringLiteral("SelectOperationBtn"));
    SelectBtn->setToolTip(QStringLiteral("Volba operace PKU ze seznamu"));
    ops->addWidget(SelectBtn, 4, 1);
    SetReadOnly({Fields->cbLevel, Fields->cisOperation, Fields->cbLinkage, Fields->edNameCodebook, Fields->cisValue});
    return operation;
}

// ---------------------------------------------------------------- values per slope class

TSlopeValues::TSlopeValues(QGroupBox* Group, const char* Prefix) : Box(Group)
{
    // Group must come without a layout, since the grid is installed on it here. The edits are
    // named by Prefix and a number from 1: Prefix "ed" gives "ed1", "ed2" and "ed3".
    auto* grid = new QGridLayout(Box);
    const QString captions[3] = {QStringLiteral("0 - 1:5"), QStringLiteral("1:5 - 1:2"), QStringLiteral("1:2 - 1:1")};
    for (int i = 0; i < 3; ++i) {
        auto* e = new TcrNumericEdit(Box);
        e->setObjectName(QString::fromLatin1(Prefix) + QString::number(i + 1));
        e->SetNumberType(ntFloat);
        e->SetDecimal(2);
        Edits[size_t(i)] = e;
        Labels[size_t(i)] = AddLabel(grid, captions[i], 0, i, e);
        grid->addWidget(e, 1, i);
    }
}

// The first edit stays as the single value for a level without slopes. The other two are only
// hidden and keep their content, so Values() still returns it. No method here shows them again or
// frees the fixed height.
void TSlopeValues::HideSlopes()
{
    for (int i = 0; i < 3; ++i) {
        Labels[size_t(i)]->setVisible(false);
        if (i > 0)
            Edits[size_t(i)]->setVisible(false);
    }
    Box->setFixedHeight(50);
}

// The first edit is left alone, so it can still be filled in when the slopes are off; only its
// label turns grey with the others.
void TSlopeValues::SetEnabledSlopes(bool Value)
{
    for (int i = 0; i < 3; ++i) {
        Labels[size_t(i)]->setEnabled(Value);
        if (i > 0)
            Edits[size_t(i)]->setEnabled(Value);
    }
}

void TSlopeValues::SetValues(const std::array<double, 3>& Values)
{
    for (size_t i = 0; i < 3; ++i)
        Edits[i]->SetValue(Values[i]);
}

std::array<double, 3> TSlopeValues::Values() const
{
    std::array<double, 3> v{0, 0, 0};
    // An edit without a valid number reads as 0, which the caller cannot tell from a typed zero:
    // 12.5, an invalid text and 3 give {12.5, 0, 3}.
    for (size_t i = 0; i < 3; ++i)
        v[i] = Edits[i]->IsValid() ? Edits[i]->AsDouble() : 0.0;
    return v;
}

void TSlopeValues::SetDecimals(int Decimals)
{
    for (TcrNumericEdit* e : Edits) {
        // The value is taken out before the number of places changes and put back after it, so
        // that the edit shows it again in the new format.
        const QVariant value = e->Value();
        e->SetDecimal(Decimals);
        e->SetValue(value);
    }
}

} // namespace wcedlg
