// The property tree of the print wizard: the selected components' properties
// in two columns, grouped as the property catalogue groups them, with an
// in-place editor per kind. Every accepted value goes to all selected
// components at once.
#include "kernel/print/PrintWizard.h"

#include "kernel/base/FloatPicture.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/base/PictureTypes.h"
#include "kernel/base/Variants.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PropertyTree.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/print/ReportDialogs.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// What a node of the tree holds.
struct TPropertyNodeData
{
    // Catalogue group the node belongs to. RebuildPropertyTree hangs a property under a group node
    // when this is above 0; otherwise the property sits directly under the root.
    int Group = 0;
    TPropertyKind Kind = pkNone; // pkNone: a group node
    QString Caption;
    // The value as the report holds it. Colours stay ARGB here and are converted when they are
    // shown or edited.
    QVariant Value;
    // Sub-items carry the same Kind as their font-style parent, so code that handles them has to
    // look at Bit before it looks at Kind.
    int Bit = -1; // a font-style sub-item: the style's bit
};

constexpr int colCaption = 0;
constexpr int colValue = 1;

// Colours of components are ARGB; the tree shows and edits the window
// system's value, red in the low byte and no alpha.
TColor ArgbToColor(uint32_t Argb)
{
    // Swaps the outer bytes and drops the alpha: 0xFF112233 becomes 0x332211.
    return ((Argb & 0xFF) << 16) | (Argb & 0xFF00) | ((Argb >> 16) & 0xFF);
}

uint32_t ColorToArgb(TColor Color)
{
    // The alpha is forced to 0xFF because TColor has none to give back, so a translucent colour
    // that goes through the editor comes out opaque. 0x332211 becomes 0xFF112233.
    return 0xFF000000u | ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF);
}

struct TNamedColor
{
    const char* Name;
    TColor Color;
};
const TNamedColor cColorNames[] = {
    {"clBlack", RGB(0, 0, 0)},        {"clMaroon", RGB(128, 0, 0)},  {"clGreen", RGB(0, 128, 0)},
    {"clOlive", RGB(128, 128, 0)},    {"clNavy", RGB(0, 0, 128)},    {"clPurple", RGB(128, 0, 128)},
    {"clTeal", RGB(0, 128, 128)},     {"clGray", RGB(128, 128, 128)}, {"clSilver", RGB(192, 192, 192)},
    {"clRed", RGB(255, 0, 0)},        {"clLime", RGB(0, 255, 0)},    {"clYellow", RGB(255, 255, 0)},
    {"clBlue", RGB(0, 0, 255)},       {"clFuchsia", RGB(255, 0, 255)}, {"clAqua", RGB(0, 255, 255)},
    {"clWhite", RGB(255, 255, 255)},
};

// The window system's name of a colour, or its number in hexadecimal.
QString ColorText(TColor Color)
{
    // Only an exact match gets a name; a shade one step away is shown as a number.
    for (const TNamedColor& c : cColorNames)
        if (c.Color == Color)
            return QString::fromLatin1(c.Name);
    // Padded to eight digits, so RGB(1, 2, 3), which is 0x030201, reads $00030201.
    return QLatin1Char('$') + QStringLiteral("%1").arg(Color, 8, 16, QLatin1Char('0')).toUpper();
}

bool IsColor(TPropertyKind Kind)
{
    return Kind == pkPenColor || Kind == pkBrushColor || Kind == pkFontColor;
}

// Kinds shown as a painted check box and toggled by a click. ValueText, PaintValueCell, EditorKind
// and the mouse handling all ask here, so a kind added to the list loses its text and its in-place
// editor in one step.
bool IsBoolean(TPropertyKind Kind)
{
    switch (Kind) {
    case pkAnchorsLeft:
    case pkAnchorsTop:
    case pkAnchorsRight:
    case pkAnchorsBottom:
    case pkPenDraw:
    case pkAutoSize:
    case pkBrushDraw:
    case pkDbDataShowZero:
    case pkPictureProportional:
    case pkPictureTransparent: return true;
    default: return false;
    }
}

