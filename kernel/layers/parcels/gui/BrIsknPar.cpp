#include "kernel/layers/parcels/gui/BrIsknPar.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/SelectAllPlots.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/layers/parcels/gui/BrIsknTel.h"
#include "kernel/layers/parcels/gui/FindParDlg.h"
#include "kernel/layers/parcels/gui/IsknForm.h"
#include "kernel/layers/parcels/gui/ParDialogParts.h"
#include "kernel/layers/parcels/ParRegistry.h"
#include "platform/engine/SqlLiterals.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <climits>

namespace {

using parregistry::ParLayer;

ISelectPlotFilePtr Selection()
{
    const std::shared_ptr<ILayerPar> layer = ParLayer();
    return layer ? layer->SelectPlotFile() : nullptr;
}

int SelectionCount()
{
    const ISelectPlotFilePtr sel = Selection();
    return sel ? sel->Count() : 0;
}

const QString PlotPile = QStringLiteral("Plot_Pile");
const QString IndexPk = QStringLiteral("PAR_PK");
const QString IndexName = QStringLiteral("PAR_NAME");
constexpr int SqlTimeout = 60000;
constexpr int ImageSelectedOnly = 330;
constexpr int ImageAllParcels = 23;

// Copies the data fields of one record into a buffer of another source of
// the same fields; the two need not lay their records out alike.
void CopyFields(const IidaDataSourcePtr& From, const void* Rec, const IidaDataSourcePtr& To, void* Target)
{
    To->RecordNull(Target);
    for (const TidaField& f : From->GetFieldList())
        if (f.Mode == fmData && To->FieldIndex(f.Name) >= 0)
            To->SetValue(Target, f.Name, From->GetTrueValue(Rec, f.Name));
}

} // namespace

TfrmBrIsknPar::TfrmBrIsknPar(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("frmBrIsknPar"));
    const auto tool = [this](const char* Name, const QString& Hint) { return ParToolAction(Toolbar, this, Name, Hint); };
    Toolbar->addSeparator();
    tbxSelePar = tool("tbxSelePar", QStringLiteral("Zobrazovat jen vybrané parcely"));
    tbxSelePar->setCheckable(true);
    SetActionImage(tbxSelePar, ImageAllParcels);
    InfoBtn = tool("InfoBtn", QStringLiteral("Informace o parcele"));
    sbtFind = tool("sbtFind", QStringLiteral("Nalezení parcely"));
    sbtViewOne = tool("sbtViewOne", QStringLiteral("Vyhledání zvýrazněné parcely v mapě"));
    sbtViewSelected = tool("sbtViewSelected", QStringLiteral("Vyhledání vybraných parcel v mapě"));
    tbxRemove = tool("tbxRemove", QStringLiteral("Vyjmout parcelu ze seznamu"));
    Toolbar->addSeparator();
    tbxLabelCad = new QLabel(QStringLiteral("Katastr :"), Toolbar);
    Toolbar->addWidget(tbxLabelCad);
    tbxCad = new QComboBox(Toolbar);
    tbxCad->setObjectName(QStringLiteral("tbxCad"));
    tbxCad->setToolTip(QStringLiteral("Omezení seznamu na jeden katastr"));
    Toolbar->addWidget(tbxCad);
    SelectMnu = new QMenu(this);
    SelectMnu->setObjectName(QStringLiteral("SelectMnu"));
    SelectAllMnu = SelectMnu->addAction(QStringLiteral("Vybrat vše"));
    SelectAllMnu->setObjectName(QStringLiteral("SelectAllMnu"));
    SelectAllMnu->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    DeselectAllMnu = SelectMnu->addAction(QStringLiteral("Vyprázdnit výběr "));
    DeselectAllMnu->setObjectName(QStringLiteral("DeselectAllMnu"));
    DeselectAllMnu->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));

    // The popup's shortcuts work in the list; without the selection column
    // the commands are off.
    for (QAction* a : {SelectAllMnu, DeselectAllMnu}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        IdaBrowser->addAction(a);
    }
    IdaBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(IdaBrowser, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        if (FSelePlot && !tbxSelePar->isChecked())
            SelectMnu->popup(IdaBrowser->mapToGlobal(At));
    });

    connect(tbxSelePar, &QAction::triggered, this, [this] { tbxSeleParClick(); });
    connect(InfoBtn, &QAction::triggered, this, [this] { InfoBtnClick(); });
    connect(sbtFind, &QAction::triggered, this, [this] { sbtFindClick(); });
    connect(tbxRemove, &QAction::triggered, this, [this] { tbxRemoveClick(); });
    connect(sbtViewOne, &QAction::triggered, this, [this] { sbtViewOneClick(); });
    connect(sbtViewSelected, &QAction::triggered, this, [this] { sbtViewSelectedClick(); });
    connect(SelectAllMnu, &QAction::triggered, this, [this] { SelectAllMnuClick(); });
    connect(DeselectAllMnu, &QAction::triggered, this, [this] { DeselectAllMnuClick(); });
    connect(tbxCad, &QComboBox::activated, this, [this] { tbxCadCloseUp(); });
    // The OK button has no result of its own: its handler decides.
    OkBtn->disconnect();
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClickPar(); });

    IdaBrowser->OnInitNode = [this](TCustomVirtualStringTree*, PVirtualNode, PVirtualNode Node,
                                    TVirtualNodeInitStates&) {
        void* rec = nullptr;
        if (!FSelePlot || FRunLocalize || !IdaBrowser->GetRecordPointer(Node, rec) || !rec)
            return;
        Node->CheckType = RowHasBox(rec) ? ctCheckBox : ctNone;
        Node->CheckState = RowChecked(rec) ? csCheckedNormal : csUncheckedNormal;
    };
    IdaBrowser->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { IdaBrowserChecked(Node); };
    IdaBrowser->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) {
        UpdateControls();
        IdaBrowserChange();
    };
    IdaBrowser->OnChangeIndex = [this](const QString&) {
        EnableAreaByIndex();
        UpdateControls();
        RestartRecordCounter();
    };
    TStringTreeOptions& options = IdaBrowser->TreeOptions();
    options.SetMiscOptions(options.MiscOptions() + toCheckSupport);
    // After the base has written the count into the first panel.
    connect(CounterTimer, &QTimer::timeout, this, [this] { ReadRecordCount(); });
}

