#include "kernel/browsers/WizardDecoder.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeBookTypes.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/ida/WizardDecode.h"
#include "kernel/layers/roads/RoadTypes.h"

#include <QHash>
#include <QReadWriteLock>

#include <unordered_map>

#include <cmath>
#include <limits>

namespace {

QReadWriteLock StreetStatesLock;
QStringList StreetStates;

const QString NotImplemented = QStringLiteral("not implemented");
const QString CompanyNotFound = QStringLiteral("??? (%d)");
const QString SetSeparator = QStringLiteral(", ");

// The highest bit a 64-bit value can test: 2 to the 63rd does not fit.
constexpr int cHighestBit = 62;

// A stored value the way a column's type reads it: text is parsed, a
// fraction rounded; what cannot be read raises (and shows "Error!").
int64_t AsInt64(const QVariant& Value)
{
    switch (Value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = Value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            throw Exception(QStringLiteral("Hodnota %1 není celé číslo").arg(d));
        return int64_t(std::nearbyint(d));
    }
    case QMetaType::QString: {
        bool ok = false;
        const int64_t v = Value.toString().trimmed().toLongLong(&ok, 10);
        if (!ok)
            throw Exception(QStringLiteral("Text \"%1\" není celé číslo").arg(Value.toString()));
        return v;
    }
    case QMetaType::Bool:
        return Value.toBool() ? -1 : 0;
    default:
        if (Value.isNull() || !Value.canConvert<qlonglong>())
            throw Exception(QStringLiteral("Hodnotu typu %1 nelze převést na číslo")
                                .arg(QString::fromLatin1(Value.typeName() ? Value.typeName() : "Null")));
        return Value.toLongLong();
    }
}

// The value as a 32-bit integer: its low 32 bits.
int32_t AsInt(const QVariant& Value) { return int32_t(uint32_t(uint64_t(AsInt64(Value)))); }

QString TableName(const QString* Table, size_t Count, int Index)
{
    return Index >= 0 && size_t(Index) < Count ? Table[Index] : QString();
}

template <size_t N>
QString NameOf(const std::array<QString, N>& Table, int Index)
{
    return TableName(Table.data(), N, Index);
}

// name=text items of a comma text, the name before the first "=".
void SplitItem(const QString& Item, QString& Name, QString& Text)
{
    const qsizetype eq = Item.indexOf(u'=');
    Name = eq < 0 ? Item : Item.left(eq);
    Text = eq < 0 ? QString() : Item.mid(eq + 1);
}

// A column's parameters read as name=text items. Rows of one column come
// one after another, so the last list read is kept per thread.
struct TParsedItem
{
    QString Name;
    QString Text;
    int Bit = -1; // the name as a number; -1 when it is none
    bool IsNumber = false;
};
using TParsedItemList = QList<TParsedItem>;

TParsedItem ParseItem(const QString& Item)
{
    TParsedItem p;
    SplitItem(Item, p.Name, p.Text);
    p.Bit = p.Name.toInt(&p.IsNumber, 10);
    if (!p.IsNumber)
        p.Bit = -1;
    return p;
}

struct TParsedItems
{
    QString Params;
    bool Valid = false;
    TParsedItemList Items;
};

const TParsedItemList& ParsedItems(TParsedItems& Cache, const QString& Params)
{
    if (!Cache.Valid || Cache.Params != Params) {
        Cache.Items.clear();
        for (const QString& item : CommaTextToList(Params))
            Cache.Items.append(ParseItem(item));
        Cache.Params = Params;
        Cache.Valid = true;
    }
    return Cache.Items;
}

QString ItemText(const QString& Params, const QString& Value)
{
    thread_local TParsedItems cache;
    for (const TParsedItem& item : ParsedItems(cache, Params))
        if (item.Name.compare(Value, Qt::CaseInsensitive) == 0)
            return item.Text;
    return QStringLiteral("???");
}

// The texts of the items whose bit is set in Value, joined by ", ". An item
// whose name is no number shows nothing when Strict is off, and raises when
// it is on.
QString BitSetText(const TParsedItemList& Items, int64_t Value, bool Strict)
{
    QString result;
    for (const TParsedItem& item : Items) {
        if (!item.IsNumber && Strict)
            throw Exception(QStringLiteral("\"%1\" is not a valid integer value").arg(item.Name));
        if (item.Bit < 0 || item.Bit > cHighestBit || (Value & (int64_t(1) << item.Bit)) <= 0)
            continue;
        // The first text is shared, not copied.
        if (result.isEmpty())
            result = item.Text;
        else
            result += SetSeparator + item.Text;
    }
    return result;
}

