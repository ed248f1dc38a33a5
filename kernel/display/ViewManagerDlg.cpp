/*
 * Edits a list of saved views, kept as one shared TSavedView in each node of the left tree, with
 * the focused view shown on the right. Template text becomes nodes on loading and is built from
 * them again on request; in between, edits go straight into the view or into the XML nodes of its
 * two trees. A change of focus leads to ShowView, which refills the right side under FFilling so
 * that the controls' own signals are not taken for edits. Commands that change the list move the
 * nodes first, then focus a row, then mark the template modified. Mouse presses reach the switches
 * and the dragging of views through the event filter.
 */
#include "kernel/display/ViewManagerDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/MapGUITool.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The side of the preview image control: a view's picture is made so that
// its larger side fits it.
constexpr int PreviewSize = 200;

// Null without a map, a GUI or a window of that index, and also when the window is of another
// class than TMapWindow. The pointer does not own the window, so callers use it at once and do not
// keep it.
TMapWindow* MapWindowOf(int Index)
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? dynamic_cast<TMapWindow*>(windows->GetWindow(TWinID(Index)).get()) : nullptr;
}

// The item's state image: on, on with something below off, off; none
// without the switch.
int SwitchImage(bool Has, bool On, bool OffBelow, const std::array<int, 3>& Images)
{
    // Images holds on, partly on and off in this order. The item's own off wins over anything
    // below it: an item that is off shows Images[2] even when all its children are on.
    if (!Has)
        return -1;
    if (!On)
        return Images[2];
    return OffBelow ? Images[1] : Images[0];
}

// Copies the values of section From of Source into section To of Target.
void CopySection(TCustomIniFile& Source, const QString& From, TCustomIniFile& Target, const QString& To)
{
    // Values of the target section under other names stay. The restoring side therefore erases its
    // target first, while on saving the rest of the placement section survives.
    QStringList idents;
    Source.ReadSection(From, idents);
    for (const QString& ident : idents)
        Target.WriteString(To, ident, Source.ReadString(From, ident, QString()));
}