TfrmBrIsknPar::~TfrmBrIsknPar()
{
    if (FSelectedPlot)
        CloseAndNil(FSelectedPlot);
}

int TfrmBrIsknPar::ParseRecordCount(const QString& PanelText)
{
    const qsizetype colon = PanelText.indexOf(u':');
    if (colon < 0)
        return -1;
    QString text = PanelText.mid(colon + 1);
    const qsizetype slash = text.indexOf(u'/');
    if (slash >= 0)
        text.truncate(slash);
    bool known = false;
    const int count = BrowserCountValue(text, &known);
    return known && count >= 0 ? count : -1;
}

void TfrmBrIsknPar::ReadRecordCount() { FRC = ParseRecordCount(stbBaseBrowser->Panels().Items(0)->Text()); }

bool TfrmBrIsknPar::Select(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                           const QString& BrowserName, const QString& BrowserCaption, void* Rec, bool aAlwaysReturn,
                           bool aShowSelected)
{
    TfrmBrIsknPar form;
    form.FAlwaysReturn = aAlwaysReturn;
    form.FShowSelected = aShowSelected;
    return form.InternalSelect(DataSource, Wizards, BrowserName, QString(), BrowserCaption, Rec);
}

void TfrmBrIsknPar::InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                    const QString& BrowserName, const QString& ConfigName,
                                    const QString& BrowserCaption)
{
    FShowSelected = true;
    FDataSource = DataSource;
    FIsknPar = DataSource;
    TBrowserDlg::InternalExecute(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
    if (FLocalizeSele)
        if (const std::shared_ptr<ILayerPar> layer = ParLayer())
            layer->LocalizeSelePlots(TProgressMode(2), LocalizeCaption);
}

bool TfrmBrIsknPar::InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                   const QString& BrowserName, const QString& ConfigName,
                                   const QString& BrowserCaption, void* Rec)
{
    FDataSource = DataSource;
    FIsknPar = DataSource;
    return TBrowserDlg::InternalSelect(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, Rec);
}

