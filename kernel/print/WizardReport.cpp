/*
 * Implements the sheet on which a report template is edited: it shows the branches at screen
 * resolution, keeps the selection and the active component, and runs the editing commands on them.
 * BranchAdd connects a new branch to the sheet, so that selecting, moving and resizing come back
 * through SelectChanged and Notify and go on to OnComponentChange. Loading and creating a template
 * run under TLoadingGuard, which silences Notify and ends with a layout. LayoutBranches places the
 * branches inside the margins and runs again after a change of the sheet's size, the template's
 * properties or a branch's height. PrepareSheet fills the sheet with sample data from the last
 * record when it is shown.
 */
#include "kernel/print/WizardReport.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/gui/Clipboard.h"
#include "kernel/ida/IdaIntf.h"

#include <QChildEvent>
#include <QClipboard>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScreen>

namespace {

// Written as the root element by the copy and required by the paste, so both must use this one
// name.
const QString cClipRoot = QStringLiteral("report_clipboard");
const QString cInvalidStructure = QStringLiteral("Invalid XML structure.");

double screenDpi(bool Horizontal)
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return Horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    // Without a screen the usual 96 dpi keeps the conversions from millimetres working.
    return 96;
}

// Sets the loading flag for the time of a template change and lays the
// sheet out afterwards, whichever way the change ends.
struct TLoadingGuard
{
    TcrWizardReport* Report;
    bool& Flag;
    TLoadingGuard(TcrWizardReport* r, bool& f) : Report(r), Flag(f) { Flag = true; }
    ~TLoadingGuard()
    {
        // The order matters: the layout reads the width and height of the sheet, so the size is
        // brought up to date first. The flag falls last, so that changes caused by this layout are
        // not reported as edits.
        Report->UpdateSize();
        Report->LayoutBranches();
        Flag = false;
    }
};

// The caption listed for a name among name=value lines; the name when it is
// not listed.
QString listedCaption(const QStringList& Names, const QString& Name)
{
    // The equals sign is part of the prefix, so "Map" does not match the line "MapLarge=Big map".
    // With "Map=Plan" the caption is "Plan". The comparison is case-sensitive and the first
    // matching line wins.
    const QString prefix = Name + QLatin1Char('=');
    for (const QString& line : Names)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return Name;
}

} // namespace

TcrWizardReport::TcrWizardReport(QWidget* Parent) : TcrCustomReport(Parent)
{
    // The base constructor ran its own UpdatePrinter; the design sheet works
    // at the screen's resolution.
    UpdatePrinter();
}

// The record is released here, while FRecord and the data source held by the base class both still
// exist.
TcrWizardReport::~TcrWizardReport()
{
    FActiveComponent = nullptr;
    FreeRecord();
}

QString TcrWizardReport::ClipboardFormat()
{
    // Registered once, at the first call; later calls return the same name.
    static const QString format = RegisterClipboardFormat(QStringLiteral("Xarn report components"));
    return format;
}

bool TcrWizardReport::ClipboardHasComponents()
{
    // The clipboard belongs to QGuiApplication. In a program without one, or with no application
    // object at all, the answer is false instead of a call into a missing clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(ClipboardFormat());
}

void TcrWizardReport::SetGridUse(bool Value)
{
    // Kept as well as passed on, because BranchAdd gives the stored value to branches added later.
    FGridUse = Value;
    for (TrCustomBranch* b : Branches())
        b->SetGridUse(Value);
}

void TcrWizardReport::SetGridSize(uint16_t Value)
{
    FGridSize = Value;
    for (TrCustomBranch* b : Branches())
        b->SetGridSize(Value);
}

// Gives the kinds that all selected components have in common, which are the ones that can be set
// for the whole selection at once. No selection gives the empty set.
TPropertyKinds TcrWizardReport::PropertyKinds() const
{
    TPropertyKinds kinds;
    bool first = true;
    for (TrCustomComponent* c : SelectedComponents()) {
        // The first component has to fill the set; intersecting with the empty set at the start
        // would leave it empty for good.
        if (first)
            kinds = c->PropertyKinds();
        else
            kinds *= c->PropertyKinds();
        first = false;
    }
    return kinds;
}