// The caption listed for a name among name=caption lines; the name when it
// is not listed.
QString ListedCaption(const QStringList& Lines, const QString& Name)
{
    // The equals sign is part of the prefix so that a name does not match a longer one that starts
    // the same way. The first matching line wins.
    const QString prefix = Name + QLatin1Char('=');
    for (const QString& line : Lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return Name;
}

// The choices of a list kind as (value, text) pairs.
QList<QPair<QVariant, QString>> Choices(TPropertyKind Kind, const QStringList& Fields, const QStringList& Canvases)
{
    // The value is what gets applied and the text is what is shown. The texts have to equal what
    // ValueText gives for the same value, because the editor looks for the cell's text among its
    // items.
    QList<QPair<QVariant, QString>> list;
    switch (Kind) {
    case pkPenStyle:
        // The five numbers index the five pen styles of DrawStyleSample.
        for (int i = 0; i <= 4; ++i)
            list.append({i, QString::number(i)});
        break;
    case pkBrushStyle:
        for (int i = 0; i < HatchStyleCount; ++i)
            list.append({i, QString::number(i)});
        break;
    case pkAlignment:
        for (int i = 0; i <= 2; ++i)
            list.append({i, AlignmentCaption(i)});
        break;
    case pkSysDataType:
        for (int i = sdtDate; i <= sdtActiveUserName; ++i)
            list.append({i, SysDataTypeCaption(TSysDataType(i))});
        break;
    case pkFontName:
        for (const QString& family : QFontDatabase::families())
            list.append({family, family});
        break;
    case pkDbFieldName:
    case pkCanvasName:
        for (const QString& line : Kind == pkDbFieldName ? Fields : Canvases) {
            // A line without an equals sign gives -1; left(-1) and mid(0) then both return the
            // whole line, so it serves as value and text alike. "A=B" gives the value A and the
            // text B.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            list.append({line.left(eq), line.mid(eq + 1)});
        }
        break;
    default: break;
    }
    return list;
}

// A sample of a pen style (a line) or a hatch style (a framed patch) in
// Rect, over Background.
void DrawStyleSample(QPainter& Canvas, const QRect& Rect, TPropertyKind Kind, int Value, const QColor& Background)
{
    // The pen and brush set below must not leak into the caller's painting.
    Canvas.save();
    if (Kind == pkPenStyle) {
        static const Qt::PenStyle styles[5] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                               Qt::DashDotDotLine};
        Canvas.fillRect(Rect, Background);
        // The clamp keeps a stored style outside 0 to 4 from indexing past the table; it is drawn
        // as the nearest valid one.
        Canvas.setPen(QPen(Qt::black, 1, styles[std::clamp(Value, 0, 4)]));
        Canvas.drawLine(Rect.left(), Rect.center().y(), Rect.right(), Rect.center().y());
    } else {
        const uint8_t* rows = HatchPattern(TrHatchStyle(std::clamp(Value, 0, HatchStyleCount - 1)));
        QImage pattern(8, 8, QImage::Format_ARGB32);
        // Each byte is one row with its highest bit leftmost, so a row of 0x81 gives black pixels
        // at x = 0 and x = 7.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern.setPixel(x, y, (rows[y] & (0x80 >> x)) ? 0xFF000000 : 0xFFFFFFFF);
        Canvas.setPen(Qt::black);
        Canvas.setBrush(QBrush(pattern));
        // An outline one pixel wide reaches one pixel past the rectangle's width and height.
        // Taking off 3 at the bottom therefore leaves two free rows there, the same as at the top.
        Canvas.drawRect(Rect.adjusted(0, 2, -1, -3));
    }
    Canvas.restore();
}

// The items of the pen-style and hatch-style lists: the number and its sample.
class TStyleItemDelegate : public QStyledItemDelegate
{
public:
    TStyleItemDelegate(TPropertyKind Kind, QObject* Parent) : QStyledItemDelegate(Parent), FKind(Kind) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // A copy, because Option is const and the text has to be changed before the style draws
        // it.
        QStyleOptionViewItem option(Option);
        initStyleOption(&option, Index);
        // CreateEditor adds the items as text=text, so "3=3" is cut to "3" for display.
        option.text = option.text.section(QLatin1Char('='), 1);
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &option, Painter, option.widget);
        // The left 24 pixels stay free for the number. The row stands in for the style's value,
        // which holds as long as Choices lists these styles from 0 upwards without gaps.
        DrawStyleSample(*Painter, Option.rect.adjusted(24, 1, -2, -1), FKind, Index.row(),
                        Option.palette.color(QPalette::Base));
    }

