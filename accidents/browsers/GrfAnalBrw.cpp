/*
 * Prepares an analysis table of the active graphic file, shows it in a browser and repeats both
 * while a refresh is asked for. Run creates a form, lets it make its table object, takes the
 * accident table from that object and passes the prepared table to ShowTable. The refresh flag
 * lies outside the form, so a request outlives the form that made it. While the browser is open,
 * RowKey turns the selected row into a pair of numbers, with which UpdateControls enables the
 * accident item and tbxNehClick filters the accidents.
 */
#include "accidents/browsers/GrfAnalBrw.h"

#include "accidents/data/NehodaPolDefs.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QScopeGuard>
#include <QToolBar>

namespace {

// Applying and removing use this one name, so the removal takes away just the filter set here.
const QString cNehFilter = QStringLiteral("NehUs");

} // namespace

// Kind is copied, but RefreshFlag is kept as a reference and has to outlive the form.
TGrfAnalBrw::TGrfAnalBrw(const TKind& Kind, bool& RefreshFlag, QWidget* Owner)
    : TGrfBrw(Owner), FKind(Kind), FRefreshFlag(RefreshFlag)
{
    setWindowTitle(Kind.Caption);
    // With an empty NehItemName tbxNeh stays null, which UpdateControls has to test.
    if (!Kind.NehItemName.isEmpty()) {
        Toolbar->addSeparator()->setObjectName(QStringLiteral("AnalSep1"));
        tbxNeh = Toolbar->addAction(QStringLiteral("Nehody úseku redukované sítě"));
        tbxNeh->setObjectName(Kind.NehItemName);
        tbxNeh->setToolTip(QStringLiteral("Nehody úseku redukované sítě"));
        tbxNeh->setEnabled(false);
        connect(tbxNeh, &QAction::triggered, this, [this] { tbxNehClick(); });
    }
    Toolbar->addSeparator()->setObjectName(QStringLiteral("AnalSep2"));
    tbxRefresh = Toolbar->addAction(QStringLiteral("Aktualizovat obsah seznamu"));
    tbxRefresh->setObjectName(QStringLiteral("tbxRefresh"));
    tbxRefresh->setToolTip(QStringLiteral("Aktualizovat obsah seznamu"));
    connect(tbxRefresh, &QAction::triggered, this, [this] { tbxRefreshClick(); });
}

TGrfAnalBrw::~TGrfAnalBrw()
{
    // The accident table goes with the form, after the grid let go of it.
    CloseAndNil(FNehTbl);
}

void TGrfAnalBrw::Run(const std::function<std::unique_ptr<TGrfAnalBrw>()>& Create)
{
    // The place is read again in each pass, so a refresh works on the file that is active by then.
    for (;;) {
        // Without an active graphic file there is nothing to analyse, and
        // nothing to say about it.
        const TAnalPlace place = TAnalPlace::Active();
        if (place.GrfTable.isEmpty())
            return;
        std::unique_ptr<TGrfAnalBrw> form = Create();
        const std::unique_ptr<TAnalTable> table = form->CreateTable(place);
        QString error;
        IDbFilePtr anal = table->Prepare(form->FRefreshFlag, error);
        // Cleared as soon as Prepare has received it; left set, it would open the form again after
        // an ordinary close.
        form->FRefreshFlag = false;
        form->FNehTbl = table->NehTbl();
        const auto closeTable = qScopeGuard([&] { CloseAndNil(anal); });
        if (anal) {
            // An empty network has no rows to show: the user is told how to
            // make one instead of being shown an empty list.
            const QString empty = table->EmptyText();
            // Rows are counted only when the table has a text for the empty case; otherwise the
            // browser opens even without rows.
            const IidaDataSourcePtr rows = empty.isEmpty() ? nullptr : anal->GetDataSource();
            if (rows && rows->GetRecordCount() == 0) {
                MessageInfo(empty);
                return;
            }
            // An exception while showing does not end the loop by itself: a refresh requested
            // before it still opens a new form.
            try {
                if (!form->ShowTable(anal, table->Wizards()))
                    return;
            } catch (const Exception& e) {
                ShowDialogException(e, QStringLiteral("TGrfAnalBrw"));
            }
        } else if (!error.isEmpty()) {
            form->PreparationFailed(place);
            MessageError(error);
        }
        // The flag is reached through the form, so it is read before the form is destroyed.
        const bool again = form->FRefreshFlag;
        form.reset();
        if (!again)
            return;
    }
}

std::unique_ptr<TAnalTable> TGrfAnalBrw::CreateTable(const TAnalPlace& Place) const
{
    return std::make_unique<TAnalNetTable>(FKind.Net, Place);
}