// Changes an existing node and does not create one, so a switch the view was stored without does
// not appear in its XML through a click.
void WriteSwitch(const IXmlNodePtr& Xml, const QString& Name, bool Value)
{
    if (const IXmlNodePtr node = Xml ? Xml->Find(Name) : nullptr)
        node->SetValue(Value ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

// Some controls send signals while they are being built. Their handlers ask the list for the
// focused view, so vstViews has to be created before the caption edit and the check boxes.
TViewManagerDlg::TViewManagerDlg(QWidget* Owner) : TTemplateDlg(Owner)
{
    setObjectName(QStringLiteral("ViewManagerDlg"));
    setWindowTitle(QStringLiteral("Nastavení uložených pohledů"));
    resize(640, 480);

    ViewMnu = MainMnu->addMenu(QStringLiteral("Pohled"));
    ViewMnu->setObjectName(QStringLiteral("ViewMnu"));
    AddMnu = ViewMnu->addMenu(QStringLiteral("Přidat"));
    AddMnu->setObjectName(QStringLiteral("AddMnu"));
    AddMnu->menuAction()->setStatusTip(QStringLiteral("Přidat nový pohled"));
    OverwriteMnu = ViewMnu->addMenu(QStringLiteral("Přepsat"));
    OverwriteMnu->setObjectName(QStringLiteral("OverwriteMnu"));
    OverwriteMnu->menuAction()->setStatusTip(QStringLiteral("Přepsat stávající pohled"));
    DeleteMnu = ViewMnu->addAction(QStringLiteral("Odebrat"));
    DeleteMnu->setObjectName(QStringLiteral("DeleteMnu"));
    DeleteMnu->setStatusTip(QStringLiteral("Odstranit uložený pohled"));
    connect(DeleteMnu, &QAction::triggered, this, &TViewManagerDlg::DeleteView);

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(ClientArea());
    bar->setObjectName(QStringLiteral("ToolBar"));
    layout->addWidget(bar);
    // Builds one tool button. With a menu the click itself opens the menu, so such a button needs
    // no clicked handler; without one the caller connects it. The icon is left out when the
    // resources are not there.
    auto button = [&](const char* Name, const QString& Hint, int Image, QMenu* Menu) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(Name));
        b->setToolTip(Hint);
        b->setStatusTip(Hint);
        if (const TAplikRes* res = AplikRes())
            b->setIcon(res->ImagesGUI.GetIcon(Image));
        if (Menu) {
            b->setMenu(Menu);
            b->setPopupMode(QToolButton::InstantPopup);
        }
        bar->addWidget(b);
        return b;
    };
    // The tool bar has menus of its own, separate from those of the main menu; both pairs are
    // filled by windowItems below and run the same commands.
    auto* addDrop = new QMenu(this);
    auto* overwriteDrop = new QMenu(this);
    AddBtn = button("AddBtn", QStringLiteral("Přidat nový pohled"), 132, addDrop);
    OverwriteBtn = button("OverwriteBtn", QStringLiteral("Přepsat uložený pohled"), 133, overwriteDrop);
    DeleteBtn = button("DeleteBtn", QStringLiteral("Odstranit uložený pohled"), 134, nullptr);
    connect(DeleteBtn, &QToolButton::clicked, this, &TViewManagerDlg::DeleteView);
    // The menu's items misspell the window; the drop-downs' do not.
    auto windowItems = [this](QMenu* Menu, const QString& Word, void (TViewManagerDlg::*Command)(int)) {
        // The caption counts from 1, the data and the command argument from 0: the item for window
        // 3 carries 2.
        for (int n = 0; n < WindowCount; ++n) {
            QAction* a = Menu->addAction(Word + QStringLiteral(" okno č. %1").arg(n + 1));
            a->setData(n);
            // Command and n are captured by value, since the connection outlives both the loop and
            // the constructor.
            connect(a, &QAction::triggered, this, [this, Command, n] { (this->*Command)(n); });
            // Gathers the items of all four menus, so that UpdateControls can enable them in one
            // loop.
            WindowItems << a;
        }
    };
    windowItems(AddMnu, QStringLiteral("Mopové"), &TViewManagerDlg::AddView);
    windowItems(OverwriteMnu, QStringLiteral("Mopové"), &TViewManagerDlg::OverwriteView);
    windowItems(addDrop, QStringLiteral("Mapové"), &TViewManagerDlg::AddView);
    windowItems(overwriteDrop, QStringLiteral("Mapové"), &TViewManagerDlg::OverwriteView);

    auto* body = new QHBoxLayout();
    layout->addLayout(body, 1);
    vstViews = new TcrTreeView(ClientArea());
    vstViews->setObjectName(QStringLiteral("vstViews"));
    vstViews->Header().Columns().Add()->SetText(QStringLiteral("Pohled"));
    vstViews->SetImages(GuiImageIcons());
    vstViews->setRootIsDecorated(false);
    // The text is read from the view whenever the tree asks for it, so a changed caption needs a
    // repaint and no change of the node.
    vstViews->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType, QString& Text) {
        if (const auto* v = Sender->GetNodeData<TSavedViewPtr>(Node))
            Text = (*v)->Caption;
    };
    vstViews->OnGetImageIndex = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, TVTImageKind Kind, int,
                                   bool&, int& Image) {
        if (const auto* v = Sender->GetNodeData<TSavedViewPtr>(Node); v && Kind != ikState && Kind != ikOverlay)
            Image = ViewUseImage((*v)->Use);
    };
    // While FFilling is set the nodes are being cleared, deleted or moved and the focus may pass
    // over views in between; the code that set it focuses the final row itself afterwards.
    vstViews->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) {
        if (!FFilling)
            ShowView();
    };
    // The filter sits on the viewport because that is the widget of a scroll area that receives
    // the mouse events.
    vstViews->viewport()->installEventFilter(this);
    body->addWidget(vstViews, 1);

    auto* right = new QVBoxLayout();
    body->addLayout(right, 2);
    auto* grid = new QGridLayout();
    right->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("Název"), ClientArea()), 0, 0);
    CaptionEdit = new QLineEdit(ClientArea());
    CaptionEdit->setObjectName(QStringLiteral("CaptionEdit"));
    grid->addWidget(CaptionEdit, 0, 1, 1, 3);
    // textChanged is also sent when the program sets the text, as toggled is for the check boxes
    // below. FFilling tells those cases from the user's edits.
    connect(CaptionEdit, &QLineEdit::textChanged, this, [this] { CaptionChange(); });
    grid->addWidget(new QLabel(QStringLiteral("Použít"), ClientArea()), 1, 0);
    const std::array<QString, 3> useCaptions = {QStringLiteral("Výřez"), QStringLiteral("Viditelnost"),
                                                QStringLiteral("Nástroje")};
    // The tag ties three things together: the place in UseChecks, the use at the same place in
    // ViewUseValues, and the grid column tag + 1.
    for (int tag = 0; tag < 3; ++tag) {
        auto* check = new QCheckBox(useCaptions[size_t(tag)], ClientArea());
        check->setProperty("Tag", tag);
        UseChecks[size_t(tag)] = check;
        grid->addWidget(check, 1, tag + 1);
        connect(check, &QCheckBox::toggled, this, [this, tag] { UseClick(tag); });
    }
    // No view is focused yet, so the UseClick this sets off returns without changing anything.
    UseChecks[0]->setChecked(true);

    PageControl = new QTabWidget(ClientArea());
    PageControl->setObjectName(QStringLiteral("PageControl"));
    right->addWidget(PageControl, 1);
    PreviewImg = new QLabel(PageControl);
    PreviewImg->setObjectName(QStringLiteral("PreviewImg"));
    // The fixed width is also the preview size that AddView and OverwriteView hand to CaptureView.
    PreviewImg->setFixedSize(PreviewSize, PreviewSize);
    PreviewImg->setAlignment(Qt::AlignCenter);
    PageControl->addTab(PreviewImg, QStringLiteral("Náhled"));
    auto* clip = new QWidget(PageControl);
    auto* clipGrid = new QGridLayout(clip);
    auto value = [&](int Row, const QString& Caption) {
        clipGrid->addWidget(new QLabel(Caption, clip), Row, 0);
        auto* l = new QLabel(clip);
        clipGrid->addWidget(l, Row, 1);
        return l;
    };
    CenterLbl = value(0, QStringLiteral("Souřadnice středu"));
    ScaleLbl = value(1, QStringLiteral("Měřítko"));
    RotationLbl = value(2, QStringLiteral("Natočení"));
    clipGrid->setRowStretch(3, 1);
    PageControl->addTab(clip, QStringLiteral("Výřez"));
    vstVisibility = new TcrTreeView(PageControl);
    vstVisibility->setObjectName(QStringLiteral("vstVisibility"));
    SetupTree(vstVisibility);
    PageControl->addTab(vstVisibility, QStringLiteral("Viditelnost"));
    vstTools = new TcrTreeView(PageControl);
    vstTools->setObjectName(QStringLiteral("vstTools"));
    SetupTree(vstTools);
    PageControl->addTab(vstTools, QStringLiteral("Nástroje"));

    // The trees' layouts travel with the placement: restored when the
    // dialog appears, saved when it closes.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        // Erased first so that values absent from the stored placement do not linger. A tree that
        // is still empty is skipped below and takes its layout from FTreeLayouts when ShowView
        // fills it.
        FTreeLayouts.EraseSection(LayoutSection());
        CopySection(Ini, Section, FTreeLayouts, LayoutSection());
        RestoreTreeLayout(vstVisibility);
        RestoreTreeLayout(vstTools);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        // Brings FTreeLayouts up to date with the trees as they are shown now; otherwise changes
        // made since the last ShowView would be lost.
        SaveTreeLayouts();
        CopySection(FTreeLayouts, LayoutSection(), Ini, Section);
    };

    // Comes last because it reaches for the window items, the buttons and the list created above.
    UpdateControls();
}