void TfrmBrIsknPar::FormShow()
{
    FShowing = false;
    FLocalizeSele = false;
    FSelePlot = false;
    FShowingSelected = false;
    for (const TWizardField& w : IdaBrowser->Wizards())
        if (w.DataType == wtSelect && w.Visible == wvShow)
            FSelePlot = true;
    TBrowserDlg::FormShow();
    FSeleRange = FDataSource && AnsiSameText(FDataSource->GetName(), TIsknParFile::ParTableName);
    // Removing belongs to a temporary list someone chooses from.
    tbxRemove->setVisible(!FSeleRange && SelectMode());
    tbxSelePar->setChecked(false);
    if (FSavedSelected && SelectionCount() > 0) {
        QString error;
        if (ShowSelectedOnly(error))
            tbxSelePar->setChecked(true);
        else
            MessageError(error);
    }
    FillAreaCombo(tbxCad);
    FTag = 0;
    if (FSeleRange && FSavedArea != 0 && SelectAreaComboCode(tbxCad, FSavedArea))
        tbxCadCloseUp();
    else
        tbxCad->setCurrentIndex(0);
    sbtViewOne->setVisible(!SelectMode());
    CheckGraphicData();
    FParTlb = false;
    if (const IMapGUIPtr gui = ParToolBarClass && Map ? Map->GetGUI() : nullptr) {
        const auto* bar = qobject_cast<QWidget*>(gui->FindToolBar(*ParToolBarClass));
        FParTlb = bar && bar->isVisible();
    }
    EnableAreaByIndex();
    SetSelectionMainColumn();
    UpdateControls();
    UpdateSelectionStatus();
    IdaBrowserChange();
    FShowing = true;
}

void TfrmBrIsknPar::FormHide()
{
    // The full list goes back before the state is kept; the switch stays
    // as the user left it.
    if (FShowingSelected)
        ShowFullList();
    TBrowserDlg::FormHide();
}

void TfrmBrIsknPar::SetSelectionMainColumn()
{
    if (!FSelePlot)
        return;
    const TWizardFields& wizards = IdaBrowser->Wizards();
    for (int i = 0; i < wizards.size(); ++i)
        if (wizards[i].DataType == wtSelect)
            IdaBrowser->Header().SetMainColumn(i);
}

bool TfrmBrIsknPar::ActiveIndexIs(const QString& Index) const
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    return source && AnsiSameText(source->GetActiveIndex(), Index);
}

