/*
 * Builds the controls that show a mask, loads their settings from XML and moves values between
 * them and a record. A constructor tags its control with a component type; the dispatch functions
 * at the end read that tag, cast to the class and call the code for it, so callers handle plain
 * QWidgets. The usual path is NewMaskViewerControl, LoadMaskViewerControl, RebuildMaskTabOrder
 * once a page is complete, then LoadMaskViewerValue and SaveMaskViewerValue for a record. Field
 * names loaded from the XML bind the controls to the data source, and a control without a bound
 * field is passed over when saving.
 */
#include "kernel/tools/masks/MaskViewerControls.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Variants.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookTypes.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecord.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <concepts>
#include <type_traits>
#include <vector>

namespace {

// Dynamic property set in each constructor and read by MaskViewerType; a control without it is
// foreign to the dispatch functions.
const char* const cTagProperty = "Tag";
// Set while loading from XML, but not for labels and pictures, which RebuildMaskTabOrder therefore
// leaves out.
const char* const cTabOrderProperty = "TabOrder";

void setTag(QWidget& Control, TmwComponentType Type) { Control.setProperty(cTagProperty, int(Type)); }

// Starts from a fresh structure for each element, so nothing carries over from the component read
// before.
TMaskComponentData readData(const IXmlNodePtr& Element, TmwComponentType Type, int Version)
{
    TMaskComponentData d;
    ReadMaskComponent(Element, Type, Version, TMaskReadRules::Viewer, d);
    return d;
}

// Component names are unique among the components of one owner, compared as
// the names of components are: without regard to case.
bool ownerHasOther(const QWidget& Control, const QString& Name)
{
    const QWidget* owner = Control.parentWidget();
    if (!owner)
        return false;
    // Looks at direct children only, so equal names on two pages do not collide.
    for (const QObject* child : owner->children())
        if (child != &Control && SameText(child->objectName(), Name))
            return true;
    return false;
}

void applyBase(QWidget& Control, const TMaskComponentData& D)
{
    // An empty or taken name leaves the present object name as it is and the load goes on; the
    // geometry is applied in either case.
    if (!D.Name.isEmpty() && !ownerHasOther(Control, D.Name))
        Control.setObjectName(D.Name);
    Control.setGeometry(D.Bounds);
}

// Goes through quint32 to keep the 32 bits of a negative number: -1 becomes 0xFFFFFFFF.
QColor maskColor(qint32 Color) { return TColorToQColor(TColor(quint32(Color))); }

// The font group: the face, size and style on the control's font, the colour
// on every text role of its palette.
void applyFont(QWidget& Control, const TMaskComponentData& D)
{
    // Without a font in the element the control keeps the one it has, which may come from its
    // parent.
    if (!D.HasFont)
        return;
    // Starts from the present font, so an empty face or a size of 0 leaves that part unchanged.
    QFont f = Control.font();
    if (!D.Font.Name.isEmpty())
        f.setFamily(D.Font.Name);
    // A negative size is a height in pixels, as the stored fonts keep it.
    if (D.Font.Size > 0)
        f.setPointSize(D.Font.Size);
    else if (D.Font.Size < 0)
        f.setPixelSize(-D.Font.Size);
    f.setBold(D.Font.Bold);
    f.setItalic(D.Font.Italic);
    f.setUnderline(D.Font.Underline);
    f.setStrikeOut(D.Font.StrikeOut);
    Control.setFont(f);
    const QColor c = maskColor(D.Font.Color);
    // The face and style are already set at this point; only the colour is left alone.
    if (!c.isValid())
        return;
    QPalette p = Control.palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    Control.setPalette(p);
}

void applyTabOrder(QWidget& Control, const TMaskComponentData& D)
{
    // Only stores the number. The focus chain changes when RebuildMaskTabOrder runs for the page,
    // after its controls are loaded.
    Control.setProperty(cTabOrderProperty, D.TabOrder);
}

// The settings every bound edit-like control takes the same way.
template <class TControl>
void applyEdit(TControl& Control, const TMaskComponentData& D)
{
    // TControl needs a FieldName member and the two setters used here; a class that lacks one
    // fails to compile.
    applyBase(Control, D);
    Control.FieldName = D.FieldName;
    applyTabOrder(Control, D);
    Control.SetReadOnly(D.ReadOnly);
    Control.SetIndicateAsRequired(D.Required);
    applyFont(Control, D);
}

// An empty value counts as 0, here and in the date and time reading below, so a null field needs
// no case of its own in the callers.
qint64 int64Of(const QVariant& V) { return VarIsEmpty(V) ? 0 : VarToInt64(V); }
double dateTimeOf(const QVariant& V) { return VarIsEmpty(V) ? 0.0 : IdaVariantToDateTime(V); }

// A code set is stored either as one text or as an integer of bits; these two tests tell which way
// a field keeps it.
bool isTextSetField(TidaFieldType Type) { return Type == idaUniText || Type == idaAnsiText; }
bool isCodeSetField(TidaFieldType Type) { return Type == idaInt16 || Type == idaInt32 || Type == idaInt64; }

int boundField(IidaDataSource& Source, const QString& FieldName)
{
    // Callers treat a negative index as unbound, so an empty name and a name the source reports as
    // negative take the same path.
    return FieldName.isEmpty() ? -1 : Source.FieldIndex(FieldName);
}

} // namespace

// --- TmvLabel ----------------------------------------------------------------