private:
    TPropertyKind FKind;
};


} // namespace

// --- tree set-up ---------------------------------------------------------------------------

void TfrmPrintWizard::HookPropertyTree()
{
    TcrTreeView& tree = *trvPropertyManager;
    SetUpPropertyTree(tree);

    // The value column has two texts: the normal one is the value and the other one its unit.
    // Style bits get no unit, and a node without data leaves Text untouched.
    tree.OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType TextType,
                            QString& Text) {
        const auto* d = Sender->GetNodeData<TPropertyNodeData>(Node);
        if (!d)
            return;
        if (Column == colCaption)
            Text = TextType == ttNormal ? d->Caption : QString();
        else if (Column == colValue)
            Text = TextType == ttNormal ? ValueText(Node) : (d->Bit < 0 ? UnitText(d->Kind) : QString());
    };
    tree.OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& Name) { Name = NodeName(Node); };
    // Gives the order for the SortTree call in RebuildPropertyTree. Groups and properties compare
    // by caption without regard to case; if either node has no data, Result keeps the value it
    // came with.
    tree.OnCompareNodes = [](TCustomVirtualStringTree* Sender, PVirtualNode A, PVirtualNode B, int, int& Result) {
        const auto* a = Sender->GetNodeData<TPropertyNodeData>(A);
        const auto* b = Sender->GetNodeData<TPropertyNodeData>(B);
        // Font-style bits keep the order of the bits.
        if (a && b && a->Bit >= 0 && b->Bit >= 0)
            Result = a->Bit - b->Bit;
        else if (a && b)
            Result = QString::compare(a->Caption, b->Caption, Qt::CaseInsensitive);
    };
    tree.OnCreateEditor = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, IVTEditLinkPtr& Link) {
        Link = CreateEditor(Node, Column);
    };
    tree.OnAfterCellPaint = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column,
                                   const QRect& Rect) {
        // The flag makes a nested call of this handler do nothing while PaintValueCell is still
        // running, so painting cannot recurse.
        if (Column == colValue && !FCellPainting) {
            FCellPainting = true;
            PaintValueCell(Canvas, Node, Rect);
            FCellPainting = false;
        }
    };
    tree.OnPaintText = [](TCustomVirtualStringTree* Sender, QPainter& Canvas, PVirtualNode Node, int Column,
                          TVSTTextType TextType) {
        const auto* d = Sender->GetNodeData<TPropertyNodeData>(Node);
        // A font name is written in the font it names. The other column and the other text type
        // keep the tree's font.
        if (d && d->Kind == pkFontName && Column == colValue && TextType == ttNormal) {
            QFont f = Canvas.font();
            f.setFamily(d->Value.toString());
            Canvas.setFont(f);
        }
    };
    tree.OnFreeNode = [](TCustomVirtualStringTree*, PVirtualNode Node) { Node->Data.reset(); };
    // Mouse events of a Qt scroll area go to its viewport, not to the tree widget itself, so the
    // filter has to sit there.
    tree.viewport()->installEventFilter(this);
    // The first predicate limits this to nodes that have an in-place editor, the second reports
    // that a rebuild is under way and the nodes are being replaced.
    OpenEditorsOnFocus(
        tree, this, [this](PVirtualNode Node) { return EditorKind(Node) >= 0; }, [this] { return FRebuilding; });
}

// --- rebuilding -----------------------------------------------------------------------------

