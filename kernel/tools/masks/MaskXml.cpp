/*
 * Turns one record of component settings into XML children and back. The writing helpers nest,
 * base inside field inside visual inside edit, and a switch adds what a type has of its own;
 * TReading mirrors those groups and that switch. Named children are read through
 * TMaskElementReader, which carries the owner's name for messages and passes texts to the strict
 * converters MaskTextToBool and MaskTextToInt. A new setting therefore belongs in both switches,
 * or in a group helper and its reading twin. A read that throws leaves the record partly filled.
 */
#include "kernel/tools/masks/MaskXml.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"

#include <algorithm>
#include <limits>

namespace {

// Child fills the two places in this order: the missing element's name, then the owner's name.
const QString cMissingChild = QStringLiteral("Chybí prvek \"%s\" v \"%s\".");

void writeBool(const IXmlNodePtr& Node, const QString& Name, bool Value)
{
    Node->WriteStr(Name, MaskBoolText(Value));
}

// The group that every type but mwctNone has. The link types put their own children before it, so
// it does not have to come first in the element.
void writeBase(const IXmlNodePtr& E, const TMaskComponentData& D)
{
    E->WriteStr(QStringLiteral("name"), D.Name);
    // The empty QVariant gives the element no value of its own; it serves just to hold the four
    // numbers written below it.
    IXmlNodePtr dim = E->Write(QStringLiteral("dimension"), QVariant());
    dim->WriteInteger(QStringLiteral("left"), D.Bounds.left());
    dim->WriteInteger(QStringLiteral("top"), D.Bounds.top());
    // Width and height are stored instead of the right and bottom edges. QRect counts its right
    // edge as left + width - 1, and Base rebuilds the rectangle from these same four numbers.
    dim->WriteInteger(QStringLiteral("width"), D.Bounds.width());
    dim->WriteInteger(QStringLiteral("height"), D.Bounds.height());
    writeBool(E, QStringLiteral("select"), D.Select);
}

void writeField(const IXmlNodePtr& E, const TMaskComponentData& D)
{
    writeBase(E, D);
    E->WriteStr(QStringLiteral("field-name"), D.FieldName);
}

// The style flags lie one level deeper than name, size and colour. TReading::Font expects the same
// nesting and raises when the font or style element is missing.
void writeFont(const IXmlNodePtr& E, const TMaskFont& F)
{
    IXmlNodePtr font = E->Write(QStringLiteral("font"), QVariant());
    font->WriteStr(QStringLiteral("name"), F.Name);
    font->WriteInteger(QStringLiteral("size"), F.Size);
    IXmlNodePtr style = font->Write(QStringLiteral("style"), QVariant());
    writeBool(style, QStringLiteral("bold"), F.Bold);
    writeBool(style, QStringLiteral("italic"), F.Italic);
    writeBool(style, QStringLiteral("underline"), F.Underline);
    writeBool(style, QStringLiteral("strikeout"), F.StrikeOut);
    font->WriteInteger(QStringLiteral("color"), F.Color);
}

void writeVisual(const IXmlNodePtr& E, const TMaskComponentData& D)
{
    writeField(E, D);
    writeFont(E, D.Font);
    writeBool(E, QStringLiteral("read-only"), D.ReadOnly);
    E->WriteInteger(QStringLiteral("tab-order"), D.TabOrder);
}

void writeEdit(const IXmlNodePtr& E, const TMaskComponentData& D)
{
    writeVisual(E, D);
    writeBool(E, QStringLiteral("required"), D.Required);
}

// The reading side: one pass over the type's children in the written order.
class TReading
{
public:
    // The owner's name is looked up before the read because the messages of R carry it. A null
    // element or a missing name gives an empty owner here without an error; the error then comes
    // from the first child that Run requires.
    TReading(const IXmlNodePtr& Element, TmwComponentType Type, int Version, TMaskReadRules Rules,
             TMaskComponentData& Data)
        : R(Element, Element && Element->Find(QStringLiteral("name")) ? Element->ReadStr(QStringLiteral("name"), 0, {})
                                                                      : QString()),
          FType(Type), FVersion(Version), FViewer(Rules == TMaskReadRules::Viewer), D(Data)
    {}

