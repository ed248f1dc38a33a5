/*
 * Carries the behaviour common to map objects: naming, copying, comparing, and the heads of the
 * stream and XML forms. The methods work on one set of header fields; a class with further content
 * extends Assign and Clear and supplies its own loads and saves. ReadStreamHead fills the fields
 * without judging them, so CheckVersion has to be asked after it. The stream head has a fixed
 * layout shared by its writer, its reader and the two history routines, and these must change
 * together.
 */
#include "kernel/objects/MapObject.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"

#include "kernel/base/StreamAdapters.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/base/StreamValues.h"

QString TMapObject::GetObjectName() const
{
    // Only the map object kinds 1 to 9 have names in their layer.
    if (FLayerType != ltNone && FIdt.Kind >= 1 && FIdt.Kind <= 9 && Map) {
        // The manager, the layer and the name may each be absent; every such case ends at the
        // identifier's text below.
        if (const ILayerMgrPtr Layers = Map->GetLayers()) {
            if (const auto Layer = Layers->GetLayer(FLayerType)) {
                const QString Name = Layer->ObjectName(FIdt);
                if (!Name.isEmpty())
                    return Name;
            }
        }
    }
    return GrfIdtToStr(FIdt);
}

void TMapObject::Assign(const IMapObject& Source)
{
    FIdt = Source.GetIdt();
    FHistory = Source.GetHistory();
    FVersion = Source.GetVersion();
    FLayerType = Source.GetLayerType();
    FSharingName = Source.GetSharingName();
    FTable = Source.GetTable();
}

// NewInstance fixes the class and the virtual Assign fills the copy, so a class that adds fields
// without extending Assign gets duplicates lacking them.
IMapObjectPtr TMapObject::Duplicate() const
{
    IMapObjectPtr copy = NewInstance();
    copy->Assign(*this);
    return copy;
}

void TMapObject::Clear()
{
    FIdt = TGrfIdt();
    FHistory = THistoryRec();
    // The current version, not a zero one, so that a cleared object passes CheckVersion.
    FVersion = CurrentObjectVersion;
    FLayerType = ltNone;
    FSharingName.clear();
    FTable = TIdaFullName();
}

bool TMapObject::SameObject(IMapObject& Obj)
{
    if (!SameGrfIdt(FIdt, Obj.GetIdt()))
        return false;
    // Times are compared exactly, without tolerance. These cheap tests come first and spare
    // unequal objects the two saves below.
    if (FHistory.CreationTime != Obj.GetCreationTime() || FHistory.CreationUser != Obj.GetCreationUser()
        || FHistory.UpdateTime != Obj.GetUpdateTime() || FHistory.UpdateUser != Obj.GetUpdateUser())
        return false;
    TGrfFileRec mine, theirs;
    SaveToData(mine);
    Obj.SaveToData(theirs);
    return mine.ExpireTime == theirs.ExpireTime && mine.Version == theirs.Version && mine.Store1 == theirs.Store1
           && mine.Store2 == theirs.Store2 && CompareIStreams(mine.Data, theirs.Data) == 0;
}

void TMapObject::RaiseAbstract(const char* Operation) const
{
    throw EAbstractError(ClassName() + QStringLiteral(".") + QLatin1String(Operation)
                         + QStringLiteral(": Abstract Error"));
}

void TMapObject::LoadFromXMLDyn(const IXmlNodePtr&) { RaiseAbstract("LoadFromXMLDyn"); }
void TMapObject::SaveToXMLDyn(const IXmlNodePtr&) { RaiseAbstract("SaveToXMLDyn"); }
void TMapObject::LoadFromXML(const IXmlNodePtr&) { RaiseAbstract("LoadFromXML"); }
// No return is needed: RaiseAbstract is declared noreturn.
IXmlNodePtr TMapObject::SaveToXML() { RaiseAbstract("SaveToXML"); }
void TMapObject::Info(QStringList&, bool) { RaiseAbstract("Info"); }

IXmlDocumentPtr TMapObject::SaveToXMLDoc()
{
    auto doc = std::make_shared<TXmlDocument>();
    // The call is virtual; a class without its own SaveToXML raises EAbstractError from here.
    doc->SetDocumentElement(SaveToXML());
    return doc;
}