TViewManagerDlg::~TViewManagerDlg() = default;

bool TViewManagerDlg::Execute(TTemplateCfg& ViewCfg)
{
    return TTemplateDlg::Execute<TViewManagerDlg>(tmViewManager, QString(), ViewCfg);
}

// Gives both trees the same shape: column 0 has the caption with the draw image, the narrow column
// 1 just the ident image. eventFilter relies on this layout to tell the two switches apart.
void TViewManagerDlg::SetupTree(TcrTreeView* Tree)
{
    Tree->Header().Columns().Add()->SetText(QString());
    Tree->Header().Columns().Add()->SetWidth(24);
    Tree->SetImages(GuiImageIcons());
    Tree->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                         QString& Text) {
        const auto* item = Sender->GetNodeData<TViewTreeItem>(Node);
        // A column below 0 is treated like the first one.
        Text = item && Column <= 0 ? item->Caption : QString();
    };
    Tree->OnGetImageIndex = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, TVTImageKind Kind, int Column,
                               bool&, int& Image) {
        const auto* item = Sender->GetNodeData<TViewTreeItem>(Node);
        if (!item || Kind == ikState || Kind == ikOverlay)
            return;
        Image = Column == 1 ? IdentImage(*item) : DrawImage(*item);
    };
    // The name comes from the XML and not from the position, so a node can be recognised after the
    // tree has been refilled. Name "roads" with tag "3" gives "roads\3".
    Tree->OnGetNodeName = [](TcrCustomTreeView* Sender, PVirtualNode Node, QString& Name) {
        if (const auto* item = Sender->GetNodeData<TViewTreeItem>(Node))
            Name = item->Name + QLatin1Char('\\') + item->Tag;
    };
    Tree->viewport()->installEventFilter(this);
}