    void Run()
    {
        // Children are found by name, so the order of the calls decides which problem is reported
        // first, not which child is taken.
        switch (FType) {
        case mwctLabel:
            Base();
            D.Caption = R.Str(QStringLiteral("caption"));
            Font();
            break;
        case mwctEdit:
        case mwctDate:
        case mwctTime:
        case mwctMemo: Edit(); break;
        case mwctSpinEdit:
            Edit();
            // A version 2 element gets HasDecimal false, and Decimal keeps what the caller had put
            // there. From version 3 the child is required and its absence raises.
            D.HasDecimal = FVersion > 2;
            if (D.HasDecimal)
                D.Decimal = R.Int32(QStringLiteral("decimal"));
            break;
        case mwctCheckBox:
            Visual();
            D.Caption = R.Str(QStringLiteral("caption"));
            // Just the number 1 means right; 0, 7 or any other number falls back to left. A text
            // that is no number still raises.
            D.Layout = R.Int(QStringLiteral("layout")) == 1 ? checkboxRight : checkboxLeft;
            break;
        case mwctPicture:
            Field();
            D.Proportional = R.Bool(QStringLiteral("proportional"));
            D.Stretch = R.Bool(QStringLiteral("stretch"));
            // A picture without this child can still be loaded by a viewer, since the child is not
            // asked for there.
            if (!FViewer)
                D.Transparent = R.Bool(QStringLiteral("transparent"));
            break;
        case mwctCodeFile:
            Edit();
            // The clamp keeps the cast inside the enum's range: -3 becomes 0 and anything above
            // cftVillage becomes cftVillage. It is done in 64 bits, before the value is narrowed.
            D.CodeFileType = TmwCodeFileType(std::clamp<qint64>(R.Int(QStringLiteral("code-file-type")), 0, cftVillage));
            break;
        case mwctCodeBook:
            Edit();
            D.CodeBookName = R.Str(QStringLiteral("code-book-name"));
            break;
        case mwctCommonCodeFile:
            D.LinkDatabaseName = R.Str(QStringLiteral("link-database-name"));
            D.LinkTableName = R.Str(QStringLiteral("link-table-name"));
            // Absence is no error here, unlike for the other link children. LinkCodeName then
            // keeps its former value, so HasLinkCodeName has to be asked before it is used.
            D.HasLinkCodeName = R.Has(QStringLiteral("link-code-name"));
            if (D.HasLinkCodeName)
                D.LinkCodeName = R.Str(QStringLiteral("link-code-name"));
            D.LinkFieldCode = R.Str(QStringLiteral("link-field-code"));
            D.LinkFieldName = R.Str(QStringLiteral("link-field-name"));
            Edit();
            break;
        case mwctDocumentation:
            D.Caption = R.Str(QStringLiteral("caption"));
            D.KindFieldName = R.Str(QStringLiteral("kind-field-name"));
            D.LevelFieldName = R.Str(QStringLiteral("level-field-name"));
            D.SpecifFieldName = R.Str(QStringLiteral("specif-field-name"));
            D.NumberFieldName = R.Str(QStringLiteral("number-field-name"));
            Visual();
            break;
        case mwctCompanyFile:
            D.LinkFieldName = R.Str(QStringLiteral("link-field-name"));
            D.CodeBookName = R.Str(QStringLiteral("code-book-name"));
            Edit();
            break;
        case mwctCodeSet: {
            Edit();
            // The container is required even for an empty list. The writer then gives it the text
            // "0" and no entries, so the loop below adds nothing.
            const TMaskElementReader links = R.Sub(QStringLiteral("code-book-link-fields"));
            // The caller may pass a record that was filled before; without this the old links
            // would stay in front of the new ones.
            D.CodeBookLinkFields.clear();
            for (int i = 0; i < links.Element()->ChildCount(); ++i) {
                const IXmlNodePtr link = links.Element()->GetChildNodes(i);
                // Children of other names are passed over. An entry without a value is kept as an
                // empty string, so the number of links stays as stored.
                if (SameText(link->Name(), QStringLiteral("code-book-link-field")))
                    D.CodeBookLinkFields.append(link->Value().isNull() ? QString() : link->Value().toString());
            }
            break;
        }
        case mwctNone: break;
        }
    }

private:
    void Base()
    {
        D.Name = R.Str(QStringLiteral("name"));
        const TMaskElementReader dim = R.Sub(QStringLiteral("dimension"));
        // Int32 limits each number by itself, but the far edges are also held in an int. Hence the
        // sums are tested in 64 bits: left 2147483000 with width 1000 gives 2147484000, above
        // 2147483647, and raises with the width in the message.
        const int left = dim.Int32(QStringLiteral("left"));
        const int top = dim.Int32(QStringLiteral("top"));
        const int width = dim.Int32(QStringLiteral("width"));
        const int height = dim.Int32(QStringLiteral("height"));
        // The far edges must be numbers too.
        if (qint64(left) + width > std::numeric_limits<int>::max() ||
            qint64(top) + height > std::numeric_limits<int>::max())
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value")
                                    .arg(qint64(left) + width > std::numeric_limits<int>::max() ? width : height));
        D.Bounds = QRect(left, top, width, height);
        if (!FViewer)
            D.Select = R.Bool(QStringLiteral("select"));
    }
    void Field()
    {
        Base();
        // The documentation button and the code set store an empty field
        // name; their viewer controls use fields of their own.
        if (!(FViewer && (FType == mwctDocumentation || FType == mwctCodeSet)))
            D.FieldName = R.Str(QStringLiteral("field-name"));
    }
    void Font()
    {
        const bool always = FViewer && (FType == mwctCommonCodeFile || FType == mwctDocumentation ||
                                        FType == mwctCompanyFile);
        // A version 1 edit is read without a font and D.Font stays as the caller set it. A version
        // 1 company file read by a viewer still needs the font element and raises without it.
        D.HasFont = FVersion > 1 || always;
        if (!D.HasFont)
            return;
        const TMaskElementReader font = R.Sub(QStringLiteral("font"));
        D.Font.Name = font.Str(QStringLiteral("name"));
        D.Font.Size = font.Int32(QStringLiteral("size"));
        const TMaskElementReader style = font.Sub(QStringLiteral("style"));
        D.Font.Bold = style.Bool(QStringLiteral("bold"));
        D.Font.Italic = style.Bool(QStringLiteral("italic"));
        D.Font.Underline = style.Bool(QStringLiteral("underline"));
        D.Font.StrikeOut = style.Bool(QStringLiteral("strikeout"));
        D.Font.Color = font.Int32(QStringLiteral("color"));
    }
    void Visual()
    {
        Field();
        Font();
        D.ReadOnly = R.Bool(QStringLiteral("read-only"));
        D.TabOrder = R.Int32(QStringLiteral("tab-order"));
    }
    void Edit()
    {
        Visual();
        D.Required = R.Bool(QStringLiteral("required"));
    }

