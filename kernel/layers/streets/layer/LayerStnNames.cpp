// The street-network layer's texts and numbers: names of streets, laps and
// crossings, the records of the street, lap and crossing tables, the laps of
// a street, a road lap or a crossing, summed lengths and the code lists of
// the code table. Each answer comes from the tables the layer attached at
// activation; a table that is missing answers as a missing record does, and
// nothing here shows a message.
#include "kernel/layers/streets/layer/LayerStn.h"

#include "kernel/base/CommonRoutines.h"

namespace {

// What a code of a list without it is called by the "GetName" forms.
const QString UnknownCodeName = QStringLiteral("???");

} // namespace

// TailName and CrossingName fall back on this text when a crossing has no name of its own, so an
// unnamed crossing is written the same way in both.
QString TLayerStn::NumberText(double Value)
{
    return FloatToStrGrouped(0, false, Value);
}

// --- streets -----------------------------------------------------------------

QString TLayerStn::StreetName(int32_t StreetNumber, const QString& Default)
{
    TStreetRec rec;
    // Default answers only for a street without a record; a record whose name is empty gives that
    // empty name.
    return StreetRec(StreetNumber, rec) ? rec.Name : Default;
}

QString TLayerStn::StreetName(const TStreetLap& Lap, const QString& Default)
{
    // A lap without a record gives street 0, which is looked up like any other number, so Default
    // comes back unless the table holds a street 0.
    return StreetName(StreetNumber(Lap), Default);
}

int32_t TLayerStn::StreetNumber(const QString& Name)
{
    // 0 is also the answer when the table cannot be used, so a caller cannot tell the two cases
    // apart by the number.
    return Usable(FStreetFile) ? FStreetFile->FindNumber(Name) : 0;
}

int32_t TLayerStn::StreetNumber(const TStreetLap& Lap)
{
    TStreetLapRec rec;
    return StreetLapRec(Lap, rec) ? rec.StreetNumber : 0;
}

bool TLayerStn::SearchStreetNumber(const QString& aStreetName, int32_t& aStreetNumber)
{
    // Set before the table is checked, so that a missing table leaves 0 and not the caller's old
    // number.
    aStreetNumber = 0;
    return Usable(FStreetFile) && FStreetFile->SearchStreetNumber(aStreetName, aStreetNumber);
}

void TLayerStn::FindStreetNames(const QString& Pattern, TMatchMode FindMode, bool PositiveOnly, bool WithNumbers,
                                QStringList& Names)
{
    Names.clear();
    if (Usable(FStreetFile))
        FStreetFile->FindNames(Pattern, FindMode, PositiveOnly, WithNumbers, Names);
}

std::shared_ptr<IXmlDocument> TLayerStn::FindStreetNames(const QString& Pattern, TMatchMode FindMode, bool IgnoreNN)
{
    // Created before the table is checked: without a usable table the caller still gets the
    // document, with nothing under its root element.
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("street-list"));
    if (Usable(FStreetFile))
        FStreetFile->FindNames(Pattern, FindMode, IgnoreNN, QStringLiteral("street"), doc->DocumentElement());
    return doc;
}

bool TLayerStn::StreetRec(int32_t StreetNumber, TStreetRec& Rec)
{
    if (Usable(FStreetFile) && FStreetFile->ReadStreet(StreetNumber, Rec))
        return true;
    // Whatever a failed read left in Rec is dropped, so a caller that ignores the result works
    // with a default record and not with old or half-read values.
    Rec = TStreetRec();
    return false;
}

bool TLayerStn::ReadStreet(TProgressMode Progress, const QString& ProgressCaption, const TRecReadProc& Proc,
                           const QString& Filter)
{
    // Any result but lrOK counts as a failure, even when Proc has already been given some records
    // by then.
    return Usable(FStreetFile) &&
           FStreetFile->ReadRecords(Progress, ProgressCaption, Filter, false, rdForward, Proc) == lrOK;
}

// --- laps and crossings ------------------------------------------------------------

bool TLayerStn::StreetLapRec(const TStreetLap& Lap, TStreetLapRec& Rec)
{
    if (Usable(FStreetLapFile) && FStreetLapFile->ReadStreetlap(Lap, Rec))
        return true;
    // FindLocation depends on this reset: it takes the street number and Idt from the record
    // without looking at the result.
    Rec = TStreetLapRec();
    return false;
}

bool TLayerStn::StreetLapExists(const TStreetLap& Lap)
{
    return Usable(FStreetLapFile) && FStreetLapFile->StreetLapExist(Lap);
}

