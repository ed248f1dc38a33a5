/*
 * Browses ownership sheets, optionally narrowed to one cadastral area, and shows the owners of a
 * single sheet in a modal dialog. The chosen area travels from the combo box into FTag, and
 * RangeApply turns FTag into a key range on the data source; code 0 stands for all areas
 * throughout. FTag is also what the configuration stores, and FormShow puts the stored area back
 * once the combo has been filled. The tool buttons work on the selected row: they read its ID and
 * sheet number and pass them on to the parcel list or the owners dialog.
 */
#include "kernel/layers/parcels/gui/BrIsknTel.h"

#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknOwners.h"
#include "kernel/layers/parcels/gui/FindLvDlg.h"
#include "kernel/layers/parcels/gui/IsknForm.h"
#include "kernel/layers/parcels/gui/IsknFrame.h"
#include "kernel/layers/parcels/gui/ParDialogParts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <climits>

namespace {

const QString AllAreas = QStringLiteral(" - vše - ");

} // namespace

// ---------------------------------------------------------------- the area combo box

void FillAreaCombo(QComboBox* Combo)
{
    // Rebuilds the list from scratch, so a choice made earlier is lost and the caller has to
    // select its area again. If the table can't be opened, the combo still gets its first item.
    Combo->clear();
    tKatuzeRecs areas;
    const IidaTablePtr table = OpenIsknTable(btKATUZE, 0, false);
    if (table) {
        tIsknCodebook::GetKatuzeRecs(table, areas, true);
        table->Close();
    }
    // The areas come sorted by name; " - vše - " (a leading blank) sorts
    // before every name.
    Combo->addItem(AllAreas, 0u);
    // Each item carries its area code as data, which is what AreaComboCode reads and
    // SelectAreaComboCode searches for; the 0 on the first item means no restriction.
    for (const tKatuze& k : areas)
        Combo->addItem(k.Nazev, k.Kod);
    Combo->setMaxVisibleItems(15);
    Combo->setCurrentIndex(0);
}

uint32_t AreaComboCode(const QComboBox* Combo)
{
    return Combo->currentIndex() >= 0 ? Combo->currentData().toUInt() : 0;
}

bool SelectAreaComboCode(QComboBox* Combo, uint32_t Code)
{
    // Code 0 is not searched for: the first item is selected and the result is false, just as for
    // a code missing from the list. True therefore means that a real area was found and selected.
    const int i = Code == 0 ? -1 : Combo->findData(Code);
    Combo->setCurrentIndex(i >= 0 ? i : 0);
    return i >= 0;
}

bool ShowComboArea(const QComboBox* Combo, std::atomic<uint32_t>& Tag, TidaBrowser& Browser,
                   const std::function<void(const IidaDataSourcePtr&)>& Apply)
{
    const uint32_t code = AreaComboCode(Combo);
    // Choosing the area already in force does nothing, so the list is not reread and the caller
    // skips its own updates.
    if (code == Tag)
        return false;
    // The tag must change before Apply is called, because the callback takes the area from it and
    // not from an argument.
    Tag = code;
    const IidaDataSourcePtr source = Browser.DataSource();
    if (!source)
        return false;
    // The focused row is copied before the range changes, so that the reread can start from that
    // record instead of losing the user's place. Without a focused row the list is simply reread.
    TidaRecordBuffer focused(source);
    const bool hadRow = Browser.GetSelected(focused.Data());
    Browser.SetSearchConst(QStringLiteral("KATUZE_KOD"), code == 0 ? QString() : QString::number(code));
    Apply(source);
    if (hadRow)
        Browser.RereadFromRecord(focused.Data());
    else
        Browser.RereadRecords();
    return true;
}

// ---------------------------------------------------------------- the sheet browser