void TfrmPrintWizard::RebuildPropertyTree()
{
    if (!FReport || !trvPropertyManager)
        return;
    TcrTreeView& tree = *trvPropertyManager;
    // An open edit is cancelled, not accepted, because Clear below removes the node it belongs to.
    if (tree.IsEditing())
        tree.CancelEditNode();
    // Stays set until the last line of the method. A return added in between would have to reset
    // it, or the predicate given to OpenEditorsOnFocus would go on reporting a rebuild.
    FRebuilding = true;
    // 1. The component list.
    {
        // Clearing and filling the list changes its current item. Unblocked signals could lead to
        // ComponentsListChosen, which changes the selection and calls this method again.
        const QSignalBlocker block(cbiComponentsList);
        cbiComponentsList->clear();
        // Items are added in the report's order, since ComponentsListChosen passes the list index
        // straight to GetReportComponent.
        for (int i = 0; i < FReport->ReportComponentCount(); ++i)
            cbiComponentsList->addItem(FReport->GetReportComponent(i)->ComponentName());
        // Czech uses one plural form for 2 to 4 and another from 5 up: "3 komponenty" but "5
        // komponent".
        const int n = FReport->SelectedComponentCount();
        QString text;
        if (n == 0)
            text = QStringLiteral("Nevybráno");
        else if (n == 1)
            text = FReport->SelectedComponents().first()->ComponentName();
        else
            text = QString::number(n) + (n <= 4 ? QStringLiteral(" komponenty") : QStringLiteral(" komponent"));
        cbiComponentsList->setEditText(text);
    }
    // 2. The layout of the groups, kept while the tree is rebuilt.
    const QString section = FormStorage.Section.isEmpty() ? objectName() : FormStorage.Section;
    // An empty tree has no layout worth keeping, and saving it could replace the stored one before
    // it was ever loaded.
    if (tree.RootNodeCount() > 0)
        tree.SaveBodyLayout(FTreeLayout.get(), section, false);
    tree.BeginUpdate();
    tree.Clear();
    // 3. A node per kind of the selection.
    const TPropertyKinds kinds = FReport->PropertyKinds();
    // Group nodes by group number, created when the first property of the group turns up, so a
    // group with nothing to show gets no node.
    PVirtualNode groups[PropertyGroupCount] = {};
    // Walks the enumeration as numbers, so a kind is listed only if it is declared between these
    // two, and the numbers in between must all be valid kinds.
    for (int k = pkName; k <= pkPictureTransparent; ++k) {
        const auto kind = TPropertyKind(k);
        if (!kinds.Contains(kind))
            continue;
        const TPropertyInfo& info = PropertyInfo(kind);
        PVirtualNode parent = nullptr;
        if (info.Group > 0) {
            if (!groups[info.Group]) {
                TPropertyNodeData g;
                g.Group = info.Group;
                g.Caption = PropertyGroupInfo(info.Group).Caption;
                groups[info.Group] = tree.AddChildren(nullptr, {std::any(g)}).front();
            }
            parent = groups[info.Group];
        }
        TPropertyNodeData d;
        d.Group = info.Group;
        d.Kind = kind;
        d.Caption = info.Caption;
        d.Value = FReport->GetProperties(kind);
        PVirtualNode node = tree.AddChildren(parent, {std::any(d)}).front();
        if (kind == pkFontStyle) {
            const int style = d.Value.toInt();
            std::vector<std::any> bits;
            // One sub-item per style bit: a style of 5 has bits 0 and 2 set, so the first and
            // third sub-items are true.
            for (int bit = 0; bit < 4; ++bit) {
                TPropertyNodeData b;
                b.Group = info.Group;
                b.Kind = kind;
                b.Caption = FontStyleCaption(TrFontStyle(bit));
                b.Value = bool(style & (1 << bit));
                b.Bit = bit;
                bits.push_back(b);
            }
            tree.AddChildren(node, std::move(bits));
        }
    }
    // 4. Sorted by caption, the groups opened as they were.
    tree.SortTree(colCaption, sdAscending);
    // Comes after the nodes have been created and sorted, and reads the same section that was
    // written before Clear.
    tree.LoadBodyLayout(FTreeLayout.get(), section, false);
    tree.EndUpdate();
    FRebuilding = false;
}

