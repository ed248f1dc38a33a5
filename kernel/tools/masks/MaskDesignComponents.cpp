/*
 * Implements the components a user places on a mask page in the mask designer: previews that paint
 * themselves, expose their settings by property kind and copy their state to and from
 * TMaskComponentData. Each level of the class tree handles its own kinds and fields and passes the
 * rest to its base, so a new setting has to be added to GetProperties, SetProperties, StoreData
 * and TakeData alike. A component is created for an owner, which keeps it in a hidden list and
 * gives it a unique name, and is placed on a page later by SetParent. Loading fills a data record
 * first and applies it afterwards, with a reading flag set meanwhile so that stored sizes are not
 * recomputed.
 */
#include "kernel/tools/masks/MaskDesignComponents.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookTypes.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaIntf.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace {

// The components created for one owner, in the order of their creation: the
// owner's list of components, which widget children cannot give (raising and
// lowering reorder them, and a component is not a child until placed). It
// lives as a child of the owner and takes with it the components never placed.
class TMaskOwnerList : public QObject
{
public:
    explicit TMaskOwnerList(QObject* Owner) : QObject(Owner) {}
    ~TMaskOwnerList() override
    {
        // Placed components belong to their parent widget and are left to it; the guarded pointers
        // skip those already gone. When the owner deletes its children, Qt clears the child's slot
        // first, so the destructors run here no longer find this list and do not change Items
        // during the loop.
        for (const QPointer<TmwCustomComponent>& c : std::as_const(Items))
            if (c && !c->parent())
                delete c.data();
    }
    QList<QPointer<TmwCustomComponent>> Items;
};

TMaskOwnerList* ownerList(const QObject* Owner)
{
    if (!Owner)
        return nullptr;
    // The list class has no Q_OBJECT of its own, so Qt's meta-object lookups could not tell it
    // from a plain QObject; the dynamic cast can.
    for (QObject* o : Owner->children())
        if (auto* list = dynamic_cast<TMaskOwnerList*>(o))
            return list;
    return nullptr;
}

int variantInt(const QVariant& Value)
{
    // toInt answers 0 on failure, so the flag is what separates a real 0 from bad input: "12"
    // gives 12, while "abc" or an empty variant throws. Callers convert before they assign, so the
    // component is unchanged after the exception.
    bool ok = false;
    const int n = Value.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Value.toString()));
    return n;
}

bool variantBool(const QVariant& Value)
{
    // Text goes through the mask's own conversion, because Qt would count any string other than an
    // empty one, "0" or "false" as true.
    if (Value.typeId() == QMetaType::QString)
        return MaskTextToBool(Value.toString());
    return Value.toBool();
}

QVariant byteVariant(int Value)
{
    // The variant holds an unsigned byte, not an int. The cast keeps the low eight bits only, so
    // values must lie in 0 to 255.
    return QVariant::fromValue<uchar>(uchar(Value));
}

int fontPointSize(const QFont& Font)
{
    // pointSize() is -1 for a font whose size was set in pixels; the answer is then 8, the size
    // the components are created with.
    return Font.pointSize() > 0 ? Font.pointSize() : 8;
}

uchar fontStyleBits(const QFont& f)
{
    // Packs the four styles into one byte; SetProperties unpacks the same bits for mwpkFontStyle.
    return uchar((f.bold() ? mwfsBold : 0) | (f.italic() ? mwfsItalic : 0) | (f.underline() ? mwfsUnderline : 0) |
                 (f.strikeOut() ? mwfsStrikeOut : 0));
}

QColor rgb(TColor Colour)
{
    return TColorToQColor(Colour);
}

// Fills Rect and outlines it one pixel inside its edges.
void fillFramed(QPainter& P, const QRect& Rect, TColor Fill, TColor Frame)
{
    P.fillRect(Rect, rgb(Fill));
    P.setPen(rgb(Frame));
    P.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the given width and height. For a
    // 13 by 13 box it is asked for 12 by 12, which touches pixels 0 to 12 and stays inside.
    P.drawRect(Rect.adjusted(0, 0, -1, -1));
}

enum class TArrow { Up, Down, Right };

// A small black triangle in the middle of Rect.
void drawTriangle(QPainter& P, const QRect& Rect, TArrow Arrow)
{
    const QPoint c = Rect.center();
    // Half the length of the triangle's base, between 1 and 3. A button of 13 by 19 gives min(3,
    // 3, 5) = 3; half a spin button of 14 by 7 gives min(3, 3, 2) = 2.
    const int s = std::max(1, std::min({3, Rect.width() / 4, Rect.height() / 4 + 1}));
    QPolygon tri;
    switch (Arrow) {
    case TArrow::Up: tri << QPoint(c.x() - s, c.y() + s / 2) << QPoint(c.x() + s, c.y() + s / 2) << QPoint(c.x(), c.y() - s / 2 - 1); break;
    case TArrow::Down: tri << QPoint(c.x() - s, c.y() - s / 2) << QPoint(c.x() + s, c.y() - s / 2) << QPoint(c.x(), c.y() + s / 2 + 1); break;
    case TArrow::Right: tri << QPoint(c.x() - s / 2, c.y() - s) << QPoint(c.x() - s / 2, c.y() + s) << QPoint(c.x() + s / 2 + 1, c.y()); break;
    }
    P.setPen(Qt::black);
    P.setBrush(Qt::black);
    P.drawPolygon(tri);
}

// The pictures of the previews, loaded once; DEDITBMP holds two pictures
// side by side, of which the date edit shows the left one.
const QImage& picture(const QString& Name)
{
    // Shared by all previews and used without a lock, so it belongs to the GUI thread. The
    // returned reference can be invalidated when another name is inserted, so it should not be
    // kept across a further call.
    static QHash<QString, QImage> pictures;
    auto it = pictures.find(Name);
    if (it == pictures.end()) {
        QImage image;
        LoadResourceBitmap(Name, image);
        if (Name == QLatin1String("DEDITBMP") && !image.isNull())
            image = image.copy(0, 0, image.width() / 2, image.height());
        // A picture that failed to load is stored too, as a null image; it is not tried again, and
        // the painting code has to allow for it.
        it = pictures.insert(Name, image);
    }
    return *it;
}

void drawCentred(QPainter& P, const QRect& Rect, const QImage& Image)
{
    if (Image.isNull())
        return;
    // An image larger than Rect gets negative offsets and overhangs evenly on both sides; nothing
    // is clipped here.
    P.drawImage(Rect.left() + (Rect.width() - Image.width()) / 2, Rect.top() + (Rect.height() - Image.height()) / 2,
                Image);
}

QString codeBookCaption(const QString& Name)
{
    // Without the code book manager the bare name serves as the caption.
    return CodeBookThreadMgr ? CodeBookThreadMgr->GetCodeBookCaption(Name) : Name;
}

} // namespace

// ---------------------------------------------------------------------------
// TmwCustomComponent