QString SetText(const QString& Params, int64_t Value)
{
    thread_local TParsedItems cache;
    return BitSetText(ParsedItems(cache, Params), Value, false);
}

// A layer's bit list, whose names must all be numbers.
QString LayerBitSetText(const QStringList& List, int64_t Value)
{
    TParsedItemList items;
    for (const QString& item : List)
        items.append(ParseItem(item));
    return BitSetText(items, Value, true);
}

ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }


ICompanyFilePtr CompanyRegister()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetCompanyFile() : nullptr;
}

// Layer look-ups: Get picks the layer of the manager, Ask the text of it.
template <class TGet, class TAsk>
void FromLayer(QVariant& Value, TGet Get, TAsk Ask)
{
    const ILayerMgrPtr layers = Layers();
    if (!layers)
        return;
    if (const auto layer = Get(*layers))
        Value = Ask(*layer);
}

} // namespace

IGrfAppInterfacePtr GrfAppOfRegistry()
{
    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr;
    return grf ? grf->GetApp() : nullptr;
}

bool WizardLayerName(TWizardDataType Type, int32_t Number, const QString& Default, QString& Name)
{
    const ILayerMgrPtr layers = Layers();
    if (!layers)
        return false;
    switch (Type) {
    case wtStreet:
        if (const auto l = layers->GetStn()) {
            Name = l->StreetName(Number, Default);
            return true;
        }
        return false;
    // No area is numbered 0 or below: the layer is not asked, which would
    // ask the database at every such value while its table is missing.
    case wtDistrict:
        if (const auto l = layers->GetDst()) {
            Name = Number > 0 ? l->GetName(Number, Default) : Default;
            return true;
        }
        return false;
    case wtCadaster:
        if (const auto l = layers->GetCad()) {
            Name = Number > 0 ? l->GetName(Number, Default) : Default;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool WizardLayerNumber(TWizardDataType Type, const QString& Name, int32_t& Number)
{
    const ILayerMgrPtr layers = Layers();
    if (!layers)
        return false;
    int32_t found = 0;
    bool ok = false;
    switch (Type) {
    case wtStreet:
        if (const auto l = layers->GetStn())
            ok = l->SearchStreetNumber(Name, found);
        break;
    case wtDistrict:
        if (const auto l = layers->GetDst())
            ok = l->SearchNumber(Name, found);
        break;
    case wtCadaster:
        if (const auto l = layers->GetCad())
            ok = l->SearchNumber(Name, found);
        break;
    default:
        break;
    }
    if (ok)
        Number = found;
    return ok;
}

namespace {

// The text of a code, or the code as stored when there is no text; an empty
// value (a null, no code set) stays empty.
QVariant TextOrCode(const QString& Text, const QVariant& Stored)
{
    if (!Text.isEmpty() || Stored.isNull())
        return Text;
    const QString code = Stored.toString().trimmed();
    if (code.isEmpty())
        return Text;
    return code;
}

void Decode(const TWizardField& Field, QVariant& Value)
{
    switch (Field.DataType) {
    case wtUnchanged:
    case wtStreetNumber:
    case wtStreetName:
    case wtCrossing1:
    case wtCrossing2:
    case wtJunction1:
    case wtJunction2:
    case wtCreationTime:
    case wtUpdateTime:
    case wtGrfLevel:
    case wtGrfNumber:
    case wtDocuments:
    case wtLock:
    case wtSelect:
    case wtObjectName:
        return;
    case wtLayerType:
    case wtTemplateMode:
    case wtRoad:
    case wtRectY1:
    case wtRectX1:
    case wtRectY2:
    case wtRectX2:
    case wtIskn:
    case wtDSPSKindLocation:
    case wtClip:
    case wtDocTopics:
    case wtDocumentsName:
        Value = NotImplemented;
        return;
    case wtItems:
        Value = ItemText(Field.Params, Value.toString());
        return;
    case wtSet:
        Value = SetText(Field.Params, AsInt64(Value));
        return;
    // A code that its code book has no text for (a book without entries, a
    // code the book does not know) shows the code itself: the value stored
    // is never thrown away.
    case wtCodeBook:
        if (IReadCodeBookMgr* books = CodeBookThreadMgr.get())
            Value = TextOrCode(books->GetFullText(Field.Params, AsInt64(Value), QStringLiteral(" - ")), Value);
        return;
    case wtCodeSet:
        if (IReadCodeBookMgr* books = CodeBookThreadMgr.get())
            Value = AsInt64(Value) == 0 ? QVariant(QString())
                                        : TextOrCode(books->GetTextOfSet(Field.Params, AsInt64(Value)), Value);
        return;
    case wtCodeText:
        if (IReadCodeBookMgr* books = CodeBookThreadMgr.get())
            Value = TextOrCode(books->GetTextOfTextSet(Field.Params, Value.toString()), Value);
        return;
    case wtCompany:
        if (const ICompanyFilePtr companies = CompanyRegister())
            Value = companies->GetName(Field.Params, uint32_t(uint64_t(AsInt64(Value))), CompanyNotFound);
        return;
    case wtCreationUser:
    case wtUpdateUser:
    case wtUser:
        if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
            Value = admin->GetUserName(uint32_t(uint64_t(AsInt64(Value))));
        return;
    case wtWard: {
        const int16_t ward = int16_t(AsInt(Value));
        FromLayer(Value, [](ILayerMgr& m) { return m.GetDst(); },
                  [ward](ILayerDst& l) { return l.GetWardName(ward, QString()); });
        return;
    }
    case wtDistrict:
    case wtStreet:
    case wtCadaster: {
        QString name;
        if (WizardLayerName(Field.DataType, AsInt(Value), QString(), name))
            Value = name;
        return;
    }
    case wtSector: {
        const int32_t n = AsInt(Value);
        FromLayer(Value, [](ILayerMgr& m) { return m.GetSec(); },
                  [n](ILayerSec& l) { return l.Name(n, QString()); });
        return;
    }
    case wtLgtCodeFile: {
        const int32_t n = AsInt(Value);
        const QString list = Field.Params;
        FromLayer(Value, [](ILayerMgr& m) { return m.GetLgt(); },
                  [n, list](ILayerLgt& l) { return l.GetCodeText(list, n); });
        return;
    }
    case wtRegion: {
        const int32_t n = AsInt(Value);
        FromLayer(Value, [](ILayerMgr& m) { return m.GetReg(); },
                  [n](ILayerReg& l) { return l.GetName(n, QString()); });
        return;
    }
    case wtTownship: {
        const int32_t n = AsInt(Value);
        FromLayer(Value, [](ILayerMgr& m) { return m.GetTws(); },
                  [n](ILayerTws& l) { return l.GetName(n, QString()); });
        return;
    }
    case wtVillage: {
        const int32_t n = AsInt(Value);
        FromLayer(Value, [](ILayerMgr& m) { return m.GetVlg(); },
                  [n](ILayerVlg& l) { return l.GetName(n, QString()); });
        return;
    }
    case wtStnProvider:
    case wtStnCommunicationType:
    case wtStnBuildingType: {
        const int32_t n = AsInt(Value);
        const QString unknown = QString::number(AsInt64(Value));
        const TWizardDataType type = Field.DataType;
        FromLayer(Value, [](ILayerMgr& m) { return m.GetStn(); }, [n, unknown, type](ILayerStn& l) {
            QString name;
            if (type == wtStnProvider)
                l.Provider(n, unknown, name);
            else if (type == wtStnCommunicationType)
                l.CommunicationType(n, unknown, name);
            else
                l.BuildingType(n, unknown, name);
            return name;
        });
        return;
    }
    case wtStnStreetNetType:
    case wtStnAuthority:
    case wtStnDivision: {
        const int64_t bits = AsInt64(Value);
        const TWizardDataType type = Field.DataType;
        FromLayer(Value, [](ILayerMgr& m) { return m.GetStn(); }, [bits, type](ILayerStn& l) {
            const QStringList items = type == wtStnStreetNetType ? l.StreetNetTypeList()
                                      : type == wtStnAuthority   ? l.AuthorityList()
                                                                 : l.DivisionList();
            return LayerBitSetText(items, bits);
        });
        return;
    }
    case wtGrfKind:
        Value = GrfKindNames[size_t(AsInt(Value) & 0xFF)];
        return;
    case wtTrafficDirection:
        Value = NameOf(TrafficDirectionNames, AsInt(Value) & 0xFF);
        return;
    case wtStnCommunicationClass:
        Value = NameOf(RoadClassNames, AsInt(Value) & 0xFF);
        return;
    case wtStnFunctionalClass:
        Value = NameOf(FunctionalClassNames, AsInt(Value) & 0xFF);
        return;
    case wtStnStreetState: {
        const QStringList states = StreetStateNames();
        Value = states.value(AsInt(Value) & 0xFF);
        return;
    }
    case wtRdnRoadClass:
        Value = NameOf(RdnRoadClassNames, AsInt(Value) & 0xFF);
        return;
    case wtRdnJunctionCharacter:
        Value = NameOf(JunctionCharacterNames, AsInt(Value) & 0xFF);
        return;
    case wtGrfSpecif: {
        const IGrfAppInterfacePtr app = GrfAppOfRegistry();
        if (!app)
            return;
        switch (app->GrfSpecifMode()) {
        case gsmHide:
            Value = QString();
            return;
        case gsmText:
            Value = app->GrfSpecifAsText(AsInt(Value));
            return;
        default:
            return;
        }
    }
    case wtSpecial:
        // The application's description for the filter symbol "Equal"; its
        // interface takes the symbol in place of the column's parameters.
        if (const IGrfAppInterfacePtr app = GrfAppOfRegistry())
            Value = app->SpecialDescription(Field.Name, QStringLiteral("Equal"), Value.toString());
        return;
    case wtCurrency:
        if (Value.isNull())
            return;
        Value = CurrencyPictureText(Value.toDouble());
        return;
    }
}

} // namespace

namespace {

// The texts of one code-book column as a run over many records (TRowsRun)
// decoded them: each stored code is decoded once for the run, for as long as
// the code books hold the same texts.
struct TRunCodeTexts
{
    TWizardDataType Type = wtUnchanged;
    QString Params;
    QHash<qint64, QVariant> ByCode;
    QHash<QString, QVariant> ByText;
};
// The columns of the run open on the thread, by their descriptions.
struct TRunCodeColumns
{
    uint64_t Run = 0;
    const IReadCodeBookMgr* Books = nullptr;
    uint64_t Stamp = 0;
    std::unordered_map<const TWizardField*, TRunCodeTexts> Columns;
};
thread_local TRunCodeColumns RunCodeColumns;

bool isWholeNumber(const QVariant& Value)
{
    switch (Value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The column's memo in the run open on the thread; null outside a run, for
// a value that is not a code, or without code books.
TRunCodeTexts* runCodeTexts(const TWizardField& Field, const QVariant& Value)
{
    if (Field.DataType != wtCodeBook && Field.DataType != wtCodeSet && Field.DataType != wtCodeText)
        return nullptr;
    const uint64_t run = RowsRunNumber();
    if (run == 0 || Value.isNull() ||
        (Field.DataType == wtCodeText ? Value.typeId() != QMetaType::QString : !isWholeNumber(Value)))
        return nullptr;
    const IReadCodeBookMgr* books = CodeBookThreadMgr.get();
    if (!books)
        return nullptr;
    TRunCodeColumns& all = RunCodeColumns;
    const uint64_t stamp = books->TextsStamp();
    if (all.Run != run || all.Books != books || all.Stamp != stamp) {
        all.Run = run;
        all.Books = books;
        all.Stamp = stamp;
        all.Columns.clear();
    }
    TRunCodeTexts& m = all.Columns[&Field];
    // Another column in the same place: what the last one kept is not its.
    if (m.Type != Field.DataType || m.Params != Field.Params) {
        m.Type = Field.DataType;
        m.Params = Field.Params;
        m.ByCode.clear();
        m.ByText.clear();
    }
    return &m;
}

// Value decoded for Field from the run's memo, or decoded and kept there.
template <class TKey>
void decodeOnce(QHash<TKey, QVariant>& Memo, const TKey& Stored, const TWizardField& Field, QVariant& Value)
{
    const auto known = Memo.constFind(Stored);
    if (known != Memo.cend()) {
        Value = *known;
        return;
    }
    Decode(Field, Value);
    Memo.insert(Stored, Value);
}

} // namespace

void DecodeStoredValue(const TWizardField& Field, QVariant& Value)
{
    try {
        if (TRunCodeTexts* memo = runCodeTexts(Field, Value)) {
            if (Field.DataType == wtCodeText)
                decodeOnce(memo->ByText, Value.toString(), Field, Value);
            else
                decodeOnce(memo->ByCode, qint64(Value.toLongLong()), Field, Value);
            return;
        }
        Decode(Field, Value);
    } catch (const std::exception& e) {
        Value = QStringLiteral("Error!");
        WriteLogLine(mtErr,
                     QStringLiteral("StoredProcedure: Chyba při konverzi položky ") + Field.Name + u' ' + ExceptionText(e));
    }
}

void DecodeStoredValueRaising(const TWizardField& Field, QVariant& Value) { Decode(Field, Value); }

uint64_t StoredValueStamp(const TWizardField& Field)
{
    switch (Field.DataType) {
    // Left as stored, or shown by the column's own parameters or fixed names.
    case wtUnchanged: case wtStreetNumber: case wtStreetName: case wtCrossing1: case wtCrossing2:
    case wtJunction1: case wtJunction2: case wtCreationTime: case wtUpdateTime: case wtGrfNumber:
    case wtLayerType: case wtTemplateMode: case wtRoad: case wtRectY1: case wtRectX1: case wtRectY2:
    case wtRectX2: case wtIskn: case wtDSPSKindLocation: case wtClip: case wtDocTopics:
    case wtItems: case wtSet: case wtGrfKind: case wtTrafficDirection: case wtStnCommunicationClass:
    case wtStnFunctionalClass: case wtRdnRoadClass: case wtRdnJunctionCharacter:
        return 1;
    // The thread's code books, as they hold their texts now.
    case wtCodeBook: case wtCodeSet: case wtCodeText: {
        const IReadCodeBookMgr* books = CodeBookThreadMgr.get();
        return books ? books->TextsStamp() : 1;
    }
    // The users, companies, layers and the application are asked at each value.
    default:
        return 0;
    }
}

void InstallWizardDecoder()
{
    SetWizardDecoder(&DecodeStoredValue);
    SetWizardShownStamp(&StoredValueStamp);
}

QString NextNumberedName(const QString& Name, int MaxLength)
{
    QString base = Name;
    int64_t number = 0;
    const qsizetype open = Name.lastIndexOf(u'(');
    if (Name.endsWith(u')') && open >= 0) {
        bool ok = false;
        // A number too long for 32 bits is no number: the name stays whole.
        const int n = Name.mid(open + 1, Name.size() - open - 2).toInt(&ok, 10);
        if (ok) {
            number = n;
            base = Name.left(open);
        }
    }
    const int64_t next = number == 0 ? 2 : number + 1;
    const QString suffix = QStringLiteral(" (") + QString::number(next) + u')';
    const qsizetype keep = std::max<qsizetype>(0, MaxLength - suffix.size());
    return base.trimmed().left(keep) + suffix;
}

QString CurrencyPictureText(double Value)
{
    // An amount is kept to four decimal places and shown to two, rounded
    // half away from zero.
    const double amount = std::round(Value * 10000.0) / 10000.0;
    const double cents = std::round(std::fabs(amount) * 100.0);
    const double whole = std::floor(cents / 100.0);
    const int fraction = int(cents - whole * 100.0);
    QString digits = QString::number(whole, 'f', 0);
    // The integer part of the picture, filled from the right; a "#" without
    // a digit shows nothing, a "0" shows 0, a blank always shows, and digits
    // left over go before the first placeholder.
    static const QString picture = QStringLiteral("### ### ### ##0");
    QString out;
    qsizetype d = digits.size();
    for (qsizetype i = picture.size() - 1; i >= 0; --i) {
        const QChar c = picture[i];
        if (c == u'#' || c == u'0') {
            if (d > 0)
                out.prepend(digits[--d]);
            else if (c == u'0')
                out.prepend(u'0');
        } else {
            out.prepend(c);
        }
    }
    if (d > 0)
        out.prepend(digits.left(d));
    if (amount < 0 && cents > 0)
        out.prepend(u'-');
    return out + FormatSettings().DecimalSeparator + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

QStringList StreetStateNames()
{
    QReadLocker lock(&StreetStatesLock);
    return StreetStates;
}

void SetStreetStateNames(const QStringList& Names)
{
    QWriteLocker lock(&StreetStatesLock);
    StreetStates = Names;
}