// Searches the whole tree, nested nodes included. Bit has to match too, since a font style and its
// sub-items share one Kind; -1 finds the property itself. Returns null when the selection has no
// such property.
PVirtualNode TfrmPrintWizard::FindPropertyNode(TPropertyKind Kind, int Bit)
{
    TcrTreeView& tree = *trvPropertyManager;
    for (PVirtualNode n = tree.GetFirst(); n; n = tree.GetNext(n)) {
        const auto* d = tree.GetNodeData<TPropertyNodeData>(n);
        if (d && d->Kind == Kind && d->Bit == Bit)
            return n;
    }
    return nullptr;
}

// Property nodes carry the number of their group as well, so the test for pkNone is what picks out
// the group node.
PVirtualNode TfrmPrintWizard::FindGroupNode(int Group)
{
    TcrTreeView& tree = *trvPropertyManager;
    for (PVirtualNode n = tree.GetFirst(); n; n = tree.GetNext(n)) {
        const auto* d = tree.GetNodeData<TPropertyNodeData>(n);
        if (d && d->Kind == pkNone && d->Group == Group)
            return n;
    }
    return nullptr;
}

// Builds a path of group, property and, for a style sub-item, the bit number, such as
// group\property\2. It uses the catalogue's identifiers instead of captions, and so does not
// depend on the wording shown to the user.
QString TfrmPrintWizard::NodeName(PVirtualNode Node) const
{
    const auto* d = trvPropertyManager->GetNodeData<TPropertyNodeData>(Node);
    if (!d)
        return QString();
    const QString group = QString::fromLatin1(PropertyGroupInfo(d->Group).Identifier);
    if (d->Kind == pkNone)
        return group + QStringLiteral("\\Root");
    QString name = group + QLatin1Char('\\') + QString::fromLatin1(PropertyInfo(d->Kind).Identifier);
    if (d->Bit >= 0)
        name += QLatin1Char('\\') + QString::number(d->Bit);
    return name;
}

// --- texts ------------------------------------------------------------------------------------

QString TfrmPrintWizard::UnitText(TPropertyKind Kind)
{
    // Kinds without a unit give an empty string, which leaves the second text of the value cell
    // blank.
    switch (Kind) {
    case pkLeft:
    case pkTop:
    case pkWidth:
    case pkHeight: return QStringLiteral("mm");
    case pkPenWidth: return QStringLiteral("px");
    case pkFontSize: return QStringLiteral("pt");
    default: return QString();
    }
}

// Turns the stored value into the cell's text by kind first, and by the value's own type for kinds
// that have no case. For list kinds the text must agree with Choices.
QString TfrmPrintWizard::ValueText(PVirtualNode Node) const
{
    const auto* d = trvPropertyManager->GetNodeData<TPropertyNodeData>(Node);
    if (!d || d->Kind == pkNone)
        return QString();
    const QVariant& v = d->Value;
    if (d->Bit >= 0 || IsBoolean(d->Kind))
        return QString(); // a check box painted in the cell
    switch (d->Kind) {
    case pkLeft:
    case pkTop:
    case pkWidth:
    case pkHeight:
    case pkPenWidth:
    case pkFontSize: return FormatFloat(PropertyInfo(d->Kind).Format, VarToFloat(v));
    case pkPenColor:
    case pkBrushColor:
    // An opaque ARGB value such as 0xFF000000 does not fit a signed 32-bit integer, so it is read
    // as 64 bits and then narrowed. That one ends up as clBlack.
    case pkFontColor: return ColorText(ArgbToColor(uint32_t(VarToInt64(v))));
    case pkPenStyle:
    case pkBrushStyle: return QString::number(VarToInt64(v));
    case pkAlignment: return AlignmentCaption(int(VarToInt64(v)));
    case pkSysDataType: return SysDataTypeCaption(TSysDataType(VarToInt64(v)));
    case pkFontStyle: {
        QStringList set;
        // Set bits are listed in bit order: 5 gives the captions of bits 0 and 2 in brackets, and
        // 0 gives "[]".
        for (int bit = 0; bit < 4; ++bit)
            if (VarToInt64(v) & (1 << bit))
                set << FontStyleCaption(TrFontStyle(bit));
        return QLatin1Char('[') + set.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case pkDbFieldName: return ListedCaption(FFieldNames, v.toString());
    case pkCanvasName: return ListedCaption(FCanvasNames, v.toString());
    case pkPictureData: {
        // The picture is decoded each time the text is asked for, just to learn its type. No
        // stream, an empty stream and an empty picture share one text.
        const IStreamPtr stream = v.value<IStreamPtr>();
        if (!stream || GetIStreamSize(stream) == 0)
            return QStringLiteral("<Prázdný>");
        auto picture = TGdiPicture::Create();
        // The stream is shared with the node's value, so its position may be wherever an earlier
        // reader left it.
        stream->Seek(0, IStream::STREAM_SEEK_SET);
        picture->LoadFromStream(stream);
        if (picture->IsEmpty())
            return QStringLiteral("<Prázdný>");
        // Dropping the first character turns an extension such as ".png" into <PNG>.
        return QLatin1Char('<') + ImagePictureExt(picture->ImageType()).mid(1).toUpper() + QLatin1Char('>');
    }
    default: break;
    }
    // By the value's own type.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return FormatFloat(QStringLiteral("0"), v.toDouble());
    default: return v.toString();
    }
}