TmwCustomComponent::TmwCustomComponent(QWidget* Owner, const QString& Prefix, QSize Size)
    : TDesigningComponent(nullptr), FOwner(Owner)
{
    // Every attribute of the font is the component's own: a page's font
    // never leaks into it when the component is placed (which would also
    // resize a label).
    QFont f = font();
    f.setPointSize(8);
    f.setResolveMask(QFont::AllPropertiesResolved);
    setFont(f);
    SetBounds(0, 0, Size.width(), Size.height());
    // The name is chosen among the components already in the owner's list. Without an owner no
    // name is taken, so the result is the prefix with 1.
    setObjectName(FreeName(Prefix));
    if (Owner) {
        // The list is created with the owner's first component. From here on an unplaced component
        // is deleted with its owner.
        TMaskOwnerList* list = ownerList(Owner);
        if (!list)
            list = new TMaskOwnerList(Owner);
        list->Items.append(this);
    }
}

TmwCustomComponent::~TmwCustomComponent()
{
    // This has to happen in this destructor: the guarded pointers still compare equal to this,
    // whereas the base destructors clear them. No list is found when the owner is already deleting
    // it.
    if (TMaskOwnerList* list = ownerList(FOwner))
        list->Items.removeAll(this);
}

QList<TmwCustomComponent*> MaskComponentsOf(const QObject* Owner)
{
    // The result is a copy in order of creation, placed or not, so a caller may create or delete
    // components while walking it, as long as it does not touch a deleted one.
    QList<TmwCustomComponent*> result;
    if (const TMaskOwnerList* list = ownerList(Owner))
        for (const QPointer<TmwCustomComponent>& c : list->Items)
            if (c)
                result.append(c.data());
    return result;
}

bool TmwCustomComponent::NameTaken(const QString& Name) const
{
    const QList<TmwCustomComponent*> all = MaskComponentsOf(FOwner);
    return std::any_of(all.begin(), all.end(), [&](const TmwCustomComponent* c) {
        // The component itself is left out, so it may be given its own name again. Case is
        // ignored: "label1" collides with "Label1".
        return c != this && c->Name().compare(Name, Qt::CaseInsensitive) == 0;
    });
}

QString TmwCustomComponent::FreeName(const QString& Prefix) const
{
    // Takes the lowest free number, so gaps are filled: beside Label1 and Label3 the next one is
    // Label2. The loop ends because the owner's list is finite.
    for (int n = 1;; ++n) {
        const QString name = Prefix + QString::number(n);
        if (!NameTaken(name))
            return name;
    }
}

void TmwCustomComponent::SetParent(QWidget* Parent)
{
    // Setting the same parent again would needlessly hide and show the widget.
    if (Parent == parentWidget())
        return;
    setParent(Parent);
    // Qt hides a widget whose parent changes, so it must be shown again. With a null Parent it
    // stays hidden and is left to the owner's list for deletion.
    if (Parent)
        show();
}

void TmwCustomComponent::SetFontColor(TColor Value)
{
    FFontColor = Value;
    update();
}

QString TmwCustomComponent::FieldCaption(const QString& FieldName) const
{
    if (FieldName.isEmpty())
        return QString();
    // The caption is known only on a page that has a data source. An unplaced component, an
    // unknown field or an empty caption falls through to the field name itself, so the description
    // still shows something.
    if (const auto* page = dynamic_cast<const IMaskDesignPage*>(parentWidget()))
        if (const IidaDataSourcePtr source = page->MaskDataSource()) {
            const int i = source->FieldIndex(FieldName);
            if (i >= 0) {
                const QString caption = source->GetFields(i).Caption;
                if (!caption.isEmpty())
                    return caption;
            }
        }
    return FieldName;
}

QVariant TmwCustomComponent::GetProperties(TmwPropertyKind Kind) const
{
    // An invalid variant means that the component has no such property; the default branch below
    // gives the same answer for kinds a derived class should have handled first.
    if (!Supports(Kind))
        return QVariant();
    switch (Kind) {
    case mwpkLeft: return x();
    case mwpkTop: return y();
    case mwpkWidth: return width();
    case mwpkHeight: return height();
    // The colour travels as a signed 32-bit number, so a value with the top bit set comes out
    // negative: 0xFF000000 becomes -16777216.
    case mwpkFontColor: return int(qint32(FFontColor));
    case mwpkFontName: return font().family();
    case mwpkFontStyle: return byteVariant(fontStyleBits(font()));
    case mwpkFontSize: return fontPointSize(font());
    default: return QVariant();
    }
}

void TmwCustomComponent::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    if (!Supports(Kind))
        return;
    // A changed copy is handed back through setFont, because only that tells the widget of the
    // change; TmwLabel fits its width on the event it causes.
    QFont f = font();
    switch (Kind) {
    // Each of the four position kinds changes one number and passes the other three on as they
    // are.
    case mwpkLeft: SetBounds(variantInt(Value), y(), width(), height()); break;
    case mwpkTop: SetBounds(x(), variantInt(Value), width(), height()); break;
    case mwpkWidth: SetBounds(x(), y(), variantInt(Value), height()); break;
    case mwpkHeight: SetBounds(x(), y(), width(), variantInt(Value)); break;
    // Reverses the signed form given by GetProperties. Going through 64 bits accepts both
    // spellings of a colour: -16777216 and 4278190080 both give 0xFF000000.
    case mwpkFontColor: SetFontColor(TColor(uint32_t(qint32(Value.toLongLong())))); break;
    case mwpkFontName:
        f.setFamily(Value.toString());
        setFont(f);
        break;
    case mwpkFontStyle: {
        // The byte describes the whole style: a bit that is not set switches that style off.
        const int bits = variantInt(Value);
        f.setBold(bits & mwfsBold);
        f.setItalic(bits & mwfsItalic);
        f.setUnderline(bits & mwfsUnderline);
        f.setStrikeOut(bits & mwfsStrikeOut);
        setFont(f);
        break;
    }
    case mwpkFontSize:
        // QFont refuses sizes of 0 and below, so they are raised to 1.
        f.setPointSize(std::max(1, variantInt(Value)));
        setFont(f);
        break;
    default: break;
    }
    update();
}

void TmwCustomComponent::StoreData(TMaskComponentData& D) const
{
    D.Type = ComponentType();
    D.Name = Name();
    D.Bounds = geometry();
    D.Select = Selected();
    // The font name stands for the whole group of font properties. The font fields below are
    // filled in either case; HasFont tells whether they count.
    D.HasFont = Supports(mwpkFontName);
    const QFont f = font();
    D.Font.Name = f.family();
    D.Font.Size = fontPointSize(f);
    D.Font.Bold = f.bold();
    D.Font.Italic = f.italic();
    D.Font.Underline = f.underline();
    D.Font.StrikeOut = f.strikeOut();
    D.Font.Color = qint32(FFontColor);
}