bool TMapObject::CheckVersion(const TVersion& V, QString& LogText)
{
    // With 1.4 as the current version, 2.0 fails the first test by its major number alone, 0.9
    // passes it and fails the second, and 1.2 passes both. LogText is written only on refusal.
    const TVersion& C = CurrentObjectVersion;
    // Every object a redraw loads passes here: the version's text is made
    // only for the message.
    if (V.Major > C.Major || (V.Major == C.Major && V.Minor > C.Minor)) {
        LogText = QStringLiteral("neznámá verze objektu (") + V.ToString() + u')';
        return false;
    }
    if (V.Major < C.Major) {
        LogText = QStringLiteral("příliš stará verze objektu (") + V.ToString() + u')';
        return false;
    }
    return true;
}

void TMapObject::WriteStreamHead(IStream& Data) const
{
    TStreamWriter W = DynWriter(Data);
    uint8_t Packed[TGrfIdt::StoredSize];
    FIdt.WriteTo(Packed);
    W.Bytes(Packed, TGrfIdt::StoredSize);
    WriteHistoryRec(W, FHistory);
    // The current version is written, not FVersion: an object read from an older form is saved in
    // the new one, while its FVersion stays as read.
    W.U8(CurrentObjectVersion.Minor);
    W.U8(CurrentObjectVersion.Major);
}

void TMapObject::ReadStreamHead(IStream& Data)
{
    // The 24 bytes are the history, two times of 8 and two users of 4; the last 2 are the minor
    // and major version.
    constexpr int HeadSize = TGrfIdt::StoredSize + 24 + 2;
    // The zero fill gives the fields beyond a short read their value, as the count of bytes read
    // is not looked at.
    QByteArray Head(HeadSize, '\0');
    Data.Read(Head.data(), HeadSize);
    FIdt = TGrfIdt::ReadFrom(reinterpret_cast<const uint8_t*>(Head.constData()));
    TMemoryIStream Rest(Head.mid(TGrfIdt::StoredSize));
    TStreamReader R = DynReader(Rest);
    FHistory = ReadHistoryRec(R);
    FVersion.Minor = R.U8();
    FVersion.Major = R.U8();
}

bool TMapObject::LoadDynReporting(IStream& Data, const QString& Prefix, QString& LogText)
{
    // Nothing is rolled back: after False the object may hold part of the new content. Exceptions
    // not derived from std::exception pass through.
    try {
        LoadFromDataDyn(Data);
        return true;
    } catch (const std::exception& E) {
        // Exception::what() is its message in UTF-8.
        LogText = Prefix + QString::fromUtf8(E.what());
        return false;
    }
}

void TMapObject::WriteXmlHead(const IXmlNodePtr& Node) const
{
    Node->WriteAttribute(QStringLiteral("implementing-class"), ClassName());
    // FLayerType indexes the code table directly, so it must be one of the table's layer types.
    Node->WriteAttribute(QStringLiteral("layer-type"), LayerTypeCodes[FLayerType]);
    Node->WriteAttribute(QStringLiteral("sharing-name"), FSharingName);
    Node->WriteAttribute(QStringLiteral("database-name"), FTable.DatabaseName);
    Node->WriteAttribute(QStringLiteral("table-name"), FTable.TableName);
}

void TMapObject::ReadXmlHead(const IXmlNodePtr& Node)
{
    // Set before the search, so that a code matching no entry does not leave the previous layer
    // type.
    FLayerType = ltNone;
    const QString Code = Node->ReadAttribute(QStringLiteral("layer-type"), QString()).toString();
    for (int t = 0; t < LayerTypeCount; ++t)
        if (SameText(Code, LayerTypeCodes[t])) {
            FLayerType = TLayerType(t);
            break;
        }
    FSharingName = Node->ReadAttribute(QStringLiteral("sharing-name"), QString()).toString();
    FTable = TIdaFullName{Node->ReadAttribute(QStringLiteral("database-name"), QString()).toString(),
                          Node->ReadAttribute(QStringLiteral("table-name"), QString()).toString(), QString()};
}

// Adding or widening a field here changes the 24 bytes that ReadStreamHead counts on, and makes
// stored heads unreadable.
void WriteHistoryRec(TStreamWriter& W, const THistoryRec& H)
{
    W.F64(H.CreationTime);
    W.U32(H.CreationUser);
    W.F64(H.UpdateTime);
    W.U32(H.UpdateUser);
}

THistoryRec ReadHistoryRec(TStreamReader& R)
{
    // The reads must follow the order of WriteHistoryRec, since the stream carries no field marks.
    THistoryRec h;
    h.CreationTime = R.F64();
    h.CreationUser = R.U32();
    h.UpdateTime = R.F64();
    h.UpdateUser = R.U32();
    return h;
}