void TfrmBrIsknPar::RefreshGuiControls()
{
    if (!FParTlb)
        return;
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

void TfrmBrIsknPar::CheckGraphicData()
{
    FValidGrData = true;
    const auto table = std::dynamic_pointer_cast<IidaTable>(FDataSource);
    TDateTime stored = 0;
    if (!table || !ReadGrfInfo(*table, stored))
        stored = 0;
    TDateTime pile = 0;
    const std::shared_ptr<ILayerPar> layer = ParLayer();
    if (layer && layer->GetExistsPileFile() && Map->GetAsc())
        pile = Map->GetAsc()->GetTableTime(IsknDatabaseName(), PlotPile);
    FValidGrData = stored == 0 || pile == 0 || int64_t(stored) == int64_t(pile);
}

bool TfrmBrIsknPar::HasGraphics(const void* Rec) const
{
    return FDataSource && Rec && FDataSource->GetTrueValue(Rec, QStringLiteral("ID_ENT")).toUInt() != 0;
}

bool TfrmBrIsknPar::RowHasBox(const void* Rec) const { return FValidGrData && HasGraphics(Rec); }

bool TfrmBrIsknPar::RowChecked(const void* Rec) const
{
    if (FShowingSelected)
        return Rec != nullptr;
    const ISelectPlotFilePtr sel = Selection();
    return sel && Rec && sel->Exists(int32_t(FDataSource->GetTrueValue(Rec, QStringLiteral("ID_ENT")).toInt()));
}

void TfrmBrIsknPar::IdaBrowserChecked(TVirtualNode* Node)
{
    void* rec = nullptr;
    const ISelectPlotFilePtr sel = Selection();
    if (!FSelePlot || FRunLocalize || !sel || !IdaBrowser->GetRecordPointer(Node, rec) || !rec)
        return;
    const auto v = [&](const char* Field) { return FDataSource->GetTrueValue(rec, QString::fromLatin1(Field)); };
    if (Node->CheckState == csCheckedNormal) {
        tSelectPlotRec r;
        r.SelPlot.Number = v("ID_ENT").toInt();
        r.SelPlot.ISKNID = v("ID").toString();
        r.SelPlot.PlotID.CadNumber = v("KATUZE_KOD").toInt();
        r.SelPlot.PlotID.PlotNumber = TPlotNumber::Make(v("KMENOVE_CISLO_PAR").toUInt(),
                                                        uint16_t(v("PODDELENI_CISLA_PAR").toUInt()),
                                                        uint8_t(v("DIL_PARCELY").toUInt()));
        r.KindNum = tDruhCislovaniPar(v("DRUH_CISLOVANI_PAR").toUInt());
        if (!sel->Insert(r)) {
            MessageError(sel->LastError());
            Node->CheckState = csUncheckedNormal;
        }
    } else {
        const QString id = v("ID").toString();
        sel->Delete(id);
        if (FShowingSelected && FSelectedPlot) {
            ExecSql(QStringLiteral("DELETE FROM %1 WHERE id = %2")
                        .arg(SqlQuotedIdent(FSelectedPlot->GetName()), SqlQuotedStr(id)));
            // The grid is amid its check: its rows are rebuilt afterwards.
            QTimer::singleShot(0, this, [this] { SelectedRowRemoved(); });
        }
    }
    SelectionChanged();
    RefreshGuiControls();
}

void TfrmBrIsknPar::SelectionChanged()
{
    UpdateControls();
    UpdateSelectionStatus();
    IdaBrowserChange();
}

void TfrmBrIsknPar::IdaBrowserChange()
{
    if (FRunLocalize)
        return;
    void* rec = nullptr;
    const bool row = IdaBrowser->GetSelectedPointer(rec) && rec;
    const bool selection = SelectionCount() > 0;
    if (SelectMode()) {
        OkBtn->setEnabled(row && (FAlwaysReturn || HasGraphics(rec)));
        sbtViewSelected->setEnabled(row && selection);
    } else {
        sbtViewSelected->setEnabled(row && selection);
        sbtViewOne->setEnabled(row && (HasGraphics(rec) || selection));
    }
}

void TfrmBrIsknPar::UpdateSelectionStatus()
{
    const int count = FSelePlot ? SelectionCount() : 0;
    stbBaseBrowser->Panels().Items(1)->SetText(count > 0 ? QStringLiteral(" Vybrané: ") +
                                                       FloatToStrGrouped(3, false, count) + QStringLiteral("  ")
                                                 : QString());
}

void TfrmBrIsknPar::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    if (!InfoBtn)
        return;
    const bool reports = ReportMnu->menuAction()->isEnabled() || mniFastReportAction->isEnabled();
    const bool row = IdaBrowser->IsSelected();
    const int selected = SelectionCount();
    InfoBtn->setEnabled(reports && row);
    sbtFind->setEnabled(reports && (ActiveIndexIs(IndexPk) || ActiveIndexIs(IndexName)));
    tbxSelePar->setEnabled(FShowSelected && selected > 0);
    SetActionImage(tbxSelePar, tbxSelePar->isChecked() ? ImageSelectedOnly : ImageAllParcels);
    tbxRemove->setEnabled(reports && row);
    SelectAllMnu->setEnabled(FSelePlot && !tbxSelePar->isChecked());
    DeselectAllMnu->setEnabled(FSelePlot && selected > 0);
}

void TfrmBrIsknPar::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TBrowserDlg::LoadConfiguration(Cfg, Section);
    FSavedArea = Cfg ? uint32_t(Cfg->ReadInteger(Section, KatuzeRangeKey, 0)) : 0;
    FSavedSelected = Cfg && Cfg->ReadBoolean(Section, SelectedKey, false);
}

void TfrmBrIsknPar::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TBrowserDlg::SaveConfiguration(Cfg, Section);
    if (Cfg && FSeleRange)
        Cfg->WriteInteger(Section, KatuzeRangeKey, int32_t(FTag.load()));
    if (Cfg)
        Cfg->WriteBoolean(Section, SelectedKey, tbxSelePar->isChecked());
}

void TfrmBrIsknPar::EnableAreaByIndex()
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    const QString index = source ? source->GetActiveIndex() : QString();
    const bool enabled = AnsiSameText(index, IndexPk) || AnsiSameText(index, IndexName);
    tbxCad->setEnabled(enabled);
    if (!enabled && FTag != 0) {
        FTag = 0;
        tbxCad->setCurrentIndex(0);
        if (source)
            RangeApply(source);
        IdaBrowser->RereadRecords();
    }
}