bool TGrfAnalBrw::ShowTable(const IDbFilePtr& Table, const TWizardFields& Wizards)
{
    const IidaDataSourcePtr source = Table->GetDataSource();
    if (!source)
        return false;
    TStringTreeOptions& options = IdaBrowser->TreeOptions();
    // The check boxes are added to the options already set, not put in their place.
    options.SetMiscOptions(options.MiscOptions() + toCheckSupport);
    FCanEdit = false;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerGRF> layer = layers ? layers->GetGrf() : nullptr;
    const std::shared_ptr<IGrfFile> file = layer ? layer->ActiveFile(false) : nullptr;
    if (!file)
        return false;
    SetGrfFile(file);
    // The file is let go however the browser ends, also by an exception.
    const auto done = qScopeGuard([this] { SetGrfFile(nullptr); });
    FMakeSelect = false;
    // Run reads the refresh flag and destroys the form right after this, so the call has to last
    // until the browser is closed.
    InternalExecute(source, Wizards, FKind.ConfigName, source->GetName(), FKind.Caption);
    return true;
}

void TGrfAnalBrw::tbxRefreshClick()
{
    // Set before closing, because Run looks at the flag once the browser has returned.
    FRefreshFlag = true;
    close();
}

// On false Red1 and Red2 keep their old values. Node 12 gives (0, 12) in the network and (12, 0)
// outside it, so the order of the two numbers tells the cases apart.
bool TGrfAnalBrw::RowKey(const void* Rec, int32_t& Red1, int32_t& Red2) const
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!Rec || !source)
        return false;
    switch (FKind.Net) {
    case TAnalNet::Usek:
        Red1 = source->GetValue(Rec, QStringLiteral("Red1")).toInt();
        Red2 = source->GetValue(Rec, QStringLiteral("Red2")).toInt();
        return true;
    case TAnalNet::Uzel:
        Red1 = 0;
        Red2 = source->GetValue(Rec, QStringLiteral("Red")).toInt();
        return true;
    case TAnalNet::UzelOut:
        Red1 = source->GetValue(Rec, QStringLiteral("Red")).toInt();
        Red2 = 0;
        return true;
    }
    return false;
}

void TGrfAnalBrw::UpdateControls()
{
    TGrfBrw::UpdateControls();
    if (!tbxNeh)
        return;
    bool enabled = false;
    if (const IidaDataSourcePtr source = IdaBrowser->DataSource(); source && FNehTbl) {
        TidaRecordBuffer rec(source);
        int32_t red1 = 0, red2 = 0;
        // The order counts: GetSelected fills the buffer, RowKey reads the pair from it and
        // NehodaExists needs that pair.
        enabled = IdaBrowser->GetSelected(rec.Data()) && RowKey(rec.Data(), red1, red2) &&
                  FNehTbl->NehodaExists(red1, red2);
    }
    tbxNeh->setEnabled(enabled);
}

void TGrfAnalBrw::tbxNehClick()
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    const IidaDataSourcePtr accidents = FNehTbl ? FNehTbl->GetDataSource() : nullptr;
    if (!source || !accidents)
        return;
    TidaRecordBuffer rec(source);
    int32_t red1 = 0, red2 = 0;
    // The selection is read anew here, so the click does not depend on what UpdateControls last
    // found.
    if (!IdaBrowser->GetSelected(rec.Data()) || !RowKey(rec.Data(), red1, red2))
        return;
    // For node 12 of the network the condition reads "(Red1=0) and (Red2=12)".
    accidents->FilterApply(cNehFilter, Format(QStringLiteral("(Red1=%d) and (Red2=%d)"), {red1, red2}));
    // However the accident browser ends, the filter goes and the controls
    // show the state after it.
    const auto restore = qScopeGuard([&] {
        // The filter goes first, since UpdateControls asks the same accident table whether the
        // selected row has accidents.
        accidents->FilterRemove(cNehFilter);
        UpdateControls();
    });
    // The arguments must match the placeholders of NehCaptionFmt: two numbers for a section, for a
    // node the one that is not the fixed zero, so (0, 12) gives 12.
    const QString caption = FKind.Net == TAnalNet::Usek ? Format(FKind.NehCaptionFmt, {red1, red2})
                                                         : Format(FKind.NehCaptionFmt, {FKind.Net == TAnalNet::Uzel ? red2 : red1});
    TGrfBrw::Execute(accidents, tNehodaPolDef::Wizards(), FKind.NehConfigName, caption, false, false);
}