void TmwCustomComponent::TakeData(const TMaskComponentData& D)
{
    // A name another component of the owner has already stays with that one:
    // pasting onto the page copied from keeps the names unique.
    if (!D.Name.isEmpty() && !NameTaken(D.Name))
        setObjectName(D.Name);
    // D.Select is not applied here. LoadFromXML does that itself, once the component is complete.
    SetBounds(D.Bounds.left(), D.Bounds.top(), D.Bounds.width(), D.Bounds.height());
    // Both sides must know a font: data from a component without one leaves the current font
    // alone, and a component without one ignores the data's.
    if (D.HasFont && Supports(mwpkFontName)) {
        QFont f = font();
        f.setFamily(D.Font.Name);
        f.setPointSize(std::max(1, D.Font.Size));
        f.setBold(D.Font.Bold);
        f.setItalic(D.Font.Italic);
        f.setUnderline(D.Font.Underline);
        f.setStrikeOut(D.Font.StrikeOut);
        setFont(f);
        FFontColor = TColor(uint32_t(D.Font.Color));
    }
}

void TmwCustomComponent::LoadFromXML(const IXmlNodePtr& XMLNode, int FileVersion)
{
    TMaskComponentData d;
    // Filled with the present state first, so that a value the reader does not set keeps what the
    // component has now. StoreData is virtual and brings in the fields of the derived class.
    StoreData(d);
    // Everything is read before anything is taken: an element that is
    // missing or does not convert leaves the component as it was.
    ReadMaskComponent(XMLNode, ComponentType(), FileVersion, TMaskReadRules::Designer, d);
    // While this is set, TmwLabel does not fit its width to the text, so the stored bounds survive
    // the new caption and font.
    FReading = true;
    try {
        TakeData(d);
    } catch (...) {
        // The flag must not outlast a failed load, or later changes by the user would still be
        // treated as reading.
        FReading = false;
        throw;
    }
    FReading = false;
    update();
    // Through the handler, so that the designer hears of the selection.
    SetSelected(d.Select);
}

void TmwCustomComponent::SaveToXML(const IXmlNodePtr& XMLNode)
{
    TMaskComponentData d;
    StoreData(d);
    WriteMaskComponent(XMLNode, d);
}

void TmwCustomComponent::PaintDescription(QPainter& P, const QRect& Rect, int Flags) const
{
    // The callers shrink the rectangle by fixed margins, so a very small component can arrive here
    // with nothing left to draw in.
    if (Rect.isEmpty())
        return;
    P.save();
    // Long descriptions are cut off at Rect, which keeps them off the buttons. The clip is undone
    // by restore(), so it does not affect what is painted next.
    P.setClipRect(Rect);
    P.setFont(font());
    P.setPen(TextColour());
    P.drawText(Rect, Flags, Description());
    P.restore();
}

// ---------------------------------------------------------------------------
// TmwLabel

TmwLabel::TmwLabel(QWidget* Owner) : TmwCustomComponent(Owner, QStringLiteral("Label"), QSize(50, 13))
{
    // The first text keeps the size of creation; the width follows from the
    // next change on.
    FCaption = QStringLiteral("Label: ");
    // Set directly, like the caption, so no width is computed during construction.
    FAutoSize = true;
}

TmwPropertyKinds TmwLabel::PropertyKinds() const
{
    return MaskPositionKinds() + MaskFontKinds() + mwpkCaption;
}

QVariant TmwLabel::GetProperties(TmwPropertyKind Kind) const
{
    if (Kind == mwpkCaption)
        return FCaption;
    return TmwCustomComponent::GetProperties(Kind);
}

void TmwLabel::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    if (Kind == mwpkCaption)
        SetCaption(Value.toString());
    else
        TmwCustomComponent::SetProperties(Kind, Value);
}

QString TmwLabel::Description() const
{
    return Name() + QStringLiteral(": ") + FCaption;
}

void TmwLabel::SetCaption(const QString& Value)
{
    // An unchanged text leaves a width set by hand as it is.
    if (FCaption == Value)
        return;
    FCaption = Value;
    if (!Reading())
        AdjustWidth();
    update();
}

void TmwLabel::AdjustWidth()
{
    if (!FAutoSize)
        return;
    // Only the width follows the text; the position and the height stay. An empty caption still
    // leaves one pixel, so the label does not vanish altogether.
    const int w = QFontMetrics(font()).horizontalAdvance(FCaption);
    SetBounds(x(), y(), std::max(1, w), height());
}

void TmwLabel::changeEvent(QEvent* Event)
{
    TmwCustomComponent::changeEvent(Event);
    // Fits the label after a change of font. The font set in the base constructor does not come
    // here, because this override is not in force until the derived part is being constructed.
    if (Event->type() == QEvent::FontChange && !Reading())
        AdjustWidth();
}

void TmwLabel::StoreData(TMaskComponentData& D) const
{
    TmwCustomComponent::StoreData(D);
    D.Caption = FCaption;
}

void TmwLabel::TakeData(const TMaskComponentData& D)
{
    // The caption goes first, so that the stored bounds replace a width computed from it. Outside
    // a load, the base's setFont can still fit the width again if the font differs.
    SetCaption(D.Caption);
    TmwCustomComponent::TakeData(D);
}

void TmwLabel::Paint(QPainter& P)
{
    P.fillRect(rect(), rgb(ColorProfile.PanelColor));
    P.setFont(font());
    P.setPen(TextColour());
    P.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FCaption);
}

// ---------------------------------------------------------------------------
// TmwInteractiveComponent

QVariant TmwInteractiveComponent::GetProperties(TmwPropertyKind Kind) const
{
    // The check is needed here because the kind is answered before the base's own check:
    // TmwDocumentation and TmwCodeSet inherit this class but take mwpkFieldName out of their
    // kinds.
    if (Kind == mwpkFieldName)
        return Supports(Kind) ? QVariant(FFieldName) : QVariant();
    return TmwCustomComponent::GetProperties(Kind);
}

void TmwInteractiveComponent::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    if (Kind == mwpkFieldName) {
        if (Supports(Kind))
            SetFieldName(Value.toString());
    } else
        TmwCustomComponent::SetProperties(Kind, Value);
}

void TmwInteractiveComponent::SetFieldName(const QString& Value)
{
    // The name is not checked against the page's fields. The repaint is needed because the
    // description shows the field's caption.
    FFieldName = Value;
    update();
}

QString TmwInteractiveComponent::FieldDescription() const
{
    // With a field captioned "Area" this gives "Edit1: Area"; without a field the part after the
    // colon is empty.
    return Name() + QStringLiteral(": ") + FieldCaption(FFieldName);
}

void TmwInteractiveComponent::StoreData(TMaskComponentData& D) const
{
    TmwCustomComponent::StoreData(D);
    D.FieldName = FFieldName;
}

void TmwInteractiveComponent::TakeData(const TMaskComponentData& D)
{
    // Written directly without a repaint; LoadFromXML asks for one when everything is taken.
    FFieldName = D.FieldName;
    TmwCustomComponent::TakeData(D);
}

// ---------------------------------------------------------------------------
// TmwPicture

TmwPicture::TmwPicture(QWidget* Owner) : TmwInteractiveComponent(Owner, QStringLiteral("Picture"), QSize(100, 100)) {}

