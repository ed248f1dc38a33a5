#include "kernel/registers/gui/WCEHistoryBrw.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/registers/WCEHistoryLock.h"
#include "kernel/registers/gui/WCEActions.h"
#include "kernel/registers/gui/WCEDlgParts.h"
#include "kernel/registers/gui/WCEHistoryDlg.h"
#include "kernel/registers/gui/WCESumDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using namespace wcedlg;

namespace {

const QString IndexIDate = QStringLiteral("IDate");
const QString IndexDate = QStringLiteral("Date");
const QString IndexTDate = QStringLiteral("TDate");
const QString IndexPLOP = QStringLiteral("PLOP");
const QString IndexTPLOP = QStringLiteral("TPLOP");
// 31 December 9999 23:59:59.136 and 1 January 100.
constexpr double LargestDate = 2958465.99999;
constexpr double SmallestDate = -657434;
const QString NoViewRight = QStringLiteral("Nemáte právo prohlížet provozní a kapitálové události");
const QStringList TypeItems = {QStringLiteral("Všechny události"), QStringLiteral("Provozní události"),
                               QStringLiteral("Kapitálové události")};

TWizardField* Column(TWizardFields& Wizards, const char* Name)
{
    for (TWizardField& w : Wizards)
        if (w.Name == QLatin1String(Name))
            return &w;
    return nullptr;
}

void Link(TWizardFields& Wizards, const char* Name, const QString& Index)
{
    if (TWizardField* w = Column(Wizards, Name))
        w->LinkIndex = Index;
}

void Fix(TWizardFields& Wizards, const char* Name, qint64 Value)
{
    if (TWizardField* w = Column(Wizards, Name)) {
        w->Visible = wvNever;
        w->SearchConst = QString::number(Value);
    }
}

bool Is(const QString& Index, const QString& Name)
{
    return Index.compare(Name, Qt::CaseInsensitive) == 0;
}

} // namespace

std::function<void(const QString&, const tSumLvWCE&, double)>& TWCEHistoryBrw::SumsShown()
{
    static std::function<void(const QString&, const tSumLvWCE&, double)> shown =
        [](const QString& Type, const tSumLvWCE& Sums, double Total) { TSumWCEHistoryDlg::Execute(Type, Sums, Total); };
    return shown;
}

TWCEHistoryBrw::TWCEHistoryBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("WCEHistoryBrw"));
    setWindowTitle(QStringLiteral("Historie provozních a kapitálových událostí"));
    const auto item = [this](const char* Name, const char* Hint, void (TWCEHistoryBrw::*Click)()) {
        return AddToolItem(Toolbar, this, Name, Hint, [this, Click] { (this->*Click)(); });
    };
    Toolbar->addSeparator();
    ShowBtn = item("ShowBtn", "Prohlížení záznamu", &TWCEHistoryBrw::ShowBtnClick);
    InsertBtn = item("InsertBtn", "Nový záznam", &TWCEHistoryBrw::InsertBtnClick);
    EditBtn = item("EditBtn", "Editace záznamu", &TWCEHistoryBrw::EditBtnClick);
    DeleteBtn = item("DeleteBtn", "Vymazání záznamu", &TWCEHistoryBrw::DeleteBtnClick);
    Toolbar->addSeparator();
    CenaMenu = new QMenu(this);
    CenaMenu->setObjectName(QStringLiteral("CenaMenu"));
    VsePKUBtn = CenaMenu->addAction(QStringLiteral("výpočet ceny pro všechny záznamy"));
    VsePKUBtn->setObjectName(QStringLiteral("VsePKUBtn"));
    connect(VsePKUBtn, &QAction::triggered, this, [this] { PriceSum(false); });
    JenExistujiciPKUBtn = CenaMenu->addAction(QStringLiteral("výpočet ceny jen pro existující objekty"));
    JenExistujiciPKUBtn->setObjectName(QStringLiteral("JenExistujiciPKUBtn"));
    connect(JenExistujiciPKUBtn, &QAction::triggered, this, [this] { PriceSum(true); });
    CenaBtn = new QAction(QStringLiteral("Výpočet celkové ceny"), this);
    CenaBtn->setObjectName(QStringLiteral("CenaBtn"));
    CenaBtn->setToolTip(QStringLiteral("Výpočet celkové ceny"));
    CenaBtn->setMenu(CenaMenu);
    Toolbar->addAction(CenaBtn);
    if (auto* button = qobject_cast<QToolButton*>(Toolbar->widgetForAction(CenaBtn)))
        button->setPopupMode(QToolButton::InstantPopup);
    ViewBtn = item("ViewBtn", "Vyhledání objektu v mapě", &TWCEHistoryBrw::ViewBtnClick);
    ZaraditDoSeleBtn = item("ZaraditDoSeleBtn", "Zařazení objektů s PKU do výběrového seznamu",
                            &TWCEHistoryBrw::ZaraditDoSeleBtnClick);
    TypePanel = new QWidget(this);
    TypePanel->setObjectName(QStringLiteral("TypePanel"));
    auto* row = new QHBoxLayout(TypePanel);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(new QLabel(QStringLiteral("Typ události :"), TypePanel));
    TypUdalostiBox = new QComboBox(TypePanel);
    TypUdalostiBox->setObjectName(QStringLiteral("TypUdalostiBox"));
    TypUdalostiBox->addItems(TypeItems);
    row->addWidget(TypUdalostiBox);
    Toolbar->addSeparator();
    Toolbar->addWidget(TypePanel);
    connect(TypUdalostiBox, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (FReview && isVisible())
            TypeChanged(Index);
    });
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { GridDoubleClick(); });
}