    TMaskElementReader R;
    TmwComponentType FType;
    int FVersion;
    bool FViewer;
    // A reference to the caller's record, filled in place, so the record has to outlive this
    // object.
    TMaskComponentData& D;
};

} // namespace

QString MaskBoolText(bool Value)
{
    return Value ? QStringLiteral("True") : QStringLiteral("False");
}

// Blanks around the text are ignored: " TRUE " and "-1" give true, "0" gives false. An empty text
// is neither a word nor a number, so it raises; the message quotes the text untrimmed.
bool MaskTextToBool(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(Text));
    return n != 0;
}

// Blanks around the number are allowed, so " 42 " gives 42. An empty text, "12.5" or a number
// beyond 64 bits raises.
qint64 MaskTextToInt(const QString& Text)
{
    bool ok = false;
    const qint64 n = Text.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    return n;
}

IXmlNodePtr TMaskElementReader::Child(const QString& Name) const
{
    // A null element counts as one without children, so it ends in the same error as a missing
    // child.
    IXmlNodePtr node = FElement ? FElement->Find(Name) : nullptr;
    if (!node)
        throw EMsg(cMissingChild, {Name, FOwner});
    return node;
}

// An element that is present without a value gives an empty string; just its absence raises. A
// name may therefore be empty, while Int and Bool fail on the same element because empty text does
// not convert.
QString TMaskElementReader::Str(const QString& Name) const
{
    const IXmlNodePtr node = Child(Name);
    return node->Value().isNull() ? QString() : node->Value().toString();
}

qint64 TMaskElementReader::Int(const QString& Name) const
{
    return MaskTextToInt(Str(Name));
}