int TcrWizardReport::ReportComponentCount() const
{
    int n = 0;
    for (TrCustomBranch* b : Branches())
        n += int(b->Components().size());
    return n;
}

int TcrWizardReport::SelectedComponentCount() const
{
    return int(SelectedComponents().size());
}

// Numbers the components through all branches in their order. With branches of 3 and 2 components,
// index 4 becomes 4 - 3 = 1 and finds the second component of the second branch. An index below 0
// or past the end gives null.
TrCustomComponent* TcrWizardReport::GetReportComponent(int Index) const
{
    if (Index < 0)
        return nullptr;
    for (TrCustomBranch* b : Branches()) {
        if (Index < b->Components().size())
            return b->Components().at(Index);
        Index -= int(b->Components().size());
    }
    return nullptr;
}

// Builds a new list in the order of branches and their components, so a caller can change the
// selection while going through it.
QList<TrCustomComponent*> TcrWizardReport::SelectedComponents() const
{
    QList<TrCustomComponent*> list;
    for (TrCustomBranch* b : Branches())
        for (TrCustomComponent* c : b->Components())
            if (c->Selected())
                list.append(c);
    return list;
}

QVariant TcrWizardReport::GetProperties(TPropertyKind Kind) const
{
    // Reading takes the active component alone, while SetProperties writes to the whole selection.
    // Without an active component the value is an invalid QVariant.
    return FActiveComponent ? FActiveComponent->GetProperties(Kind) : QVariant();
}

void TcrWizardReport::SetProperties(TPropertyKind Kind, const QVariant& Value)
{
    FChanged = true;
    for (TrCustomComponent* c : SelectedComponents())
        c->SetProperties(Kind, Value);
}

void TcrWizardReport::ComponentsRemove(TComponentFilter Filter)
{
    FChanged = true;
    // The branches get a local pointer, and what it holds after the last of them becomes the
    // active component. MarkActive then sets its flag, or does nothing when it is null.
    TrCustomComponent* active = FActiveComponent;
    for (TrCustomBranch* b : Branches())
        b->ComponentsRemove(active, Filter);
    FActiveComponent = active;
    MarkActive();
}

void TcrWizardReport::ComponentsSelectAll()
{
    FChanged = true;
    for (TrCustomBranch* b : Branches())
        b->ComponentsSelectAll();
}

void TcrWizardReport::ComponentsDeselect(bool WithoutActive)
{
    FChanged = true;
    for (TrCustomBranch* b : Branches())
        b->ComponentsDeselect(FActiveComponent, WithoutActive);
}

// Works branch by branch, since geometry is relative to the branch: a selection spread over two
// branches is centred separately in each. Edges and centres are taken from the active component,
// even when it lies in another branch.
void TcrWizardReport::ComponentsAlignment(TComponentAlignment Command)
{
    FChanged = true;
    TrCustomComponent* a = FActiveComponent;
    // Relies on the order of the enum: the commands that need a reference component come up to
    // caHorizontalCenters. The remaining ones work without an active component.
    const bool needsActive = Command <= caHorizontalCenters;
    if (needsActive && !a)
        return;
    for (TrCustomBranch* b : Branches()) {
        QList<TrCustomComponent*> selected;
        for (TrCustomComponent* c : b->Components())
            if (c->Selected())
                selected.append(c);
        if (selected.isEmpty())
            continue;
        // The box around the branch's selection, for the centring commands.
        QRect box = selected.first()->geometry();
        for (TrCustomComponent* c : selected)
            box = box.united(c->geometry());
        // The distance of the box from its centred place; subtracting it from every component
        // keeps their positions relative to each other. In a branch 200 high, a box at 30 with
        // height 40 belongs at (200 - 40) / 2 = 80, so the shift is 30 - 80 = -50 and the
        // components move down by 50.
        const int shiftY = box.top() - (b->height() - box.height()) / 2;
        const int shiftX = box.left() - (b->width() - box.width()) / 2;
        for (TrCustomComponent* c : selected) {
            const QRect r = c->geometry();
            int left = r.left(), top = r.top(), w = r.width(), h = r.height();
            switch (Command) {
            case caLeftEdges:
            case caRightEdges:
            case caVerticalCenters:
            case caTopEdges:
            case caBottomEdges:
            case caHorizontalCenters:
            case caAlignToGrid: {
                // Only the position is taken from the result; the width and height stay. Aligning
                // to the grid may come here without an active component and then passes an empty
                // rectangle.
                const QRect to = AlignedBounds(Command, r, a ? a->geometry() : QRect(), FGridSize);
                left = to.left();
                top = to.top();
                break;
            }
            case caSizeAsParent:
                left = 0;
                top = 0;
                w = b->width();
                h = b->height();
                break;
            case caCenterVertically: top -= shiftY; break;
            case caCenterHorizontally: left -= shiftX; break;
            // The continue goes on with the next component of the loop: changing the stacking
            // order needs no new bounds.
            case caBringToFront: c->BringToFront(); continue;
            case caSendToBack: c->SendToBack(); continue;
            }
            c->SetBounds(left, top, w, h);
        }
    }
}