TmvLabel::TmvLabel(QWidget* Parent) : QLabel(Parent) { setTag(*this, mwctLabel); }

void TmvLabel::LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion)
{
    const TMaskComponentData d = readData(XMLNode, mwctLabel, MaskVersion);
    applyBase(*this, d);
    setText(d.Caption);
    applyFont(*this, d);
}

// --- TmvFieldEdit: the edit, date, time and memo --------------------------------

template <class TBase, TmwComponentType TType>
TmvFieldEdit<TBase, TType>::TmvFieldEdit(QWidget* Parent) : TBase(Parent)
{
    // The tag comes from the template argument, so one constructor serves the four classes
    // instantiated below.
    setTag(*this, TType);
}

template <class TBase, TmwComponentType TType>
void TmvFieldEdit<TBase, TType>::LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion)
{
    applyEdit(*this, readData(XMLNode, TType, MaskVersion));
}

// The member templates are defined only in this file, so a further control of this kind needs its
// own instantiation line here or it will not link.
template class TmvFieldEdit<TcrEdit, mwctEdit>;
template class TmvFieldEdit<TcrDateEdit, mwctDate>;
template class TmvFieldEdit<TcrTimeEdit, mwctTime>;
template class TmvFieldEdit<TcrMemo, mwctMemo>;

// --- TmvSpinEdit -------------------------------------------------------------

TmvSpinEdit::TmvSpinEdit(QWidget* Parent) : TcrSpinEdit(Parent) { setTag(*this, mwctSpinEdit); }

void TmvSpinEdit::LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion)
{
    const TMaskComponentData d = readData(XMLNode, mwctSpinEdit, MaskVersion);
    applyEdit(*this, d);
    // A file without the setting leaves the edit's own number of places. A stored 25 becomes 18
    // and a stored -1 becomes 0.
    if (d.HasDecimal)
        // The edit takes 0 to 18 places; a file beyond that still loads.
        SetDecimal(std::clamp(d.Decimal, 0, 18));
    // Comes after applyEdit, which put the mask's colour in the palette; this hands the edit the
    // colour as resolved there.
    SetFontColor(palette().color(QPalette::Text));
}

// Fits the edit to the field it is bound to. LoadMaskViewerValue calls it before each SetValue, so
// the value meets the limits of its own field.
void TmvSpinEdit::SetupForFieldType(TidaFieldType Type)
{
    SetAllowUserInput(true);
    SetDisplayFormat(ffNumber);
    struct TLimits
    {
        int Length;
        QVariant Min, Max;
        TNumberType Number;
    };
    // Length counts the characters of the longest value with its sign: "-32768" needs 6, while 255
    // needs 3.
    TLimits l;
    switch (Type) {
    // Returns with the limits untouched. The read-only state set here also makes
    // SaveMaskViewerValue skip the field, so the generated number is not written back.
    case idaAutoInc: SetReadOnly(true); return;
    case idaByte: l = {3, qint64(0), qint64(255), ntInteger}; break;
    case idaWord16: l = {5, qint64(0), qint64(65535), ntInteger}; break;
    // A 32-bit integer cannot hold the upper half of the field's values: the
    // edit would read them back as 0 and save that. 64 bits hold them all.
    case idaWord32: l = {10, qint64(0), qint64(4294967295LL), ntInt64}; break;
    case idaInt8: l = {4, qint64(-128), qint64(127), ntInteger}; break;
    case idaInt16: l = {6, qint64(-32768), qint64(32767), ntInteger}; break;
    case idaInt32: l = {11, qint64(INT32_MIN), qint64(INT32_MAX), ntInteger}; break;
    case idaInt64: l = {20, qint64(INT64_MIN), qint64(INT64_MAX), ntInt64}; break;
    case idaSingle: l = {0, -3.4028235e38, 3.4028235e38, ntFloat}; break;
    // The engine keeps extended values as doubles, so their range is the double's.
    case idaDouble:
    case idaExtended: l = {0, -DBL_MAX, DBL_MAX, ntFloat}; break;
    // Other field types keep the limits the edit already has.
    default: return;
    }
    SetMaxLength(l.Length);
    SetNumberType(l.Number);
    // Cleared first: each limit is checked against the other when set.
    SetMinValue(QVariant());
    SetMaxValue(QVariant());
    SetMinValue(l.Min);
    SetMaxValue(l.Max);
}

// --- TmvCheckBox -------------------------------------------------------------

TmvCheckBox::TmvCheckBox(QWidget* Parent) : QCheckBox(Parent) { setTag(*this, mwctCheckBox); }

void TmvCheckBox::SetLayout(TCheckBoxLayout Value)
{
    FLayout = Value;
    // The box stands right of the caption when laid out right to left.
    setLayoutDirection(Value == checkboxRight ? Qt::RightToLeft : Qt::LeftToRight);
}

// Refusing the hit makes mouse clicks do nothing while the box stays enabled, so it keeps its
// normal look and can still take the focus.
bool TmvCheckBox::hitButton(const QPoint& Pos) const { return !FReadOnly && QCheckBox::hitButton(Pos); }

void TmvCheckBox::keyPressEvent(QKeyEvent* e)
{
    // Accepted and dropped, so that the key neither presses the box nor travels on to the parent.
    // Other keys, such as those that move the focus, pass through.
    if (FReadOnly && e->key() == Qt::Key_Space) {
        e->accept();
        return;
    }
    QCheckBox::keyPressEvent(e);
}