TmwPropertyKinds TmwPicture::PropertyKinds() const
{
    // The font kinds are left out, so the description is painted in the font of construction.
    return MaskPositionKinds() + mwpkFieldName + mwpkPictureProportional + mwpkPictureStretch + mwpkPictureTransparent;
}

QVariant TmwPicture::GetProperties(TmwPropertyKind Kind) const
{
    switch (Kind) {
    case mwpkPictureProportional: return FProportional;
    case mwpkPictureStretch: return FStretch;
    case mwpkPictureTransparent: return FTransparent;
    default: return TmwInteractiveComponent::GetProperties(Kind);
    }
}

void TmwPicture::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    switch (Kind) {
    case mwpkPictureProportional: FProportional = variantBool(Value); break;
    case mwpkPictureStretch: FStretch = variantBool(Value); break;
    case mwpkPictureTransparent: FTransparent = variantBool(Value); break;
    // Returns rather than breaks, since the base class sees to the repaint for its own kinds.
    default: TmwInteractiveComponent::SetProperties(Kind, Value); return;
    }
    update();
}

void TmwPicture::StoreData(TMaskComponentData& D) const
{
    TmwInteractiveComponent::StoreData(D);
    D.Proportional = FProportional;
    D.Stretch = FStretch;
    D.Transparent = FTransparent;
}

void TmwPicture::TakeData(const TMaskComponentData& D)
{
    FProportional = D.Proportional;
    FStretch = D.Stretch;
    FTransparent = D.Transparent;
    TmwInteractiveComponent::TakeData(D);
}

void TmwPicture::Paint(QPainter& P)
{
    // The preview is a dashed frame with the description. The three picture options are only
    // stored and make no difference to it.
    P.fillRect(rect(), rgb(clWindow));
    QPen pen(Qt::black);
    pen.setStyle(Qt::DashLine);
    P.setPen(pen);
    P.setBrush(Qt::NoBrush);
    P.drawRect(rect().adjusted(0, 0, -1, -1));
    PaintDescription(P, rect().adjusted(3, 3, -3, -3), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
}

// ---------------------------------------------------------------------------
// TmwInteractiveVisualComponent

TmwInteractiveVisualComponent::TmwInteractiveVisualComponent(QWidget* Owner, const QString& Prefix, QSize Size)
    : TmwInteractiveComponent(Owner, Prefix, Size)
{
    // Only the family is replaced; the size of 8 and the full set of own attributes from the base
    // constructor are kept.
    QFont f = font();
    f.setFamily(QStringLiteral("Verdana"));
    setFont(f);
}

QList<TmwInteractiveVisualComponent*> MaskVisualComponentsOn(const QWidget* Page)
{
    QList<TmwInteractiveVisualComponent*> result;
    // Looks at direct children only. Their order is that of the widget stack, not the tab order,
    // so callers must compare FTabOrder themselves.
    if (Page)
        for (QObject* o : Page->children())
            if (auto* c = dynamic_cast<TmwInteractiveVisualComponent*>(o))
                result.append(c);
    return result;
}

void TmwInteractiveVisualComponent::SetParent(QWidget* Parent)
{
    // Has to be worked out before the base call, which changes the parent.
    const bool moved = Parent != parentWidget();
    TmwInteractiveComponent::SetParent(Parent);
    if (!moved || !Parent)
        return;
    // A newly placed component goes to the end of the page's tab order. It is already a child by
    // now and must be skipped, or its old number would count. With 0, 1 and 4 on the page it gets
    // 5; on an empty page it gets 0.
    int last = -1;
    for (const TmwInteractiveVisualComponent* c : MaskVisualComponentsOn(Parent))
        if (c != this)
            last = std::max(last, c->FTabOrder);
    FTabOrder = last + 1;
}

void TmwInteractiveVisualComponent::SetTabOrder(int Value)
{
    if (Value == FTabOrder)
        return;
    // The component that holds the wanted place takes this one's old place, so no number is used
    // twice and the others do not move. With A, B and C at 0, 1 and 2, setting C to 0 puts A at 2.
    // If nobody holds the place, the number is simply taken.
    for (TmwInteractiveVisualComponent* c : MaskVisualComponentsOn(parentWidget()))
        if (c != this && c->FTabOrder == Value) {
            c->FTabOrder = FTabOrder;
            break;
        }
    FTabOrder = Value;
}

void TmwInteractiveVisualComponent::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    update();
}

QVariant TmwInteractiveVisualComponent::GetProperties(TmwPropertyKind Kind) const
{
    // Answered before the base's check, so the support for this kind is tested here.
    if (Kind == mwpkReadOnly)
        return Supports(Kind) ? QVariant(FReadOnly) : QVariant();
    return TmwInteractiveComponent::GetProperties(Kind);
}

void TmwInteractiveVisualComponent::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    if (Kind == mwpkReadOnly) {
        if (Supports(Kind))
            SetReadOnly(variantBool(Value));
    } else
        TmwInteractiveComponent::SetProperties(Kind, Value);
}

void TmwInteractiveVisualComponent::StoreData(TMaskComponentData& D) const
{
    TmwInteractiveComponent::StoreData(D);
    D.ReadOnly = FReadOnly;
    D.TabOrder = FTabOrder;
}

void TmwInteractiveVisualComponent::TakeData(const TMaskComponentData& D)
{
    FReadOnly = D.ReadOnly;
    // The stored place, without the swap of SetTabOrder: the page's other
    // components are being read too.
    FTabOrder = D.TabOrder;
    TmwInteractiveComponent::TakeData(D);
}

// ---------------------------------------------------------------------------
// TmwCheckBox

TmwCheckBox::TmwCheckBox(QWidget* Owner)
    : TmwInteractiveVisualComponent(Owner, QStringLiteral("CheckBox"), QSize(100, 13))
{
    FCaption = QStringLiteral("CheckBox");
}

TmwPropertyKinds TmwCheckBox::PropertyKinds() const
{
    return MaskVisualKinds() + mwpkCaption + mwpkCheckBoxLayout;
}

QVariant TmwCheckBox::GetProperties(TmwPropertyKind Kind) const
{
    switch (Kind) {
    case mwpkCaption: return FCaption;
    case mwpkCheckBoxLayout: return byteVariant(FLayout);
    default: return TmwInteractiveVisualComponent::GetProperties(Kind);
    }
}

void TmwCheckBox::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    switch (Kind) {
    case mwpkCaption:
        FCaption = Value.toString();
        update();
        break;
    // Only 1 means the right side; every other number gives the left one, so an odd value is not
    // an error. Text that is no number still throws.
    case mwpkCheckBoxLayout: SetLayout(variantInt(Value) == 1 ? checkboxRight : checkboxLeft); break;
    default: TmwInteractiveVisualComponent::SetProperties(Kind, Value); break;
    }
}

QString TmwCheckBox::Description() const
{
    return Name() + QStringLiteral(": ") + FCaption;
}

void TmwCheckBox::SetLayout(TCheckBoxLayout Value)
{
    FLayout = Value;
    update();
}