void TfrmBrIsknPar::RangeApply(const IidaDataSourcePtr& DataSource)
{
    if (!DataSource)
        return;
    const uint32_t code = FTag;
    const QString index = DataSource->GetActiveIndex();
    if (code == 0 || !(AnsiSameText(index, IndexPk) || AnsiSameText(index, IndexName))) {
        DataSource->RangeClear();
        return;
    }
    if (AnsiSameText(index, IndexPk)) {
        DataSource->RangeApplyF({code}, {code, INT_MAX});
    } else {
        // The name is the code's, looked up where the range is applied.
        const QString name = tIsknCodebook::GetText(btKATUZE, nullptr, code, QString());
        DataSource->RangeApplyF({name}, {name, INT_MAX});
    }
}

void TfrmBrIsknPar::tbxCadCloseUp()
{
    if (!ShowComboArea(tbxCad, FTag, *IdaBrowser, [this](const IidaDataSourcePtr& Source) { RangeApply(Source); }))
        return;
    if (FShowing) {
        UpdateSelectionStatus();
        RestartRecordCounter();
        IdaBrowser->setFocus();
    }
    UpdateControls();
}

void TfrmBrIsknPar::SelectAllMnuClick()
{
    const ISelectPlotFilePtr sel = Selection();
    const std::shared_ptr<ILayerPar> layer = ParLayer();
    const std::shared_ptr<ILayerParCfg> cfg = layer ? layer->GetCfg() : nullptr;
    if (!sel || !FDataSource)
        return;
    const int count = FRC;
    if (count < 0) {
        MessageWarning(SelectAllCountError);
        return;
    }
    const int limit = cfg && cfg->GetSele() ? int(cfg->GetSele()->GetMaxSelePlots()) : 0;
    TSelectAllResult r;
    {
        const TScreenCursorScope wait(crSQLWait);
        r = SelectAllPlots(*sel, FDataSource->GetName(), QStringLiteral("Plot_Obj"), count, limit, Filter(), FTag);
    }
    IdaBrowser->RereadRecords();
    SelectionChanged();
    if (!r.Done)
        MessageError(r.Error);
    else if (r.Limited)
        MessageInfoFmt(SelectAllLimitInfo, {limit});
    if (r.Done)
        RefreshGuiControls();
}

void TfrmBrIsknPar::DeselectAllMnuClick()
{
    if (const ISelectPlotFilePtr sel = Selection()) {
        const TScreenCursorScope wait(crSQLWait);
        sel->Clear();
    }
    IdaBrowser->RereadRecords();
    SelectionChanged();
    IdaBrowser->setFocus();
    RefreshGuiControls();
}

void TfrmBrIsknPar::InfoBtnClick()
{
    void* rec = nullptr;
    if (!IdaBrowser->GetSelectedPointer(rec) || !rec) {
        SystemBeep();
        return;
    }
    const auto table = std::dynamic_pointer_cast<IidaTable>(FDataSource);
    const TidaTableInfo info = table ? table->GetTableInfo() : TidaTableInfo();
    const QString date =
        !info.Comment.isEmpty() ? info.Comment : FormatDateTime(QStringLiteral("dd.mm.yyyy"), info.Created);
    TfrmIskn::Execute(rec, date, FSeleRange);
    IdaBrowser->setFocus();
}

void TfrmBrIsknPar::sbtViewOneClick()
{
    void* rec = nullptr;
    if (!IdaBrowser->GetSelectedPointer(rec) || !rec)
        return;
    if (const std::shared_ptr<ILayerPar> layer = ParLayer())
        layer->LocalizePlot(FDataSource->GetTrueValue(rec, QStringLiteral("ID_ENT")).toInt());
    if (!SelectMode())
        reject();
}

void TfrmBrIsknPar::sbtViewSelectedClick()
{
    void* rec = nullptr;
    if (!IdaBrowser->GetSelectedPointer(rec) || !rec)
        return;
    if (SelectionCount() == 0) {
        sbtViewOneClick();
        return;
    }
    if (SelectMode()) {
        FRunLocalize = true;
        if (const std::shared_ptr<ILayerPar> layer = ParLayer())
            layer->LocalizeSelePlots(TProgressMode(2), LocalizeCaption);
        FRunLocalize = false;
    } else {
        FLocalizeSele = true;
        reject();
    }
}

