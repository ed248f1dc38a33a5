/*
 * Drives a modal wizard whose position is simply the active page of the page control. ShowModal
 * restores the configuration, calls InitOptions and walks forward from before the first page;
 * NextClick and PrevClick then save the active page and load the next or previous one until a page
 * is neither refused nor passed over. Going past the last page runs the work, and SetModalResult
 * ends the dialog. The section in FormStorage doubles as a switch: it is empty until the form
 * shows, and done saves the options only when it is set.
 */
#include "kernel/exchange/Processing.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

std::function<void(TfrmProcessing&)> TfrmProcessing::OnShownForTest;

namespace {

QToolButton* navigationButton(const QString& Name, const QString& Caption, QWidget* Parent)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Speed buttons: a click does not take the focus from the page.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(80);
    return b;
}

} // namespace

TfrmProcessing::TfrmProcessing(QWidget* Owner) : TxForm(Owner)
{
    resize(480, 330);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    pgcProcessingOptions = new TcrPageControl(this);
    pgcProcessingOptions->setObjectName(QStringLiteral("pgcProcessingOptions"));
    layout->addWidget(pgcProcessingOptions, 1);
    // Added in the constructor, so it has index 0 and the pages of derived dialogs follow it.
    crPage1 = AddPage(QStringLiteral("crPage1"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    sbtPrev = navigationButton(QStringLiteral("sbtPrev"), QStringLiteral("Zpět"), this);
    sbtNext = navigationButton(QStringLiteral("sbtNext"), QStringLiteral("Další"), this);
    sbtNext->setLayoutDirection(Qt::RightToLeft); // the glyph on the right
    sbtCancel = navigationButton(QStringLiteral("sbtCancel"), QStringLiteral("Návrat"), this);
    buttons->addWidget(sbtPrev);
    buttons->addWidget(sbtNext);
    buttons->addSpacing(12);
    buttons->addWidget(sbtCancel);
    layout->addLayout(buttons);

    connect(sbtPrev, &QToolButton::clicked, this, [this] { PrevClick(); });
    connect(sbtNext, &QToolButton::clicked, this, [this] { NextClick(); });
    // "Návrat" skips SaveOptions, so the page being left is not stored, though done still saves
    // the configuration.
    connect(sbtCancel, &QToolButton::clicked, this, [this] { done(mrCancel); });
}

TfrmProcessing::~TfrmProcessing() = default;

TcrPage* TfrmProcessing::AddPage(const QString& Name)
{
    auto* page = new TcrPage(pgcProcessingOptions);
    page->setObjectName(Name);
    page->setWidget(new QWidget);
    // The wizard moves between pages by its buttons only.
    page->SetTabVisible(false);
    return page;
}

QLabel* TfrmProcessing::PageTitle(const QString& Name, const QString& Caption, QWidget* Parent)
{
    auto* l = new QLabel(Caption, Parent);
    l->setObjectName(Name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

TfrmProcessing::TDestinationPage TfrmProcessing::AddDestinationPage(const QString& TitleName,
                                                                    const QString& ClearCaption,
                                                                    const QString& ClearHint)
{
    TDestinationPage d;
    d.Page = AddPage(QStringLiteral("crPage2"));
    QWidget* page = d.Page->widget();
    auto* layout = new QVBoxLayout(page);
    d.Title = PageTitle(TitleName, QStringLiteral("Volba cílového souboru"), page);
    d.FileName = new TcrComboEdit(page);
    d.FileName->setObjectName(QStringLiteral("cbeDestFileName"));
    d.Clear = new TcrCheckBox(ClearCaption, page);
    d.Clear->setObjectName(QStringLiteral("chbClearDestFile"));
    d.Clear->setToolTip(ClearHint);
    layout->addWidget(d.Title);
    layout->addWidget(d.FileName);
    layout->addWidget(d.Clear);
    layout->addStretch(1);
    return d;
}

bool TfrmProcessing::RunShowingErrors(const std::function<bool()>& Work)
{
    // Handlers are tried in order, so the two special kinds stand before std::exception, which
    // would take them if they derive from it. An empty Work answers false without being called.
    try {
        return Work && Work();
    } catch (const EAbort&) {
    } catch (const EMsg& e) {
        e.Show();
    } catch (const std::exception& e) {
        // Shown as it stands, percent signs included.
        MessageErrorFmt(QStringLiteral("%s"), {ExceptionText(e)});
    }
    return false;
}

IMapCfgStoragePtr TfrmProcessing::UserCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

void TfrmProcessing::RestorePlacement()
{
    // Without a section neither the placement nor the options are read.
    if (FSection.isEmpty())
        return;
    // A copy gets the section, because the member's own section stays empty while the storage is
    // off.
    TFormStorage storage = FormStorage;
    storage.Section = FSection;
    storage.Restore(*this);
    LoadConfiguration(UserCfg(), FSection);
}

void TfrmProcessing::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    (void)Cfg, (void)Section;
}

void TfrmProcessing::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    (void)Cfg, (void)Section;
}

bool TfrmProcessing::DoExecute()
{
    BeforeExecute();
    // typeid of the object itself gives the concrete dialog's class, so different dialogs do not
    // share a section.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = ClassNameOf(typeid(*this));
    return ExecuteResult(ShowModal());
}

bool TfrmProcessing::ExecuteResult(int ModalResult)
{
    // mrYes alone says only that the work ran; a failed run closes with it too.
    return ModalResult == mrYes && FCompleted;
}

int TfrmProcessing::ShowModal()
{
    // An empty section does not overwrite FSection, so a dialog whose last run never showed can
    // run again under its old section.
    if (!FormStorage.Section.isEmpty())
        FSection = FormStorage.Section;
    RestorePlacement();
    // Off until the form shows: nothing is restored again, and a dialog that
    // runs its work without showing itself saves nothing.
    FormStorage.Section.clear();
    InitOptions();
    // Reset before the walk, because GoForward may already run the work and set the result and
    // FCompleted.
    FFirstPageIndex = -1;
    FModalResult = 0;
    FCompleted = false;
    // -1 stands before the first page, so page 0 is the first one tried.
    GoForward(-1);
    // If page 0 is passed over and page 1 shown, this is 1 and "Zpět" stays disabled there.
    FFirstPageIndex = pgcProcessingOptions->ActivePageIndex();
    // A result already set means that the work ran during the walk; there is nothing left to show.
    if (FModalResult != 0)
        return FModalResult;
    return exec();
}

void TfrmProcessing::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // Spontaneous events come from the window system, such as restoring a minimized window; only
    // the dialog's own showing switches the storage on.
    if (e->spontaneous())
        return;
    FormStorage.Section = FSection;
    // Repeated because the walk set the buttons while FFirstPageIndex was still -1, which enables
    // "Zpět" on page 0.
    UpdateButtons();
}

void TfrmProcessing::FormShown()
{
    if (OnShownForTest)
        OnShownForTest(*this);
}

void TfrmProcessing::done(int r)
{
    // Empty when the dialog never showed, so such a run saves no options here.
    if (!FormStorage.Section.isEmpty())
        SaveConfiguration(UserCfg(), FormStorage.Section);
    TxForm::done(r);
}

void TfrmProcessing::reject()
{
    // QDialog would close with its own Rejected value, 0; this gives Esc the same result as
    // "Návrat".
    done(mrCancel);
}

void TfrmProcessing::SetModalResult(int Result)
{
    // Kept for ShowModal, which returns it when the work ran before the dialog was visible.
    FModalResult = Result;
    if (isVisible())
        done(Result);
}

void TfrmProcessing::UpdateButtons()
{
    const int active = pgcProcessingOptions->ActivePageIndex();
    sbtPrev->setEnabled(active > FFirstPageIndex);
    sbtNext->setText(active == LastPageIndex() ? QStringLiteral("Dokončit") : QStringLiteral("Další"));
}

int TfrmProcessing::LastPageIndex()
{
    return pgcProcessingOptions->PageCount() - 1;
}

bool TfrmProcessing::LoadOptions(int PageIndex, bool& SkipPage)
{
    (void)PageIndex, (void)SkipPage;
    return true;
}

bool TfrmProcessing::SaveOptions(int PageIndex, bool GoForward)
{
    (void)PageIndex, (void)GoForward;
    return true;
}

void TfrmProcessing::GoForward(int Value)
{
    bool skip = false;
    do {
        // Value is the last page dealt with. With pages 0 to 2, leaving page 0 while page 1 asks
        // to be skipped shows page 2; if that is skipped too, Value is 2 and the work runs.
        if (Value == LastPageIndex()) {
            // Run before the dialog showed: the options it keeps are read first.
            if (!isVisible())
                RestorePlacement();
            FCompleted = PerformProcessing();
            if (!ProcessAgain()) {
                SetModalResult(mrYes);
                return;
            }
            // Another round: the code below then loads page 0.
            Value = -1;
        }
        // Cleared each turn, since a hook sets it only to pass over its page.
        skip = false;
        const int next = Value + 1;
        if (!LoadOptions(next, skip))
            break; // a refused page is not passed over: the wizard stays
        Value = next;
    } while (skip);
    pgcProcessingOptions->SetActivePageIndex(Value);
    QCoreApplication::processEvents();
    UpdateButtons();
}

void TfrmProcessing::GoBack(int Value)
{
    // From page 2, with pages 1 and 0 both passed over, Value falls to 0 and the next step would
    // be -1; start brings it back to 2.
    const int start = Value;
    bool skip = false;
    do {
        skip = false;
        const int previous = Value - 1;
        if (previous < 0) {
            // Every earlier page passed over: stay where the user was.
            Value = start;
            break;
        }
        if (!LoadOptions(previous, skip))
            break;
        Value = previous;
    } while (skip);
    pgcProcessingOptions->SetActivePageIndex(Value);
    QCoreApplication::processEvents();
    UpdateButtons();
}

void TfrmProcessing::NextClick()
{
    const int active = pgcProcessingOptions->ActivePageIndex();
    // A refused save leaves the wizard where it is.
    if (SaveOptions(active, true))
        GoForward(active);
}

void TfrmProcessing::PrevClick()
{
    const int active = pgcProcessingOptions->ActivePageIndex();
    // The page is saved on the way back too, and a refusal holds the user there just the same.
    if (SaveOptions(active, false))
        GoBack(active);
}