// --- painting ---------------------------------------------------------------------------------

void TfrmPrintWizard::PaintValueCell(QPainter& Canvas, PVirtualNode Node, const QRect& Rect)
{
    // Draws what ValueText cannot say: the check box, the colour swatch or the style sample. Other
    // kinds show their text alone.
    const auto* d = trvPropertyManager->GetNodeData<TPropertyNodeData>(Node);
    if (!d || d->Kind == pkNone)
        return;
    Canvas.save();
    if (d->Bit >= 0 || IsBoolean(d->Kind)) {
        DrawCellCheck(Canvas, Rect, d->Value.toBool(), trvPropertyManager);
    } else if (IsColor(d->Kind)) {
        const TColor c = ArgbToColor(uint32_t(VarToInt64(d->Value)));
        // A square two pixels inside the row: a row 18 pixels high gives a swatch of 14 by 14.
        const QRect swatch(Rect.left() + 2, Rect.top() + 2, Rect.height() - 4, Rect.height() - 4);
        Canvas.setPen(Qt::black);
        Canvas.setBrush(TColorToQColor(c));
        Canvas.drawRect(swatch.adjusted(0, 0, -1, -1));
    } else if (d->Kind == pkPenStyle || d->Kind == pkBrushStyle) {
        // The left 20 pixels stay free for the style number that ValueText returns.
        DrawStyleSample(Canvas, Rect.adjusted(20, 0, -2, 0), d->Kind, int(VarToInt64(d->Value)),
                        trvPropertyManager->palette().color(QPalette::Base));
    }
    Canvas.restore();
}

// --- editing ----------------------------------------------------------------------------------

int TfrmPrintWizard::EditorKind(PVirtualNode Node) const
{
    // A negative result means no in-place editor. Check-box values are toggled by a click instead,
    // and a font style is changed through its sub-items.
    const auto* d = trvPropertyManager->GetNodeData<TPropertyNodeData>(Node);
    if (!d || d->Kind == pkNone || d->Bit >= 0 || IsBoolean(d->Kind) || d->Kind == pkFontStyle)
        return -1;
    switch (d->Kind) {
    case pkName:
    case pkCaption: return etEdit;
    case pkLeft:
    case pkTop:
    case pkWidth:
    case pkHeight:
    case pkPenWidth:
    case pkFontSize: return etSpin;
    case pkPenColor:
    case pkBrushColor:
    case pkFontColor: return etColor;
    case pkPenStyle:
    case pkAlignment:
    case pkBrushStyle:
    case pkFontName:
    case pkDbFieldName:
    case pkCanvasName:
    case pkSysDataType: return etComboBox;
    case pkPictureData: return etComboEdit;
    default: break;
    }
    // By the value's own type.
    switch (d->Value.typeId()) {
    case QMetaType::Bool: return -1;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: return etSpin;
    case QMetaType::QString: return etEdit;
    // A kind not listed above still gets the picture editor if its value holds a stream.
    default: return d->Value.canConvert<IStreamPtr>() ? etComboEdit : -1;
    }
}