// Asked for anew each time, so a section assigned to FormStorage after construction is respected.
QString TViewManagerDlg::LayoutSection() const
{
    return FormStorage.Section.isEmpty() ? objectName() : FormStorage.Section;
}

void TViewManagerDlg::SaveTreeLayouts()
{
    // An empty tree is left out; saving it would replace the remembered layout with one that has
    // no nodes.
    for (TcrTreeView* tree : {vstVisibility, vstTools})
        if (tree->RootNodeCount() > 0)
            tree->SaveBodyLayout(&FTreeLayouts, LayoutSection(), false);
}

void TViewManagerDlg::RestoreTreeLayout(TcrTreeView* Tree)
{
    // Without a stored layout the tree stays as FillTree leaves it, with its nodes expanded.
    if (Tree->RootNodeCount() > 0 &&
        FTreeLayouts.ValueExists(LayoutSection(), Tree->Name() + QStringLiteral("\\ExpandedNodes")))
        Tree->LoadBodyLayout(&FTreeLayouts, LayoutSection(), false);
}

// ---- the list ---------------------------------------------------------------------------

QList<TSavedViewPtr> TViewManagerDlg::Views() const
{
    // The result shares the views with the nodes and does not copy them. Its order is that of the
    // tree, which is how a drag ends up in the template text.
    QList<TSavedViewPtr> views;
    for (PVirtualNode n = vstViews->GetFirstNoInit(); n; n = vstViews->GetNextNoInit(n))
        if (const auto* v = vstViews->GetNodeData<TSavedViewPtr>(n))
            views << *v;
    return views;
}

// Counts rows from 0; -1 when nothing is focused.
int TViewManagerDlg::FocusedIndex() const
{
    const PVirtualNode focused = vstViews->FocusedNode();
    int i = 0;
    for (PVirtualNode n = vstViews->GetFirstNoInit(); n; n = vstViews->GetNextNoInit(n), ++i)
        if (n == focused)
            return i;
    return -1;
}

// An index past the end finds no node and clears the focus. A negative one stops at the first
// node, which is null in an empty list; DeleteView relies on that after removing the only view.
// ShowView is called directly, so the right side is also refreshed when the focus does not change.
void TViewManagerDlg::FocusView(int Index)
{
    PVirtualNode node = vstViews->GetFirstNoInit();
    for (int i = 0; node && i < Index; ++i)
        node = vstViews->GetNextNoInit(node);
    vstViews->ClearSelection();
    vstViews->SetFocusedNode(node);
    if (node)
        vstViews->SetSelected(node, true);
    ShowView();
}

TSavedViewPtr TViewManagerDlg::Focused() const
{
    const auto* v = vstViews->GetNodeData<TSavedViewPtr>(vstViews->FocusedNode());
    return v ? *v : nullptr;
}

void TViewManagerDlg::SetModified()
{
    FModified = true;
    UpdateTemplateMenu();
}

// Replaces the whole list. FFilling must be off again before FocusView, and the modified mark is
// cleared last, so that showing the first view cannot leave freshly loaded data marked as changed.
void TViewManagerDlg::LoadTemplateData(const QString& Data)
{
    FFilling = true;
    vstViews->Clear();
    // The node must hold exactly a TSavedViewPtr, the type the other methods ask GetNodeData for.
    for (const TSavedViewPtr& v : SavedViewsFromXml(Data))
        vstViews->AddChild(nullptr)->Data = v;
    FFilling = false;
    FocusView(0);
    FModified = false;
}

// Nothing has to be collected from the controls, since each edit has already been written to its
// view.
void TViewManagerDlg::GetTemplateData(QString& Data)
{
    Data = SavedViewsToXml(Views());
}