void TcrWizardReport::ComponentsMoveBy(int dx, int dy, int dw, int dh)
{
    for (TrCustomBranch* b : Branches())
        for (TrCustomComponent* c : b->Components())
            if (c->Selected()) {
                const QRect r = c->geometry();
                // A component cannot shrink below one pixel: width 5 with dw = -10 gives 1. The
                // position has no such limit and may become negative.
                c->SetBounds(r.left() + dx, r.top() + dy, std::max(1, r.width() + dw), std::max(1, r.height() + dh));
                Notify(b, c);
            }
}

void TcrWizardReport::ComponentsCopyToClipboard()
{
    IXmlDocumentPtr doc = TXmlDocument::Create(cClipRoot);
    const IXmlNodePtr root = doc->DocumentElement();
    // All branches write below the same root, so one copy can hold components of several branches.
    for (TrCustomBranch* b : Branches())
        b->ComponentsCopyToClipboard(root);
    const IStreamPtr stream = NewMemoryIStream(static_cast<TXmlDocument&>(*doc).SaveToBytes());
    IStreamToClipboard(ClipboardFormat(), *stream);
}

// Checks the data completely before touching the sheet: an oversized stream or a foreign root
// throws while the selection is still as it was. A clipboard without the format is no error and
// does nothing.
void TcrWizardReport::ComponentsPasteFromClipboard()
{
    const IStreamAdapterPtr stream = ClipboardToIStream(ClipboardFormat());
    if (!stream)
        return;
    // Data of another program may be anything: read only what a copy of
    // components can plausibly be, with the kernel's own reader (no
    // external entities, no document type expansion).
    const int64_t size = GetIStreamSize(stream.get());
    if (size > MaxClipboardSize)
        throw Exception(cInvalidStructure);
    // The buffer may stay uninitialised because it is cut below to the bytes that were really
    // read.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    stream->Seek(0, IStream::STREAM_SEEK_SET);
    int64_t got = 0;
    // A stream may deliver less than asked for, so reading goes on until the size is reached or a
    // call gives nothing more.
    while (got < size) {
        const int64_t n = stream->Read(bytes.data() + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(qsizetype(got));
    auto doc = std::make_shared<TXmlDocument>(QString());
    doc->LoadFromBytes(bytes);
    const IXmlNodePtr root = doc->DocumentElement();
    if (!root || root->Name() != cClipRoot)
        throw Exception(cInvalidStructure);
    // The old selection is dropped before the paste, so that it does not mix with the pasted
    // components.
    ComponentsDeselect(false);
    for (TrCustomBranch* b : Branches())
        b->ComponentsPasteFromClipboard(root, 4);
}

void TcrWizardReport::LoadBlankTemplate()
{
    FChanged = false;
    // Declared before the template is cleared, so that building the blank one is not reported
    // through Notify and FChanged stays as set above.
    TLoadingGuard guard(this, FLoading);
    ClearTemplate();
    BranchAdd(rbtDetail);
}

// Builds a template of one detail branch with a single canvas filling the area inside the margins,
// and writes it to Document.
void TcrWizardReport::CreateTemplate(TrTemplateType, const QStringList&, IXmlDocumentPtr& Document)
{
    TLoadingGuard guard(this, FLoading);
    ClearTemplate();
    // The branch takes its size from the sheet just below, so the sheet must have its final size
    // first.
    UpdateSize();
    TrCustomBranch* b = BranchAdd(rbtDetail);
    b->resize(width(), height());
    TrCustomComponent* c = b->ComponentAdd(rctCanvas);
    if (OnAfterComponentCreate)
        OnAfterComponentCreate(this, b, c);
    c->SetAnchors({akLeft, akTop, akRight, akBottom});
    const TrMargins m = b->rMargins();
    const TrDpi dpi = Dpi();
    // Margins are rounded one by one, as in LayoutBranches, so both arrive at the same pixel. A
    // sheet 794 wide at 96 dpi with margins of 10 mm (38 pixels each) leaves 794 - 38 - 38 = 718.
    c->SetBounds(0, 0, b->width() - MmToPixels(dpi.X, m.Left) - MmToPixels(dpi.X, m.Right),
                 b->height() - MmToPixels(dpi.Y, m.Top) - MmToPixels(dpi.Y, m.Bottom));
    // The branch takes the printable sheet before the template is written,
    // so that its stored size is the one the canvas fills.
    LayoutBranches();
    SaveToXML(Document);
}

int TcrWizardReport::GetPaperWidth() const
{
    return TemplateWidth();
}

int TcrWizardReport::GetPaperHeight() const
{
    return TemplateHeight();
}

void TcrWizardReport::SetTemplateProperties(const TrTemplateProperties& Value)
{
    FChanged = true;
    TcrCustomReport::SetTemplateProperties(Value);
    // Margins and the template type decide where the branches lie, so new properties need a new
    // layout.
    LayoutBranches();
}

void TcrWizardReport::ClearTemplate()
{
    // Dropped before the base class clears the template, so that the pointer does not outlive the
    // component it names.
    FActiveComponent = nullptr;
    TcrCustomReport::ClearTemplate();
}

void TcrWizardReport::DoComponentGetData(TrCustomBranch* Branch, TrCustomComponent* Component, QVariant& Data)
{
    // A canvas shows the caption listed for its name on the design sheet; other components get
    // their data from the base class.
    if (Component && Component->ComponentType() == rctCanvas) {
        Data = listedCaption(FCanvasNames, static_cast<TrCanvas*>(Component)->CanvasName());
        return;
    }
    TcrCustomReport::DoComponentGetData(Branch, Component, Data);
}

// Connects a new branch to this sheet. The handlers look up the sheet's own events when they are
// called, so an event assigned after the branch was added is still raised. Null from the base
// class is passed on.
TrCustomBranch* TcrWizardReport::BranchAdd(int Type)
{
    TrCustomBranch* b = TcrCustomReport::BranchAdd(Type);
    if (!b)
        return nullptr;
    // A new branch takes over the grid settings made before it existed.
    b->SetGridUse(FGridUse);
    b->SetGridSize(FGridSize);
    b->setParent(this);
    b->OnBranchBeforeComponentCreate = [this](TrCustomBranch* Branch, TrComponentType& ComponentType) {
        if (OnBeforeComponentCreate)
            OnBeforeComponentCreate(this, Branch, ComponentType);
    };
    b->OnBranchAfterComponentCreate = [this](TrCustomBranch* Branch, TrCustomComponent* Component) {
        if (OnAfterComponentCreate)
            OnAfterComponentCreate(this, Branch, Component);
    };
    b->OnBranchComponentSelectChange = [this](TrCustomBranch* Branch, TrCustomComponent* Component,
                                              TSelectMode Mode) { SelectChanged(Branch, Component, Mode); };
    b->OnBranchComponentMove = [this](TrCustomBranch* Branch, TrCustomComponent* Component) {
        Notify(Branch, Component);
    };
    b->OnBranchComponentResize = [this](TrCustomBranch* Branch, TrCustomComponent* Component) {
        Notify(Branch, Component);
    };
    b->installEventFilter(this);
    // Reads the member at the time of the call, so the branch sees the current active component
    // and not the one at its creation.
    b->GetActiveComponent = [this]() -> TrCustomComponent* { return FActiveComponent; };
    // A branch without a height of its own gets a fifth of the sheet.
    if (b->height() <= 0)
        b->resize(b->width(), std::max(1, height() / 5));
    b->show();
    LayoutBranches();
    return b;
}

void TcrWizardReport::LoadFromXML(const IXmlDocumentPtr& Document)
{
    FChanged = false;
    {
        // The inner block ends the guard, and with it the final layout, before FChanged is cleared
        // below. A freshly loaded template thus counts as unchanged.
        TLoadingGuard guard(this, FLoading);
        TcrCustomReport::LoadFromXML(Document);
    }
    FChanged = false;
}

void TcrWizardReport::SaveToXML(IXmlDocumentPtr& Document)
{
    // Saving makes the template count as unchanged; CreateTemplate relies on this method too.
    FChanged = false;
    TcrCustomReport::SaveToXML(Document);
}

void TcrWizardReport::UpdatePrinter()
{
    TcrCustomReport::UpdatePrinter();
    // Set after the base class has run, so that the screen's resolution is the one that stays.
    SetDpi({screenDpi(true), screenDpi(false)});
}

// Full-page branches take the whole height inside the margins; in other templates the branches are
// stacked with their own heights. With a top margin of 38 pixels, branches of 100 and 60 start at
// 38 and 138. Margins wider than the sheet give a size of 0, not a negative one.
void TcrWizardReport::LayoutBranches()
{
    const TrDpi dpi = Dpi();
    const TrMargins m = TemplateProperties().Margins;
    const int left = MmToPixels(dpi.X, m.Left);
    const int top = MmToPixels(dpi.Y, m.Top);
    const int w = std::max(0, width() - left - MmToPixels(dpi.X, m.Right));
    const int h = std::max(0, height() - top - MmToPixels(dpi.Y, m.Bottom));
    const bool fullPage = TemplateProperties().TemplateType == rttFullPage;
    // setGeometry causes resize events, which come back through eventFilter; the flag keeps them
    // from starting another layout in the middle of this one.
    FLayingOut = true;
    int y = top;
    for (TrCustomBranch* b : Branches()) {
        const int bh = fullPage ? h : b->height();
        b->setGeometry(left, y, w, bh);
        y += bh;
    }
    FLayingOut = false;
}

void TcrWizardReport::PrepareSheet()
{
    // The sheet may be shown more than once, so the record of the last time is released before a
    // new one is made.
    FreeRecord();
    const IidaDataSourcePtr& source = DataSource();
    if (source) {
        FRecord = QByteArray(source->GetRecordSize(), '\0');
        // The record is set to null values first, so that a source without records still leaves
        // one that can be shown.
        source->RecordNull(FRecord.data());
        if (source->Last())
            source->RecordRead(FRecord.data(), true);
        // The pointer leads into FRecord, so the buffer must not be resized or replaced while the
        // record is current; FreeRecord withdraws it first.
        SetCurrentRecord(FRecord.constData());
        SetCurrentPageCount(source->GetRecordCount());
    } else {
        SetCurrentPageCount(0);
    }
    SetCurrentPageIndex(0);
    SetCurrentDateTime(Now());
    if (OnGetComponentNames) {
        // Cleared before asking, so that captions do not pile up with repeated showing.
        FCanvasNames.clear();
        OnGetComponentNames(FCanvasNames);
    }
}

void TcrWizardReport::FreeRecord()
{
    if (!FRecord.isEmpty() && DataSource())
        DataSource()->RecordNull(FRecord.data());
    // The report lets go of the pointer before the buffer behind it is cleared.
    SetCurrentRecord(nullptr);
    FRecord.clear();
}

// Decides which component is active after a change of selection; Component must not be null. A
// plain selection makes it active and deselects the rest. With A active, adding B in another mode
// leaves A active, and deselecting A then passes the role to B.
void TcrWizardReport::SelectChanged(TrCustomBranch* Branch, TrCustomComponent* Component, TSelectMode Mode)
{
    // The flag is taken off in every case; MarkActive at the end gives it back when the active
    // component has not changed.
    if (FActiveComponent)
        FActiveComponent->SetActive(false);
    if (Component->Selected()) {
        if (Mode == smSelect) {
            FActiveComponent = Component;
            for (TrCustomBranch* b : Branches())
                for (TrCustomComponent* c : b->Components())
                    if (c != Component)
                        c->SetSelected(false);
        } else if (SelectedComponentCount() == 1) {
            FActiveComponent = Component;
        }
    } else if (Component == FActiveComponent) {
        // The active component lost its selection, so the first one still selected, in the order
        // of the branches, takes over. With none left there is no active component.
        FActiveComponent = nullptr;
        for (TrCustomBranch* b : Branches()) {
            for (TrCustomComponent* c : b->Components())
                if (c->Selected()) {
                    FActiveComponent = c;
                    break;
                }
            if (FActiveComponent)
                break;
        }
    }
    MarkActive();
    Notify(Branch, Component);
}

void TcrWizardReport::MarkActive()
{
    if (FActiveComponent)
        FActiveComponent->SetActive(true);
}

void TcrWizardReport::Notify(TrCustomBranch* Branch, TrCustomComponent* Component)
{
    // During loading nothing is reported, so building a template does not count as an edit.
    if (OnComponentChange && !FLoading) {
        FChanged = true;
        OnComponentChange(this, Branch, Component);
    }
}

void TcrWizardReport::paintEvent(QPaintEvent* Event)
{
    TcrCustomReport::paintEvent(Event);
    QPainter p(this);
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The dashed frame shows the area the printer can reach, taken from its offsets and not from
    // the template's margins. An offset of 5 mm at 96 dpi puts the left line at pixel 19.
    const TrMargins o = PrinterProperties().Offset;
    const TrDpi dpi = Dpi();
    p.drawRect(QRect(QPoint(MmToPixels(dpi.X, o.Left), MmToPixels(dpi.Y, o.Top)),
                     QPoint(width() - MmToPixels(dpi.X, o.Right), height() - MmToPixels(dpi.Y, o.Bottom))));
}

void TcrWizardReport::showEvent(QShowEvent* Event)
{
    TcrCustomReport::showEvent(Event);
    // The sample record, page count and captions are fetched anew at each showing.
    PrepareSheet();
}

void TcrWizardReport::resizeEvent(QResizeEvent* Event)
{
    TcrCustomReport::resizeEvent(Event);
    // The branches take their width from the sheet, and in full-page templates their height too.
    LayoutBranches();
}

bool TcrWizardReport::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::ChildAdded || Event->type() == QEvent::ChildPolished) {
        // Added children are not yet components while they are built; they
        // are once polished (shown).
        if (auto* c = dynamic_cast<TrCustomComponent*>(static_cast<QChildEvent*>(Event)->child()))
            c->installEventFilter(this);
    } else if (Event->type() == QEvent::Resize && !FLayingOut &&
               TemplateProperties().TemplateType != rttFullPage && Branches().contains(dynamic_cast<TrCustomBranch*>(Watched))) {
        // A branch of a column or row template dragged higher or lower by
        // its splitter: the branches below it follow.
        LayoutBranches();
    } else if (Event->type() == QEvent::MouseButtonPress) {
        // A plain click on a component of the selection keeps the selection
        // (a drag moves all of it) and makes that component the one the
        // alignment refers to and the property tree shows.
        auto* c = dynamic_cast<TrCustomComponent*>(Watched);
        // The cast is valid because the event type was checked above; c is null when the click
        // landed on something other than a component.
        auto* e = static_cast<QMouseEvent*>(Event);
        if (c && c->Selected() && c != FActiveComponent && e->button() == Qt::LeftButton &&
            !(e->modifiers() & Qt::ShiftModifier)) {
            if (FActiveComponent)
                FActiveComponent->SetActive(false);
            FActiveComponent = c;
            MarkActive();
            Notify(c->Owner(), c);
        }
    }
    // The event goes on to the base class, so a click handled here can still reach the component
    // and start a drag.
    return TcrCustomReport::eventFilter(Watched, Event);
}