TWCEHistoryBrw::~TWCEHistoryBrw() = default;

void TWCEHistoryBrw::Register()
{
    TWCEActionEntries& entries = WCEActionEntries();
    entries.History = [](uint8_t Type, const TGrfIdt& Idt, const QString& Table, const QString& Password, bool Edit,
                         const TWCEHistoryRefs* Refs) {
        if (Refs)
            Execute(Type, Idt, Table, Password, Edit, &Refs->ValuesCodebook, &Refs->CountUnitsMeasure,
                    &Refs->UnitMeasure);
        else
            Execute(Type, Idt, Table, Password, Edit);
    };
    entries.Review = [] { Review(); };
}

// ---------------------------------------------------------------- class operations

bool TWCEHistoryBrw::Prepare(const QString& TableName, const QString& Password, bool Work)
{
    const TidaTableOpenOptions options = IdaTableChecks({ooCanCreate, ooCanRestructure});
    TIdaError error;
    FDb = Work ? TWCEHistoryFile::Open(options, error) : TWCEHistoryFile::Open(options, TableName, Password, error);
    if (FDb)
        return true;
    const ILayerGRFPtr grf = GrfLayer();
    MessageOpenError(QStringLiteral("databáze historie PKU"), grf ? grf->WorkDatabaseName() : QString(),
                     (Work && grf ? grf->WorkTableName() : TableName) + WCEHistorySuffix, error);
    return false;
}

void TWCEHistoryBrw::Execute(uint8_t aType, const TGrfIdt& aIdt, const QString& aTableName, const QString& aPassword,
                             bool Edit, const tWCE_ValuesCodebook* aValuesCodebook,
                             const TWCE_CountUnitsMeasure* aCountUnitsMeasure, const uint8_t* aUnitMeasure)
{
    Guarded("TWCEHistoryBrw",
        [&] {
            if (!HasRight("View")) {
                MessageInfo(NoViewRight);
                return false;
            }
            TWCEHistoryBrw form;
            if (!form.Prepare(aTableName, aPassword, false))
                return false;
            form.FReview = false;
            form.TypePanel->setVisible(false);
            form.FHasRefs = aValuesCodebook || aCountUnitsMeasure || aUnitMeasure;
            if (aValuesCodebook)
                form.FValuesCodebook = *aValuesCodebook;
            if (aCountUnitsMeasure)
                form.FCountUnitsMeasure = *aCountUnitsMeasure;
            if (aUnitMeasure)
                form.FUnitMeasure = *aUnitMeasure;
            TWizardFields wizards = WCEHistoryWizards();
            Link(wizards, "FinishDate", IndexIDate);
            Fix(wizards, "Type", aType);
            Fix(wizards, "Kind", aIdt.Kind);
            Fix(wizards, "Level", aIdt.Level);
            Fix(wizards, "Specif", aIdt.Specif);
            Fix(wizards, "Number", aIdt.Number);
            Link(wizards, "Order", QString());
            const QString caption = (aType == WCETypeCapital ? QStringLiteral("Historie kapitálových událostí")
                                                             : QStringLiteral("Historie provozních událostí")) +
                                    QStringLiteral("  (Id obj.: ") + GrfIdtToStr(aIdt) + u')';
            form.FIdt = aIdt;
            form.FWCEType = aType;
            form.FEdit = false;
            if (Edit) {
                const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
                const ILayerGRFPtr grf = GrfLayer();
                QString message;
                bool access = true;
                if (asc && !asc->SyncTableAccess(grf ? grf->WorkDatabaseName() : form.FDb->GetDatabaseName(),
                                                 aTableName, false, message)) {
                    Warn(message);
                    access = false;
                }
                form.FEdit = access && HasRight("EditHistory");
            }
            form.ViewBtn->setVisible(false);
            form.InternalExecute(form.Source(), wizards, QStringLiteral("WCEHistory"), QStringLiteral("WCEHistory"),
                                 caption);
            return true;
        },
        false);
}

