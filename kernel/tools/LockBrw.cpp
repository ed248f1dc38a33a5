/*
 * Builds a browser form over the lock table and limits it to the rows of one graphic table, first
 * by an index range and then by a named filter. Open has to succeed before the form is shown,
 * since it fixes the database and table names, the range and the condition that the later commands
 * reuse. Rows are turned into identifiers by RecordIdt; the check boxes, the computed columns and
 * the tool bar commands go through it. Check marks are not kept in the form: they are read from
 * the layer's selection set and refreshed after a change to it. Commands started by the user run
 * inside Guarded, which shows a raised Exception instead of passing it on to Qt.
 */
#include "kernel/tools/LockBrw.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/browsers/gui/FilterWizardDlg.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/server/LockFile.h"
#include "platform/engine/SqlLiterals.h"

#include <QMenu>
#include <QToolBar>

namespace {

// The images of the shared strip.
constexpr int ImgUnlock = 253;
constexpr int ImgFind = 42;

// The fields of the lock table by position.
constexpr int fldTableName = 0;
// Positions 1 to 4 make up the identifier that RecordIdt assembles. RangeApply lists its bounds in
// the same order, after the table name.
constexpr int fldKind = 1;
constexpr int fldLevel = 2;
constexpr int fldSpecif = 3;
constexpr int fldNumber = 4;

// Open makes this index active and RangeApply compares against the same name, so the two have to
// change together.
const QString IdtIndex = QStringLiteral("Idt");
const QString TableFilterName = QStringLiteral("TableName");

// A missing map, administration or rights service answers false, so a right that cannot be looked
// up counts as not held.
bool UserHasRight(const QString& Name)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Name);
}

// Null when the map or its database tools are absent; the caller has to test it before releasing
// anything.
ILockMgrPtr Locks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

// The text goes in as an argument and not as the format, so a percent sign in a lock message or an
// object name is not read as a placeholder.
void Warning(const QString& Text) { MessageWarningFmt(QStringLiteral("%s"), {Text}); }

// Nothing may leave a slot: what a command raises is shown where it ran.
void Guarded(const std::function<void()>& Run)
{
    try {
        Run();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TLockBrw"));
    }
}

} // namespace

TLockBrw::TLockBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("LockBrw"));
    setWindowTitle(QStringLiteral("Zamknuté objekty"));
    setMinimumSize(262, 196);
    resize(524, 401);

    Toolbar->addSeparator();
    UnlockBtn = Toolbar->addAction(QStringLiteral("Odemknout grafický objekt"));
    UnlockBtn->setObjectName(QStringLiteral("UnlockBtn"));
    UnlockBtn->setToolTip(UnlockBtn->text());
    SetActionImage(UnlockBtn, ImgUnlock);
    FindBtn = Toolbar->addAction(QStringLiteral("Vyhledá objekt v mapě"));
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setToolTip(FindBtn->text());
    SetActionImage(FindBtn, ImgFind);
    connect(UnlockBtn, &QAction::triggered, this, [this] { Guarded([this] { UnlockBtnClick(); }); });
    connect(FindBtn, &QAction::triggered, this, [this] { Guarded([this] { FindBtnClick(); }); });

    SelectMnu = new QMenu(this);
    SelectMnu->setObjectName(QStringLiteral("SelectMnu"));
    const auto item = [this](const char* Name, const QString& Caption, const QKeySequence& Key) {
        QAction* a = SelectMnu->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        a->setShortcut(Key);
        // The action is added to the browser as well as to the menu: with this context its keys
        // work while the browser or a child of it has the focus, without the menu being open.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        IdaBrowser->addAction(a);
        return a;
    };
    SelectAllMnu = item("SelectAllMnu", QStringLiteral("Vybrat vše"), QKeySequence(Qt::CTRL | Qt::Key_A));
    InvertAllMnu = item("InvertAllMnu", QStringLiteral("Invertovat výběr"), QKeySequence(Qt::CTRL | Qt::Key_B));
    DeselectAllMnu = item("DeselectAllMnu", QStringLiteral("Vyprázdnit výběr "), QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(SelectAllMnu, &QAction::triggered, this, [this] { Guarded([this] { SelectAllMnuClick(); }); });
    connect(InvertAllMnu, &QAction::triggered, this, [this] { Guarded([this] { InvertAllMnuClick(); }); });
    connect(DeselectAllMnu, &QAction::triggered, this, [this] { Guarded([this] { DeselectAllMnuClick(); }); });
    IdaBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports this position in viewport coordinates, so it is mapped from the
    // viewport and not from the browser itself.
    connect(IdaBrowser, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        if (!FSelectMode)
            SelectMnu->popup(IdaBrowser->viewport()->mapToGlobal(At));
    });

    BindRowChecks([this](const void* Rec) { return Selected(Rec); });
    // A click on a check box edits the selection set. The record is reread from the node, because
    // the handler is given the node alone.
    IdaBrowser->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) {
        const IidaDataSourcePtr source = IdaBrowser->DataSource();
        const std::shared_ptr<ISelectFile> sel = Selection();
        if (FSelectMode || !source || !sel)
            return;
        TidaRecordBuffer rec(source);
        if (!IdaBrowser->GetRecord(Node, rec.Data()))
            return;
        const TGrfIdt idt = RecordIdt(rec.Data());
        sel->Invert(idt);
        // The mark is taken from the set after the change and not from the click: an object that
        // was in the set is removed by Invert, Exists then answers false and the box ends
        // unchecked.
        Node->CheckState = sel->Exists(idt) ? csCheckedNormal : csUncheckedNormal;
        IdaBrowser->RefreshNode(Node);
    };
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { Guarded([this] { FindBtnClick(); }); });
}