void TmwCheckBox::StoreData(TMaskComponentData& D) const
{
    TmwInteractiveVisualComponent::StoreData(D);
    D.Caption = FCaption;
    D.Layout = FLayout;
}

void TmwCheckBox::TakeData(const TMaskComponentData& D)
{
    // Caption and layout are written straight to the fields, so loading causes no repaint for each
    // of them.
    FCaption = D.Caption;
    FLayout = D.Layout;
    TmwInteractiveVisualComponent::TakeData(D);
}

void TmwCheckBox::Paint(QPainter& P)
{
    P.fillRect(rect(), rgb(ColorProfile.PanelColor));
    constexpr int cBox = 13, cText = 20;
    const QFontMetrics fm(font());
    // The box is centred on a text line in the middle of the component, and the line is never
    // taller than the component. With a height of 40 and a font 14 high, textTop is 13 and the box
    // starts at 13 + (14 - 13) / 2 = 13.
    const int line = std::min(height(), fm.height());
    const int textTop = (height() - line) / 2;
    const bool left = FLayout == checkboxLeft;
    // At a width of 100 the box starts at 2 on the left side or at 100 - 2 - 13 = 85 on the right.
    const QRect box(left ? 2 : width() - 2 - cBox, textTop + (line - cBox) / 2, cBox, cBox);
    fillFramed(P, box, clWindow, clBlack);
    QPen tick(Qt::black, 2);
    P.setPen(tick);
    // The tick is always drawn, because a preview has no value to show.
    P.drawPolyline(QPolygon({QPoint(box.left() + 3, box.top() + 6), QPoint(box.left() + 5, box.top() + 9),
                             QPoint(box.left() + 10, box.top() + 3)}));
    // 20 pixels are kept free on the side of the box: 2 for the margin, 13 for the box and 5 for
    // the gap.
    const QRect text = left ? rect().adjusted(cText, 0, 0, 0) : rect().adjusted(0, 0, -cText, 0);
    P.setFont(font());
    P.setPen(TextColour());
    P.drawText(text, Qt::AlignVCenter | Qt::TextWordWrap | (left ? Qt::AlignLeft : Qt::AlignRight), FCaption);
}

// ---------------------------------------------------------------------------
// TmwDocumentation

TmwDocumentation::TmwDocumentation(QWidget* Owner)
    : TmwInteractiveVisualComponent(Owner, QStringLiteral("Documentation"), QSize(25, 23))
{}

TmwPropertyKinds TmwDocumentation::PropertyKinds() const
{
    // The single field name is replaced by four separate ones, which is why the base classes test
    // Supports before they answer for mwpkFieldName.
    return MaskVisualKinds() - mwpkFieldName + mwpkCaption + mwpkDocKindFielName + mwpkDocLevelFieldName +
           mwpkDocSpecifFieldName + mwpkDocNumberFieldName;
}

TidaFieldTypes TmwDocumentation::UsedFieldTypes() const
{
    // The allowed types depend on which of the four field properties is active at the moment. With
    // none of them active, the union of all three types is returned.
    switch (FActiveKindField) {
    case mwpkDocKindFielName: return {idaByte};
    case mwpkDocLevelFieldName: return {idaWord16};
    case mwpkDocSpecifFieldName:
    case mwpkDocNumberFieldName: return {idaInt32};
    default: return {idaByte, idaWord16, idaInt32};
    }
}

QVariant TmwDocumentation::GetProperties(TmwPropertyKind Kind) const
{
    switch (Kind) {
    case mwpkCaption: return FCaption;
    case mwpkDocKindFielName: return FKindFieldName;
    case mwpkDocLevelFieldName: return FLevelFieldName;
    case mwpkDocSpecifFieldName: return FSpecifFieldName;
    case mwpkDocNumberFieldName: return FNumberFieldName;
    default: return TmwInteractiveVisualComponent::GetProperties(Kind);
    }
}

void TmwDocumentation::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    switch (Kind) {
    case mwpkCaption: FCaption = Value.toString(); break;
    case mwpkDocKindFielName: FKindFieldName = Value.toString(); break;
    case mwpkDocLevelFieldName: FLevelFieldName = Value.toString(); break;
    case mwpkDocSpecifFieldName: FSpecifFieldName = Value.toString(); break;
    case mwpkDocNumberFieldName: FNumberFieldName = Value.toString(); break;
    // The base has already repainted for its own kinds; the update below is for the five handled
    // here.
    default: TmwInteractiveVisualComponent::SetProperties(Kind, Value); return;
    }
    update();
}

QString TmwDocumentation::Description() const
{
    QStringList captions;
    // Only the fields that are set appear, in this fixed order. With just the first and the last
    // set, the text is the name followed by two captions, without empty places between commas.
    for (const QString* f : {&FKindFieldName, &FLevelFieldName, &FSpecifFieldName, &FNumberFieldName})
        if (!f->isEmpty())
            captions.append(FieldCaption(*f));
    return Name() + QStringLiteral(": ") + captions.join(QStringLiteral(", "));
}

void TmwDocumentation::StoreData(TMaskComponentData& D) const
{
    TmwInteractiveVisualComponent::StoreData(D);
    D.Caption = FCaption;
    D.KindFieldName = FKindFieldName;
    D.LevelFieldName = FLevelFieldName;
    D.SpecifFieldName = FSpecifFieldName;
    D.NumberFieldName = FNumberFieldName;
}

void TmwDocumentation::TakeData(const TMaskComponentData& D)
{
    TmwInteractiveVisualComponent::TakeData(D);
    FCaption = D.Caption;
    FKindFieldName = D.KindFieldName;
    FLevelFieldName = D.LevelFieldName;
    FSpecifFieldName = D.SpecifFieldName;
    FNumberFieldName = D.NumberFieldName;
}

void TmwDocumentation::Paint(QPainter& P)
{
    const QRect r = rect();
    P.fillRect(r, rgb(clBtnFace));
    // Light lines at the top and left, dark ones at the bottom and right give a raised button. The
    // dark lines come second and so own the corners they share with the light ones.
    P.setPen(rgb(clBtnHighlight));
    P.drawLine(r.topLeft(), r.topRight());
    P.drawLine(r.topLeft(), r.bottomLeft());
    P.setPen(rgb(clBtnShadow));
    P.drawLine(r.bottomLeft(), r.bottomRight());
    P.drawLine(r.topRight(), r.bottomRight());
    const QImage& image = picture(QStringLiteral("DOCUMENTATION"));
    const QFontMetrics fm(font());
    const int gap = FCaption.isEmpty() || image.isNull() ? 0 : 4;
    const int textWidth = FCaption.isEmpty() ? 0 : fm.horizontalAdvance(FCaption);
    const int total = image.width() + gap + textWidth;
    // Picture, gap and caption are centred as one block, but never start left of pixel 1. For a
    // width of 25, a picture of 16 and no caption: (25 - 16) / 2 = 4. With a caption 30 wide the
    // total is 50, the half difference -12, and the block starts at 1. A null picture counts as
    // width 0.
    const int left = std::max(1, (r.width() - total) / 2);
    if (!image.isNull())
        P.drawImage(left, (r.height() - image.height()) / 2, image);
    if (!FCaption.isEmpty()) {
        P.setFont(font());
        P.setPen(TextColour());
        P.drawText(QRect(left + image.width() + gap, 0, r.width() - left - image.width() - gap, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FCaption);
    }
}

// ---------------------------------------------------------------------------
// TmwInteractiveWinComponent

QVariant TmwInteractiveWinComponent::GetProperties(TmwPropertyKind Kind) const
{
    // Tested here for the same reason as the read-only kind one level up: the base's check is
    // never reached for it.
    if (Kind == mwpkRequired)
        return Supports(Kind) ? QVariant(FRequired) : QVariant();
    return TmwInteractiveVisualComponent::GetProperties(Kind);
}

void TmwInteractiveWinComponent::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    if (Kind == mwpkRequired) {
        if (Supports(Kind))
            SetRequired(variantBool(Value));
    } else
        TmwInteractiveVisualComponent::SetProperties(Kind, Value);
}

