/*
 * Runs the modal administration window. At the first show one page is built for each registered
 * frame that activates, and AdminFrames runs parallel to the pages of tbcAdminFrames. Restoring
 * the placement then picks the page and makes its frame visible through ShowFrame. A click on a
 * tab goes through PageChanging, which collects the change of the frame being left and swaps the
 * visibility; FShowing switches that handler off while the code selects a page itself. A timer
 * refreshes the status text, and done turns the collected changes into one refresh of the
 * configuration.
 */
#include "kernel/users/gui/SysAdminDlg.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

const QString TfrmSysAdmin::PlacementSection = QStringLiteral("frmSysAdmin");

namespace {

const QString cActivePageIndex = QStringLiteral("ActivePageIndex");

// Null without a kernel or a configuration manager. RestorePlacement then falls back to page 0,
// SavePlacement leaves the page unwritten, and both still hand the null to the frames.
IMapCfgStoragePtr UserCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// A constraint a widget does not set reads as 0.
int MaxOrZero(int Value) { return Value >= QWIDGETSIZE_MAX ? 0 : Value; }

} // namespace

TfrmSysAdmin::TfrmSysAdmin(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmSysAdmin"));
    setWindowTitle(QStringLiteral("Administrace systému"));
    FormStorage.Section = PlacementSection;
    // The frames' view states go to the user's configuration beside the
    // dialog's own placement.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile&, const QString&) { RestorePlacement(); };
    FormStorage.OnSavePlacement = [this](TCustomIniFile&, const QString&) { SavePlacement(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tbcAdminFrames = new TcrPageControl(this);
    tbcAdminFrames->setObjectName(QStringLiteral("tbcAdminFrames"));
    tbcAdminFrames->OnChanging = [this](QObject*, int NewIndex, bool& Allow) { PageChanging(NewIndex, Allow); };
    layout->addWidget(tbcAdminFrames, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(4, 4, 4, 4);
    stbSysAdmin = new TcrStatusBar(this);
    stbSysAdmin->setObjectName(QStringLiteral("stbSysAdmin"));
    // The single panel that UpdateStatusBar, PageChanging and StatusBarText address as Items(0).
    stbSysAdmin->Panels().Add()->SetWidth(50);
    bottom->addWidget(stbSysAdmin, 1);
    sbtClose = new QPushButton(QStringLiteral("Zavřít"), this);
    sbtClose->setObjectName(QStringLiteral("sbtClose"));
    connect(sbtClose, &QPushButton::clicked, this, [this] { done(1); });
    bottom->addWidget(sbtClose);
    layout->addLayout(bottom);
    tmrUpdateStausBar = new QTimer(this);
    // The status is polled once a second, so a frame has to answer StatusText but need not report
    // a change of it.
    tmrUpdateStausBar->setInterval(1000);
    connect(tmrUpdateStausBar, &QTimer::timeout, this, &TfrmSysAdmin::UpdateStatusBar);
    tmrUpdateStausBar->start();
    resize(493, 292);
    QApplication::processEvents();
}

TfrmSysAdmin::~TfrmSysAdmin() = default;

void TfrmSysAdmin::Execute()
{
    QApplication::processEvents();
    TxForm::Execute<TfrmSysAdmin>();
}

int TfrmSysAdmin::AdminFrameClassCount() { return int(AdminFrameRegistry().size()); }

TAdminFrameClass TfrmSysAdmin::GetAdminFrameClass(int Index)
{
    const QList<TAdminFrameClass>& registry = AdminFrameRegistry();
    if (Index < 0 || Index >= registry.size()) {
        WriteLogLineFmt(mtErr, QStringLiteral("Metod: %s.GetAdminFrameClass, Msg: RegisteredClassNames index out of bounds (%d)"),
                        {QStringLiteral("TfrmSysAdmin"), Index});
        return {};
    }
    return registry.at(Index);
}

TAdminFrame* TfrmSysAdmin::ActiveFrame() const
{
    const int index = tbcAdminFrames->ActivePageIndex();
    return index >= 0 && index < AdminFrames.size() ? AdminFrames.at(index) : nullptr;
}

QString TfrmSysAdmin::StatusBarText() const { return stbSysAdmin->Panels().Items(0)->Text(); }

void TfrmSysAdmin::showEvent(QShowEvent* e)
{
    // The pages exist before the placement is restored, so that restoring
    // reaches every frame.
    if (!FBuilt) {
        // Set before building: an error box in BuildPages may let events through, and another show
        // event must not build the pages twice.
        FBuilt = true;
        BuildPages();
    }
    TxForm::showEvent(e);
    UpdateStatusBar();
}

void TfrmSysAdmin::FormShown() { UpdateConstraints(); }

void TfrmSysAdmin::BuildPages()
{
    const TScreenCursorScope hourglass(crHourGlass);
    FShowing = true;
    for (int i = 0; i < AdminFrameClassCount(); ++i) {
        const TAdminFrameClass frameClass = GetAdminFrameClass(i);
        auto* page = new TcrPage(tbcAdminFrames);
        TAdminFrame* frame = nullptr;
        bool keep = false;
        // The failure of one frame is shown and ends that frame alone; the loop goes on with the
        // next class.
        try {
            frame = frameClass.Embed(page);
            page->setWidget(frame);
            AdminFrames.append(frame);
            frame->setVisible(false);
            if (frame->Activate()) {
                page->SetCaption(frame->Caption());
                keep = true;
            }
        } catch (const Exception& e) {
            MessageErrorFmt(QStringLiteral("Chyba inicializace administračního rámce! <br>Zpráva: %s"), {e.Message()});
        } catch (const std::exception& e) {
            MessageErrorFmt(QStringLiteral("Chyba inicializace administračního rámce! <br>Zpráva: %s"),
                            {QString::fromLocal8Bit(e.what())});
        }
        // Frame and page leave together, otherwise entry i would no longer belong to page i. With
        // three classes of which the second refuses, the first and the third end up as entries 0
        // and 1. If Embed threw, frame is still null and the removal finds nothing.
        if (!keep) {
            AdminFrames.removeAll(frame);
            delete page;
        }
    }
    UpdateConstraints();
    if (tbcAdminFrames->PageCount() > 0)
        tbcAdminFrames->SetActivePageIndex(0);
    FShowing = false;
}

void TfrmSysAdmin::resizeEvent(QResizeEvent* e)
{
    TxForm::resizeEvent(e);
    // Once the page control has laid out its pages, which measure what
    // the dialog puts around a frame.
    if (FBuilt)
        QTimer::singleShot(0, this, &TfrmSysAdmin::UpdateConstraints);
}

void TfrmSysAdmin::UpdateConstraints()
{
    if (FInConstraints)
        return;
    // Setting the limits below can resize the window at once and lead back here; the flag cuts
    // that off.
    FInConstraints = true;
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    for (const TAdminFrame* f : AdminFrames) {
        minW = std::max(minW, f->minimumWidth());
        minH = std::max(minH, f->minimumHeight());
        maxW = std::max(maxW, MaxOrZero(f->maximumWidth()));
        maxH = std::max(maxH, MaxOrZero(f->maximumHeight()));
    }
    // A frame's constraint holds for the frame itself: what the dialog puts
    // around its page (tabs, status bar, button) comes on top.
    const TcrPage* page = tbcAdminFrames->PageCount() > 0 ? tbcAdminFrames->Pages(0) : nullptr;
    // For example, a dialog of 493 by 292 with a viewport of 480 by 230 has 13 by 62 around it, so
    // a frame that needs at least 600 by 400 gives the dialog a minimum of 613 by 462. A value of
    // 0 means that no limit is set and gets nothing added.
    const QSize around = page ? size() - page->viewport()->size() : QSize(0, 0);
    const auto window = [](int Value, int Around) { return Value > 0 ? Value + std::max(0, Around) : 0; };
    setMinimumSize(window(minW, around.width()), window(minH, around.height()));
    setMaximumSize(maxW > 0 ? window(maxW, around.width()) : QWIDGETSIZE_MAX,
                   maxH > 0 ? window(maxH, around.height()) : QWIDGETSIZE_MAX);
    FInConstraints = false;
}

void TfrmSysAdmin::RestorePlacement()
{
    const IMapCfgStoragePtr cfg = UserCfg();
    for (TAdminFrame* f : AdminFrames)
        f->LoadConfiguration(cfg, PlacementSection);
    if (AdminFrames.isEmpty())
        return;
    int index = cfg ? cfg->ReadInteger(PlacementSection, cActivePageIndex, 0) : 0;
    // Fewer frames than when it was stored: the first page.
    if (index < 0 || index >= AdminFrames.size())
        index = 0;
    // With PageChanging switched off, ShowFrame sets the visibility itself. That also covers an
    // index equal to the current one, where PageChanging would return at once and leave the frame
    // hidden.
    FShowing = true;
    tbcAdminFrames->SetActivePageIndex(index);
    FShowing = false;
    ShowFrame(index);
}

void TfrmSysAdmin::SavePlacement()
{
    const TScreenCursorScope hourglass(crHourGlass);
    const IMapCfgStoragePtr cfg = UserCfg();
    if (cfg)
        cfg->WriteInteger(PlacementSection, cActivePageIndex, tbcAdminFrames->ActivePageIndex());
    for (TAdminFrame* f : AdminFrames)
        f->SaveConfiguration(cfg, PlacementSection);
}

void TfrmSysAdmin::ShowFrame(int Index)
{
    for (int i = 0; i < AdminFrames.size(); ++i)
        if (i != Index)
            AdminFrames.at(i)->setVisible(false);
    if (Index >= 0 && Index < AdminFrames.size())
        AdminFrames.at(Index)->setVisible(true);
    UpdateStatusBar();
}

void TfrmSysAdmin::UpdateStatusBar()
{
    const TAdminFrame* frame = ActiveFrame();
    stbSysAdmin->Panels().Items(0)->SetText(frame ? frame->StatusText() : QString());
}

void TfrmSysAdmin::PageChanging(int NewIndex, bool& AllowChange)
{
    AllowChange = true;
    const int current = tbcAdminFrames->ActivePageIndex();
    if (FShowing || NewIndex == current || NewIndex < 0 || NewIndex >= AdminFrames.size())
        return;
    // The page control still stands on the old page here, so ActiveFrame is the frame being left.
    // Its flag moves into FChanged and is cleared, so that one change is passed on once: with
    // frames 0, 1 and 2, leaving a changed 0 marks 1 and 2 for updating.
    if (TAdminFrame* left = ActiveFrame(); left && left->Changed()) {
        FChanged = true;
        left->SetChanged(false);
        for (TAdminFrame* f : AdminFrames)
            if (f != left)
                f->SetUpdating(true);
    }
    if (TAdminFrame* left = ActiveFrame())
        left->setVisible(false);
    AdminFrames.at(NewIndex)->setVisible(true);
    // Taken from the new frame directly, since UpdateStatusBar would still ask the old one.
    stbSysAdmin->Panels().Items(0)->SetText(AdminFrames.at(NewIndex)->StatusText());
}

void TfrmSysAdmin::ChangePage(int Index)
{
    bool allow = true;
    PageChanging(Index, allow);
    if (!allow)
        return;
    // PageChanging has done its work above; the flag keeps the handler from doing it again when
    // the index is set.
    FShowing = true;
    tbcAdminFrames->SetActivePageIndex(Index);
    FShowing = false;
}

void TfrmSysAdmin::done(int r)
{
    TxForm::done(r);
    // FChanged covers the frames already left. The one still open may hold a change that
    // PageChanging has not collected, so the frames are asked once more.
    bool changed = FChanged;
    for (const TAdminFrame* f : AdminFrames)
        changed = changed || f->Changed();
    if (changed && Map)
        Map->RefreshCfg();
}