TLockBrw::~TLockBrw()
{
    // The count's worker calls this form's range: it ends before the form does.
    BrowserCounterStop(FRecordCounterId);
    FRecordCounterId = 0;
    // FFile is null when Open had no layer or could not open the table.
    if (FFile)
        FFile->Close();
}

void TLockBrw::Register()
{
    // The creator answers true as soon as Execute returns, also when Open failed and no list was
    // shown.
    RegisterClassCreator(QStringLiteral("TLockBrw"), [](QVariantMap&) {
        Execute();
        return true;
    });
}

void TLockBrw::Execute()
{
    // The form lives on the stack, so its destructor stops the count and closes the lock file when
    // the browsing ends. InternalExecute takes its data source from FFile, which is set once Open
    // has answered true.
    TLockBrw form;
    if (!form.Open())
        return;
    form.InternalExecute(form.FFile->GetDataSource(), TLockFile::Wizards(), QStringLiteral("LockBrw"), QString(),
                         QStringLiteral("zámky objektů"));
}

// Specif and number start at the negated int maximum, so negative values lie inside the range too.
TGrfIdt TLockBrw::MinIdt() { return TGrfIdt::Make(0, 0, -2147483647, -2147483647); }

// 255 and 65535 are the largest values of the uint8_t and uint16_t that RecordIdt narrows kind and
// level to.
TGrfIdt TLockBrw::MaxIdt() { return TGrfIdt::Make(255, 65535, 2147483647, 2147483647); }

QString TLockBrw::TableCondition(const QString& TableName)
{
    return u'(' + SqlLikeNoCase(QStringLiteral("TableName"), SqlLikeLiteral(TableName)) + u')';
}

bool TLockBrw::Open()
{
    const std::shared_ptr<ILayerGRF> layer = Layer();
    if (layer) {
        FDatabaseName = layer->ActiveDatabaseName();
        FTableName = layer->ActiveTableName();
    }
    TIdaError error;
    // A missing layer is treated like a failed opening: both leave the source null and end in the
    // one message below.
    FFile = layer ? TLockFile::Open(FDatabaseName, cLocksTable, error) : nullptr;
    const IidaDataSourcePtr source = FFile ? FFile->GetDataSource() : nullptr;
    if (!source) {
        MessageError(QStringLiteral("Chyba při otevření souboru zámků"));
        return false;
    }
    // Expired locks are cleared before the range and the filter are set, so the list starts
    // without them.
    FFile->ClearExpired();
    // The index has to be active before the next call, because RangeApply does nothing under
    // another index.
    source->SetActiveIndex(IdtIndex);
    RangeApply(source);
    // The uncompiled text is kept in the member, since SelectionCondition joins it with the
    // browser's own filter later. The source receives the compiled form.
    FGlobalFilter = TableCondition(FTableName);
    QString compiled;
    QString message;
    if (TFilterWizardDlg::FilterPrecompile(FGlobalFilter, compiled, message))
        source->FilterApply(TableFilterName, compiled);
    TStringTreeOptions& options = IdaBrowser->TreeOptions();
    options.SetMiscOptions(options.MiscOptions() + toCheckSupport);
    return true;
}