bool TLayerStn::CrossingRec(int32_t Crossing, TCrossingRec& Rec)
{
    if (Usable(FCrossingFile) && FCrossingFile->ReadCrossing(Crossing, Rec))
        return true;
    // CrossingName depends on this reset, as it goes on composing a name from Rec after a failed
    // read.
    Rec = TCrossingRec();
    return false;
}

bool TLayerStn::CrossingExists(int32_t Crossing)
{
    return Usable(FCrossingFile) && FCrossingFile->CrossingExist(Crossing);
}

void TLayerStn::StreetLaps(int32_t StreetNumber, TStreetLapsInfo& Laps)
{
    // Emptied before the table is checked, so a missing table reads as a street without laps;
    // EditStreet and StreetLength walk the list with no check of their own.
    Laps.clear();
    if (Usable(FStreetLapFile))
        FStreetLapFile->Streetlaps(StreetNumber, Laps);
}

void TLayerStn::RoadLapLaps(const TRoadLap& RoadLap, TStreetLapsInfo& Laps)
{
    Laps.clear();
    if (Usable(FStreetLapFile))
        FStreetLapFile->RoadLapLaps(RoadLap, Laps);
}

void TLayerStn::CrossingShoulder(int32_t Crossing, TStreetLapsInfo& Laps)
{
    Laps.clear();
    if (Usable(FStreetLapFile))
        FStreetLapFile->CrossingShoulder(Crossing, Laps);
}

// --- lengths ----------------------------------------------------------------------

double TLayerStn::LapsLength(const TStreetLapsInfo& Laps, TStreetLengthType LengthType)
{
    // Each lap's record is read again by its key, because the list entries are used only to
    // identify the laps. A lap without a record adds nothing, and one listed twice counts twice.
    // With laps of Length 120 and 80 where only the first has StreetInventory set, slInventory
    // gives 120 and slTotal gives 200.
    double sum = 0;
    for (const TStreetLapInfo& info : Laps) {
        TStreetLapRec rec;
        if (!StreetLapRec(info.StreetLap, rec))
            continue;
        switch (LengthType) {
        case slInventory:
            sum += rec.StreetInventory ? double(rec.Length) : 0;
            break;
        case slStationing:
            sum += rec.StatInclude ? double(rec.Length) : 0;
            break;
        case slTotal:
            sum += double(rec.Length);
            break;
        case slMap:
            // The map length is summed for every lap that has a record, whatever its inventory and
            // stationing flags say.
            sum += double(rec.MapLength);
            break;
        }
    }
    return sum;
}

double TLayerStn::StreetLength(int32_t StreetNumber, TStreetLengthType LengthType)
{
    TStreetLapsInfo laps;
    StreetLaps(StreetNumber, laps);
    return LapsLength(laps, LengthType);
}

double TLayerStn::RoadLapLength(const TRoadLap& RoadLap, TStreetLengthType LengthType)
{
    TStreetLapsInfo laps;
    RoadLapLaps(RoadLap, laps);
    return LapsLength(laps, LengthType);
}

// --- names of laps and crossings -------------------------------------------------

QString TLayerStn::TailName(int32_t StreetNumber, int32_t Crossing)
{
    const QString number = NumberText(Crossing);
    TCrossingRec rec;
    // Crossing 0 is answered with its number without a look into the table.
    if (Crossing == 0 || !CrossingRec(Crossing, rec))
        return number;
    if (!rec.Name.isEmpty())
        return rec.Name;
    // A crossing without a name of its own is called after the street that
    // meets the lap's street there.
    if (rec.MainStreetNumber != StreetNumber)
        return StreetName(rec.MainStreetNumber, number);
    // For a lap of street 5 at a crossing with main street 5 and second street 9, the tail is the
    // name of street 9; with main street 9 the test above has already given the same name. With no
    // second street the lap's own street is used. A street without a record gives the crossing's
    // number, not the street's.
    return StreetName(rec.SecondStreetNumber != 0 ? rec.SecondStreetNumber : StreetNumber, number);
}

QString TLayerStn::LapTails(const TStreetLap& Lap, int32_t StreetNumber)
{
    return TailName(StreetNumber, Lap.Crossing1) + QStringLiteral(" - ") + TailName(StreetNumber, Lap.Crossing2);
}

bool TLayerStn::StreetLapName(const TStreetLap& Lap, bool WithStreet, QString& Name)
{
    Name.clear();
    TStreetLapRec rec;
    // A lap whose record holds street 0 has no name: the result is false and Name stays empty,
    // though StreetLapExists may still find the lap.
    if (!StreetLapRec(Lap, rec) || rec.StreetNumber == 0)
        return false;
    const QString tails = LapTails(Lap, rec.StreetNumber);
    Name = WithStreet ? StreetName(rec.StreetNumber, QString()) + QStringLiteral(" (") + tails + u')' : tails;
    return true;
}