IVTEditLinkPtr TfrmPrintWizard::CreateEditor(PVirtualNode Node, int Column)
{
    // Null refuses the edit. A kind of 0 or more also proves that the node has data, which is why
    // d is used below without a check.
    const int kind = EditorKind(Node);
    if (Column != colValue || kind < 0)
        return nullptr;
    const auto* d = trvPropertyManager->GetNodeData<TPropertyNodeData>(Node);
    // Copied out because the callbacks below can run after a rebuild has freed the node and its
    // data.
    const TPropertyKind property = d->Kind;
    auto link = TcrVTEditorLink::Create(trvPropertyManager, TVTEditorType(kind));
    // Values count when the edit is accepted.
    link->SetPromptChangeValue(false);
    // Fills the editor widget for its type. The casts rely on the editor type deciding the
    // widget's class, so a new type needs its own case.
    link->SetOnPrepareEditor([this, property](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode, int) {
        QWidget* editor = Link.Editor();
        switch (Link.EditorType()) {
        case etSpin: {
            auto* spin = static_cast<TcrSpinEdit*>(editor);
            spin->SetAllowUserInput(true);
            spin->SetIncrement(1);
            // Pen width and font size are whole numbers from 1 up, to 100 and 1000 respectively.
            // The remaining numbers, such as positions and sizes in millimetres, take fractions
            // and get no limits here.
            if (property == pkPenWidth || property == pkFontSize) {
                spin->SetNumberType(ntInteger);
                spin->SetMinValue(1);
                spin->SetMaxValue(property == pkPenWidth ? 100 : 1000);
            } else {
                spin->SetNumberType(ntFloat);
            }
            break;
        }
        case etComboBox: {
            auto* combo = static_cast<QComboBox*>(editor);
            // name=value items whose name is the shown text, so that the
            // editor finds the cell's text among them.
            for (const auto& [value, text] : Choices(property, FFieldNames, FCanvasNames))
                combo->addItem(text + QLatin1Char('=') + text, value);
            // A view does not take ownership of its delegate, so the combo box is made its parent
            // and deletes it.
            if (property == pkPenStyle || property == pkBrushStyle)
                combo->view()->setItemDelegate(new TStyleItemDelegate(property, combo));
            if (property == pkFontName) {
                const int height = combo->fontMetrics().height() + 2;
                combo->setStyleSheet(QStringLiteral("QAbstractItemView::item { min-height: %1px; }").arg(height));
            }
            break;
        }
        case etComboEdit: {
            auto* edit = static_cast<TcrVTComboEdit*>(editor);
            // The editor may be destroyed while the picture dialog is open; the guarded pointer
            // then turns null and the chosen picture is dropped.
            QPointer<TcrVTComboEdit> guarded = edit;
            edit->OnButtonClick = [this, guarded, property](QObject*) {
                // Looked up at the click, not captured, because a rebuild replaces the nodes.
                PVirtualNode node = FindPropertyNode(property);
                const auto* data = trvPropertyManager->GetNodeData<TPropertyNodeData>(node);
                IStreamPtr stream = data ? data->Value.value<IStreamPtr>() : nullptr;
                // An empty stream counts as no picture, as it does in ValueText.
                if (stream && GetIStreamSize(stream) == 0)
                    stream = nullptr;
                if (!TfrmOpenPicture::Execute(stream) || !guarded)
                    return;
                // The picture goes into the editor, not to the report, so it is applied like other
                // values when the edit is accepted.
                guarded->SetValue(QVariant::fromValue(stream));
            };
            break;
        }
        default: break;
        }
    });
    ApplyEditedValues(*link, [this](PVirtualNode Edited, const QVariant& Value) { ApplyNodeValue(Edited, Value); });
    // The Delete key edits the text of an open text editor.
    HoldDeleteWhileEditing(DeleteMnu, *link, this, FEditorGone);
    return link;
}