void TfrmBrIsknPar::OkBtnClickPar()
{
    void* rec = nullptr;
    if (!IdaBrowser->GetSelectedPointer(rec) || !rec) {
        MessageError(QStringLiteral("Chyba v datech !"));
        return;
    }
    if (FAlwaysReturn || HasGraphics(rec))
        OkBtnClick();
    else
        MessageInfo(QStringLiteral("K parcele není znám grafický popis."));
}

void TfrmBrIsknPar::tbxSeleParClick()
{
    // The action has toggled itself already: its state is the one asked for.
    if (tbxSelePar->isChecked()) {
        QString error;
        if (!ShowSelectedOnly(error)) {
            tbxSelePar->setChecked(false);
            MessageError(error);
        }
    } else {
        ShowFullList();
    }
    UpdateControls();
    UpdateSelectionStatus();
    IdaBrowserChange();
}

bool TfrmBrIsknPar::ShowSelectedOnly(QString& Error)
{
    const ISelectPlotFilePtr sel = Selection();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaDatabasePtr db = FIsknPar ? FIsknPar->GetDatabase() : nullptr;
    const IidaSessionPtr session = db ? db->GetSession() : nullptr;
    if (!sel || !ida || !session) {
        Error = SelectedCreateError;
        return false;
    }
    if (!FSelectedPlot) {
        const QString name = db->GetUniqueTableName(QStringLiteral("<SELEPLOT"), QStringLiteral(">"));
        FSelectedPlot = ida->TableOpen(session->GetName(), db->GetName(), name, FIsknPar->GetPassword(),
                                       FIsknPar->GetFieldList(), FIsknPar->GetIndexList(), TidaTableInfo(),
                                       {ooInMemory, ooCanCreate, ooTemporary}, FIsknPar->GetStoredProc(), nullptr);
        if (!FSelectedPlot) {
            Error = SelectedCreateError;
            return false;
        }
    }
    const TScreenCursorScope wait(crSQLWait);
    const auto exec = [this](const QString& Sql) { return ExecSql(Sql); };
    const QString selection = sel->TableName();
    const bool filled =
        !selection.isEmpty() &&
        exec(QStringLiteral("DELETE FROM ") + SqlQuotedIdent(FSelectedPlot->GetName())) &&
        exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE id in (SELECT isknID FROM %3)")
                 .arg(SqlQuotedIdent(FSelectedPlot->GetName()), SqlQuotedIdent(FIsknPar->GetName()),
                      SqlQuotedIdent(selection)));
    if (!filled) {
        Error = Format(SelectedFillError, {ida->GetLastErrorText()});
        return false;
    }
    ShowDataSource(FSelectedPlot);
    FShowingSelected = true;
    return true;
}

void TfrmBrIsknPar::SelectedRowRemoved()
{
    if (!FShowingSelected || !FSelectedPlot)
        return;
    if (FSelectedPlot->GetRecordCount() <= 0) {
        ShowFullList();
        tbxSelePar->setChecked(false);
    } else {
        IdaBrowser->RereadRecords();
    }
    UpdateControls();
    UpdateSelectionStatus();
    IdaBrowserChange();
}

bool TfrmBrIsknPar::ExecSql(const QString& Sql)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaDatabasePtr db = FIsknPar ? FIsknPar->GetDatabase() : nullptr;
    const IidaSessionPtr session = db ? db->GetSession() : nullptr;
    if (!ida || !session)
        return false;
    try {
        return ida->ExecQuery(session->GetName(), db->GetName(), FIsknPar->GetPassword(), Sql, SqlTimeout) &&
               ida->GetLastError().Number == idaNone;
    } catch (const std::exception&) {
        return false;
    }
}

void TfrmBrIsknPar::ShowFullList()
{
    if (!FShowingSelected)
        return;
    FShowingSelected = false;
    ShowDataSource(FIsknPar);
}