// Any access other than tacCommon is shown as private. Without a template name the title is the
// one set in the constructor.
void TViewManagerDlg::UpdateCaption()
{
    if (!FTemplateName.isEmpty())
        setWindowTitle(QStringLiteral("Editace uložených pohledů - ") +
                       (FTemplateAccess == tacCommon ? QStringLiteral("společné") : QStringLiteral("soukromé")) +
                       QStringLiteral(" nastavení ") + FTemplateName);
    else
        setWindowTitle(QStringLiteral("Nastavení uložených pohledů"));
}

void TViewManagerDlg::UpdateControls()
{
    OKBtn->setEnabled(true);
    // The items follow the windows as they are at this moment, not as they open and close later;
    // AddView and OverwriteView therefore look the window up again.
    for (QAction* a : WindowItems)
        a->setEnabled(MapWindowOf(a->data().toInt()) != nullptr);
    const bool focused = vstViews->FocusedNode() != nullptr;
    OverwriteMnu->setEnabled(focused);
    OverwriteBtn->setEnabled(focused);
    DeleteMnu->setEnabled(focused);
    DeleteBtn->setEnabled(focused);
}

void TViewManagerDlg::AddView(int Window)
{
    const TMapWindow* window = MapWindowOf(Window);
    if (!window)
        return;
    auto v = std::make_shared<TSavedView>();
    // The caption is chosen before the node is added, against the views already there: with the
    // numbers 1 and 3 taken the new view gets 2.
    v->Caption = NewViewCaption(Views());
    v->Use = DefaultViewUse;
    CaptureView(*v, *window, PreviewImg->width());
    vstViews->AddChild(nullptr)->Data = v;
    // The new node is the last one: with three views before, the count is now 4 and row 3 is
    // focused.
    FocusView(vstViews->RootNodeCount() - 1);
    SetModified();
}

// Captures into the existing object, so the view keeps its place in the list. The caption and the
// uses are not assigned here.
void TViewManagerDlg::OverwriteView(int Window)
{
    const TMapWindow* window = MapWindowOf(Window);
    const TSavedViewPtr v = Focused();
    if (!window || !v)
        return;
    CaptureView(*v, *window, PreviewImg->width());
    // The focus stays on the same node and reports no change, so the right side has to be refilled
    // explicitly.
    ShowView();
    SetModified();
}

void TViewManagerDlg::DeleteView()
{
    const PVirtualNode node = vstViews->FocusedNode();
    if (!node)
        return;
    // Taken before the deletion, while the node can still be found. With five views, deleting row
    // 1 leaves row 1 to the view that moved up; deleting row 4 gives min(4, 3) = 3; deleting the
    // only view gives -1 and no focus.
    const int index = FocusedIndex();
    FFilling = true;
    vstViews->DeleteNode(node);
    FFilling = false;
    // The next view, or the last when the deleted one was last.
    FocusView(std::min(index, vstViews->RootNodeCount() - 1));
    SetModified();
}

// Source and Target are rows counted from 0 before the move. A row past the end, or a view dropped
// on itself, changes nothing and does not mark the template modified.
void TViewManagerDlg::DropView(int Source, int Target, int Mode)
{
    auto nodeAt = [this](int Index) {
        PVirtualNode n = vstViews->GetFirstNoInit();
        for (int i = 0; n && i < Index; ++i)
            n = vstViews->GetNextNoInit(n);
        return n;
    };
    // Both nodes are looked up before anything moves, because the move renumbers the rows.
    const PVirtualNode source = nodeAt(Source);
    const PVirtualNode target = nodeAt(Target);
    if (!source || !target || source == target)
        return;
    TVTNodeAttachMode attach = amInsertBefore;
    // Dropped onto a view, the source takes over that row. In A B C D, A onto C goes after it and
    // gives B C A D; D onto B goes before it and gives A D B C.
    if (Mode == dmBelow || (Mode == dmOnNode && Target > Source))
        attach = amInsertAfter;
    FFilling = true;
    vstViews->MoveTo(source, target, attach, false);
    FFilling = false;
    // The final row depends on direction and mode, so it is counted and not computed: row 0
    // dropped below row 2 ends at 2, dropped above it at 1.
    int index = 0;
    for (PVirtualNode n = vstViews->GetFirstNoInit(); n && n != source; n = vstViews->GetNextNoInit(n))
        ++index;
    FocusView(index);
    SetModified();
}

