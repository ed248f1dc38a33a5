/*
 * Gives the shared small records their behaviour and holds the text tables for the state, class
 * and category codes. The tables are looked up by position, so a stored byte is the index of its
 * text, and their order must follow the enumerations in the header. RoadClassCategory links two of
 * them: its result indexes RoadCategoryNames. The archive action conversions both go through one
 * field-by-field copy.
 */
#include "kernel/base/SmallRecords.h"

QString TStreetLap::ToString() const
{
    return QString::number(Crossing1) + QStringLiteral(" - ") + QString::number(Crossing2);
}

bool TSyncTablePermition::Permited(uint32_t Server) const
{
    // Separators are put around the list and around the number so that only whole entries match:
    // with "3;12" the text ";3;12;" contains ";12;" but not ";1;". Entries must carry no spaces.
    // An empty list matches no server, so stpkGranted then refuses every server and stpkDenied
    // admits every one.
    const QString all = u';' + Servers + u';';
    const bool listed = all.contains(u';' + QString::number(Server) + u';');
    switch (Kind) {
    case stpkCommon: return true;
    case stpkGranted: return listed;
    case stpkDenied: return !listed;
    }
    return false;
}

bool TSyncTablePermition::ExclusivePermited(uint32_t Server) const
{
    // The whole text is compared, so "7" is exclusive to server 7 while "7;9" is exclusive to
    // none.
    return Kind == stpkGranted && Servers == QString::number(Server);
}

// WinID 3 with twPreview (2) gives 3 * 256 + 2 = 770, that is 0x0302.
uint16_t MakeTargetID(TTarget Target, TWinID WinID) { return uint16_t(WinID * 256 + Target); }

TDrawEditedObject NextDrawObjectMode(TDrawEditedObject Mode)
{
    switch (Mode) {
    case deoBasic: return deoContour;
    case deoContour: return deoHide;
    default: return deoBasic;
    }
}

namespace {

// A field added to TArchiveActFields must be added here too, otherwise it silently keeps its
// default in both conversions.
template <typename TTo, typename TFrom>
void CopyArchiveActFields(const TFrom& From, TTo& To)
{
    To.GroupId = From.GroupId;
    To.OriginalServerId = From.OriginalServerId;
    // The cast changes only the sign interpretation: 4294967295 becomes -1 in the older form and
    // turns back into 4294967295 on return.
    To.OriginalId = decltype(To.OriginalId)(From.OriginalId);
    To.User = From.User;
    To.GrfTableName = From.GrfTableName;
    To.GroupName = From.GroupName;
    To.ObjectName = From.ObjectName;
    To.Street = From.Street;
    To.UpdateTime = From.UpdateTime;
    To.Rect = From.Rect;
    To.GrfCount = From.GrfCount;
    To.DbCount = From.DbCount;
}

} // namespace

TArchiveActRec4 ArchiveActToV4(const TArchiveActRec& Act)
{
    TArchiveActRec4 r;
    CopyArchiveActFields(Act, r);
    return r;
}

TArchiveActRec ArchiveActRec4ToActRec(const TArchiveActRec4& Act)
{
    TArchiveActRec r;
    CopyArchiveActFields(Act, r);
    return r;
}

// These three can be reassigned at run time and are empty until then, unlike the constant tables
// below.
QStringList StreetLapStateTexts;
QStringList StreetLapStateKeys;
QString StreetLapStateList;

// The number before "=" equals the position in the list, which is also the position of the key:
// "3=Vyhovující" belongs to "Suitable".
const QStringList RepairStateTexts = {QStringLiteral("0=Nezařazen"),    QStringLiteral("1=Výborný"),
                                      QStringLiteral("2=Dobrý"),        QStringLiteral("3=Vyhovující"),
                                      QStringLiteral("4=Nevyhovující"), QStringLiteral("5=Havarijní")};
const QStringList RepairStateKeys = {QStringLiteral("Unfiled"),  QStringLiteral("Splendid"),   QStringLiteral("Good"),
                                     QStringLiteral("Suitable"), QStringLiteral("Unsuitable"), QStringLiteral("Disaster")};
const QStringList ConstructionStateTexts = {QStringLiteral("0=Definitivní"), QStringLiteral("1=Prozatimní"),
                                            QStringLiteral("2=Ve výstavbě")};
const QStringList ConstructionStateKeys = {QStringLiteral("Final"), QStringLiteral("Temp"), QStringLiteral("Build")};

// Ordered as TCommunicationClass. Too few entries would still compile and leave empty texts at the
// end.
const std::array<QString, RoadClassCount> RoadClassNames = {
    QStringLiteral("Nezařazeno"),
    QStringLiteral("Dálnice I.třídy"),
    QStringLiteral("Dálnice II.třídy"),
    QStringLiteral("Silnice I. třídy"),
    QStringLiteral("Silnice II. třídy"),
    QStringLiteral("Silnice III. třídy"),
    QStringLiteral("Místní komunikace I. třídy"),
    QStringLiteral("Místní komunikace II. třídy"),
    QStringLiteral("Místní komunikace III. třídy"),
    QStringLiteral("Místní komunikace IV. třídy"),
    QStringLiteral("Účelová komunikace s veřejným provozem"),
    QStringLiteral("Účelová kom. bez veřejného provozu"),
    QStringLiteral("Účelová komunikace bez doplňujícího omezení"),
    QStringLiteral("Rychlostní místní komunikace"),
};

// Settings are stored under these codes, so changing one detaches the settings already saved for
// its class.
const std::array<QString, RoadClassCount> RoadClassCodes = {
    QStringLiteral("Uwn"), QStringLiteral("DI"),  QStringLiteral("DII"), QStringLiteral("I"),   QStringLiteral("II"),
    QStringLiteral("III"), QStringLiteral("MK1"), QStringLiteral("MK2"), QStringLiteral("MK3"), QStringLiteral("MK4"),
    QStringLiteral("UC1"), QStringLiteral("UC2"), QStringLiteral("UC3"), QStringLiteral("RMK"),
};

const std::array<QString, RoadCategoryCount> RoadCategoryNames = {
    QStringLiteral("Nezařazeno"),
    QStringLiteral("Účelová komunikace"),
    QStringLiteral("Dálnice"),
    QStringLiteral("Místní komunikace"),
    QStringLiteral("Silnice"),
};

// The position counts, not the enumerator's name: fcB1 is 3 and reads "C".
const std::array<QString, FunctionalClassCount> FunctionalClassNames = {
    QStringLiteral("Nezařazeno"), QStringLiteral("A"),  QStringLiteral("B"), QStringLiteral("C"),
    QStringLiteral("D"),          QStringLiteral("D1"), QStringLiteral("D2"),
};

uint8_t RoadClassCategory(uint8_t RoadClass)
{
    // Masking drops the highest bit: 131 becomes 3, ccMotorWay1, and gives category 4, "Silnice".
    switch (RoadClass & 127) {
    case ccHighWayI: case ccHighWayII:
        return 2;
    case ccMotorWay1: case ccMotorWay2: case ccMotorWay3:
        return 4;
    // ccSpeedRoad is numbered last, after the ccStreet values, yet belongs to the local roads.
    case ccRoad1: case ccRoad2: case ccRoad3: case ccRoad4: case ccSpeedRoad:
        return 3;
    case ccStreet1: case ccStreet2: case ccStreet3:
        return 1;
    default:
        return 0;
    }
}