void TmwInteractiveWinComponent::SetRequired(bool Value)
{
    FRequired = Value;
    // The required state takes part in the colour and the frame, so it needs a repaint.
    update();
}

void TmwInteractiveWinComponent::StoreData(TMaskComponentData& D) const
{
    TmwInteractiveVisualComponent::StoreData(D);
    D.Required = FRequired;
}

void TmwInteractiveWinComponent::TakeData(const TMaskComponentData& D)
{
    FRequired = D.Required;
    TmwInteractiveVisualComponent::TakeData(D);
}

QRect TmwInteractiveWinComponent::ButtonRect() const
{
    const int w = width(), h = height();
    switch (ComponentType()) {
    case mwctSpinEdit: {
        // Side of one spin button, which is half the inner height; the area is a square of two
        // sides by two. For 100 by 19: side 9 - 2 = 7, so 14 by 14 at (84, 2), ending 2 pixels
        // before the right edge. From a height of 5 down there is no room and the rectangle is
        // empty.
        const int side = h / 2 - 2;
        return side > 0 ? QRect(w - 2 - 2 * side, 2, 2 * side, 2 * side) : QRect();
    }
    case mwctDate:
    case mwctTime: return QRect(w - 2 - 17, 2, 17, h - 4);
    case mwctCodeFile:
    case mwctCommonCodeFile:
    // A square as high as the inside of the frame: for 100 by 19 it is 15 by 15 at (83, 2).
    case mwctCompanyFile: return h > 4 ? QRect(w - 2 - (h - 4), 2, h - 4, h - 4) : QRect();
    case mwctCodeBook: return QRect(w - 13, 0, 13, h);
    // Classes without a button get an empty rectangle of width 0, so DescriptionRect needs no case
    // for them.
    default: return QRect();
    }
}

QRect TmwInteractiveWinComponent::DescriptionRect() const
{
    // The margin is 3 pixels all round, and the button's width is taken off on the right as well.
    // For a date edit of 100 by 19 the text gets 100 - 3 - 20 = 77 by 13 pixels.
    return rect().adjusted(3, 3, -3 - ButtonRect().width(), -3);
}

void TmwInteractiveWinComponent::PaintButtons(QPainter& P) const
{
    const QRect b = ButtonRect();
    // Also catches a date or time edit that is too low, whose button has a width but no height.
    if (b.isEmpty())
        return;
    const TmwComponentType type = ComponentType();
    if (type == mwctSpinEdit) {
        // The two halves lie directly on each other: a button area 14 high from y = 2 gives 2 to 8
        // for up and 9 to 15 for down.
        const QRect up(b.left(), b.top(), b.width(), b.height() / 2);
        const QRect down(b.left(), up.bottom() + 1, b.width(), b.height() / 2);
        for (const QRect& r : {up, down})
            fillFramed(P, r, ColorProfile.ButtonColor, ColorProfile.FrameColor);
        drawTriangle(P, up, TArrow::Up);
        drawTriangle(P, down, TArrow::Down);
        return;
    }
    fillFramed(P, b, ColorProfile.ButtonColor, ColorProfile.FrameColor);
    switch (type) {
    case mwctDate: drawCentred(P, b, picture(QStringLiteral("DEDITBMP"))); break;
    case mwctTime: drawCentred(P, b, picture(QStringLiteral("TIMEEDIT"))); break;
    case mwctCodeBook: drawTriangle(P, b, TArrow::Down); break;
    // What remains are the three kinds of code file.
    default: drawTriangle(P, b, TArrow::Right); break;
    }
}

void TmwInteractiveWinComponent::Paint(QPainter& P)
{
    // The state of the preview: selection shows as focus; the mouse and the
    // form designer's design time play no part in the mask designer.
    const bool focused = Selected();
    // The fill and the frame must be given the same state, otherwise the two would show different
    // conditions of the field.
    P.fillRect(rect(), rgb(GetEditStateColor(focused, false, true, ReadOnly(), FRequired, false)));
    DrawEditStateFrame(P, rect(), nullptr, focused, false, true, ReadOnly(), FRequired, false);
    PaintButtons(P);
    // These two are created taller than a line, so their text starts at the top; it is still a
    // single line.
    const bool multiLine = ComponentType() == mwctMemo || ComponentType() == mwctCodeSet;
    PaintDescription(P, DescriptionRect(),
                     Qt::AlignLeft | Qt::TextSingleLine | (multiLine ? Qt::AlignTop : Qt::AlignVCenter));
}

// ---------------------------------------------------------------------------
// The edit-like classes

TmwEdit::TmwEdit(QWidget* Owner) : TmwInteractiveWinComponent(Owner, QStringLiteral("Edit"), QSize(150, 19)) {}

namespace {
TidaFieldTypes editFieldTypes()
{
    return {idaUniChar, idaUniString, idaAnsiChar, idaAnsiString};
}
TidaFieldTypes numberFieldTypes()
{
    return {idaAutoInc, idaByte,  idaWord16,  idaWord32, idaInt8,    idaInt16,
            idaInt32,   idaInt64, idaSingle, idaDouble, idaExtended};
}
} // namespace

TidaFieldTypes TmwEdit::UsedFieldTypes() const
{
    return editFieldTypes();
}

TmwSpinEdit::TmwSpinEdit(QWidget* Owner)
    : TmwInteractiveWinComponent(Owner, QStringLiteral("SpinEdit"), QSize(100, 19))
{}

TidaFieldTypes TmwSpinEdit::UsedFieldTypes() const
{
    return numberFieldTypes();
}

void TmwSpinEdit::SetDecimal(int Value)
{
    // Out-of-range values are brought to the nearest limit instead of being refused: 25 becomes 18
    // and -1 becomes 0.
    FDecimal = std::clamp(Value, 0, 18);
    update();
}

QVariant TmwSpinEdit::GetProperties(TmwPropertyKind Kind) const
{
    // The clamped range fits the byte, so nothing is lost in the conversion.
    if (Kind == mwpkSpinEditDecimal)
        return byteVariant(FDecimal);
    return TmwInteractiveWinComponent::GetProperties(Kind);
}