// Each keystroke is stored at once. While ShowView fills the edit, FFilling makes v null and
// nothing is written.
void TViewManagerDlg::CaptionChange()
{
    const TSavedViewPtr v = FFilling ? nullptr : Focused();
    if (!v)
        return;
    v->Caption = CaptionEdit->text();
    vstViews->viewport()->update();
    SetModified();
}

void TViewManagerDlg::UseClick(int Tag)
{
    const TSavedViewPtr v = FFilling ? nullptr : Focused();
    if (!v)
        return;
    const TViewUse use = ViewUseValues[Tag];
    if (UseChecks[size_t(Tag)]->isChecked())
        v->Use.Include(use);
    else
        v->Use.Exclude(use);
    // The icon in the list depends on the uses, so it has to be painted again: switching the
    // cut-out off with visibility still on changes image 256 to 257.
    vstViews->viewport()->update();
    SetModified();
}

// Shows the focused view, or empties and disables the right side when there is none. It leaves
// FFilling false whatever it was before, so a caller cannot keep the flag set across this call.
void TViewManagerDlg::ShowView()
{
    const TSavedViewPtr v = Focused();
    FFilling = true;
    CaptionEdit->setText(v ? v->Caption : QString());
    for (int tag = 0; tag < 3; ++tag)
        UseChecks[size_t(tag)]->setChecked(v && v->Use.Contains(ViewUseValues[tag]));
    // Painted on a canvas of the full control size, so a missing picture leaves just the
    // background and the previous view's preview does not remain.
    QImage preview(PreviewImg->size(), QImage::Format_ARGB32_Premultiplied);
    preview.fill(PreviewImg->palette().color(PreviewImg->backgroundRole()));
    if (v && v->Picture && v->Picture->Image()) {
        // Stretched proportionally and centred.
        const QImage picture = v->Picture->Image()->scaled(preview.size(), Qt::KeepAspectRatio,
                                                              Qt::SmoothTransformation);
        QPainter p(&preview);
        // Smaller pictures are enlarged too: 100 by 50 becomes 200 by 100 and is drawn at x 0, y
        // 50 of the 200 by 200 canvas.
        p.drawImage((preview.width() - picture.width()) / 2, (preview.height() - picture.height()) / 2, picture);
    }
    PreviewImg->setPixmap(QPixmap::fromImage(preview));
    // Coordinates and angles follow the configured formats; without a configuration cfJTSKmm and
    // afDeg are used.
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    CenterLbl->setText(v ? FormatCoord(v->Center, cfg ? cfg->GetCoordFormat() : cfJTSKmm, QStringLiteral("[%s, %s]"))
                         : QString());
    ScaleLbl->setText(v ? FloatToStr(v->Scale) : QString());
    RotationLbl->setText(v ? FormatAngle(cfg ? cfg->GetAngleFormat() : afDeg, 1, true, double(v->Rotation))
                           : QString());
    // Must run before FillTree clears the trees, which still show the previous view. What was
    // expanded there is then carried over to the view shown next.
    SaveTreeLayouts();
    FillTree(vstVisibility, v ? v->Visibility : nullptr);
    FillTree(vstTools, v ? v->Tools : nullptr);
    RestoreTreeLayout(vstVisibility);
    RestoreTreeLayout(vstTools);
    for (QWidget* w : std::initializer_list<QWidget*>{CaptionEdit, UseChecks[0], UseChecks[1], UseChecks[2],
                                                      vstVisibility, vstTools})
        w->setEnabled(v != nullptr);
    FFilling = false;
    UpdateControls();
}

// ---- the visibility and tools trees -----------------------------------------------------