// Int raises first for a text that is no number. 3000000000 passes there, since it fits 64 bits,
// and is refused here; the text is read again so that the message quotes it as stored.
int TMaskElementReader::Int32(const QString& Name) const
{
    const qint64 n = Int(Name);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Str(Name)));
    return int(n);
}

bool TMaskElementReader::Bool(const QString& Name) const
{
    return MaskTextToBool(Str(Name));
}

// HasFont, HasDecimal and HasLinkCodeName are not consulted: the font, decimal places and code
// name of a type that has them are written each time. A record read from an older element thus
// gains these children when it is written again.
void WriteMaskComponent(const IXmlNodePtr& E, const TMaskComponentData& D)
{
    switch (D.Type) {
    case mwctLabel:
        writeBase(E, D);
        E->WriteStr(QStringLiteral("caption"), D.Caption);
        writeFont(E, D.Font);
        break;
    case mwctEdit:
    case mwctDate:
    case mwctTime:
    case mwctMemo: writeEdit(E, D); break;
    case mwctSpinEdit:
        writeEdit(E, D);
        E->WriteInteger(QStringLiteral("decimal"), D.Decimal);
        break;
    case mwctCheckBox:
        writeVisual(E, D);
        E->WriteStr(QStringLiteral("caption"), D.Caption);
        E->WriteInteger(QStringLiteral("layout"), int(D.Layout));
        break;
    case mwctPicture:
        writeField(E, D);
        writeBool(E, QStringLiteral("proportional"), D.Proportional);
        writeBool(E, QStringLiteral("stretch"), D.Stretch);
        writeBool(E, QStringLiteral("transparent"), D.Transparent);
        break;
    case mwctCodeFile:
        writeEdit(E, D);
        E->WriteInteger(QStringLiteral("code-file-type"), int(D.CodeFileType));
        break;
    case mwctCodeBook:
        writeEdit(E, D);
        E->WriteStr(QStringLiteral("code-book-name"), D.CodeBookName);
        break;
    case mwctCommonCodeFile:
        // The link children come before the shared groups, in the same place where TReading takes
        // them.
        E->WriteStr(QStringLiteral("link-database-name"), D.LinkDatabaseName);
        E->WriteStr(QStringLiteral("link-table-name"), D.LinkTableName);
        E->WriteStr(QStringLiteral("link-code-name"), D.LinkCodeName);
        E->WriteStr(QStringLiteral("link-field-code"), D.LinkFieldCode);
        E->WriteStr(QStringLiteral("link-field-name"), D.LinkFieldName);
        writeEdit(E, D);
        break;
    case mwctDocumentation:
        E->WriteStr(QStringLiteral("caption"), D.Caption);
        E->WriteStr(QStringLiteral("kind-field-name"), D.KindFieldName);
        E->WriteStr(QStringLiteral("level-field-name"), D.LevelFieldName);
        E->WriteStr(QStringLiteral("specif-field-name"), D.SpecifFieldName);
        E->WriteStr(QStringLiteral("number-field-name"), D.NumberFieldName);
        writeVisual(E, D);
        break;
    case mwctCompanyFile:
        E->WriteStr(QStringLiteral("link-field-name"), D.LinkFieldName);
        E->WriteStr(QStringLiteral("code-book-name"), D.CodeBookName);
        writeEdit(E, D);
        break;
    case mwctCodeSet: {
        writeEdit(E, D);
        // The count is the element's own value, which the text shows only
        // when there is no entry to write instead.
        IXmlNodePtr links = E->Write(QStringLiteral("code-book-link-fields"),
                                     D.CodeBookLinkFields.isEmpty() ? QVariant(QStringLiteral("0")) : QVariant());
        // One child of the same name is written per link, in list order, and the reader collects
        // them in that order. This relies on WriteStr adding a child at each call.
        for (const QString& link : D.CodeBookLinkFields)
            links->WriteStr(QStringLiteral("code-book-link-field"), link);
        break;
    }
    case mwctNone: break;
    }
}

void ReadMaskComponent(const IXmlNodePtr& Element, TmwComponentType Type, int Version, TMaskReadRules Rules,
                       TMaskComponentData& Data)
{
    // The type is set before the read, so it stands even when Run throws.
    Data.Type = Type;
    TReading(Element, Type, Version, Rules, Data).Run();
}