TStreetLapNames TLayerStn::StreetLapNames(const TStreetLap& Lap)
{
    // One read of the section's record where the single look-ups read it
    // once each: a batch of video files asks this of every file.
    TStreetLapNames names;
    TStreetLapRec rec;
    // Exists and Named differ for a lap stored with street 0: it exists but gets no LapName,
    // matching what StreetLapName answers.
    names.Exists = StreetLapRec(Lap, rec);
    names.StreetNumber = rec.StreetNumber;
    names.Named = names.Exists && rec.StreetNumber != 0;
    if (names.Named)
        names.LapName = LapTails(Lap, rec.StreetNumber);
    names.StreetName = StreetName(names.StreetNumber, QString());
    return names;
}

bool TLayerStn::CrossingName(int32_t Crossing, TCrossingNameCompound Compound, QString& Name)
{
    TCrossingRec rec;
    // The result is only passed on at the end. Name is composed in either case, so for an unknown
    // crossing cncName still gives its number while the function returns false.
    const bool found = CrossingRec(Crossing, rec);
    const QString own = rec.Name.isEmpty() ? NumberText(Crossing) : rec.Name;
    // A street without a record appears as its number, so a crossing of a known street and an
    // unknown street 9 reads as the name, " x " and 9.
    const auto streetText = [this](int32_t Street) { return StreetName(Street, NumberText(Street)); };
    QString streets;
    switch (rec.CrossingType) {
    case ctCrossing:
        streets = streetText(rec.MainStreetNumber);
        if (rec.SecondStreetNumber != 0)
            streets += QStringLiteral(" x ") + streetText(rec.SecondStreetNumber);
        break;
    case ctIntermediate:
        streets = streetText(rec.MainStreetNumber);
        break;
    // Other crossing types have no street part, so cncStreets gives an empty text for them.
    default:
        break;
    }
    switch (Compound) {
    case cncName:
        Name = own;
        break;
    case cncStreets:
        Name = streets;
        break;
    case cncBoth:
        Name = own + QStringLiteral(" (") + streets + u')';
        break;
    }
    return found;
}

// --- code lists ----------------------------------------------------------------------

bool TLayerStn::CodeName(const QString& CodeName, int32_t Code, const QString& Default, QString& Name)
{
    // Set first so that both failing exits below leave Default in Name; the GetName forms rely on
    // this and ignore the result.
    Name = Default;
    if (!Usable(FCodeFile))
        return false;
    TCodeFileRec rec;
    if (!FCodeFile->Read(CodeName, Code, rec))
        return false;
    Name = rec.Name;
    return true;
}

QStringList TLayerStn::CodeList(const QString& CodeName)
{
    QStringList items;
    if (Usable(FCodeFile))
        FCodeFile->FindNames(CodeName, QString(), mmStartsWith, items, true, false, CodeListLimit);
    return items;
}

bool TLayerStn::Provider(int32_t Code, const QString& Default, QString& Name)
{
    // Unlike the GetName forms, this one and the two after it let the caller choose the fallback
    // and report whether the code was found.
    return CodeName(ProviderCodeName, Code, Default, Name);
}

bool TLayerStn::CommunicationType(int32_t Code, const QString& Default, QString& Name)
{
    return CodeName(CommunicationTypeCodeName, Code, Default, Name);
}

bool TLayerStn::BuildingType(int32_t Code, const QString& Default, QString& Name)
{
    return CodeName(BuildingTypeCodeName, Code, Default, Name);
}

QString TLayerStn::GetNameAuthority(int32_t Code)
{
    QString name;
    CodeName(AuthorityCodeName, Code, UnknownCodeName, name);
    return name;
}

QString TLayerStn::GetNameDivision(int32_t Code)
{
    QString name;
    CodeName(DivisionCodeName, Code, UnknownCodeName, name);
    return name;
}

QString TLayerStn::GetNameBuildingType(int32_t Code)
{
    QString name;
    // Reads the same list as BuildingType, but an unknown code gives the fixed placeholder.
    CodeName(BuildingTypeCodeName, Code, UnknownCodeName, name);
    return name;
}

QStringList TLayerStn::ProviderList()
{
    return CodeList(ProviderCodeName);
}

QStringList TLayerStn::CommunicationTypeList()
{
    return CodeList(CommunicationTypeCodeName);
}

QStringList TLayerStn::StreetNetTypeList()
{
    return CodeList(StreetNetTypeCodeName);
}

QStringList TLayerStn::AuthorityList()
{
    return CodeList(AuthorityCodeName);
}

QStringList TLayerStn::DivisionList()
{
    return CodeList(DivisionCodeName);
}

QStringList TLayerStn::BuildingTypeList()
{
    return CodeList(BuildingTypeCodeName);
}