void TfrmBrIsknPar::ShowDataSource(const IidaDataSourcePtr& Source)
{
    const IidaDataSourcePtr current = IdaBrowser->DataSource();
    if (!Source || !current)
        return;
    const QString index = current->GetActiveIndex();
    TidaRecordBuffer focused(current);
    const bool hadRow = IdaBrowser->GetSelected(focused.Data());
    const TWizardFields wizards = IdaBrowser->Wizards();
    IdaBrowser->Activate(Source, wizards, true);
    FDataSource = Source;
    ApplySetupTemplate(FSetup);
    ApplyFilterTemplate(FFilter);
    if (!index.isEmpty() && !AnsiSameText(Source->GetActiveIndex(), index))
        IdaBrowser->ChangeIndex(index);
    FTag = 0;
    tbxCad->setCurrentIndex(0);
    EnableAreaByIndex();
    RangeApply(Source);
    if (hadRow) {
        TidaRecordBuffer at(Source);
        CopyFields(current, focused.Data(), Source, at.Data());
        IdaBrowser->RereadFromRecord(at.Data());
    } else {
        IdaBrowser->RereadRecords();
    }
    SetSelectionMainColumn();
    UpdateControls();
}

void TfrmBrIsknPar::sbtFindClick()
{
    tPlotID plot;
    tDruhCislovaniPar kind = dcPozemkova;
    bool found = false;
    if (ActiveIndexIs(IndexPk))
        found = TfrmFindPar::Execute(int32_t(FTag.load()), plot, kind);
    else {
        found = TfrmFindPar::Execute(int32_t(FTag.load()), plot);
        kind = dcPozemkova;
    }
    if (found)
        FindParcel(plot, kind);
    IdaBrowser->setFocus();
}

void TfrmBrIsknPar::FindParcel(const tPlotID& Plot, tDruhCislovaniPar Kind)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    TidaRecordBuffer key(source);
    if (ActiveIndexIs(IndexPk)) {
        key.Set(QStringLiteral("KATUZE_KOD"), Plot.CadNumber);
        key.Set(QStringLiteral("DRUH_CISLOVANI_PAR"), DruhCislovaniParToInt(Kind));
    } else {
        key.Set(QStringLiteral("KATUZE_NAME"), tIsknCodebook::GetText(btKATUZE, nullptr, Plot.CadNumber, QString()));
    }
    key.Set(QStringLiteral("KMENOVE_CISLO_PAR"), Plot.PlotNumber.Tribe);
    key.Set(QStringLiteral("PODDELENI_CISLA_PAR"), Plot.PlotNumber.Sap);
    key.Set(QStringLiteral("DIL_PARCELY"), Plot.PlotNumber.Part);
    IdaBrowser->RereadFromRecord(key.Data());
    UpdateControls();
    IdaBrowserChange();
}

void TfrmBrIsknPar::tbxRemoveClick()
{
    void* rec = nullptr;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source || !IdaBrowser->GetSelectedPointer(rec) || !rec)
        return;
    const auto v = [&](const char* Field) { return source->GetTrueValue(rec, QString::fromLatin1(Field)); };
    const QString id = v("ID").toString();
    const QString number =
        v("KATUZE_KOD").toString() + u'/' +
        PlotNumberToStr(TPlotNumber::Make(v("KMENOVE_CISLO_PAR").toUInt(), uint16_t(v("PODDELENI_CISLA_PAR").toUInt()),
                                          uint8_t(v("DIL_PARCELY").toUInt())));
    if (!MessageQuestionFmt(RemoveQuestion, {number}))
        return;
    TidaRecordBuffer next(source);
    CopyFields(source, rec, source, next.Data());
    const auto table = std::dynamic_pointer_cast<IidaTable>(FIsknPar);
    const QString database = table && table->GetDatabase() ? table->GetDatabase()->GetName() : IsknDatabaseName();
    TIdaError error;
    const bool inMemory = FIsknPar->GetName().startsWith(u'<');
    const IIsknParFilePtr file =
        TIsknParFile::Open(database, error, nullptr, FIsknPar->GetName(),
                           inMemory ? TidaTableOpenOptions{ooInMemory, ooTestType} : TidaTableOpenOptions{ooTestType});
    const bool deleted = file && file->DeleteParRec(id);
    if (file)
        file->Close();
    if (!deleted) {
        MessageError(RemoveError);
        return;
    }
    if (const ISelectPlotFilePtr sel = Selection(); sel && sel->Exists(id))
        sel->Delete(id);
    if (FShowingSelected && FSelectedPlot)
        ExecSql(QStringLiteral("DELETE FROM %1 WHERE id = %2")
                    .arg(SqlQuotedIdent(FSelectedPlot->GetName()), SqlQuotedStr(id)));
    IdaBrowser->RereadFromRecord(next.Data());
    UpdateSelectionStatus();
    UpdateControls();
    IdaBrowserChange();
    RestartRecordCounter();
}