void TmvCheckBox::keyReleaseEvent(QKeyEvent* e)
{
    // A button toggles on the release of Space, so the release needs the same guard as the press.
    if (FReadOnly && e->key() == Qt::Key_Space) {
        e->accept();
        return;
    }
    QCheckBox::keyReleaseEvent(e);
}

void TmvCheckBox::LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion)
{
    const TMaskComponentData d = readData(XMLNode, mwctCheckBox, MaskVersion);
    applyBase(*this, d);
    FieldName = d.FieldName;
    applyTabOrder(*this, d);
    FReadOnly = d.ReadOnly;
    setText(d.Caption);
    SetLayout(d.Layout);
    applyFont(*this, d);
}

// --- TmvPicture --------------------------------------------------------------

TmvPicture::TmvPicture(QWidget* Parent) : QWidget(Parent) { setTag(*this, mwctPicture); }

void TmvPicture::LoadPicture(const IStreamPtr& Stream)
{
    // A null stream is a valid argument and means no picture.
    if (Stream)
        FPicture.LoadFromStream(Stream);
    else
        FPicture.Clear();
    update();
}

void TmvPicture::ClearPicture()
{
    FPicture.Clear();
    update();
}

// Gives the target rectangle in the control's coordinates, always from the top left corner and not
// centred. For a control of 100 x 100 and Proportional set, a 200 x 100 picture gets 100 x 50; a
// 50 x 25 one keeps its size, or gets 100 x 50 when Stretch is set too.
QRect TmvPicture::PictureRect() const
{
    const int w = FPicture.Width(), h = FPicture.Height();
    // A picture without a size gives an empty rectangle, which also keeps zero sides out of the
    // scaling below.
    if (w <= 0 || h <= 0)
        return {};
    const QRect client = rect();
    // Proportional shrinks a picture larger than the control (and, with
    // Stretch, also enlarges a smaller one) keeping its sides' ratio.
    if (Proportional && (Stretch || w > client.width() || h > client.height())) {
        const QSize fitted = QSize(w, h).scaled(client.size(), Qt::KeepAspectRatio);
        return QRect(QPoint(0, 0), fitted);
    }
    // Reached without Proportional, since the two together are handled above; the sides are scaled
    // independently.
    if (Stretch)
        return client;
    // A picture larger than the control is cut off at its right and bottom edges.
    return QRect(0, 0, w, h);
}

void TmvPicture::paintEvent(QPaintEvent*)
{
    if (FPicture.IsEmpty())
        return;
    QPainter painter(this);
    FPicture.Draw(painter, PictureRect());
}

void TmvPicture::LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion)
{
    const TMaskComponentData d = readData(XMLNode, mwctPicture, MaskVersion);
    // The XML gives only the settings; the picture itself comes later from the record, through
    // LoadMaskViewerValue.
    applyBase(*this, d);
    FieldName = d.FieldName;
    Proportional = d.Proportional;
    Stretch = d.Stretch;
    update();
}

// --- TmvLookupEdit and the three lookups -------------------------------------

TmvLookupEdit::TmvLookupEdit(QWidget* Parent) : TcrComboEdit(Parent)
{
    // A starting value, so that ShowValue has a colour to return to even before a mask has been
    // loaded.
    FFontColor = palette().color(QPalette::Text);
}

// The colour on screen now, which is red after a value that was not looked up, as opposed to the
// remembered FFontColor.
QColor TmvLookupEdit::ShownFontColor() const { return palette().color(QPalette::Text); }

void TmvLookupEdit::SetFontColor(const QColor& Color)
{
    // Changes both the remembered colour and the one shown, so a red value turns to the new colour
    // until the next ShowValue.
    FFontColor = Color;
    QPalette p = palette();
    p.setColor(QPalette::Text, Color);
    setPalette(p);
}

void TmvLookupEdit::ShowValue(const QString& Text, bool LookedUp)
{
    setText(Text);
    QPalette p = palette();
    // Red marks a raw value shown because nothing translated it. Only the palette changes;
    // FFontColor stays, so the next value that is looked up gets the mask's colour back.
    p.setColor(QPalette::Text, LookedUp ? FFontColor : QColor(Qt::red));
    setPalette(p);
}

namespace {

// The lookups remember the colour the mask's font gave them.
template <class TControl>
void applyLookupEdit(TControl& Control, const TMaskComponentData& D)
{
    // applyFont writes the palette directly and does not touch FFontColor, so the colour has to be
    // read back and set afterwards. In the other order ShowValue would restore the colour from
    // before the mask.
    applyEdit(Control, D);
    Control.SetFontColor(Control.palette().color(QPalette::Text));
}

} // namespace

TmvCodeFile::TmvCodeFile(QWidget* Parent) : TmvLookupEdit(Parent) { setTag(*this, mwctCodeFile); }

void TmvCodeFile::SetNumber(qint64 Value)
{
    FNumber = Value;
    // Having a handler is what counts as looked up: an empty name from it still shows in the
    // normal colour. Without a handler, 42 appears as a red "42". The text matters on saving too,
    // where an empty one means a required value is missing.
    if (OnGetName) {
        QString name;
        OnGetName(this, Value, name);
        ShowValue(name, true);
    } else {
        ShowValue(QString::number(Value), false);
    }
}