void TLockBrw::RangeApply(const IidaDataSourcePtr& DataSource)
{
    // Called from the counter's worker too: only the source given is touched.
    if (!DataSource || DataSource->GetActiveIndex().compare(IdtIndex, Qt::CaseInsensitive) != 0)
        return;
    const TGrfIdt a = MinIdt();
    const TGrfIdt b = MaxIdt();
    // Both bounds begin with the same table name, so only the identifier varies between them.
    // FTableName is written in Open, before the first range, and not changed afterwards, which
    // lets the counter's worker read it.
    DataSource->RangeApplyF({FTableName, int(a.Kind), int(a.Level), a.Specif, a.Number},
                            {FTableName, int(b.Kind), int(b.Level), b.Specif, b.Number});
}

void TLockBrw::FormShow()
{
    TBrowserDlg::FormShow();
    FSelectColumn = -1;
    if (!FSelectMode) {
        const TWizardFields& wizards = IdaBrowser->Wizards();
        for (int i = 0; i < wizards.size(); ++i)
            if (wizards[i].Name == QLatin1String("Select"))
                FSelectColumn = i;
        // The main column is moved only if a "Select" field was found; otherwise FSelectColumn
        // stays -1 and the header keeps its setting.
        if (FSelectColumn >= 0)
            IdaBrowser->Header().SetMainColumn(FSelectColumn);
    }
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + FTableName);
    RefreshChecks();
    UpdateControls();
}

// Without a record or a data source the answer is a default identifier, so callers need no null
// test of their own.
TGrfIdt TLockBrw::RecordIdt(const void* Rec) const
{
    if (!Rec || !FDataSource)
        return TGrfIdt();
    IidaDataSource& s = *FDataSource;
    return TGrfIdt::Make(uint8_t(s.GetTrueValue(Rec, fldKind).toUInt()),
                         uint16_t(s.GetTrueValue(Rec, fldLevel).toUInt()), s.GetTrueValue(Rec, fldSpecif).toInt(),
                         s.GetTrueValue(Rec, fldNumber).toInt());
}

void TLockBrw::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // The base class fills the value first; the two names handled below then replace it, and other
    // fields keep what the base gave.
    TBrowserDlg::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (!Rec || !FDataSource)
        return;
    if (FieldName.compare(QLatin1String("Select"), Qt::CaseInsensitive) == 0) {
        Value = Selected(Rec);
    } else if (FieldName.compare(QLatin1String("ObjName"), Qt::CaseInsensitive) == 0) {
        const std::shared_ptr<ILayerGRF> layer = Layer();
        // The table name comes from the record itself, and the object's name from the layer.
        // Without a layer the column is empty.
        Value = layer ? layer->ObjectName(FDataSource->GetTrueValue(Rec, fldTableName).toString(), RecordIdt(Rec))
                      : QString();
    }
}

std::shared_ptr<ILayerGRF> TLockBrw::Layer() const
{
    // The layer is looked up at each call and not stored, so the result follows the current map.
    // Null without a map or its layers.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

std::shared_ptr<ISelectFile> TLockBrw::Selection() const
{
    const std::shared_ptr<ILayerGRF> layer = Layer();
    return layer ? layer->SelectFile() : nullptr;
}

// Idt is written only when the answer is true; on false the caller's value is untouched.
bool TLockBrw::CurrentIdt(TGrfIdt& Idt)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return false;
    TidaRecordBuffer rec(source);
    if (!IdaBrowser->GetSelected(rec.Data()))
        return false;
    Idt = RecordIdt(rec.Data());
    return true;
}

void TLockBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    // UnlockBtn is null until the constructor has added it, and an update before that point has no
    // buttons to set.
    if (!UnlockBtn)
        return;
    UnlockBtn->setVisible(!FSelectMode);
    TGrfIdt idt;
    if (!CurrentIdt(idt)) {
        UnlockBtn->setEnabled(false);
        FindBtn->setEnabled(false);
        return;
    }
    FindBtn->setEnabled(true);
    const std::shared_ptr<ILayerGRF> layer = Layer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    QString reason;
    // Unlocking needs both the action permitted on the object's level and access to the file for
    // it. The reason for a refusal is not shown here.
    UnlockBtn->setEnabled(app && app->GetActionLevelPermited(dbaUnlock, idt.Level) &&
                          app->FileAccessAction(FTableName, idt.Level, dbaUnlock, reason));
}