void TmwSpinEdit::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    if (Kind == mwpkSpinEditDecimal)
        SetDecimal(variantInt(Value));
    else
        TmwInteractiveWinComponent::SetProperties(Kind, Value);
}

void TmwSpinEdit::StoreData(TMaskComponentData& D) const
{
    TmwInteractiveWinComponent::StoreData(D);
    D.Decimal = FDecimal;
}

void TmwSpinEdit::TakeData(const TMaskComponentData& D)
{
    // Without the element (before version 3) Data still holds the current value.
    FDecimal = std::clamp(D.Decimal, 0, 18);
    TmwInteractiveWinComponent::TakeData(D);
}

TmwDateEdit::TmwDateEdit(QWidget* Owner) : TmwInteractiveWinComponent(Owner, QStringLiteral("Date"), QSize(100, 19))
{
    // Called for its effect on the cache: the picture is loaded now, not during the first
    // painting.
    picture(QStringLiteral("DEDITBMP"));
}

TmwTimeEdit::TmwTimeEdit(QWidget* Owner) : TmwInteractiveWinComponent(Owner, QStringLiteral("Time"), QSize(100, 19))
{
    picture(QStringLiteral("TIMEEDIT"));
}

TmwMemo::TmwMemo(QWidget* Owner) : TmwInteractiveWinComponent(Owner, QStringLiteral("Memo"), QSize(100, 71)) {}

// ---------------------------------------------------------------------------
// TmwCodeFile

TmwCodeFile::TmwCodeFile(QWidget* Owner)
    : TmwInteractiveWinComponent(Owner, QStringLiteral("CodeFile"), QSize(100, 19))
{}

TidaFieldTypes TmwCodeFile::UsedFieldTypes() const
{
    // User numbers are unsigned; every other code file numbers its entries
    // with signed integers.
    return FCodeFileType == cftUser ? TidaFieldTypes{idaWord32} : TidaFieldTypes{idaInt32};
}

void TmwCodeFile::SetCodeFileType(TmwCodeFileType Value)
{
    FCodeFileType = Value;
    update();
}

QVariant TmwCodeFile::GetProperties(TmwPropertyKind Kind) const
{
    if (Kind == mwpkCodeFileType)
        return byteVariant(FCodeFileType);
    return TmwInteractiveWinComponent::GetProperties(Kind);
}

void TmwCodeFile::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    // The number is brought into the range of the enumeration before the cast, because Description
    // uses the value as an index into the table of names. SetCodeFileType does not check it again,
    // so its callers must pass an enumerator.
    if (Kind == mwpkCodeFileType)
        SetCodeFileType(TmwCodeFileType(std::clamp(variantInt(Value), 0, int(cftVillage))));
    else
        TmwInteractiveWinComponent::SetProperties(Kind, Value);
}

QString TmwCodeFile::Description() const
{
    return Name() + QStringLiteral(": Číselník ") + cMaskCodeFileTypeNames[size_t(FCodeFileType)] +
           QStringLiteral(" > ") + FieldCaption(FieldName());
}

void TmwCodeFile::StoreData(TMaskComponentData& D) const
{
    TmwInteractiveWinComponent::StoreData(D);
    D.CodeFileType = FCodeFileType;
}

void TmwCodeFile::TakeData(const TMaskComponentData& D)
{
    FCodeFileType = D.CodeFileType;
    TmwInteractiveWinComponent::TakeData(D);
}

// ---------------------------------------------------------------------------
// TmwCodeBook

TmwCodeBook::TmwCodeBook(QWidget* Owner)
    : TmwInteractiveWinComponent(Owner, QStringLiteral("CodeBook"), QSize(100, 19))
{}

void TmwCodeBook::SetCodeBookName(const QString& Value)
{
    FCodeBookName = Value;
    update();
}

QVariant TmwCodeBook::GetProperties(TmwPropertyKind Kind) const
{
    if (Kind == mwpkCodeBookName)
        return FCodeBookName;
    return TmwInteractiveWinComponent::GetProperties(Kind);
}

void TmwCodeBook::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    if (Kind == mwpkCodeBookName)
        SetCodeBookName(Value.toString());
    else
        TmwInteractiveWinComponent::SetProperties(Kind, Value);
}

QString TmwCodeBook::Description() const
{
    // The caption is looked up on every call, so the text follows the manager as soon as it
    // exists; until then the stored name is shown.
    return Name() + QStringLiteral(": Číselník ") + codeBookCaption(FCodeBookName) + QStringLiteral(" > ") +
           FieldCaption(FieldName());
}

void TmwCodeBook::StoreData(TMaskComponentData& D) const
{
    TmwInteractiveWinComponent::StoreData(D);
    D.CodeBookName = FCodeBookName;
}

void TmwCodeBook::TakeData(const TMaskComponentData& D)
{
    FCodeBookName = D.CodeBookName;
    TmwInteractiveWinComponent::TakeData(D);
}

// ---------------------------------------------------------------------------
// TmwCommonCodeFile

TmwCommonCodeFile::TmwCommonCodeFile(QWidget* Owner)
    : TmwInteractiveWinComponent(Owner, QStringLiteral("CommonCodeFile"), QSize(100, 19))
{}

TmwPropertyKinds TmwCommonCodeFile::PropertyKinds() const
{
    // The link to the code table comes on top of the usual edit properties, which include the
    // component's own field.
    return MaskEditKinds() + mwpkCCFDbLink + mwpkCCFLinkCodeName + mwpkCCFLinkFieldCode + mwpkCCFLinkFieldName;
}

TidaFieldTypes TmwCommonCodeFile::UsedFieldTypes() const
{
    return numberFieldTypes() + editFieldTypes();
}

QVariant TmwCommonCodeFile::GetProperties(TmwPropertyKind Kind) const
{
    switch (Kind) {
    // The two parts are always given as a list of two, the database first and the table second,
    // even when they are empty.
    case mwpkCCFDbLink: return QStringList{FDbLink[0], FDbLink[1]};
    case mwpkCCFLinkCodeName: return FLinkCodeName;
    case mwpkCCFLinkFieldCode: return FLinkFieldCode;
    case mwpkCCFLinkFieldName: return FLinkFieldName;
    default: return TmwInteractiveWinComponent::GetProperties(Kind);
    }
}

void TmwCommonCodeFile::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    switch (Kind) {
    case mwpkCCFDbLink: {
        // value() gives an empty string for a missing part, so a shorter list clears the rest: a
        // list with just "A" sets the database to A and empties the table.
        const QStringList link = Value.toStringList();
        FDbLink[0] = link.value(0);
        FDbLink[1] = link.value(1);
        break;
    }
    case mwpkCCFLinkCodeName: FLinkCodeName = Value.toString(); break;
    case mwpkCCFLinkFieldCode: FLinkFieldCode = Value.toString(); break;
    case mwpkCCFLinkFieldName: FLinkFieldName = Value.toString(); break;
    default: TmwInteractiveWinComponent::SetProperties(Kind, Value); return;
    }
    update();
}

