/*
 * Extends the general table browser with three toolbar actions over the parcel labels. Each action
 * gets its data from the selected row or from a dialog, does its work and hands the keyboard focus
 * back to the list. UpdateControls decides which actions are enabled and runs again at each change
 * of the focused row. The label shown by the information action is rebuilt from the row's fields,
 * since the browser works on a data source and not on the label file.
 */
#include "kernel/layers/parcels/layer/ParLabelBrowser.h"

#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/gui/FindParDlg.h"
#include "kernel/layers/parcels/gui/IsknFrame.h"
#include "kernel/layers/parcels/layer/ParIsknLink.h"
#include "kernel/layers/parcels/gui/ParDialogParts.h"
#include "kernel/layers/parcels/ParRegistry.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

using parregistry::ParLayer;

// Each step may be null while no map is open, so a missing map or layer manager counts as no
// cadastral layer.
bool CadLayerExists()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers && layers->GetCad() != nullptr;
}

} // namespace

TfrmBrPar::TfrmBrPar(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("frmBrPar"));
    const auto tool = [this](const char* Name, const QString& Hint) { return ParToolAction(Toolbar, this, Name, Hint); };
    Toolbar->addSeparator();
    InfoBtn = tool("InfoBtn", QString::fromUtf8("Informace o parcele z katastru nemovitostí"));
    sbtFind = tool("sbtFind", QStringLiteral("Nalezení parcely"));
    sbtAktIskn = tool("sbtAktIskn", QString::fromUtf8("Aktualizace propojení parcelních bodů na data ISKN"));
    connect(InfoBtn, &QAction::triggered, this, [this] { InfoBtnClick(); });
    connect(sbtFind, &QAction::triggered, this, [this] { sbtFindClick(); });
    connect(sbtAktIskn, &QAction::triggered, this, [this] { sbtAktIsknClick(); });
    // The information action depends on the selected row, so its state must be worked out again
    // when the focus moves.
    IdaBrowser->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { UpdateControls(); };
}

TfrmBrPar::~TfrmBrPar() = default;

void TfrmBrPar::InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption)
{
    // Stored before the base call, so that code run during that call already finds the new source.
    FDataSource = DataSource;
    TBrowserDlg::InternalExecute(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
}

bool TfrmBrPar::InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                               const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption,
                               void* Rec)
{
    FDataSource = DataSource;
    return TBrowserDlg::InternalSelect(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, Rec);
}

void TfrmBrPar::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    // The actions are null until the constructor has made them; a call before that ends after the
    // base part.
    if (!InfoBtn)
        return;
    // All three actions share this condition: they are enabled only while the report menu or the
    // fast report is.
    const bool reports = ReportMnu->menuAction()->isEnabled() || mniFastReportAction->isEnabled();
    const std::shared_ptr<ILayerPar> layer = ParLayer();
    const auto cfg = layer ? std::dynamic_pointer_cast<ILayerParCfg>(layer->Cfg()) : nullptr;
    const bool source = cfg && cfg->GetSourceInfoPar() != siNONE;
    InfoBtn->setEnabled(reports && IdaBrowser->IsSelected() && source);
    sbtFind->setEnabled(reports && CadLayerExists());
    // UpdatePlotIsknIds walks the whole stored list whatever the browser shows, and this action is
    // offered only while no filter is set. The layer must also have the cadastre table and the
    // user the right.
    sbtAktIskn->setEnabled(reports && layer && layer->ExistIsknPar() &&
                           IsknUserHasRight({QStringLiteral("Tools"), QStringLiteral("Par"), QStringLiteral("AktIskn")}) &&
                           Filter().isEmpty());
}

bool TfrmBrPar::SelectedLabel(tPlotRec& Rec)
{
    // Cleared first, so that a return of false leaves an empty label and not the values of an
    // earlier one.
    Rec = tPlotRec();
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    void* row = nullptr;
    if (!source || !IdaBrowser->GetSelectedPointer(row) || !row)
        return false;
    const auto value = [&](const char* Field) { return source->GetTrueValue(row, QString::fromLatin1(Field)); };
    Rec.PlotID.CadNumber = value("CadNumber").toInt();
    // The casts cut the field values to the widths of the parcel number: 16 bits for Sap and 8
    // bits for Part.
    Rec.PlotID.PlotNumber = TPlotNumber::Make(value("Tribe").toUInt(), uint16_t(value("Sap").toUInt()),
                                              uint8_t(value("Part").toUInt()));
    Rec.ISKN_ID = value("ISKN_ID").toString();
    return true;
}

void TfrmBrPar::InfoBtnClick()
{
    const std::shared_ptr<ILayerPar> layer = ParLayer();
    tPlotRec label;
    // SelectedLabel stands last, so the row is read only when the layer and its label file are
    // there.
    if (layer && layer->GetParLstFile() && SelectedLabel(label))
        ShowLabelParInfo(*layer, IsknDatabaseName(), label);
    IdaBrowser->setFocus();
}

void TfrmBrPar::sbtFindClick()
{
    tPlotID id;
    if (TfrmFindPar::Execute(id))
        FindPlot(id);
    IdaBrowser->setFocus();
}

// Positions the list by a key record that holds the area and the three parts of the parcel number.
// The index "ID" is made active before the key is used.
void TfrmBrPar::FindPlot(const tPlotID& Id)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    TidaRecordBuffer key(source);
    key.Set(QStringLiteral("CADNUMBER"), uint32_t(Id.CadNumber));
    key.Set(QStringLiteral("TRIBE"), Id.PlotNumber.Tribe);
    key.Set(QStringLiteral("SAP"), Id.PlotNumber.Sap);
    key.Set(QStringLiteral("PART"), Id.PlotNumber.Part);
    IdaBrowser->ChangeIndex(QStringLiteral("ID"));
    // The search runs on a copy of the data source, so the list keeps its place when the area has
    // no parcel.
    if (Id.PlotNumber.Tribe == 0) {
        // Only the area was given: its first parcel, when it has any.
        const IidaDataSourcePtr copy = GetDataSourceCopy();
        bool found = false;
        if (copy) {
            copy->SetActiveIndex(QStringLiteral("ID"));
            TidaRecordBuffer at(copy);
            // A successful seek alone is not taken as a hit: the record is read back and its area
            // compared. If area 100 has no parcel and the seek stops at one of area 101, found
            // stays false and the user is told.
            found = copy->Seek(key.Data(), false, 4, rdForward) && copy->RecordRead(at.Data(), false) &&
                    copy->GetTrueValue(at.Data(), QStringLiteral("CadNumber")).toInt() == Id.CadNumber;
        }
        if (!found) {
            MessageInfo(NoParcelsText);
            return;
        }
    }
    // For a search by area alone the key still has Tribe 0, so the list is positioned by the key
    // itself and not by the record found in the copy.
    IdaBrowser->RereadFromRecord(key.Data());
    UpdateControls();
}

void TfrmBrPar::sbtAktIsknClick()
{
    UpdatePlotIsknIds(IsknDatabaseName());
    IdaBrowser->setFocus();
}