void TmvCodeFile::LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion)
{
    const TMaskComponentData d = readData(XMLNode, mwctCodeFile, MaskVersion);
    applyLookupEdit(*this, d);
    CodeFileType = d.CodeFileType;
}

TmvCodeBook::TmvCodeBook(QWidget* Parent) : TcrCodeBook(Parent) { setTag(*this, mwctCodeBook); }

void TmvCodeBook::LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion)
{
    const TMaskComponentData d = readData(XMLNode, mwctCodeBook, MaskVersion);
    // Sets the font before Loaded below, which needs it for the height.
    applyEdit(*this, d);
    SetCodeBookName(d.CodeBookName);
    // The height follows the font the mask gave.
    Loaded();
}

TmvCommonCodeFile::TmvCommonCodeFile(QWidget* Parent) : TmvLookupEdit(Parent) { setTag(*this, mwctCommonCodeFile); }

void TmvCommonCodeFile::SetCode(const QVariant& Value)
{
    // Keeps the code as a variant, null included, because the linked table decides its type;
    // saving hands the same variant back.
    FCode = Value;
    if (OnGetName) {
        QVariant name;
        OnGetName(this, Value, name);
        ShowValue(VarToStr(name), true);
    } else {
        ShowValue(VarToStr(Value), false);
    }
}

void TmvCommonCodeFile::LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion)
{
    const TMaskComponentData d = readData(XMLNode, mwctCommonCodeFile, MaskVersion);
    applyLookupEdit(*this, d);
    LinkDatabaseName = d.LinkDatabaseName;
    LinkTableName = d.LinkTableName;
    // Only overwritten when the element carries the setting; otherwise the present value stays.
    if (d.HasLinkCodeName)
        LinkCodeName = d.LinkCodeName;
    LinkFieldCode = d.LinkFieldCode;
    LinkFieldName = d.LinkFieldName;
}

TmvCompanyFile::TmvCompanyFile(QWidget* Parent) : TmvLookupEdit(Parent) { setTag(*this, mwctCompanyFile); }

void TmvCompanyFile::SetId(quint32 Value)
{
    FId = Value;
    if (OnGetValue) {
        QVariant value;
        // The handler also receives CodeBookName, so the settings must be loaded before the first
        // SetId.
        OnGetValue(this, CodeBookName, Value, value);
        ShowValue(VarToStr(value), true);
    } else {
        ShowValue(QString::number(Value), false);
    }
}

void TmvCompanyFile::LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion)
{
    const TMaskComponentData d = readData(XMLNode, mwctCompanyFile, MaskVersion);
    applyLookupEdit(*this, d);
    CodeBookName = d.CodeBookName;
    LinkFieldName = d.LinkFieldName;
}

// --- TmvDocumentation --------------------------------------------------------

TmvDocumentation::TmvDocumentation(QWidget* Parent) : QToolButton(Parent)
{
    setTag(*this, mwctDocumentation);
    // The flat look of a speed button.
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QImage glyph;
    // Without the resource the button simply shows its caption.
    if (LoadResourceBitmap(QStringLiteral("DOCUMENTATION"), glyph))
        setIcon(QIcon(QPixmap::fromImage(glyph)));
    connect(this, &QToolButton::clicked, this, [this] {
        // Tested at the click and not at the connection, so the handler may be assigned or
        // replaced at a later time.
        if (OnClick)
            OnClick(this);
    });
}

void TmvDocumentation::LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion)
{
    const TMaskComponentData d = readData(XMLNode, mwctDocumentation, MaskVersion);
    applyBase(*this, d);
    applyTabOrder(*this, d);
    ReadOnly = d.ReadOnly;
    setText(d.Caption);
    // The four names bind the button to the four parts of one document identifier, which
    // documentationIdt puts together from the record.
    KindFieldName = d.KindFieldName;
    LevelFieldName = d.LevelFieldName;
    SpecifFieldName = d.SpecifFieldName;
    NumberFieldName = d.NumberFieldName;
    applyFont(*this, d);
}

// --- TmvCodeSet --------------------------------------------------------------

TmvCodeSet::TmvCodeSet(QWidget* Parent) : TcrCodeSet(Parent) { setTag(*this, mwctCodeSet); }

QString TmvCodeSet::GetFieldName(const QString& CodeBookName) const
{
    // An unknown code book gives index -1, for which value() returns an empty string. The cast is
    // needed because CodeBookNames() is not const.
    return FFieldNames.value(const_cast<TmvCodeSet*>(this)->CodeBookNames().IndexOf(CodeBookName));
}

void TmvCodeSet::SetFieldName(const QString& CodeBookName, const QString& Value)
{
    const int i = CodeBookNames().IndexOf(CodeBookName);
    // An unknown code book is ignored; this function changes a binding but does not add one.
    if (i >= 0 && i < FFieldNames.size())
        FFieldNames[i] = Value;
}

void TmvCodeSet::LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion)
{
    const TMaskComponentData d = readData(XMLNode, mwctCodeSet, MaskVersion);
    applyBase(*this, d);
    applyTabOrder(*this, d);
    SetReadOnly(d.ReadOnly);
    SetRequired(d.Required);
    // "code book=field": the field is what follows the first "=".
    for (const QString& link : d.CodeBookLinkFields) {
        // "A=B=C" gives code book "A" and field "B=C". Without a "=" the whole text is the code
        // book and its field stays empty, which binds it to nothing.
        const qsizetype eq = link.indexOf(u'=');
        // Both lists get one entry in each round, because a field belongs to its code book by
        // position; loadCodeSet and saveCodeSet read them by the same index.
        FFieldNames.append(eq < 0 ? QString() : link.mid(eq + 1));
        CodeBookNames().Add(eq < 0 ? link : link.left(eq));
    }
    applyFont(*this, d);
}

