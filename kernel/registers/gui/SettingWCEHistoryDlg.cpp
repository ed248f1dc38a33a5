#include "kernel/registers/gui/SettingWCEHistoryDlg.h"

#include "kernel/base/IniFile.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/registers/RegisterBatch.h"
#include "kernel/registers/WCEHistoryFile.h"
#include "kernel/registers/gui/PresetWCEHistoryDlg.h"
#include "kernel/registers/gui/WCEActions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Kept under the form's own section, in its "SettingWCEHistory" group.
const QString ArchiveKey = QStringLiteral("SettingWCEHistory\\Archivovat");
constexpr int LockedRole = Qt::UserRole + 1;
constexpr int NumberRole = Qt::UserRole + 2;

// The lock of a locked layer: closed (picture 1) when the layer is checked,
// open (picture 2) when not.
QPixmap LockPicture(bool Closed)
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x60, 0x40, 0x00), 1.6));
    g.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(4, 7);
    shackle.lineTo(4, 4);
    shackle.arcTo(4, 1, 6, 6, 180, -180);
    shackle.lineTo(10, Closed ? 7 : 4);
    g.drawPath(shackle);
    g.setBrush(QColor(0xd8, 0xa0, 0x20));
    g.drawRect(QRectF(2.5, 7, 9, 6));
    return p;
}

// The layer list's items: the check box, then on white the lock of a locked
// layer, the layer's number and its name.
class TLayerDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyleOptionViewItem box(Option);
        initStyleOption(&box, Index);
        box.text.clear();
        QStyledItemDelegate::paint(Painter, box, Index);
        const QRect check = Option.widget->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box,
                                                                    Option.widget);
        QRect r = Option.rect;
        r.setLeft(check.right() + 2);
        Painter->save();
        Painter->fillRect(r, Qt::white);
        if (Index.data(LockedRole).toBool())
            Painter->drawPixmap(r.left() + 4, r.top() + 2,
                                LockPicture(Index.data(Qt::CheckStateRole).toInt() == Qt::Checked));
        Painter->setPen(Qt::black);
        const QRect text = r.adjusted(0, 1, 0, 0);
        Painter->drawText(text.adjusted(23, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          QString::number(Index.data(NumberRole).toInt()));
        Painter->drawText(text.adjusted(48, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, Index.data().toString());
        Painter->restore();
    }
};

QToolButton* ToolButton(const char* Name, const QString& Text, const char* Hint, QWidget* Parent)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(Text);
    b->setToolTip(QString::fromUtf8(Hint));
    return b;
}

TcrNumericEdit* Money(const char* Name, QWidget* Parent)
{
    auto* e = new TcrNumericEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetNumberType(ntFloat);
    e->SetDecimal(2);
    return e;
}

} // namespace