void TmwCommonCodeFile::StoreData(TMaskComponentData& D) const
{
    TmwInteractiveWinComponent::StoreData(D);
    D.LinkDatabaseName = FDbLink[0];
    D.LinkTableName = FDbLink[1];
    D.LinkCodeName = FLinkCodeName;
    // Set even when the name is empty.
    D.HasLinkCodeName = true;
    D.LinkFieldCode = FLinkFieldCode;
    D.LinkFieldName = FLinkFieldName;
}

void TmwCommonCodeFile::TakeData(const TMaskComponentData& D)
{
    TmwInteractiveWinComponent::TakeData(D);
    FDbLink = {D.LinkDatabaseName, D.LinkTableName};
    // An older mask without the code name keeps the current one.
    FLinkCodeName = D.LinkCodeName;
    FLinkFieldCode = D.LinkFieldCode;
    FLinkFieldName = D.LinkFieldName;
}

// ---------------------------------------------------------------------------
// TmwCompanyFile

TmwCompanyFile::TmwCompanyFile(QWidget* Owner)
    : TmwInteractiveWinComponent(Owner, QStringLiteral("CompanyFile"), QSize(100, 19))
{}

TmwPropertyKinds TmwCompanyFile::PropertyKinds() const
{
    return MaskEditKinds() + mwpkCompanyCodeBookName + mwpkCompanyLinkFieldName;
}

QVariant TmwCompanyFile::GetProperties(TmwPropertyKind Kind) const
{
    switch (Kind) {
    case mwpkCompanyCodeBookName: return FCodeBookName;
    case mwpkCompanyLinkFieldName: return FLinkFieldName;
    default: return TmwInteractiveWinComponent::GetProperties(Kind);
    }
}

void TmwCompanyFile::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    switch (Kind) {
    case mwpkCompanyCodeBookName: FCodeBookName = Value.toString(); break;
    case mwpkCompanyLinkFieldName: FLinkFieldName = Value.toString(); break;
    default: TmwInteractiveWinComponent::SetProperties(Kind, Value); return;
    }
    update();
}

QString TmwCompanyFile::Description() const
{
    // The wording is fixed; unlike TmwCodeBook, the chosen code book does not appear in it.
    return Name() + QStringLiteral(": Číselník firem > ") + FieldCaption(FieldName());
}

void TmwCompanyFile::StoreData(TMaskComponentData& D) const
{
    TmwInteractiveWinComponent::StoreData(D);
    D.LinkFieldName = FLinkFieldName;
    D.CodeBookName = FCodeBookName;
}

void TmwCompanyFile::TakeData(const TMaskComponentData& D)
{
    TmwInteractiveWinComponent::TakeData(D);
    FLinkFieldName = D.LinkFieldName;
    FCodeBookName = D.CodeBookName;
}

// ---------------------------------------------------------------------------
// TmwCodeSet

TmwCodeSet::TmwCodeSet(QWidget* Owner) : TmwInteractiveWinComponent(Owner, QStringLiteral("CodeSet"), QSize(100, 71))
{}

TmwPropertyKinds TmwCodeSet::PropertyKinds() const
{
    // There is no single field here: the link fields are part of the entries in the code book
    // list.
    return MaskEditKinds() - mwpkFieldName + mwpkCodeBookNames;
}

TidaFieldTypes TmwCodeSet::UsedFieldTypes() const
{
    return {idaInt16, idaInt32, idaInt64, idaUniText, idaAnsiText};
}

void TmwCodeSet::SetCodeBooksLinkFields(const QStringList& Value)
{
    FCodeBooksLinkFields = Value;
    update();
}

QVariant TmwCodeSet::GetProperties(TmwPropertyKind Kind) const
{
    // The list is exposed as one text, so an entry must not contain a semicolon itself, or
    // SetProperties would read it back as two.
    if (Kind == mwpkCodeBookNames)
        return FCodeBooksLinkFields.join(QLatin1Char(';'));
    return TmwInteractiveWinComponent::GetProperties(Kind);
}

void TmwCodeSet::SetProperties(TmwPropertyKind Kind, const QVariant& Value)
{
    // Empty parts are dropped: "A=F1;;B" becomes the two entries "A=F1" and "B", and an empty text
    // clears the list.
    if (Kind == mwpkCodeBookNames)
        SetCodeBooksLinkFields(Value.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts));
    else
        TmwInteractiveWinComponent::SetProperties(Kind, Value);
}

QString TmwCodeSet::Description() const
{
    QStringList entries;
    for (const QString& entry : FCodeBooksLinkFields) {
        // Checked inside the loop: without the manager the entries are shown exactly as stored.
        if (!CodeBookThreadMgr) {
            entries.append(entry);
            continue;
        }
        // Only the part before the first equals sign names a code book and is replaced by its
        // caption; the sign and the rest are kept. For "A=F1" the position is 1, the book "A" and
        // the remainder "=F1". An entry without the sign is looked up as a whole.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QString book = eq < 0 ? entry : entry.left(eq);
        entries.append(CodeBookThreadMgr->GetCodeBookCaption(book) + (eq < 0 ? QString() : entry.mid(eq)));
    }
    return Name() + QStringLiteral(": Číselník(y) ") + entries.join(QLatin1Char(';'));
}

void TmwCodeSet::StoreData(TMaskComponentData& D) const
{
    TmwInteractiveWinComponent::StoreData(D);
    D.CodeBookLinkFields = FCodeBooksLinkFields;
}

void TmwCodeSet::TakeData(const TMaskComponentData& D)
{
    FCodeBooksLinkFields = D.CodeBookLinkFields;
    TmwInteractiveWinComponent::TakeData(D);
}

// ---------------------------------------------------------------------------

TmwCustomComponent* CreateMaskDesignComponent(TmwComponentType Type, QWidget* Owner)
{
    // The new component is registered with Owner but not yet visible; the caller places it with
    // SetParent. With a null Owner no list holds it, so deleting it is up to the caller until it
    // has a parent.
    switch (Type) {
    case mwctLabel: return new TmwLabel(Owner);
    case mwctEdit: return new TmwEdit(Owner);
    case mwctSpinEdit: return new TmwSpinEdit(Owner);
    case mwctCheckBox: return new TmwCheckBox(Owner);
    case mwctDate: return new TmwDateEdit(Owner);
    case mwctTime: return new TmwTimeEdit(Owner);
    case mwctMemo: return new TmwMemo(Owner);
    case mwctPicture: return new TmwPicture(Owner);
    case mwctCodeFile: return new TmwCodeFile(Owner);
    case mwctCodeBook: return new TmwCodeBook(Owner);
    case mwctCommonCodeFile: return new TmwCommonCodeFile(Owner);
    case mwctDocumentation: return new TmwDocumentation(Owner);
    case mwctCompanyFile: return new TmwCompanyFile(Owner);
    case mwctCodeSet: return new TmwCodeSet(Owner);
    // No component belongs to this type, so the answer is null and callers have to allow for it.
    case mwctNone: break;
    }
    return nullptr;
}
