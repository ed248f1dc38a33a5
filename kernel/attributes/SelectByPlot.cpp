/*
 * Selects the objects lying under the chosen land plots. OkBtnClick gets the plots from the parcel
 * layer as a group, runs the contour of each through ReadShares, which collects the covered shares
 * in one TSelectShares, and fills a new set from it at the end. The combination with the current
 * selection is done here, not in the result step: a conjunction reads only from the current
 * selection, a disjunction merges it in afterwards. The other methods keep the controls in step
 * with the number of chosen plots, the user's rights and a running operation.
 */
#include "kernel/attributes/SelectByPlot.h"

#include "kernel/attributes/SelectCombine.h"
#include "kernel/attributes/SelectShare.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerCadastre.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/objects/ObjGroup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Null without a configuration; the share rule then starts at the first row and is not saved.
IMapCfgStoragePtr Dyn()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

std::shared_ptr<ILayerPar> Par()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetPar() : nullptr;
}

// A missing administration or rights manager counts as no right, which leaves the plot list button
// disabled.
bool HasPlotRight()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const std::shared_ptr<IRightsMgr> rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(QStringList{QStringLiteral("Tools"), QStringLiteral("Par"), QStringLiteral("Plot")});
}

} // namespace

TSelectByPlotDlg::TSelectByPlotDlg(QWidget* Owner) : TShareSelectForm(Owner)
{
    setObjectName(QStringLiteral("SelectByPlotDlg"));
    setWindowTitle(QStringLiteral("Výběr dle průniku s vybranými parcelami"));
    auto* main = new QVBoxLayout(this);

    NewSelectCombineRadios(this, QStringLiteral("Panel2"), QString(), QStringLiteral("Rad"), Panel2, NewRad,
                           DisjunctionRad, ConjunctionRad);
    main->addWidget(Panel2);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* plots = new QHBoxLayout(Panel3);
    Label5 = new QLabel(QStringLiteral("Vybráno parcel :"), Panel3);
    Label5->setObjectName(QStringLiteral("Label5"));
    PocetParcelLb = new QLabel(QStringLiteral("0"), Panel3);
    PocetParcelLb->setObjectName(QStringLiteral("PocetParcelLb"));
    BrwPlotBtn = new QPushButton(QStringLiteral("..."), Panel3);
    BrwPlotBtn->setObjectName(QStringLiteral("BrwPlotBtn"));
    BrwPlotBtn->setToolTip(QStringLiteral("Seznam parcel"));
    plots->addWidget(Label5);
    plots->addWidget(PocetParcelLb, 1);
    plots->addWidget(BrwPlotBtn);
    connect(BrwPlotBtn, &QPushButton::clicked, this, [this] { BrwPlotBtnClick(); });
    main->addWidget(Panel3);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* rules = new QHBoxLayout(Panel4);
    Label1 = new QLabel(QStringLiteral("Zařadit objekt"), Panel4);
    Label1->setObjectName(QStringLiteral("Label1"));
    // A second list of the form without items or use.
    crComboBox2 = new QComboBox(Panel4);
    crComboBox2->setObjectName(QStringLiteral("crComboBox2"));
    crComboBox2->hide();
    PercentEdi = new QComboBox(Panel4);
    PercentEdi->setObjectName(QStringLiteral("PercentEdi"));
    FillSelectShareRules(*PercentEdi, 0);
    rules->addWidget(Label1);
    rules->addWidget(PercentEdi, 1);
    main->addWidget(Panel4);

    NewOkCancelPanel(*this, Panel1, OkBtn, CancelBtn);
    main->addWidget(Panel1);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    FormStorage.Section = Section;
}

TSelectByPlotDlg::~TSelectByPlotDlg() = default;

// Checked before the form is made, since the plots come from the parcel layer.
bool TSelectByPlotDlg::Execute()
{
    if (!Par())
        return false;
    return TxForm::Execute<TSelectByPlotDlg>();
}

void TSelectByPlotDlg::FormShow()
{
    EnableSelectCombine(NewRad, DisjunctionRad, ConjunctionRad);
    const IMapCfgStoragePtr cfg = Dyn();
    const int percent = cfg ? cfg->ReadInteger(Section, QStringLiteral("Percent"), 0) : 0;
    // The stored value is a row of the list, not a percentage. A number outside the list selects
    // no row (-1) instead of a wrong rule.
    PercentEdi->setCurrentIndex(percent >= 0 && percent < PercentEdi->count() ? percent : -1);
    BrwPlotBtn->setEnabled(HasPlotRight());
    UpdateCount();
}

void TSelectByPlotDlg::FormHide()
{
    if (const IMapCfgStoragePtr cfg = Dyn())
        cfg->WriteInteger(Section, QStringLiteral("Percent"), PercentEdi->currentIndex());
}