TfrmBrIsknTel::TfrmBrIsknTel(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("frmBrIsknTel"));
    const auto tool = [this](const char* Name, const QString& Hint) { return ParToolAction(Toolbar, this, Name, Hint); };
    Toolbar->addSeparator();
    tbxFind = tool("tbxFind", QStringLiteral("Nalezení listu vlastnictví"));
    tbxParLV = tool("tbxParLV", QStringLiteral("Parcely na listu vlastnictví"));
    tbxOpSub = tool("tbxOpSub", QStringLiteral("Seznam vlastníků"));
    Toolbar->addSeparator();
    tbxLabelCad = new QLabel(QStringLiteral("Katastr: "), Toolbar);
    Toolbar->addWidget(tbxLabelCad);
    tbxCad = new QComboBox(Toolbar);
    tbxCad->setObjectName(QStringLiteral("tbxCad"));
    tbxCad->setToolTip(QStringLiteral("Omezení seznamu na jeden katastr"));
    Toolbar->addWidget(tbxCad);
    connect(tbxFind, &QAction::triggered, this, [this] { tbxFindClick(); });
    connect(tbxParLV, &QAction::triggered, this, [this] { tbxParLVClick(); });
    connect(tbxOpSub, &QAction::triggered, this, [this] { tbxOpSubClick(); });
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // filling or presetting the combo does not trigger a reread. Code that presets an area has to
    // call tbxCadCloseUp itself, as FormShow does.
    connect(tbxCad, &QComboBox::activated, this, [this] { tbxCadCloseUp(); });
}

TfrmBrIsknTel::~TfrmBrIsknTel() = default;

void TfrmBrIsknTel::InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                    const QString& BrowserName, const QString& ConfigName,
                                    const QString& BrowserCaption)
{
    FDataSource = DataSource;
    TBrowserDlg::InternalExecute(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
}

void TfrmBrIsknTel::FormShow()
{
    // Stays false until the end of this method, which lets tbxCadCloseUp tell the restoring of a
    // saved area from a choice by the user.
    FShowing = false;
    TBrowserDlg::FormShow();
    FillAreaCombo(tbxCad);
    // Starting from 0 makes a saved area count as a change in ShowComboArea; if the tag still held
    // that code from an earlier showing, the range would not be applied again.
    FTag = 0;
    // A saved area that is no longer in the codebook falls back to the full list.
    if (FSavedArea != 0 && SelectAreaComboCode(tbxCad, FSavedArea))
        tbxCadCloseUp();
    else
        tbxCad->setCurrentIndex(0);
    FShowing = true;
}

void TfrmBrIsknTel::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TBrowserDlg::LoadConfiguration(Cfg, Section);
    FSavedArea = Cfg ? uint32_t(Cfg->ReadInteger(Section, KatuzeRangeKey, 0)) : 0;
}

void TfrmBrIsknTel::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TBrowserDlg::SaveConfiguration(Cfg, Section);
    // Stores the area in force, not the combo's current item. A code cast to a signed integer here
    // gets its value back from the opposite cast in LoadConfiguration.
    if (Cfg)
        Cfg->WriteInteger(Section, KatuzeRangeKey, int32_t(FTag.load()));
}

void TfrmBrIsknTel::RangeApply(const IidaDataSourcePtr& DataSource)
{
    if (!DataSource)
        return;
    // The atomic is read once, so the test and both bounds use the same area even if the tag
    // changes meanwhile.
    const uint32_t code = FTag;
    if (code != 0)
        DataSource->RangeApplyF({code}, {code, INT_MAX});
    else
        DataSource->RangeClear();
}

void TfrmBrIsknTel::tbxCadCloseUp()
{
    // The setup template is applied first and the range after it, so the range is set on the
    // source as the template leaves it.
    if (!ShowComboArea(tbxCad, FTag, *IdaBrowser, [this](const IidaDataSourcePtr& Source) {
            ApplySetupTemplate(SetupTemplate());
            RangeApply(Source);
        }))
        return;
    // Skipped while FormShow restores a saved area: FShowing is then false and FTag is not 0. A
    // later choice by the user updates the status, restarts the record count for the new range and
    // returns the focus to the list.
    if (FShowing || FTag == 0) {
        UpdateSetupStatus();
        RestartRecordCounter();
        IdaBrowser->setFocus();
    }
    UpdateControls();
}

void TfrmBrIsknTel::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    if (!tbxFind)
        return;
    // Read after the base call, so these are the states it has just left. Finding needs only one
    // of the two report commands enabled, while the other two buttons also need a selected row.
    const bool reports = ReportMnu->menuAction()->isEnabled() || mniFastReportAction->isEnabled();
    const bool selected = IdaBrowser->IsSelected();
    tbxFind->setEnabled(reports);
    tbxParLV->setEnabled(reports && selected);
    tbxOpSub->setEnabled(reports && selected);
}