// --- dispatch ------------------------------------------------------------------

TmwComponentType MaskViewerType(const QWidget& Control)
{
    bool ok = false;
    const int tag = Control.property(cTagProperty).toInt(&ok);
    // A missing or non-numeric property and a number outside 1 to 14 all give mwctNone, so the
    // cast yields only known types.
    return ok && tag > mwctNone && tag <= cMaskComponentTypeLast ? TmwComponentType(tag) : mwctNone;
}

QWidget* NewMaskViewerControl(TmwComponentType Type, QWidget* Parent)
{
    // A new type needs a case here and in withViewerControl, or it can be created but not loaded.
    // Parent owns the control; with a null parent the caller does.
    switch (Type) {
    case mwctLabel: return new TmvLabel(Parent);
    case mwctEdit: return new TmvEdit(Parent);
    case mwctSpinEdit: return new TmvSpinEdit(Parent);
    case mwctCheckBox: return new TmvCheckBox(Parent);
    case mwctDate: return new TmvDateEdit(Parent);
    case mwctTime: return new TmvTimeEdit(Parent);
    case mwctMemo: return new TmvMemo(Parent);
    case mwctPicture: return new TmvPicture(Parent);
    case mwctCodeFile: return new TmvCodeFile(Parent);
    case mwctCodeBook: return new TmvCodeBook(Parent);
    case mwctCommonCodeFile: return new TmvCommonCodeFile(Parent);
    case mwctDocumentation: return new TmvDocumentation(Parent);
    case mwctCompanyFile: return new TmvCompanyFile(Parent);
    case mwctCodeSet: return new TmvCodeSet(Parent);
    case mwctNone: break;
    }
    return nullptr;
}

namespace {

// Calls F with the control as its own class; the tag chooses the class and
// the cast confirms it, so a foreign widget with a tag is left alone.
template <class F>
void withViewerControl(QWidget& C, F&& Fn)
{
    // Fn is a generic lambda compiled once for each class, so the callers can choose by "if
    // constexpr". When the tag or the cast does not fit, Fn is not called and the caller's preset
    // result stands.
    switch (MaskViewerType(C)) {
    case mwctLabel: if (auto* c = dynamic_cast<TmvLabel*>(&C)) Fn(*c); break;
    case mwctEdit: if (auto* c = dynamic_cast<TmvEdit*>(&C)) Fn(*c); break;
    case mwctSpinEdit: if (auto* c = dynamic_cast<TmvSpinEdit*>(&C)) Fn(*c); break;
    case mwctCheckBox: if (auto* c = dynamic_cast<TmvCheckBox*>(&C)) Fn(*c); break;
    case mwctDate: if (auto* c = dynamic_cast<TmvDateEdit*>(&C)) Fn(*c); break;
    case mwctTime: if (auto* c = dynamic_cast<TmvTimeEdit*>(&C)) Fn(*c); break;
    case mwctMemo: if (auto* c = dynamic_cast<TmvMemo*>(&C)) Fn(*c); break;
    case mwctPicture: if (auto* c = dynamic_cast<TmvPicture*>(&C)) Fn(*c); break;
    case mwctCodeFile: if (auto* c = dynamic_cast<TmvCodeFile*>(&C)) Fn(*c); break;
    case mwctCodeBook: if (auto* c = dynamic_cast<TmvCodeBook*>(&C)) Fn(*c); break;
    case mwctCommonCodeFile: if (auto* c = dynamic_cast<TmvCommonCodeFile*>(&C)) Fn(*c); break;
    case mwctDocumentation: if (auto* c = dynamic_cast<TmvDocumentation*>(&C)) Fn(*c); break;
    case mwctCompanyFile: if (auto* c = dynamic_cast<TmvCompanyFile*>(&C)) Fn(*c); break;
    case mwctCodeSet: if (auto* c = dynamic_cast<TmvCodeSet*>(&C)) Fn(*c); break;
    case mwctNone: break;
    }
}

// Lets one generic lambda serve controls with a single bound field and those without, such as the
// documentation button with its four names.
template <class T>
concept HasFieldName = requires(T& t) { t.FieldName; };

// Asks for a callable ReadOnly(). In TmvDocumentation ReadOnly is a plain flag and not a method,
// so that class does not match.
template <class T>
concept HasReadOnlyMethod = requires(T& t) {
    { t.ReadOnly() } -> std::same_as<bool>;
    t.SetReadOnly(true);
};

} // namespace

void LoadMaskViewerControl(QWidget& Control, const IXmlNodePtr& XMLNode, int MaskVersion)
{
    // A widget that is not a viewer control is left as it is, without an error.
    withViewerControl(Control, [&](auto& c) { c.LoadFromXML(XMLNode, MaskVersion); });
}

QString MaskViewerFieldName(const QWidget& Control)
{
    QString name;
    // The cast only satisfies the shared helper; the lambda reads and changes nothing.
    withViewerControl(const_cast<QWidget&>(Control), [&](auto& c) {
        if constexpr (HasFieldName<std::remove_reference_t<decltype(c)>>)
            name = c.FieldName;
    });
    return name;
}

