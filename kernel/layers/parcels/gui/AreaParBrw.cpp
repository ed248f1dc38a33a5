#include "kernel/layers/parcels/gui/AreaParBrw.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/ParRegistry.h"
#include "kernel/layers/parcels/gui/IsknForm.h"
#include "kernel/layers/parcels/gui/ParDialogParts.h"

#include <QAction>
#include <QScopeGuard>
#include <QToolBar>

namespace {

TWizardField Column(const char* Name, TWizardDataType Type, TWizardVisible Visible, int Width,
                    TWizardAlignment Alignment, TAgregationType Aggregation, bool ReadOnly = false,
                    const char* Index = nullptr)
{
    TWizardField c;
    c.Name = QString::fromLatin1(Name);
    c.DataType = Type;
    c.Visible = Visible;
    c.Width = Width;
    c.Alignment = Alignment;
    c.Agregation = Aggregation;
    c.ReadOnly = ReadOnly;
    if (Index)
        c.LinkIndex = QString::fromLatin1(Index);
    return c;
}

std::shared_ptr<ILayerParCfg> ParCfg()
{
    const ILayerParPtr par = parregistry::ParLayer();
    return par ? std::dynamic_pointer_cast<ILayerParCfg>(par->Cfg()) : nullptr;
}

} // namespace

TAreaParBrw::TAreaParBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("AreaParBrw"));
    const auto tool = [this](const char* Name, const QString& Hint) { return ParToolAction(Toolbar, this, Name, Hint); };
    Toolbar->addSeparator();
    ShowBtn = tool("ShowBtn", QStringLiteral("Prohlížení informačního záznamu objektu"));
    ShowParBtn = tool("ShowParBtn", QStringLiteral("Informace o parcele"));
    connect(ShowBtn, &QAction::triggered, this, [this] { ShowBtnClick(); });
    connect(ShowParBtn, &QAction::triggered, this, [this] { ShowParBtnClick(); });
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { ShowBtnClick(); });
}

QString TAreaParBrw::Caption()
{
    const std::shared_ptr<ILayerParCfg> cfg = ParCfg();
    const tPercentPlot rule = cfg ? cfg->GetPercentPlot() : ppAll;
    return QStringLiteral("Vybrané objekty včetně zasažených parcel (") + PercentPlotCaptions[size_t(rule)] +
           QLatin1Char(')');
}

TWizardFields TAreaParBrw::Columns()
{
    return {
        Column("ID", wtUnchanged, wvHide, 0, waDefault, agList, false, "ID"),
        Column("Kind", wtGrfKind, wvHide, 0, waDefault, agCase, true),
        Column("Level", wtGrfLevel, wvHide, 0, waDefault, agCase, true),
        Column("Specif", wtGrfSpecif, wvHide, 0, waDefault, agList, true),
        Column("Number", wtGrfNumber, wvHide, 0, waDefault, agList, true, "IDT"),
        Column("Vymera", wtUnchanged, wvShow, 0, waDefault, agSum),
        Column("Street", wtUnchanged, wvHide, 0, waDefault, agList),
        Column("Street_Name", wtUnchanged, wvHide, 150, waLeftJustify, agCase),
        Column("KATUZE_KOD", wtIskn, wvShow, 0, waCenter, agList),
        Column("KATUZE_NAME_A", wtUnchanged, wvShow, 150, waLeftJustify, agList),
        Column("CisloParcely", wtUnchanged, wvShow, 100, waLeftJustify, agList),
        Column("DRUH_CISLOVANI_PAR", wtUnchanged, wvHide, 0, waCenter, agList),
        Column("KMENOVE_CISLO_PAR", wtUnchanged, wvShow, 0, waCenter, agList),
        Column("PODDELENI_CISLA_PAR", wtUnchanged, wvShow, 0, waCenter, agList),
        Column("DIL_PARCELY", wtUnchanged, wvShow, 0, waCenter, agList),
        Column("TEL_ID", wtUnchanged, wvNever, 0, waDefault, agList),
        Column("LV_AREA", wtUnchanged, wvShow, 0, waCenter, agList),
        Column("Vlastnik_A", wtUnchanged, wvHide, 150, waLeftJustify, agList),
    };
}

void TAreaParBrw::Seznam(const IAreaParFilePtr& Db)
{
    const IidaDataSourcePtr source = Db ? Db->GetDataSource() : nullptr;
    const IidaDataSourcePtr cursor = source ? source->Duplicate() : nullptr;
    if (!cursor)
        return;
    TAreaParBrw form;
    form.FDb = Db;
    form.InternalExecute(cursor, Columns(), BrowserName, QString(), Caption());
}

void TAreaParBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    if (!ShowBtn)
        return;
    const bool row = IdaBrowser->IsSelected();
    for (QAction* a : {ShowBtn, ShowParBtn}) {
        a->setVisible(!SelectMode());
        a->setEnabled(row);
    }
}

void TAreaParBrw::ShowBtnClick()
{
    void* rec = nullptr;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr;
    if (!source || !grf || !IdaBrowser->GetSelectedPointer(rec) || !rec)
        return;
    TGrfIdt idt;
    idt.Kind = uint8_t(source->GetTrueValue(rec, QStringLiteral("Kind")).toUInt());
    idt.Level = uint16_t(source->GetTrueValue(rec, QStringLiteral("Level")).toUInt());
    idt.Specif = source->GetTrueValue(rec, QStringLiteral("Specif")).toInt();
    idt.Number = source->GetTrueValue(rec, QStringLiteral("Number")).toInt();
    grf->WorkActivate(WorkName, grf->WorkTableName(), grf->WorkPassword(), idt);
    const auto done = qScopeGuard([&grf] { grf->WorkDeactivate(WorkName); });
    if (auto* actions = dynamic_cast<ILayerGRFActions*>(grf.get()))
        actions->DbShow();
}

void TAreaParBrw::ShowParBtnClick()
{
    void* rec = nullptr;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source || !IdaBrowser->GetSelectedPointer(rec) || !rec)
        return;
    const QString id = source->GetTrueValue(rec, QStringLiteral("ID")).toString();
    const IIsknParFilePtr par = TIsknParFile::Open3(IsknDatabaseName());
    const IidaDataSourcePtr parSource = par ? par->GetDataSource() : nullptr;
    if (!parSource)
        return;
    const auto close = qScopeGuard([&par] { par->Close(); });
    TidaRecordBuffer buffer(parSource);
    if (GetParBufById(id, buffer.Data()))
        TfrmIskn::Execute(buffer.Data(), GetIsknDataDate(), false);
}