void TViewManagerDlg::FillTree(TcrTreeView* Tree, const IXmlDocumentPtr& Doc)
{
    Tree->BeginUpdate();
    Tree->Clear();
    // Fills Parent's nodes from the "ld-item" children of Xml; answers
    // whether some switch at or below them is off.
    std::function<std::pair<bool, bool>(PVirtualNode, const IXmlNodePtr&)> fill =
        [&](PVirtualNode Parent, const IXmlNodePtr& Xml) {
            // first stands for the draw switches, second for the ident switches, gathered over
            // this level and all levels below it.
            std::pair<bool, bool> off{false, false};
            const int count = Xml->NameCount(QStringLiteral("ld-item"));
            for (int i = 0; i < count; ++i) {
                const IXmlNodePtr child = Xml->Find(QStringLiteral("ld-item"), i);
                TViewTreeItem item;
                item.Name = child->ReadStr(QStringLiteral("name"), 0, QString());
                item.Tag = child->ReadStr(QStringLiteral("tag"), 0, QString());
                item.Caption = child->ReadStr(QStringLiteral("caption"), 0, QString());
                item.Caption2 = child->ReadStr(QStringLiteral("caption2"), 0, QString());
                // Points into the view's own document, so a click on a switch changes the saved
                // view itself and needs no writing back.
                item.Xml = child;
                // Presence is kept apart from the value: a missing switch also reads as false, but
                // it must neither show the off image nor count as off for the items above.
                item.HasDraw = child->Find(QStringLiteral("draw")) != nullptr;
                item.Draw = child->ReadBoolean(QStringLiteral("draw"), 0, false);
                item.HasIdent = child->Find(QStringLiteral("ident")) != nullptr;
                item.Ident = child->ReadBoolean(QStringLiteral("ident"), 0, false);
                const PVirtualNode node = Tree->AddChild(Parent);
                // The node has to exist before its children, but its flags are known only after
                // them. The finished item is therefore stored in the node after this call.
                const auto below = fill(node, child);
                item.DrawOffBelow = below.first;
                item.IdentOffBelow = below.second;
                // The item's own state goes up to its parent but not into its own flag: for a
                // group that is on with one layer off, the group gets DrawOffBelow, the layer does
                // not.
                off.first = off.first || below.first || (item.HasDraw && !item.Draw);
                off.second = off.second || below.second || (item.HasIdent && !item.Ident);
                node->Data = item;
                // Done once the children are there; a remembered layout can still change it
                // afterwards.
                Tree->SetExpanded(node, true);
            }
            return off;
        };
    // A view that keeps no settings of this kind gives a null document and an empty tree.
    if (const IXmlNodePtr root = Doc ? Doc->DocumentElement() : nullptr)
        fill(nullptr, root);
    Tree->EndUpdate();
}

TViewTreeItem* TViewManagerDlg::TreeItem(const TcrTreeView* Tree, TVirtualNode* Node)
{
    return Tree ? Tree->GetNodeData<TViewTreeItem>(Node) : nullptr;
}

int TViewManagerDlg::DrawImage(const TViewTreeItem& Item)
{
    return SwitchImage(Item.HasDraw, Item.Draw, Item.DrawOffBelow, DrawImages);
}

int TViewManagerDlg::IdentImage(const TViewTreeItem& Item)
{
    return SwitchImage(Item.HasIdent, Item.Ident, Item.IdentOffBelow, IdentImages);
}

namespace {

// Recomputes from the children whether something below each ancestor of
// Node is off.
void UpdateAncestors(TcrTreeView* Tree, PVirtualNode Node)
{
    // Starts at the parent, since a click does not change what lies below the clicked node itself.
    // Going upwards lets each step look at direct children alone: the flag of the child on the
    // path has just been recomputed and already sums up everything deeper.
    for (PVirtualNode parent = Node ? Node->Parent : nullptr; parent && parent != Tree->RootNode();
         parent = parent->Parent) {
        auto* item = Tree->GetNodeData<TViewTreeItem>(parent);
        if (!item)
            break;
        // Cleared first, as switching the last off item back on has to remove the mark from the
        // ancestors again.
        item->DrawOffBelow = item->IdentOffBelow = false;
        for (PVirtualNode c = Tree->GetFirstChild(parent); c; c = Tree->GetNextSibling(c))
            if (const auto* ci = Tree->GetNodeData<TViewTreeItem>(c)) {
                item->DrawOffBelow = item->DrawOffBelow || ci->DrawOffBelow || (ci->HasDraw && !ci->Draw);
                item->IdentOffBelow = item->IdentOffBelow || ci->IdentOffBelow || (ci->HasIdent && !ci->Ident);
            }
    }
}

} // namespace

// Changes this item alone; its children keep their own switches, and just the marks of the
// ancestors are recomputed.
void TViewManagerDlg::DrawClick(TcrTreeView* Tree, TVirtualNode* Node)
{
    TViewTreeItem* item = TreeItem(Tree, Node);
    if (!item || !item->HasDraw)
        return;
    item->Draw = !item->Draw;
    // The two handlers together keep the rule that ident is not on while draw is off. From both
    // on, one click gives both off; a second click brings back draw but not ident.
    if (!item->Draw)
        item->Ident = false;
    // Both are written because one click can change both. The XML has to follow the item, as it is
    // what the template text is made from.
    WriteSwitch(item->Xml, QStringLiteral("draw"), item->Draw);
    WriteSwitch(item->Xml, QStringLiteral("ident"), item->Ident);
    UpdateAncestors(Tree, Node);
    Tree->viewport()->update();
    SetModified();
}