void SetMaskViewerFieldName(QWidget& Control, const QString& Value)
{
    withViewerControl(Control, [&](auto& c) {
        if constexpr (HasFieldName<std::remove_reference_t<decltype(c)>>)
            c.FieldName = Value;
    });
}

bool MaskViewerReadOnly(const QWidget& Control)
{
    // Controls without input count as read-only.
    bool readOnly = true;
    withViewerControl(const_cast<QWidget&>(Control), [&](auto& c) {
        using T = std::remove_reference_t<decltype(c)>;
        // Covers the controls with the method pair; the documentation button's flag is read in the
        // branch below.
        if constexpr (HasReadOnlyMethod<T>)
            readOnly = c.ReadOnly();
        else if constexpr (std::is_same_v<T, TmvDocumentation>)
            readOnly = c.ReadOnly;
    });
    return readOnly;
}

void SetMaskViewerReadOnly(QWidget& Control, bool Value)
{
    // The documentation button keeps its own flag: it only tells the
    // documentation dialog whether to allow changes.
    withViewerControl(Control, [&](auto& c) {
        if constexpr (HasReadOnlyMethod<std::remove_reference_t<decltype(c)>>)
            c.SetReadOnly(Value);
    });
}

void RebuildMaskTabOrder(QWidget& Page)
{
    std::vector<QWidget*> controls;
    // Takes direct children only, so the inner widgets of a compound control do not enter the
    // chain, and skips those that do not accept focus by Tab.
    for (QWidget* child : Page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property(cTabOrderProperty).isValid() && (child->focusPolicy() & Qt::TabFocus))
            controls.push_back(child);
    // Stable, so controls with equal numbers keep the order in which the page holds them.
    std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
        return a->property(cTabOrderProperty).toInt() < b->property(cTabOrderProperty).toInt();
    });
    // Links each control to the one before it: numbers 3, 1, 2 give the chain 1, 2, 3. Starting at
    // 1 makes an empty list or a single control do nothing.
    for (size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

QString MaskFieldCaption(IidaDataSource& Source, const QString& FieldName)
{
    const int field = boundField(Source, FieldName);
    if (field < 0)
        return {};
    const QString caption = Source.GetFieldCaption(field);
    // A field without a caption is named by its field name, so that a message about it still says
    // which one is meant.
    return caption.isEmpty() ? Source.GetFields(field).Name : caption;
}

// --- values --------------------------------------------------------------------

namespace {

void loadCodeSet(TmvCodeSet& C, IidaDataSource& Source, const void* Rec)
{
    const QStringList names = C.CodeBookNames().Lines();
    for (int i = 0; i < names.size(); ++i) {
        // value(i) gives an empty name when the list is shorter, and an empty name counts as
        // unbound.
        const int field = boundField(Source, C.FieldNames().value(i));
        if (field < 0)
            continue;
        const TidaFieldType type = Source.GetFields(field).DataType;
        const QVariant v = Source.GetValue(Rec, field);
        // An integer field holds the bits of its one code book and a null clears them. The text
        // form is given to the control as a whole, without a code book name.
        if (isCodeSetField(type))
            C.SetCodeSets(names[i], int64Of(v));
        else if (isTextSetField(type))
            C.SetCodeTextSet(VarToStr(v));
    }
}

TGrfIdt documentationIdt(const TmvDocumentation& C, IidaDataSource& Source, const void* Rec)
{
    const auto part = [&](const QString& FieldName) -> qint64 {
        const int field = boundField(Source, FieldName);
        // An unbound or empty part counts as 0, so the identifier can be built from a mask that
        // names only some of the fields.
        return field < 0 ? 0 : int64Of(Source.GetValue(Rec, field));
    };
    // The casts keep the low 8 bits of the kind and the low 16 of the level, the widths the
    // identifier is made of.
    return TGrfIdt::Make(uint8_t(part(C.KindFieldName)), uint16_t(part(C.LevelFieldName)),
                         int32_t(part(C.SpecifFieldName)), int32_t(part(C.NumberFieldName)));
}

void loadEditValue(TmvEdit& C, const TidaField& Field, const QVariant& V)
{
    // The limit is set before the text, so the new text is entered under the limit of its own
    // field. A single character field takes 1, a string field its declared size, and other types
    // keep the present limit.
    switch (Field.DataType) {
    case idaUniChar:
    case idaAnsiChar: C.SetMaxLength(1); break;
    case idaUniString:
    case idaAnsiString: C.SetMaxLength(Field.DataSize); break;
    default: break;
    }
    C.setText(VarToStr(V));
}

void loadPictureValue(TmvPicture& C, const QVariant& V)
{
    // An empty field clears the picture: the one shown would belong to the
    // record loaded before.
    if (!VarIsEmpty(V) && V.typeId() == QMetaType::fromType<IStreamPtr>().id())
        C.LoadPicture(V.value<IStreamPtr>());
    else
        C.ClearPicture();
}

} // namespace

// Shows the record's value in one control. Code sets and documentation buttons read several fields
// and are handled first; the code book follows, because it has work to do even when unbound. The
// remaining classes share the single field lookup and are told apart inside the lambda.
void LoadMaskViewerValue(QWidget& Control, IidaDataSource& Source, const void* Rec)
{
    const TmwComponentType type = MaskViewerType(Control);
    if (type == mwctCodeSet) {
        if (auto* c = dynamic_cast<TmvCodeSet*>(&Control))
            loadCodeSet(*c, Source, Rec);
        return;
    }
    if (type == mwctDocumentation) {
        if (auto* c = dynamic_cast<TmvDocumentation*>(&Control))
            c->Idt = documentationIdt(*c, Source, Rec);
        return;
    }
    const int field = boundField(Source, MaskViewerFieldName(Control));
    // An unbound control gets an empty variant here, and Source is not asked for a field that does
    // not exist.
    const QVariant v = field < 0 ? QVariant() : Source.GetValue(Rec, field);
    if (type == mwctCodeBook) {
        auto* c = dynamic_cast<TmvCodeBook*>(&Control);
        if (!c)
            return;
        // A bound but empty field sets code 0, while an unbound control keeps the code it has. The
        // parent code is worked out afterwards because it depends on the code just set; without a
        // manager it is 0.
        if (field >= 0)
            c->SetCode(int64Of(v));
        // The list shows the siblings of the current code, whether or not
        // the record gave one.
        c->SetParentCode(CodeBookThreadMgr ? CodeBookThreadMgr->GetParentCode(c->CodeBookName(), c->Code()) : 0);
        return;
    }
    // An unbound control keeps what it shows.
    if (field < 0)
        return;
    const TidaField def = Source.GetFields(field);
    withViewerControl(Control, [&](auto& c) {
        using T = std::remove_reference_t<decltype(c)>;
        if constexpr (std::is_same_v<T, TmvEdit>) {
            loadEditValue(c, def, v);
        } else if constexpr (std::is_same_v<T, TmvSpinEdit>) {
            // Has to precede SetValue, since it replaces the limits that the value is held
            // against.
            c.SetupForFieldType(def.DataType);
            c.SetValue(VarIsEmpty(v) ? QVariant(0) : v);
        } else if constexpr (std::is_same_v<T, TmvCheckBox>) {
            // An empty field shows as unchecked, and the test keeps it away from the conversion.
            c.setChecked(!VarIsEmpty(v) && VarToBool(v));
        } else if constexpr (std::is_same_v<T, TmvDateEdit>) {
            // The date edit and the time edit below both get the whole date and time value of the
            // field; the parts are put together again on saving.
            c.SetDate(dateTimeOf(v));
        } else if constexpr (std::is_same_v<T, TmvTimeEdit>) {
            c.SetTime(dateTimeOf(v));
        } else if constexpr (std::is_same_v<T, TmvMemo>) {
            c.setPlainText(VarToStr(v));
        } else if constexpr (std::is_same_v<T, TmvPicture>) {
            loadPictureValue(c, v);
        } else if constexpr (std::is_same_v<T, TmvCodeFile>) {
            c.SetNumber(int64Of(v));
        } else if constexpr (std::is_same_v<T, TmvCommonCodeFile>) {
            // Passed on unconverted, so an empty field reaches the handler as an empty variant and
            // not as 0.
            c.SetCode(v);
        } else if constexpr (std::is_same_v<T, TmvCompanyFile>) {
            // Keeps the low 32 bits, so a number stored in a signed field is read as unsigned: -1
            // gives 4294967295.
            c.SetId(quint32(quint64(int64Of(v)) & 0xFFFFFFFFu));
        }
    });
}

// The leading :: is needed, since the member Format hides the function of that name here. An empty
// format means no failure and gives an empty text.
QString TMaskSaveFailure::Text() const { return Format.isEmpty() ? QString() : ::Format(Format, {FieldCaption}); }

void ShowMaskSaveFailure(const TMaskSaveFailure& Failure) { MessageWarningFmt(Failure.Format, {Failure.FieldCaption}); }

namespace {

// A date edit and a time edit may share one date-and-time field, each
// showing its part: each writes only its part, and the other part stays as
// the record holds it. A cleared date clears the whole value.
double withDatePart(TDateTime Date, const QVariant& Stored)
{
    if (Date == 0)
        return 0;
    const TDateTimeParts d = DecodeDateTime(Date);
    // The time comes from the stored value: 5 March 2024 over a stored 1 February 2024 14:30 gives
    // 5 March 2024 14:30. An empty stored value counts as 0, so the time is then midnight.
    const TDateTimeParts t = DecodeDateTime(dateTimeOf(Stored));
    return EncodeDateTime(d.Year, d.Month, d.Day, t.Hour, t.Minute, t.Second, t.MilliSecond);
}
// The counterpart for the time: 08:15 over a stored 1 February 2024 14:30 gives 1 February 2024
// 08:15. There is no case for 0, because that is midnight, a valid time that leaves the date in
// place.
double withTimePart(TDateTime Time, const QVariant& Stored)
{
    const TDateTimeParts d = DecodeDateTime(dateTimeOf(Stored));
    const TDateTimeParts t = DecodeDateTime(Time);
    return EncodeDateTime(d.Year, d.Month, d.Day, t.Hour, t.Minute, t.Second, t.MilliSecond);
}

bool saveCodeSet(TmvCodeSet& C, IidaDataSource& Source, void* Rec, TMaskSaveFailure& Failure)
{
    // Nothing to write is a success, so the caller goes on to the next control.
    if (C.ReadOnly())
        return true;
    const QStringList names = C.CodeBookNames().Lines();
    for (int i = 0; i < names.size(); ++i) {
        const QString fieldName = C.FieldNames().value(i);
        const int field = boundField(Source, fieldName);
        if (field < 0)
            continue;
        // Empty means no code chosen: codes above the set's bits count too.
        if (C.Required() && C.ChosenCodes(names[0]).isEmpty()) {
            Failure = {cMaskRequiredValueMsg, MaskFieldCaption(Source, fieldName)};
            return false;
        }
        // Mirrors loadCodeSet: a text field takes the whole set as one text, another type takes
        // the bits of the code book at this position.
        if (isTextSetField(Source.GetFields(field).DataType))
            Source.SetValue(Rec, field, C.CodeTextSet());
        else
            Source.SetValue(Rec, field, qint64(C.CodeSets(names[i])));
    }
    return true;
}

} // namespace

// Writes one control's value into the record. True also covers controls with nothing to save;
// false comes with Failure filled in, and for a control bound to one field the record is then
// unchanged. The lambda only works out a value or a message, and the single write follows it.
bool SaveMaskViewerValue(QWidget& Control, IidaDataSource& Source, void* Rec, TMaskSaveFailure& Failure)
{
    const TmwComponentType type = MaskViewerType(Control);
    if (type == mwctCodeSet) {
        auto* c = dynamic_cast<TmvCodeSet*>(&Control);
        // A tag on a widget of another class counts as nothing to save.
        return !c || saveCodeSet(*c, Source, Rec, Failure);
    }
    // These either have no value or are only shown from the record, and return before a field is
    // looked up.
    if (type == mwctNone || type == mwctLabel || type == mwctPicture || type == mwctDocumentation)
        return true;
    const QString fieldName = MaskViewerFieldName(Control);
    const int field = boundField(Source, fieldName);
    // Read-only also covers an automatic number, which SetupForFieldType locks when the value is
    // loaded.
    if (field < 0 || MaskViewerReadOnly(Control))
        return true;
    QString failed;
    QVariant value;
    // Decides whether the date and time edits must merge with the stored value or may write theirs
    // alone.
    const bool dateTimeField = Source.GetFields(field).DataType == idaDateTime;
    withViewerControl(Control, [&](auto& c) {
        using T = std::remove_reference_t<decltype(c)>;
        // Returns whether the value may be taken, and sets the message if it may not. The test at
        // compile time lets it be used with classes that have no IndicateAsRequired.
        const auto required = [&](bool Empty) {
            if constexpr (requires { c.IndicateAsRequired(); })
                if (Empty && c.IndicateAsRequired())
                    failed = cMaskRequiredValueMsg;
            return failed.isEmpty();
        };
        if constexpr (std::is_same_v<T, TmvEdit>) {
            // When nothing is required, an empty text is stored as an empty text and not as null.
            if (required(c.text().isEmpty()))
                value = c.text();
        } else if constexpr (std::is_same_v<T, TmvSpinEdit>) {
            // A text that reads as no number is no value either.
            const QVariant v = c.Value();
            // For a required field 0 counts as not filled in, like an empty value, which fits the
            // loading, where an empty field is shown as 0.
            if (required(VarIsEmpty(v) || VarToFloat(v) == 0))
                value = v;
        } else if constexpr (std::is_same_v<T, TmvCheckBox>) {
            // Has no required test, because an unchecked box is a value too.
            value = c.isChecked();
        } else if constexpr (std::is_same_v<T, TmvDateEdit>) {
            // Validity comes first, so a mistyped date is reported as wrong and not as missing.
            if (!c.ValidDate())
                failed = cMaskWrongValueMsg;
            else if (required(c.Date() == 0))
                value = dateTimeField ? withDatePart(c.Date(), Source.GetTrueValue(Rec, field)) : double(c.Date());
        } else if constexpr (std::is_same_v<T, TmvTimeEdit>) {
            // The same order as for the date; the merge keeps the stored date and replaces only
            // the time.
            if (!c.ValidTime())
                failed = cMaskWrongValueMsg;
            else if (required(c.Time() == 0))
                value = dateTimeField ? withTimePart(c.Time(), Source.GetTrueValue(Rec, field)) : double(c.Time());
        } else if constexpr (std::is_same_v<T, TmvMemo>) {
            if (required(c.toPlainText().isEmpty()))
                value = c.toPlainText();
        } else if constexpr (std::is_same_v<T, TmvCodeFile>) {
            // Tests the text and not the number, so a number whose name came back empty also
            // counts as missing.
            if (required(c.text().isEmpty()))
                value = qint64(c.Number());
        } else if constexpr (std::is_same_v<T, TmvCodeBook>) {
            // Here the code decides and not the text: 0 stands for no code chosen.
            if (required(c.Code() == 0))
                value = qint64(c.Code());
        } else if constexpr (std::is_same_v<T, TmvCommonCodeFile>) {
            // The emptiness is judged by the name shown, while the stored value is the code in its
            // original variant type.
            if (required(c.text().isEmpty()))
                value = c.Code();
        } else if constexpr (std::is_same_v<T, TmvCompanyFile>) {
            // The user can choose another company through the button: its
            // number goes back into the field as the code file's does.
            if (required(c.text().isEmpty()))
                value = qint64(c.Id());
        }
    });
    // Leaves before the write below, so a refused value does not reach the record.
    if (!failed.isEmpty()) {
        Failure = {failed, MaskFieldCaption(Source, fieldName)};
        return false;
    }
    Source.SetValue(Rec, field, value);
    return true;
}