void TfrmBrIsknTel::tbxFindClick()
{
    uint32_t cad = 0;
    int32_t number = 0;
    if (TfrmFindLV::Execute(cad, number))
        FindSheet(cad, number);
    IdaBrowser->setFocus();
}

void TfrmBrIsknTel::FindSheet(uint32_t Cad, int32_t Number)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    // The key is the area code together with the sheet number, since the number is looked up
    // within its area. The browser rereads from this record, and the buttons are then updated for
    // the row it lands on.
    TidaRecordBuffer key(source);
    key.Set(QStringLiteral("KATUZE_KOD"), Cad);
    key.Set(QStringLiteral("CISLO_TEL"), Number);
    IdaBrowser->RereadFromRecord(key.Data());
    UpdateControls();
}

bool TfrmBrIsknTel::RowValue(const char* Field, QVariant& Value)
{
    void* rec = nullptr;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    // On false, Value is left untouched, so callers must use it only after a true result. They
    // chain the calls with &&, and a click without a selected row opens nothing.
    if (!source || !IdaBrowser->GetSelectedPointer(rec) || !rec)
        return false;
    Value = source->GetTrueValue(rec, QString::fromLatin1(Field));
    return true;
}

void TfrmBrIsknTel::tbxParLVClick()
{
    QVariant id;
    QVariant number;
    if (RowValue("ID", id) && RowValue("CISLO_TEL", number))
        BrowseSheetParcels(id.toString(), number.toInt());
    IdaBrowser->setFocus();
}

void TfrmBrIsknTel::tbxOpSubClick()
{
    QVariant id;
    QVariant number;
    QVariant cad;
    if (RowValue("ID", id) && RowValue("CISLO_TEL", number) && RowValue("KATUZE_KOD", cad))
        TfrmVlaLV::Execute(id.toString(), number.toInt(), cad.toUInt());
}

// ---------------------------------------------------------------- the owners of a sheet

TfrmVlaLV::TfrmVlaLV(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmVlaLV"));
    setWindowTitle(QStringLiteral("Oprávněné osoby na listu vlastnictví"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("List vlastnictví :"), this));
    sttLV = new QLabel(QStringLiteral("--"), this);
    sttLV->setObjectName(QStringLiteral("sttLV"));
    sttLV->setAlignment(Qt::AlignCenter);
    top->addWidget(sttLV);
    top->addWidget(new QLabel(QStringLiteral("Katastr :"), this));
    sttKat = new QLabel(this);
    sttKat->setObjectName(QStringLiteral("sttKat"));
    top->addWidget(sttKat, 1);
    layout->addLayout(top);
    redVlast = new QTextEdit(this);
    redVlast->setObjectName(QStringLiteral("redVlast"));
    redVlast->setReadOnly(true);
    redVlast->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(redVlast, 1);
    sbtZavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    sbtZavrit->setObjectName(QStringLiteral("sbtZavrit"));
    layout->addWidget(sbtZavrit, 0, Qt::AlignRight);
    connect(sbtZavrit, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmVlaLV::~TfrmVlaLV() = default;

void TfrmVlaLV::Execute(const QString& TelID, int32_t LV, uint32_t Kat)
{
    // The form lives on the stack for the length of exec. FTelID has to be set before exec,
    // because showEvent loads the owners by it.
    TfrmVlaLV form(DialogOwner());
    form.FTelID = TelID;
    form.sttLV->setText(QString::number(LV));
    form.sttKat->setText(QLatin1Char(' ') + tIsknCodebook::GetText(btKATUZE, nullptr, Kat, QString()));
    form.exec();
}

void TfrmVlaLV::FillOwners()
{
    // The scope object restores the cursor on leaving the method, whichever way it ends.
    const TScreenCursorScope hourglass(crHourGlass);
    tVlaIds ids;
    tVlaParData::GetVlaIds(FTelID, ids);
    tVlaParData::SortVlaID(ids, QStringLiteral("30"));
    TfrmIskn::NaplnitVlastniky(redVlast, ids);
}

void TfrmVlaLV::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // The owners are loaded on showing, not in the constructor, which runs before Execute has set
    // the sheet's ID. Another show event loads them again.
    FillOwners();
    sbtZavrit->setFocus();
}

void TfrmVlaLV::keyPressEvent(QKeyEvent* e)
{
    // Escape closes the dialog here and is not passed on to TxForm. Execute ignores the result of
    // exec, so this ends the same way as the closing button.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TxForm::keyPressEvent(e);
}
