#pragma once
// The elements of one mask component in the mask and clipboard documents:
// one record that holds every setting any component type stores, one writer
// that puts a type's children in their order, and one reader that takes them
// back under the version rules (fonts from version 2, the spin edit's
// decimal places from version 3, the common code file's code name only when
// present). The design classes and the viewer controls both go through
// these, each taking what its type uses.
//
// Reading is strict: a child that the type's reader needs and does not find
// raises EMsg naming the element and the component; a value that does not
// convert raises EConvertError. Element names match without regard to case.
// Any thread; no widgets.
#include "kernel/base/Xml.h"
#include "kernel/tools/masks/MaskTypes.h"

#include <QRect>
#include <QStringList>

struct TMaskFont
{
    QString Name;
    int Size = 8;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    // A control colour as stored: red in the low byte; system colours negative.
    qint32 Color = 0;
    bool operator==(const TMaskFont&) const = default;
};

struct TMaskComponentData
{
    TmwComponentType Type = mwctNone;
    // base group
    QString Name;
    QRect Bounds;
    bool Select = false;
    // field group
    QString FieldName;
    // font group; HasFont tells whether the element read had it
    bool HasFont = false;
    TMaskFont Font;
    // visual and edit groups
    bool ReadOnly = false;
    int TabOrder = 0;
    bool Required = false;
    // per type
    QString Caption;
    // The spin edit's decimal places; HasDecimal tells whether it was read.
    int Decimal = 0;
    bool HasDecimal = false;
    TCheckBoxLayout Layout = checkboxLeft;
    bool Proportional = false, Stretch = false, Transparent = false;
    TmwCodeFileType CodeFileType = cftStreet;
    QString CodeBookName;
    QString LinkDatabaseName, LinkTableName, LinkCodeName, LinkFieldCode, LinkFieldName;
    bool HasLinkCodeName = false;
    QString KindFieldName, LevelFieldName, SpecifFieldName, NumberFieldName;
    // "code book=field" for each code book of a code set.
    QStringList CodeBookLinkFields;
    bool operator==(const TMaskComponentData&) const = default;
};

// Who reads: the viewer controls take only what they show (no selection,
// no picture transparency, no field name of the documentation button and
// the code set) and always read the font of the common code file, the
// documentation and the company file.
enum class TMaskReadRules { Designer, Viewer };

// Appends the children of Data's type to Element (the caller created it and
// set its type).
void WriteMaskComponent(const IXmlNodePtr& Element, const TMaskComponentData& Data);
// Reads the children of Type from Element; fields the type does not store
// keep their values in Data.
void ReadMaskComponent(const IXmlNodePtr& Element, TmwComponentType Type, int Version, TMaskReadRules Rules,
                       TMaskComponentData& Data);

// The value texts of the two documents.
QString MaskBoolText(bool Value);
// "True"/"False" in any case, or a number (0 false, any other true); raises
// EConvertError for anything else.
bool MaskTextToBool(const QString& Text);
// A decimal integer; raises EConvertError for anything else.
qint64 MaskTextToInt(const QString& Text);

// Reading of required children, raising as described above; Owner names the
// component (or the page) in the message.
class TMaskElementReader
{
public:
    TMaskElementReader(IXmlNodePtr Element, QString Owner) : FElement(std::move(Element)), FOwner(std::move(Owner)) {}
    // The child of that name; raises when missing.
    IXmlNodePtr Child(const QString& Name) const;
    bool Has(const QString& Name) const { return FElement && FElement->Find(Name) != nullptr; }
    QString Str(const QString& Name) const;
    qint64 Int(const QString& Name) const;
    // An integer that must fit in 32 bits: beyond, the same error as a text
    // that is no number.
    int Int32(const QString& Name) const;
    bool Bool(const QString& Name) const;
    TMaskElementReader Sub(const QString& Name) const { return TMaskElementReader(Child(Name), FOwner); }
    const IXmlNodePtr& Element() const { return FElement; }

private:
    IXmlNodePtr FElement;
    QString FOwner;
};