void TWCEHistoryBrw::Review()
{
    Guarded("TWCEHistoryBrw",
        [&] {
            if (!HasRight("View")) {
                MessageInfo(NoViewRight);
                return false;
            }
            TWCEHistoryBrw form;
            if (!form.Prepare(QString(), QString(), true))
                return false;
            form.FReview = true;
            form.FEdit = false;
            form.TypePanel->setVisible(true);
            form.TypUdalostiBox->setCurrentIndex(0);
            form.ViewBtn->setVisible(true);
            form.InternalExecute(form.Source(), form.TypeColumns(0), QStringLiteral("WCEHistory"),
                                 QStringLiteral("VWCEHistory"),
                                 QStringLiteral("Přehled historie provozních a kapitálových událostí"));
            return true;
        },
        false);
}

TWizardFields TWCEHistoryBrw::TypeColumns(int Index) const
{
    TWizardFields wizards = WCEHistoryWizards();
    Link(wizards, "Order", QString());
    if (Index <= 0) {
        Link(wizards, "FinishDate", IndexDate);
        Link(wizards, "Level", IndexPLOP);
        return wizards;
    }
    Link(wizards, "FinishDate", IndexTDate);
    Fix(wizards, "Type", Index - 1);
    Link(wizards, "Level", IndexTPLOP);
    if (Index == 1)
        for (const char* name : {"TransferEU", "TransferOther", "DateMaintainable"})
            if (TWizardField* w = Column(wizards, name))
                w->Visible = wvNever;
    return wizards;
}

// ---------------------------------------------------------------- range and controls

void TWCEHistoryBrw::RangeApply(const IidaDataSourcePtr& DataSource)
{
    // Also the counter's worker: only the given source is touched.
    if (!DataSource)
        return;
    DataSource->RangeClear();
    const QString index = DataSource->GetActiveIndex();
    const TGrfIdt& i = FIdt;
    const int type = FTypeIndex.load() - 1;
    if (Is(index, IndexIDate))
        DataSource->RangeApplyF({int(FWCEType), int(i.Kind), int(i.Level), i.Specif, i.Number, LargestDate},
                                {int(FWCEType), int(i.Kind), int(i.Level), i.Specif, i.Number, SmallestDate});
    else if (Is(index, IndexDate))
        DataSource->RangeApplyF({LargestDate}, {SmallestDate});
    else if (Is(index, IndexTDate))
        DataSource->RangeApplyF({type, LargestDate}, {type, SmallestDate});
    else if (Is(index, IndexPLOP))
        DataSource->RangeApplyF({0, 0}, {65535, 2147483647});
    else if (Is(index, IndexTPLOP))
        DataSource->RangeApplyF({type, 0, 0}, {type, 65535, 2147483647});
}

void TWCEHistoryBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    const bool selected = IdaBrowser->IsSelected();
    ShowBtn->setVisible(true);
    ShowBtn->setEnabled(selected);
    for (QAction* a : {InsertBtn, EditBtn, DeleteBtn})
        a->setVisible(FEdit);
    InsertBtn->setEnabled(FEdit);
    EditBtn->setEnabled(FEdit && selected);
    DeleteBtn->setEnabled(FEdit && selected && HasRight("DeleteHistory"));
    CenaBtn->setEnabled(selected);
    ViewBtn->setEnabled(selected);
    ZaraditDoSeleBtn->setVisible(true);
    ZaraditDoSeleBtn->setEnabled(selected);
}