// The one way from the tree to the report, for editors and check boxes alike. Group nodes and
// invalid values are ignored.
void TfrmPrintWizard::ApplyNodeValue(PVirtualNode Node, const QVariant& Value)
{
    auto* d = trvPropertyManager->GetNodeData<TPropertyNodeData>(Node);
    if (!d || d->Kind == pkNone || !Value.isValid())
        return;
    QVariant value = Value;
    if (d->Bit >= 0) {
        // A style bit: set or cleared in the parent's style, which is applied.
        PVirtualNode parent = Node->Parent;
        auto* p = trvPropertyManager->GetNodeData<TPropertyNodeData>(parent);
        if (!p)
            return;
        int style = p->Value.toInt();
        // With a style of 5, setting bit 1 gives 7 and clearing bit 2 gives 1.
        style = Value.toBool() ? style | (1 << d->Bit) : style & ~(1 << d->Bit);
        d->Value = Value.toBool();
        // The parent's copy has to follow, because the next toggled bit starts from it and
        // ValueText lists the styles from it.
        p->Value = style;
        // The whole style is sent, not just the changed bit, so the selected components also
        // receive the other bits as the parent node shows them.
        FReport->SetProperties(p->Kind, style);
        trvPropertyManager->viewport()->update();
        UpdateTemplateMenu();
        return;
    }
    // The colour editor works with TColor while the report expects ARGB.
    if (IsColor(d->Kind))
        value = QVariant::fromValue<uint>(ColorToArgb(TColor(VarToInt64(Value))));
    FReport->SetProperties(d->Kind, value);
    // The node shows what the active component took.
    d->Value = FReport->GetProperties(d->Kind);
    trvPropertyManager->viewport()->update();
    UpdateTemplateMenu();
}

// Inverts the node's own copy of the value and sends it through ApplyNodeValue; nodes without a
// check box are left alone.
void TfrmPrintWizard::ToggleNodeValue(PVirtualNode Node)
{
    const auto* d = trvPropertyManager->GetNodeData<TPropertyNodeData>(Node);
    if (!d || !(d->Bit >= 0 || IsBoolean(d->Kind)))
        return;
    ApplyNodeValue(Node, !d->Value.toBool());
}

bool TfrmPrintWizard::TreeMousePress(QMouseEvent* Event)
{
    // True means the press was used up by toggling a check box. False leaves it to the tree's
    // normal handling.
    PVirtualNode node = PressedValueNode(*trvPropertyManager, *Event);
    const auto* d = trvPropertyManager->GetNodeData<TPropertyNodeData>(node);
    if (!d || !(d->Bit >= 0 || IsBoolean(d->Kind)))
        return false;
    ToggleNodeValue(node);
    return true;
}

bool TfrmPrintWizard::TreeDoubleClick(QMouseEvent* Event)
{
    // A double click goes to the value, and edits it when its row is shown.
    TcrTreeView& tree = *trvPropertyManager;
    PVirtualNode node = tree.NodeOf(tree.indexAt(Event->position().toPoint()));
    if (!node || EditorKind(node) < 0)
        return false;
    tree.SetFocusedColumn(colValue);
    // A node directly under the root has no group that could be collapsed; any other is shown only
    // while its parent is expanded.
    const bool shown = node->Parent == tree.RootNode() || tree.Expanded(node->Parent);
    if (shown && !tree.IsEditing())
        tree.EditNode(node, colValue);
    return true;
}

void TfrmPrintWizard::ComponentsListChosen(int Index)
{
    // Index is the position in the list, which RebuildPropertyTree fills in the report's component
    // order. Without a component at that index the selection stays as it is.
    TrCustomComponent* c = FReport->GetReportComponent(Index);
    if (!c)
        return;
    FReport->ComponentsDeselect(false);
    // The component is selected in smSelect mode whatever mode it was in, and its own mode is put
    // back afterwards.
    const TSelectMode old = c->SelectMode();
    c->SetSelectMode(smSelect);
    c->SetSelected(true);
    c->SetSelectMode(old);
    RebuildPropertyTree();
    UpdateAlignmentPalette();
}
