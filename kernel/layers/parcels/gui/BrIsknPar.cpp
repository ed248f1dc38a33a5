#include "kernel/layers/parcels/gui/BrIsknPar.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/SelectAllPlots.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/layers/parcels/gui/BrIsknTel.h"
#include "kernel/layers/parcels/gui/IsknForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include <climits>

namespace {

std::shared_ptr<ILayerPar> ParLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetPar() : nullptr;
}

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

} // namespace

TfrmBrIsknPar::TfrmBrIsknPar(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("frmBrIsknPar"));
    const auto tool = [this](const char* Name, const QString& Hint) {
        auto* a = new QAction(Hint, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint);
        Toolbar->addAction(a);
        return a;
    };
    Toolbar->addSeparator();
    InfoBtn = tool("InfoBtn", QStringLiteral("Informace o parcele"));
    sbtViewOne = tool("sbtViewOne", QStringLiteral("Vyhledání zvýrazněné parcely v mapě"));
    sbtViewSelected = tool("sbtViewSelected", QStringLiteral("Vyhledání vybraných parcel v mapě"));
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

    connect(InfoBtn, &QAction::triggered, this, [this] { InfoBtnClick(); });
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
}

TfrmBrIsknPar::~TfrmBrIsknPar() = default;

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
    for (const TWizardField& w : IdaBrowser->Wizards())
        if (w.DataType == wtSelect && w.Visible == wvShow)
            FSelePlot = true;
    TBrowserDlg::FormShow();
    FSeleRange = FDataSource && AnsiSameText(FDataSource->GetName(), TIsknParFile::ParTableName);
    FillAreaCombo(tbxCad);
    FTag = 0;
    if (FSeleRange && FSavedArea != 0 && SelectAreaComboCode(tbxCad, FSavedArea))
        tbxCadCloseUp();
    else
        tbxCad->setCurrentIndex(0);
    sbtViewOne->setVisible(!SelectMode());
    CheckGraphicData();
    EnableAreaByIndex();
    const TWizardFields& wizards = IdaBrowser->Wizards();
    for (int i = 0; i < wizards.size(); ++i)
        if (FSelePlot && wizards[i].DataType == wtSelect)
            IdaBrowser->Header().SetMainColumn(i);
    UpdateControls();
    UpdateSelectionStatus();
    IdaBrowserChange();
    FShowing = true;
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
        sel->Delete(v("ID").toString());
    }
    SelectionChanged();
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
    InfoBtn->setEnabled(reports && IdaBrowser->IsSelected());
    SelectAllMnu->setEnabled(true);
    DeselectAllMnu->setEnabled(SelectionCount() > 0);
}

void TfrmBrIsknPar::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TBrowserDlg::LoadConfiguration(Cfg, Section);
    FSavedArea = Cfg ? uint32_t(Cfg->ReadInteger(Section, KatuzeRangeKey, 0)) : 0;
}

void TfrmBrIsknPar::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TBrowserDlg::SaveConfiguration(Cfg, Section);
    if (Cfg && FSeleRange)
        Cfg->WriteInteger(Section, KatuzeRangeKey, int32_t(FTag.load()));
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
    const uint32_t code = AreaComboCode(tbxCad);
    if (code == FTag)
        return;
    FTag = code;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    TidaRecordBuffer focused(source);
    const bool hadRow = IdaBrowser->GetSelected(focused.Data());
    IdaBrowser->SetSearchConst(QStringLiteral("KATUZE_KOD"), code == 0 ? QString() : QString::number(code));
    RangeApply(source);
    if (hadRow)
        IdaBrowser->RereadFromRecord(focused.Data());
    else
        IdaBrowser->RereadRecords();
    if (FShowing) {
        UpdateSelectionStatus();
        RestartRecordCounter();
        IdaBrowser->setFocus();
    }
    UpdateControls();
}

int TfrmBrIsknPar::ListCount()
{
    const IidaDataSourcePtr copy = GetDataSourceCopy();
    if (!copy)
        return -1;
    RangeApply(copy);
    return copy->GetRecordCount();
}

void TfrmBrIsknPar::SelectAllMnuClick()
{
    const ISelectPlotFilePtr sel = Selection();
    const std::shared_ptr<ILayerPar> layer = ParLayer();
    const std::shared_ptr<ILayerParCfg> cfg = layer ? layer->GetCfg() : nullptr;
    if (!sel || !FDataSource)
        return;
    const int count = ListCount();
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