IidaDataSourcePtr TWCEHistoryBrw::Source()
{
    const IidaDataSourcePtr source = FDb->GetDataSource()->Duplicate();
    source->SetActiveIndex(FReview ? IndexDate : IndexIDate);
    RangeApply(source);
    return source;
}

void TWCEHistoryBrw::FormShow()
{
    TBrowserDlg::FormShow();
    // A stored configuration may have left another index active.
    IdaBrowser->ChangeIndex(FReview ? IndexDate : IndexIDate);
    IdaBrowser->RereadRecords();
    UpdateControls();
    if (TypePanel->isVisibleTo(this))
        TypeChanged(TypUdalostiBox->currentIndex());
}

void TWCEHistoryBrw::TypeChanged(int Index)
{
    FTypeIndex = Index;
    const QString active = IdaBrowser->DataSource() ? IdaBrowser->DataSource()->GetActiveIndex() : QString();
    const bool byDate = Is(active, IndexDate) || Is(active, IndexTDate);
    IdaBrowser->Activate(IdaBrowser->DataSource(), TypeColumns(Index), true);
    ApplySetupTemplate(SetupTemplate());
    if (Index <= 0)
        IdaBrowser->ChangeIndex(byDate ? IndexDate : IndexPLOP);
    else
        IdaBrowser->ChangeIndex(byDate ? IndexTDate : IndexTPLOP);
    IdaBrowser->RereadRecords();
    UpdateControls();
    RestartRecordCounter();
    if (stbBaseBrowser)
        stbBaseBrowser->Panels().Items(0)->SetText(QString());
}

// ---------------------------------------------------------------- records

bool TWCEHistoryBrw::SelectedEvent(TWCEHistoryRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return false;
    TidaRecordBuffer rec(source);
    if (!IdaBrowser->GetSelected(rec.Data()))
        return false;
    TWCEHistoryRec shown;
    std::dynamic_pointer_cast<TWCEHistoryFile>(FDb)->RecordToRec(rec.Data(), shown);
    return FDb->ReadRec(shown.WCEType, shown.Idt, shown.Order, Rec, true);
}

void TWCEHistoryBrw::Reread(const TWCEHistoryRec& Rec)
{
    TidaRecordBuffer record(IdaBrowser->DataSource());
    std::dynamic_pointer_cast<TWCEHistoryFile>(FDb)->RecToRecord(Rec, record.Data());
    IdaBrowser->RereadFromRecord(record.Data());
    UpdateControls();
    RestartRecordCounter();
}

QString TWCEHistoryBrw::RecText(const TWCEHistoryRec& Rec) const
{
    QString text;
    WCEHistoryRecText(Rec.WCEType, Rec.Idt, Rec.Order, text);
    return QStringLiteral("Záznam historie PKU ") + text + u' ';
}

void TWCEHistoryBrw::ShowBtnClick()
{
    TWCEHistoryRec rec;
    if (SelectedEvent(rec))
        TWCEHistoryDlg::Execute(rec, wcematShow);
}

void TWCEHistoryBrw::InsertBtnClick()
{
    if (!FEdit || FReview)
        return;
    TWCEHistoryRec rec;
    FDb->RecordNull(rec);
    rec.WCEType = FWCEType;
    rec.Idt = FIdt;
    rec.Order = 0;
    if (!TWCEHistoryDlg::Execute(rec, wcematCreate, FHasRefs ? &FValuesCodebook : nullptr,
                                 FHasRefs ? &FCountUnitsMeasure : nullptr, FHasRefs ? &FUnitMeasure : nullptr))
        return;
    int32_t order = 0;
    QString error;
    if (!FDb->UniqueOrder(FWCEType, FIdt, order, error)) {
        Warn(error);
        order = 0;
    }
    bool written = false;
    {
        TWCERegisterFile::TArchiveStep block(QStringLiteral("přidání do databáze historie PKU"),
                                             FDb->GetDatabaseName());
        if (order == 0) {
            Fail(QStringLiteral("Nepodařilo se určit nové pořadí!"));
        } else {
            rec.Order = order;
            written = FDb->AddRec(rec);
            if (!written)
                Fail(QStringLiteral("Záznam se nepodařilo zapsat!"));
        }
    }
    if (written)
        Reread(rec);
}

