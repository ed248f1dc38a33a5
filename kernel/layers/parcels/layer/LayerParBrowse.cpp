// The parcel layer's label browser.
#include "kernel/layers/parcels/layer/LayerPar.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknRecordRead.h"
#include "kernel/layers/parcels/ParFile.h"
#include "kernel/layers/parcels/layer/ParLabelBrowser.h"

#include <QScopeGuard>

namespace {

// The label of a record of "Plot_Lst" or of its browse copy.
tPlotRec LabelOf(IidaDataSource& T, const void* Rec)
{
    const iskn::TFieldReader f(T, Rec);
    tPlotRec r;
    // Locals stand in where the record's member has another type or is built from several fields:
    // tribe, sap and part together form one plot number.
    uint32_t tribe = 0;
    uint16_t sap = 0;
    uint8_t part = 0;
    f.Read("CadNumber", r.PlotID.CadNumber);
    f.Read("Tribe", tribe);
    f.Read("Sap", sap);
    f.Read("Part", part);
    r.PlotID.PlotNumber = TPlotNumber::Make(tribe, sap, part);
    f.Read("ISKN_ID", r.ISKN_ID);
    f.Read("Y", r.Point.Y);
    f.Read("X", r.Point.X);
    f.Read("CharAscent", r.CharAscent);
    double rotation = 0;
    f.Read("Rotation", rotation);
    r.Rotation = float(rotation);
    f.Read("FontStyle", r.FontStyle);
    uint8_t font = 0;
    f.Read("FontType", font);
    r.FontType = TdpFontType(font);
    uint16_t justify = 0;
    f.Read("Justify", justify);
    r.Justify = TJustification::FromBoth(justify);
    return r;
}

} // namespace

// GrfObj is cleared first, so each return of false leaves it empty; it is filled only after a
// record was chosen.
bool TLayerPar::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    GrfObj.reset();
    if (!ExistsLstFile()) {
        MessageWarning(QString::fromUtf8("Datový soubor parcel nenalezen!"));
        return false;
    }
    const QString caption = QStringLiteral("Parcely");
    // When there is a browse table, its outcome is final: a cancelled selection returns false and
    // does not go on to open the list below.
    if (const IidaTablePtr table = BrowserTable()) {
        // Declared before the buffer and the form, so it runs after both are destroyed; the table
        // is still open while they exist.
        const auto close = qScopeGuard([&table] { table->Close(); });
        TidaRecordBuffer rec(table);
        TfrmBrPar form;
        if (!form.InternalSelect(table, PlotBrwColumns(), GetLayerTypeSign(), QString(), caption, rec.Data()))
            return false;
        GrfObj = GetObject(LabelOf(*table, rec.Data()));
        return true;
    }
    TIdaError error;
    const IPARFilePtr list = TParFile::Open(Database(), PlotLstTableName, error,
                                            {ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices});
    // A failed open and a list without a data source both end in the message below.
    const IidaDataSourcePtr source = list ? list->GetDataSource() : nullptr;
    if (!source) {
        MessageWarningFmt(QStringLiteral("%s"), {IdaErrorToStr(error)});
        return false;
    }
    const auto close = qScopeGuard([&list] { list->Close(); });
    TidaRecordBuffer rec(source);
    // The ".Old" suffix keeps this route's key apart from the browse table's, which shows a
    // different set of columns.
    if (!TBrowserDlg::Select(source, PlotLstColumns(), GetLayerTypeSign() + QStringLiteral(".Old"), QString(), caption,
                             rec.Data()))
        return false;
    GrfObj = GetObject(LabelOf(*source, rec.Data()));
    return true;
}