void TLockBrw::RefreshChecks()
{
    if (FSelectMode)
        return;
    SetRowChecks(false, [this](const void* Rec) { return Selected(Rec); });
}

bool TLockBrw::Selected(const void* Rec) const
{
    const std::shared_ptr<ISelectFile> sel = Selection();
    return sel && sel->Exists(RecordIdt(Rec));
}

// ---------------------------------------------------------------- commands

void TLockBrw::UnlockBtnClick()
{
    TGrfIdt idt;
    if (!CurrentIdt(idt))
        return;
    const std::shared_ptr<ILayerGRF> layer = Layer();
    // Without a layer to name the object, the question shows its identifier as text.
    const QString name = layer ? layer->ObjectName(FTableName, idt) : GrfIdtToStr(idt);
    if (!MessageQuestionFmt(QStringLiteral("%s"), {QString(QStringLiteral("Odemknout objekt ") + name + u'?')}))
        return;
    const ILockMgrPtr locks = Locks();
    if (!locks)
        return;
    // This right is passed on to the release, which thereby learns whether locks of all users may
    // be released.
    const bool allUsers = UserHasRight(JoinPath({QStringLiteral("Brw"), QStringLiteral("GrfLock"),
                                                 QStringLiteral("UnlockAllUsers")}));
    // Declared outside the block so that the result outlives the archived change, which is closed
    // before any message is shown.
    bool released = false;
    {
        // The change closes also when the release raises.
        const TGrfAppArchiveChange change(QStringLiteral("odemčení objektu"), FDatabaseName);
        released = locks->ReleasePermanent(FDatabaseName, FTableName, idt, allUsers);
    }
    if (!released && !locks->LastMsg().isEmpty())
        Warning(locks->LastMsg());
    // The rows and their count are read again also after a refused release, so the list shows the
    // present state of the table.
    IdaBrowser->RereadRecords();
    RestartRecordCounter();
    UpdateControls();
}

void TLockBrw::FindBtnClick()
{
    TGrfIdt idt;
    if (!CurrentIdt(idt))
        return;
    const std::shared_ptr<ILayerGRF> layer = Layer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    // Existence is asked before reading. A missing file, a missing object and an object that is no
    // IGrfObject all end as null and give the same warning.
    const IGrfObjectPtr obj =
        file && file->ObjectExists(idt) ? std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(idt)) : nullptr;
    if (!obj) {
        Warning(QStringLiteral("Objekt ") + GrfIdtToStr(idt) + QStringLiteral(" nenalezen"));
        return;
    }
    if (auto* search = dynamic_cast<ILocalizationSearch*>(Map ? Map->GetLocalization().get() : nullptr))
        search->Localize(obj);
    // The list closes after the search, also when there is no localization service to show the
    // object.
    reject();
}

QString TLockBrw::SelectionCondition() const
{
    if (FFilterIda.isEmpty())
        return FGlobalFilter;
    // The parentheses keep an "or" in the browser's filter from escaping the table condition: "A=1
    // or B=2" becomes "(A=1 or B=2)and((...))". Without them "and" would bind to B=2 alone, and
    // locks of other tables with A=1 would match.
    return u'(' + FFilterIda + QStringLiteral(")and(") + FGlobalFilter + u')';
}

void TLockBrw::SelectAllMnuClick()
{
    // The set is given the lock table's name and the condition, not a list of rows, so the
    // condition has to describe the same rows as the browser shows.
    if (const std::shared_ptr<ISelectFile> sel = Selection())
        sel->InsertAll(FDataSource->GetFullName(), SelectionCondition());
    // This change bypassed the check box handler, so the rows are redrawn and their marks read
    // from the set again.
    IdaBrowser->RefreshRecords();
    RefreshChecks();
}

void TLockBrw::InvertAllMnuClick()
{
    if (const std::shared_ptr<ISelectFile> sel = Selection())
        sel->InvertAll(FDataSource->GetFullName(), SelectionCondition());
    IdaBrowser->RefreshRecords();
    RefreshChecks();
}

void TLockBrw::DeselectAllMnuClick()
{
    // The condition is passed here too: the deletion is meant for the objects of the rows shown
    // and not for the whole selection set.
    if (const std::shared_ptr<ISelectFile> sel = Selection())
        sel->DeleteAll(FDataSource->GetFullName(), SelectionCondition());
    IdaBrowser->RefreshRecords();
    RefreshChecks();
}