TSettingWCEHistoryDlg::TSettingWCEHistoryDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("SettingWCEHistoryDlg"));
    setWindowTitle(QStringLiteral("Dávkové nastavení historie PKU"));
    FormStorage.Section = objectName();

    gbVrstvy = new QGroupBox(QStringLiteral(" Požadované vrstvy "), this);
    gbVrstvy->setObjectName(QStringLiteral("gbVrstvy"));
    auto* layers = new QGridLayout(gbVrstvy);
    VrstvyCheckBox = new QListWidget(gbVrstvy);
    VrstvyCheckBox->setObjectName(QStringLiteral("VrstvyCheckBox"));
    VrstvyCheckBox->setItemDelegate(new TLayerDelegate(VrstvyCheckBox));
    VrstvyBtn = ToolButton("VrstvyBtn", QStringLiteral("..."),
                           "Požadované údaje historie PKU pro \r\ndoplnění do objektů vybrané vrstvy", gbVrstvy);
    ZamekBtn = ToolButton("ZamekBtn", QString(),
                          "Uzamčení / odemčení vrstvy pro rozpočítávání ceny\r\n( při uzamčení vrstvy bude cena "
                          "počítána přesně\r\n dle hodnot v ceníku MJ )",
                          gbVrstvy);
    ZamekBtn->setIcon(QIcon(LockPicture(true)));
    layers->addWidget(VrstvyCheckBox, 0, 0, 3, 1);
    layers->addWidget(VrstvyBtn, 0, 1);
    layers->addWidget(ZamekBtn, 1, 1);

    RozpocitatCenuCb = new QCheckBox(QStringLiteral("Rozpočítání požadované ceny"), this);
    RozpocitatCenuCb->setObjectName(QStringLiteral("RozpocitatCenuCb"));
    gbCena = new QGroupBox(this);
    gbCena->setObjectName(QStringLiteral("gbCena"));
    auto* price = new QGridLayout(gbCena);
    ZjistitCenuRb = new QRadioButton(QStringLiteral("Pouze zjistit cenu"), gbCena);
    ZjistitCenuRb->setObjectName(QStringLiteral("ZjistitCenuRb"));
    ZjistitCenuRb->setChecked(true);
    RozpocitatCenuRb = new QRadioButton(QStringLiteral("Provést rozpočítání ceny"), gbCena);
    RozpocitatCenuRb->setObjectName(QStringLiteral("RozpocitatCenuRb"));
    CenaCelkovaEd = Money("CenaCelkovaEd", gbCena);
    CenaCelkovaEd->SetMaxLength(12);
    CenaVypoctenaEd = Money("CenaVypoctenaEd", gbCena);
    CenaVypoctenaEd->SetReadOnly(true);
    price->addWidget(ZjistitCenuRb, 0, 0, 1, 3);
    price->addWidget(RozpocitatCenuRb, 1, 0, 1, 3);
    const auto row = [&](const QString& Caption, TcrNumericEdit* Edit, int Row) {
        auto* caption = new QLabel(Caption, gbCena);
        auto* unit = new QLabel(QStringLiteral("[Kč]"), gbCena);
        price->addWidget(caption, Row, 0);
        price->addWidget(Edit, Row, 1);
        price->addWidget(unit, Row, 2);
        CenaLabels << caption << unit;
    };
    row(QStringLiteral("Celková cena požadovaná :"), CenaCelkovaEd, 2);
    row(QStringLiteral("Celková cena vypočítaná :"), CenaVypoctenaEd, 3);

    chbArchivovat = new QCheckBox(QStringLiteral("Archivovat operaci naplnění historie PKU"), this);
    chbArchivovat->setObjectName(QStringLiteral("chbArchivovat"));
    chbArchivovat->setToolTip(QStringLiteral("Při zpracování archivuje zapis do historie PKU"));
    SeznamSeleBtn = ToolButton("SeznamSeleBtn", QStringLiteral("Seznam"),
                               "Zobrazení seznamu všech grafických objektů,\r\ns možností zobrazit jen vybrané objekty",
                               this);
    PocetPanel = new QLabel(this);
    PocetPanel->setObjectName(QStringLiteral("PocetPanel"));
    PocetPanel->setToolTip(QStringLiteral("Počet vybraných objektů"));
    PocetPanel->setFrameShape(QFrame::Panel);
    PocetPanel->setFrameShadow(QFrame::Sunken);
    OkBtn = new QPushButton(QStringLiteral("Spustit"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(SeznamSeleBtn);
    bottom->addWidget(PocetPanel);
    bottom->addStretch(1);
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addWidget(gbVrstvy, 1);
    main->addWidget(RozpocitatCenuCb);
    main->addWidget(gbCena);
    main->addWidget(chbArchivovat);
    main->addLayout(bottom);

    connect(VrstvyCheckBox, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* Item) { EditPreset(VrstvyCheckBox->row(Item)); });
    connect(VrstvyCheckBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) { itemChanged(Item); });
    connect(VrstvyBtn, &QToolButton::clicked, this, [this] { EditPreset(VrstvyCheckBox->currentRow()); });
    connect(ZamekBtn, &QToolButton::clicked, this, [this] { ZamekClick(); });
    connect(RozpocitatCenuCb, &QCheckBox::clicked, this, [this] { SpreadingRule(); });
    connect(SeznamSeleBtn, &QToolButton::clicked, this, [this] { SeznamSeleClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { SpustitClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        chbArchivovat->setChecked(
            Ini.ReadBool(Section, ArchiveKey, chbArchivovat->isChecked()));
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteBool(Section, ArchiveKey, chbArchivovat->isChecked());
    };
}

TSettingWCEHistoryDlg::~TSettingWCEHistoryDlg() = default;

void TSettingWCEHistoryDlg::Execute(const TModifySettingWCEHistoryFunc& aModifySettingWCEHistory)
{
    ExecuteWith<TSettingWCEHistoryDlg>(
        [&](TSettingWCEHistoryDlg& D) { D.Batch.FModifySettingWCEHistory = aModifySettingWCEHistory; },
        [](TSettingWCEHistoryDlg&) {});
}

void TSettingWCEHistoryDlg::Register()
{
    WCEActionEntries().Setting = [] { Execute(); };
}

bool TSettingWCEHistoryDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TSettingWCEHistoryDlg::BeforeExecute()
{
    TxForm::BeforeExecute();
    const ILayerGRFPtr grf = GrfLayer();
    Batch.App = grf ? grf->GetApp() : nullptr;
    FSelection = grf && grf->SelectCount() > 0;
    const tWCE_Levels& levels = WCEConfig().Levels;
    Batch.HistoriePKU = TPresetWCEHistoryRecs(levels.size());
    Batch.Checked = QList<bool>(levels.size(), false);
    FFilling = true;
    VrstvyCheckBox->clear();
    for (const auto& level : levels) {
        auto* item = new QListWidgetItem(level.Name, VrstvyCheckBox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(NumberRole, int(level.Number));
        item->setData(LockedRole, false);
    }
    if (VrstvyCheckBox->count() > 0)
        VrstvyCheckBox->setCurrentRow(0);
    FFilling = false;
    setControlsEnabled(true);
    showCount();
}

void TSettingWCEHistoryDlg::setControlsEnabled(bool Value)
{
    const bool on = Value && FSelection;
    for (QWidget* w : QList<QWidget*>{VrstvyCheckBox, RozpocitatCenuCb, gbCena, VrstvyBtn, SeznamSeleBtn, ZamekBtn})
        w->setEnabled(on);
    gbVrstvy->setEnabled(Value);
    chbArchivovat->setEnabled(Value);
    OkBtn->setEnabled(on && VrstvyCheckBox->count() > 0);
    CancelBtn->setEnabled(Value);
    if (on)
        SpreadingRule();
}

void TSettingWCEHistoryDlg::showCount()
{
    const ILayerGRFPtr grf = GrfLayer();
    PocetPanel->setText(FSelection && grf ? QString::number(grf->SelectCount()) : QString());
}

void TSettingWCEHistoryDlg::SpreadingRule()
{
    const bool on = RozpocitatCenuCb->isChecked();
    for (QWidget* w : QList<QWidget*>{ZjistitCenuRb, RozpocitatCenuRb, CenaCelkovaEd, CenaVypoctenaEd})
        w->setEnabled(on);
    for (QLabel* l : CenaLabels)
        l->setEnabled(on);
    QPalette p = CenaVypoctenaEd->palette();
    p.setColor(QPalette::Text, on ? palette().color(QPalette::Dark) : palette().color(QPalette::Text));
    CenaVypoctenaEd->setPalette(p);
}

TWCESpreading TSettingWCEHistoryDlg::Spreading() const
{
    if (!RozpocitatCenuCb->isChecked())
        return TWCESpreading::Off;
    return RozpocitatCenuRb->isChecked() ? TWCESpreading::Spread : TWCESpreading::Determine;
}

void TSettingWCEHistoryDlg::totalOutdated()
{
    if (RozpocitatCenuCb->isChecked())
        CenaVypoctenaEd->SetValue(0.0);
}

void TSettingWCEHistoryDlg::EditPreset(int Index)
{
    const tWCE_Levels& levels = WCEConfig().Levels;
    if (Index < 0 || Index >= levels.size() || Index >= Batch.HistoriePKU.size())
        return;
    TPresetWCEHistoryRec& preset = Batch.HistoriePKU[Index].WCE;
    preset.IdPrice.Level = levels[Index].Number;
    const bool ok = TPresetWCEHistoryDlg::Execute(preset);
    QListWidgetItem* item = VrstvyCheckBox->item(Index);
    FFilling = true;
    if (ok)
        item->setCheckState(Qt::Checked);
    else if (preset.IdPrice.Firm == 0)
        item->setCheckState(Qt::Unchecked);
    FFilling = false;
    Batch.Checked[Index] = item->checkState() == Qt::Checked;
    VrstvyCheckBox->viewport()->update();
    totalOutdated();
}

void TSettingWCEHistoryDlg::itemChanged(QListWidgetItem* Item)
{
    if (FFilling)
        return;
    const int index = VrstvyCheckBox->row(Item);
    if (index < 0 || index >= Batch.Checked.size())
        return;
    Batch.Checked[index] = Item->checkState() == Qt::Checked;
    if (Batch.Checked[index])
        EditPreset(index);
    else
        totalOutdated();
}

void TSettingWCEHistoryDlg::ZamekClick()
{
    const int index = VrstvyCheckBox->currentRow();
    if (index < 0 || index >= Batch.HistoriePKU.size())
        return;
    bool& lock = Batch.HistoriePKU[index].Lock;
    lock = !lock;
    FFilling = true;
    VrstvyCheckBox->item(index)->setData(LockedRole, lock);
    FFilling = false;
}

void TSettingWCEHistoryDlg::SeznamSeleClick()
{
    const ILayerGRFPtr grf = GrfLayer();
    if (!grf)
        return;
    QVariantMap params{{QStringLiteral("Database"), grf->ActiveDatabaseName()},
                       {QStringLiteral("Table"), grf->ActiveTableName()},
                       {QStringLiteral("Password"), grf->ActivePassword()},
                       {QStringLiteral("Name"), QStringLiteral("GRF")},
                       {QStringLiteral("Caption"), QStringLiteral("Grafický soubor")}};
    // What matters is the selection the user leaves behind with the
    // browser's check boxes, not the row picked.
    RunClassCreator(QStringLiteral("TGrfBrw"), params, QStringLiteral("TSettingWCEHistoryDlg"));
    showCount();
}

void TSettingWCEHistoryDlg::SpustitClick()
{
    if (!Batch.Checked.contains(true)) {
        MessageInfo(QStringLiteral(" Není vybrána žádná vrstva pro doplnění ! "));
        return;
    }
    Batch.Spreading = Spreading();
    const double computed = CenaVypoctenaEd->IsValid() ? CenaVypoctenaEd->AsDouble() : 0.0;
    const double requested = CenaCelkovaEd->IsValid() ? CenaCelkovaEd->AsDouble() : 0.0;
    const QString refusal = Batch.Prepare(computed, requested);
    if (!refusal.isEmpty()) {
        MessageInfo(refusal);
        return;
    }
    setControlsEnabled(false);
    // The computed total and the controls come back however the run ends.
    const auto again = qScopeGuard([this] {
        if (Batch.Spreading == TWCESpreading::Determine)
            CenaVypoctenaEd->SetValue(Batch.DeterminedTotal());
        setControlsEnabled(true);
    });
    const ILayerGRFPtr grf = GrfLayer();
    const std::shared_ptr<IGrfFile> file = grf ? grf->ActiveFile(true) : nullptr;
    const std::shared_ptr<ISelectFile> selection = grf ? grf->SelectFile() : nullptr;
    if (!file || !selection)
        return;
    TIdaError error;
    const IWCEHistoryFilePtr db = TWCEHistoryFile::Open(
        IdaTableChecks({ooCanCreate, ooCanRestructure, ooTestVersion, ooTestRecordSize}), error);
    if (!db) {
        MessageOpenError(QStringLiteral("databáze historie PKU"), grf->ActiveDatabaseName(),
                         grf->ActiveTableName() + WCEHistorySuffix, error);
        return;
    }
    ProgressInit(pmProgress, grf->SelectCount(), QStringLiteral("Doplnění historie PKU"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    TProgressDoneGuard done;
    const TWCEBatchWalk walk = [&](const std::function<void(IGrfObject&)>& Each) {
        const TReadResult r = selection->ReadObjects(pmProgress, QStringLiteral("Doplnění historie"), QString(),
                                                     [&](const IGrfObjectPtr& Obj) {
                                                         if (Obj)
                                                             Each(*Obj);
                                                     });
        return r == lrOK ? int(rboCompleted) : r == lrAbort ? int(rboAborted) : int(rboFailed);
    };
    FOutcome = Batch.Run(*db, walk, grf->ActiveDatabaseName(), chbArchivovat->isChecked(), &RegisterBatchLine);
}