void TWCEHistoryBrw::EditBtnClick()
{
    TWCEHistoryRec rec;
    if (!FEdit || !SelectedEvent(rec))
        return;
    const TGrfIdt lock = WCEHistoryLockIdt(rec.WCEType, rec.Idt, rec.Order);
    bool written = false;
    UnderRecordLock(FDb->GetDatabaseName(), FDb->GetTableName(), lock, RecText(rec), [&] {
        TWCERegisterFile::TArchiveStep block(QStringLiteral("editace v databázi historie PKU"),
                                             FDb->GetDatabaseName());
        if (!TWCEHistoryDlg::Execute(rec, wcematEdit))
            return;
        written = FDb->WriteRec(rec);
        if (!written)
            Fail(QStringLiteral("Záznam se nepodařilo zapsat!"));
    });
    if (written)
        Reread(rec);
}

void TWCEHistoryBrw::DeleteBtnClick()
{
    TWCEHistoryRec rec;
    if (!FEdit || !HasRight("DeleteHistory") || !SelectedEvent(rec))
        return;
    QString text;
    WCEHistoryRecText(rec.WCEType, rec.Idt, rec.Order, text);
    if (!MessageQuestionFmt(QStringLiteral("%s"), {QString(QStringLiteral("Vymazat záznam historie PKU ") + text + u'?')}))
        return;
    const ILockMgrPtr locks = Locks();
    if (locks && !locks->Unlocked(FDb->GetDatabaseName(), FDb->GetTableName(),
                                  WCEHistoryLockIdt(rec.WCEType, rec.Idt, rec.Order), IgnoreOwnLock())) {
        Warn(RecText(rec) + locks->LastMsg());
        return;
    }
    {
        TWCERegisterFile::TArchiveStep block(QStringLiteral("vymazání z databáze historie PKU"),
                                             FDb->GetDatabaseName());
        if (!FDb->DeleteRec(rec))
            Fail(QStringLiteral("Záznam se nepodařilo vymazat!"));
    }
    IdaBrowser->RereadRecords();
    UpdateControls();
    RestartRecordCounter();
}

void TWCEHistoryBrw::GridDoubleClick()
{
    if (FEdit)
        EditBtnClick();
    else
        ShowBtnClick();
}

// ---------------------------------------------------------------- sums, the map and the selection

void TWCEHistoryBrw::PriceSum(bool OnlyExisting)
{
    const ILayerGRFPtr layer = GrfLayer();
    const std::shared_ptr<IGrfFile> grf = OnlyExisting && layer ? layer->WorkFile(true) : nullptr;
    const auto file = std::dynamic_pointer_cast<TWCEHistoryFile>(FDb);
    tSumLvWCE sums;
    TReadResult result = lrError;
    const bool read = ReadShownRecords(
        IdaBrowser->DataSource(), FFilterIda, [this](const IidaDataSourcePtr& Source) { RangeApply(Source); },
        pmProgress, QStringLiteral("Výpočet součtu celkových cen"),
        [&](void* Rec) {
            TWCEHistoryRec r;
            file->RecordToRec(Rec, r);
            if (OnlyExisting && (!grf || !grf->ObjectExists(r.Idt)))
                return;
            for (tSumWCE& s : sums)
                if (s.Level == r.Idt.Level) {
                    s.Price += r.TotalPrice;
                    return;
                }
            sums.append({r.Idt.Level, r.TotalPrice});
        },
        &result);
    if (!read || result != lrOK)
        return;
    double total = 0;
    for (const tSumWCE& s : sums)
        total += s.Price;
    SumsShown()(FReview ? TypUdalostiBox->currentText() : QString(), sums, total);
}

void TWCEHistoryBrw::ViewBtnClick()
{
    TWCEHistoryRec rec;
    if (SelectedEvent(rec) && ShowObjectInMap(rec.Idt))
        reject();
}

void TWCEHistoryBrw::ZaraditDoSeleBtnClick()
{
    const auto file = std::dynamic_pointer_cast<TWCEHistoryFile>(FDb);
    ShownObjectsToSelection(
        IdaBrowser->DataSource(), FFilterIda, [this](const IidaDataSourcePtr& Source) { RangeApply(Source); },
        QStringLiteral("Zařazení objektů s PKU do výběru"),
        QStringLiteral("Výběr objektů s PKU\\Ustavení objektů jako nový výběr"), [&](void* Rec) {
            TWCEHistoryRec r;
            file->RecordToRec(Rec, r);
            return r.Idt;
        });
}