// A missing plot file or a negative count is shown as 0 and disables OK.
void TSelectByPlotDlg::UpdateCount()
{
    const auto par = Par();
    const ISelectPlotFilePtr plots = par ? par->SelectPlotFile() : nullptr;
    const int count = plots ? std::max(0, plots->Count()) : 0;
    PocetParcelLb->setText(QString::number(count));
    OkBtn->setEnabled(count > 0);
}

void TSelectByPlotDlg::BrwPlotBtnClick()
{
    if (const auto par = Par())
        par->BrowserIsknPlot(QString(), QString());
    // The choice of plots may differ after the browser, so the count and the OK button are brought
    // up to date.
    UpdateCount();
}

// Locks the controls during a run, so that neither a second run nor a changed rule can come in
// between.
void TSelectByPlotDlg::setRunning(bool Running)
{
    for (QWidget* w : std::initializer_list<QWidget*>{OkBtn, CancelBtn, BrwPlotBtn, NewRad, DisjunctionRad,
                                                      ConjunctionRad, PercentEdi})
        w->setEnabled(!Running);
    // The loop has just enabled everything, so the finer rules must come after it; otherwise the
    // plot list would open without the right and OK would work with no plots.
    if (!Running) {
        // What the showing enables by the state, again.
        EnableSelectCombine(NewRad, DisjunctionRad, ConjunctionRad);
        BrwPlotBtn->setEnabled(HasPlotRight());
        UpdateCount();
    }
}

void TSelectByPlotDlg::OkBtnClick()
{
    setRunning(true);
    // Covers every way out, the early returns included. FS is not part of it, so each return after
    // FS is set resets it itself.
    const auto enable = qScopeGuard([this] {
        FLines.clear();
        setRunning(false);
    });
    const auto par = Par();
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!par || !layer || !ida)
        return;
    std::shared_ptr<IObjGroup> group;
    {
        // The inner block ends the hourglass before a message can appear.
        TScreenCursorScope wait(crHourGlass);
        group = par->GetPlotSeleGroup(pmProgress, QStringLiteral("Průběh operace"));
    }
    if (!group || group->GetObjectCount() == 0) {
        MessageError(QStringLiteral("Není zadáno grafické omezení parcelami!"));
        return;
    }
    const TSelectFilePtr set = TSelectFile::Create();
    set->Assign(ida->GetDefaultSession(), layer->ActiveDatabaseName(), layer->ActiveTableName(),
                layer->ActivePassword(), true);
    FS = set;
    const ISelectFilePtr current = layer->SelectFile();
    const bool conjunction = ConjunctionRad->isChecked();
    // Only a warning: its answer is not used and the run goes on.
    if (conjunction && current && current->GetClipped())
        OptionalWarningMsg(ClipWarningKey, ConjunctionClipWarning);
    const IGrfFilePtr file = layer->ActiveFile(true);
    if (!file) {
        FS.reset();
        return;
    }
    const QList<uint16_t> levels = ActiveLevelNumbers(*layer);
    const TGrfObjects plots = group->GetObjects();
    // One collector serves all plots, so an object lying across two of them is still stored once.
    // The rule is the row chosen in the list.
    TSelectShares shares(PercentEdi->currentIndex());
    ProgressInit(pmProgress, int(plots.size()), QStringLiteral("Vyběr dle parcel"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    for (const IGrfObjectPtr& plot : plots) {
        FLines = plot ? plot->BasicContour() : TLines();
        // A conjunction without a current selection can have no result, so nothing is read and the
        // set stays empty. Otherwise the current selection is passed along to limit the reading,
        // while the other two choices pass null.
        if (!FLines.empty() && (!conjunction || current))
            ReadShares(*file, conjunction ? current.get() : nullptr, levels, FLines, shares);
        // Counted for skipped plots too, because the total was set to the number of all plots.
        ProgressIncrement();
        if (ProgressInterrupted()) {
            // A break-off leaves the selection as it was.
            ProgressDone();
            FS.reset();
            return;
        }
    }
    ProgressDone();
    // Filled only after the last plot, when the shares are complete; a break-off therefore never
    // leaves a half-filled set.
    shares.InsertInto(*set);
    if (DisjunctionRad->isChecked())
        set->Disjunction(current);
    // Set after the merge, so that the finished set carries the mark whichever combination was
    // chosen. A later conjunction on it then meets the warning above.
    set->SetClipped(true);
    TSelectResultStyle style;
    // Both combinations are already in the set, so the result step gets it as a new selection and
    // must not combine it again.
    style.Combine = false;
    const TSelectResult result = SelectResultStep(*layer, set, scNew, style);
    FS.reset();
    if (result != srKeepOpen)
        accept();
}

void TSelectByPlotDlg::Register()
{
    RegisterClassCreator(QStringLiteral("TSelectByPlotDlg"), [](QVariantMap&) { return Execute(); });
}