void TViewManagerDlg::IdentClick(TcrTreeView* Tree, TVirtualNode* Node)
{
    TViewTreeItem* item = TreeItem(Tree, Node);
    if (!item || !item->HasIdent)
        return;
    item->Ident = !item->Ident;
    // The other half of the rule: turning ident on pulls draw on, turning it off leaves draw
    // alone. For an item without a draw switch the flag has no effect, since HasDraw stays false
    // and WriteSwitch finds no node.
    if (item->Ident)
        item->Draw = true;
    WriteSwitch(item->Xml, QStringLiteral("draw"), item->Draw);
    WriteSwitch(item->Xml, QStringLiteral("ident"), item->Ident);
    UpdateAncestors(Tree, Node);
    Tree->viewport()->update();
    SetModified();
}

// Handles the left button on the three viewports. Returning true keeps the event from the tree, so
// a click on a switch does not also select or expand; the other paths let the tree or the base
// class go on with it.
bool TViewManagerDlg::eventFilter(QObject* Watched, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
        return TTemplateDlg::eventFilter(Watched, e);
    const auto* mouse = static_cast<QMouseEvent*>(e);
    if (mouse->button() != Qt::LeftButton)
        return TTemplateDlg::eventFilter(Watched, e);
    // Relative to the watched viewport, which is what indexAt and visualRect work with.
    const QPoint pos = mouse->position().toPoint();
    for (TcrTreeView* tree : {vstVisibility, vstTools}) {
        // Switches react to the press; a release on these trees falls through to the base class at
        // the end.
        if (Watched != tree->viewport() || e->type() != QEvent::MouseButtonPress)
            continue;
        const QModelIndex index = tree->indexAt(pos);
        const PVirtualNode node = tree->NodeOf(index);
        // Below the last row there is no switch to change, and the tree handles the press itself.
        if (!node)
            return false;
        // The first switch is the image before the caption, the second the
        // image of the narrow column.
        const QRect cell = tree->visualRect(index);
        // In the narrow column the whole cell counts as the switch, whether or not an image is
        // drawn in it.
        if (index.column() == 1) {
            IdentClick(tree, node);
            return true;
        }
        // The branch arrow lies left of the cell: it expands, nothing else.
        if (pos.x() >= cell.left() && pos.x() < cell.left() + tree->iconSize().width() + 6) {
            // The sensitive strip is the icon width plus 6 pixels: with icons 16 wide and a cell
            // starting at 40 it covers x from 40 to 61.
            DrawClick(tree, node);
            return true;
        }
        // A press on the caption or the branch arrow goes to the tree.
        return false;
    }
    if (Watched == vstViews->viewport()) {
        const QModelIndex index = vstViews->indexAt(pos);
        const PVirtualNode node = vstViews->NodeOf(index);
        // Stays -1 when the mouse is not over a view, which both starts no drag on a press and
        // cancels one on a release.
        int row = -1;
        int i = 0;
        for (PVirtualNode n = vstViews->GetFirstNoInit(); n; n = vstViews->GetNextNoInit(n), ++i)
            if (n == node)
                row = i;
        // The press just notes the row and still reaches the base class below.
        if (e->type() == QEvent::MouseButtonPress) {
            FDragFrom = row;
        } else if (FDragFrom >= 0 && row >= 0 && row != FDragFrom) {
            // Dropped onto another view: its upper quarter is above it, its
            // lower quarter below it, the rest onto it.
            const QRect r = vstViews->visualRect(index);
            // For a row 20 high with its top at 100, QRect::bottom() is 119: y up to 104 means
            // above, from 114 on below, and 105 to 113 onto the view.
            const int mode = pos.y() < r.top() + r.height() / 4      ? dmAbove
                             : pos.y() >= r.bottom() - r.height() / 4 ? dmBelow
                                                                      : dmOnNode;
            // The stored row is used up before the move, because the move gives the rows new
            // numbers.
            const int from = FDragFrom;
            FDragFrom = -1;
            DropView(from, row, mode);
            return true;
        } else {
            // A release on the starting row or outside the views is an ordinary click, or a drag
            // given up; the order stays as it was.
            FDragFrom = -1;
        }
    }
    return TTemplateDlg::eventFilter(Watched, e);
}
