/*
 * Keeps map objects as shared references in a growable array and moves them in and out of XML, a
 * binary stream and the clipboard. FObjectArray is usually longer than the list: FCount marks the
 * end, and the loops and index checks go by it, not by the storage size. Objects read from outside
 * are first created by the factory, from a class name in XML or a kind byte in a stream, and then
 * load their own content. The clipboard methods are thin wrappers around the stream form, so a
 * change to SaveToStream has to be matched in LoadFromStream. TObjectsGrf adds only a checked
 * cast.
 */
#include "kernel/objects/MapObjects.h"

#include "kernel/base/HeapSort.h"
#include "kernel/base/Log.h"
#include "kernel/base/StreamValues.h"
#include "kernel/base/gui/Clipboard.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"

namespace {

const QString MapObjectsNodeName = QStringLiteral("map-objects");

void LogIndexError(const char* Operation, int Index)
{
    WriteLogLine(mtErr, QStringLiteral("TMapObjects.") + QLatin1String(Operation)
                            + QStringLiteral(": List index out of bounds (") + QString::number(Index) + u')');
}

} // namespace

TMapObjects::TMapObjects(const IXmlDocumentPtr& XML)
{
    const IXmlNodePtr Root = XML ? XML->DocumentElement() : nullptr;
    if (!Root || Root->Name() != MapObjectsNodeName)
        throw Exception(QStringLiteral("Invalid XML structure"));
    // A throw in this loop leaves no half-filled list behind, as the constructor fails as a whole.
    // Add is virtual, but during construction the version of TMapObjects runs, also when a
    // TObjectsGrf is being built.
    for (int i = 0; i < Root->ChildCount(); ++i) {
        const IXmlNodePtr Child = Root->GetChildNodes(i);
        const IMapObjectPtr Obj = CreateMapObjectByClassName(
            Child->ReadAttribute(QStringLiteral("implementing-class"), QString()).toString());
        if (!Obj)
            throw Exception(QStringLiteral("TMapObjects.Create: unknown object class"));
        Obj->LoadFromXML(Child);
        Add(Obj);
    }
}

TMapObjects::TMapObjects(const QString& XMLText) : TMapObjects(TXmlDocument::CreateFromXml(XMLText)) {}

QString TMapObjects::ClipFormat()
{
    // Registered on the first call and kept for the rest of the run. Copying and pasting both ask
    // here, so they agree on the format; with another name, lists copied under the old one are no
    // longer found.
    static const QString Format = RegisterClipboardFormat(QStringLiteral("Xarn graphic object 1.3"));
    return Format;
}

bool TMapObjects::CheckIndex(int Index, const char* Operation) const
{
    if (Index >= 0 && Index < FCount)
        return true;
    LogIndexError(Operation, Index);
    return false;
}

// Makes sure that slot FCount exists; Add and Insert call it before they write there.
void TMapObjects::Grow()
{
    if (FCount < Capacity())
        return;
    const int Old = Capacity();
    // Resizes instead of reserving, because the callers write by index. An empty list gets 16
    // slots, a full one of 16 gets 32. After Assign or LoadFromStream the storage is exactly as
    // long as the list, so 5 loaded objects grow to 16 slots and 20 to 40.
    FObjectArray.resize(2 * Old > 14 ? 2 * Old : 16);
}

IMapObjectPtr TMapObjects::GetObject(int Index) const
{
    return CheckIndex(Index, "GetObject") ? FObjectArray[Index] : nullptr;
}

void TMapObjects::SetObject(int Index, const IMapObjectPtr& Value)
{
    if (CheckIndex(Index, "SetObject"))
        FObjectArray[Index] = Value;
}

void TMapObjects::Assign(const IMapObjects& Source)
{
    // The copies gather in a local list that replaces the content only at the end. An exception on
    // the way thus changes nothing, and a list can be assigned to itself.
    QList<IMapObjectPtr> Copy;
    const int Count = Source.GetCount();
    Copy.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        const IMapObjectPtr From = Source.GetObject(i);
        IMapObjectPtr To = From ? CreateMapObjectByKind(From->GetKind()) : nullptr;
        // A copy with an empty place would fail every later use of the list.
        if (!To)
            throw EIntfCastError(QStringLiteral("TMapObjects.Assign: no class for object kind ")
                                 + QString::number(From ? From->GetKind() : 0));
        // The factory gives an object of the same kind; its own Assign then brings the content
        // over.
        To->Assign(*From);
        Copy.append(To);
    }
    FObjectArray = std::move(Copy);
    FCount = Count;
}

void TMapObjects::Clear()
{
    FObjectArray.clear();
    FCount = 0;
}

int TMapObjects::Add(const IMapObjectPtr& Obj)
{
    if (!Obj)
        return -1;
    Grow();
    FObjectArray[FCount] = Obj;
    return FCount++;
}

void TMapObjects::Insert(int Index, const IMapObjectPtr& Obj)
{
    if (Index < 0) {
        LogIndexError("Insert", Index);
        return;
    }
    // With 3 objects, index 10 becomes 3 and the loop below moves nothing: the object is appended.
    Index = std::min(Index, FCount);
    Grow();
    // Runs from the top down so that no reference is overwritten before it has moved. Inserting at
    // 1 into 3 objects moves slot 2 to 3, then 1 to 2, and frees slot 1.
    for (int i = FCount; i > Index; --i)
        FObjectArray[i] = std::move(FObjectArray[i - 1]);
    FObjectArray[Index] = Obj;
    ++FCount;
}

IMapObjectPtr TMapObjects::Delete(int Index)
{
    if (!CheckIndex(Index, "Delete"))
        return nullptr;
    IMapObjectPtr Result = std::move(FObjectArray[Index]);
    for (int i = Index; i + 1 < FCount; ++i)
        FObjectArray[i] = std::move(FObjectArray[i + 1]);
    // Slots past the count must stay empty; a reference left there would keep its object alive
    // unseen.
    FObjectArray[FCount - 1].reset();
    --FCount;
    return Result;
}

// Takes out only the first occurrence; if the same object was added twice, the later reference
// stays.
int TMapObjects::Remove(const IMapObjectPtr& Obj)
{
    const int Index = IndexOf(Obj);
    if (Index >= 0)
        Delete(Index);
    return Index;
}

int TMapObjects::IndexOf(const IMapObjectPtr& Obj) const
{
    // Compares references, not content: an equal copy is not found. Stopping at FCount also keeps
    // a null argument from matching the spare slots behind the list.
    for (int i = 0; i < FCount; ++i)
        if (FObjectArray[i] == Obj)
            return i;
    return -1;
}

int TMapObjects::IndexOf(const TGrfIdt& Idt) const
{
    for (int i = 0; i < FCount; ++i)
        if (FObjectArray[i] && SameGrfIdt(FObjectArray[i]->GetIdt(), Idt))
            return i;
    return -1;
}

void TMapObjects::Exchange(int Index1, int Index2)
{
    // When the first index is bad the second is not checked, so one call logs at most one line.
    if (!CheckIndex(Index1, "Exchange") || !CheckIndex(Index2, "Exchange"))
        return;
    std::swap(FObjectArray[Index1], FObjectArray[Index2]);
}

void TMapObjects::LoadFromXML(const IXmlDocumentPtr& XML)
{
    const IXmlNodePtr Root = XML ? XML->DocumentElement() : nullptr;
    if (!Root || Root->Name() != MapObjectsNodeName) {
        WriteLogLine(mtErr, QStringLiteral("TMapObjects.LoadFromXML: Invalid XML structure"));
        return;
    }
    // Objects are appended one by one: those already in the list stay, and those read before an
    // exception stay too.
    for (int i = 0; i < Root->ChildCount(); ++i) {
        const IXmlNodePtr Child = Root->GetChildNodes(i);
        const QString ClassName = Child->ReadAttribute(QStringLiteral("implementing-class"), QString()).toString();
        const IMapObjectPtr Obj = CreateMapObjectByClassName(ClassName);
        if (!Obj)
            throw EClassNotFound(QStringLiteral("Class ") + ClassName + QStringLiteral(" not found"));
        Obj->LoadFromXML(Child);
        Add(Obj);
    }
}

IXmlDocumentPtr TMapObjects::SaveToXML() const
{
    auto Doc = std::make_shared<TXmlDocument>();
    IXmlNodePtr Root = TXmlNode::Create(MapObjectsNodeName);
    Doc->SetDocumentElement(Root);
    for (int i = 0; i < FCount; ++i)
        Root->Add(FObjectArray[i]->SaveToXML());
    return Doc;
}

void TMapObjects::SaveToStream(IStream& Data) const
{
    TStreamWriter W = DynWriter(Data);
    W.I32(FCount);
    // Each stream form has to begin with the kind byte, since LoadFromStream looks at that byte to
    // choose the class.
    for (int i = 0; i < FCount; ++i)
        FObjectArray[i]->SaveToStream(Data);
}

bool TMapObjects::LoadFromStream(IStream& Data, QString& LogText)
{
    LogText.clear();
    try {
        TStreamReader R = DynReader(Data);
        // A count of 10 needs at least 10 * 38 = 380 bytes left. The product is taken in 64 bits,
        // as a large count times 38 would overflow 32.
        const int32_t Count = R.I32();
        // The count comes from outside (the clipboard holds any program's
        // data): it must fit the bytes left before anything is allocated.
        if (Count < 0 || int64_t(Count) * MinObjectStreamSize > R.Left())
            throw EObjectReadError(QStringLiteral("neplatný počet objektů (") + QString::number(Count) + u')');
        // Collects the new objects; on any failure it goes away with them and this list keeps its
        // content.
        TMapObjects Read;
        Read.FObjectArray.reserve(Count);
        for (int32_t i = 0; i < Count; ++i) {
            uint8_t Kind = 0;
            if (Data.Read(&Kind, 1) != 1)
                throw EObjectReadError(QStringLiteral("neočekávaný konec dat"));
            IMapObjectPtr Obj = CreateMapObjectByKind(Kind);
            if (!Obj)
                throw EObjectReadError(QStringLiteral("neznámý druh objektu (") + QString::number(Kind) + u')');
            // The kind was read only to choose the class. The step back lets the object read its
            // stream form from the first byte.
            Data.Seek(-1, IStream::STREAM_SEEK_CUR);
            // The message the object left in LogText goes to the caller as it is; only exceptions
            // get the prefix below.
            if (!Obj->LoadFromStream(Data, LogText))
                return false;
            Read.FObjectArray.append(std::move(Obj));
            ++Read.FCount;
        }
        FObjectArray = std::move(Read.FObjectArray);
        FCount = Read.FCount;
        return true;
    } catch (const std::exception& E) {
        LogText = QStringLiteral("Chyba čtení objektů: ") + QString::fromUtf8(E.what());
        return false;
    }
}

void TMapObjects::CopyToClipBoard() const
{
    TMemoryIStream Data;
    SaveToStream(Data);
    // Writing left the position at the end.
    Data.Seek(0, IStream::STREAM_SEEK_SET);
    IStreamToClipboard(ClipFormat(), Data);
}

void TMapObjects::CopyToClipBoard(QMimeData& Mime) const
{
    TMemoryIStream Data;
    SaveToStream(Data);
    IStreamToMimeData(Mime, ClipFormat(), Data);
}

bool TMapObjects::PasteFromClipBoard(QString& LogText)
{
    LogText.clear();
    const IStreamAdapterPtr Data = ClipboardToIStream(ClipFormat());
    // No data is no error: LogText stays empty. False therefore means that data was there but
    // could not be read. A successful paste replaces the list and does not append to it.
    if (!Data)
        return true;
    return LoadFromStream(*Data, LogText);
}

void TMapObjects::Sort()
{
    // HeapSort sees only indices; the two lambdas tie them to the array, one swapping slots, the
    // other comparing the identifiers. Both need a real object in every slot below FCount.
    HeapSort(
        FCount, [this](int A, int B) { std::swap(FObjectArray[A], FObjectArray[B]); },
        [this](int A, int B) {
            return TValueRelationship(CompareGrfIdt(FObjectArray[A]->GetIdt(), FObjectArray[B]->GetIdt()));
        });
}

TReadResult TMapObjects::ForObjects(TProgressMode Progress, const QString& ProgressCaption,
                                    const TMapReadProc& ReadProc)
{
    ProgressInit(Progress, FCount, ProgressCaption, QStringLiteral("Chcete skutečně přerušit průběh?"));
    // Lives until the method is left, so its destructor also runs on an abort or when ReadProc
    // throws.
    TProgressDoneGuard Done;
    for (int i = 0; i < FCount; ++i) {
        ReadProc(FObjectArray[i]);
        ProgressIncrement(1);
        // Asked after ReadProc, so an object once begun is finished. An interruption during the
        // last object still gives lrAbort.
        if (ProgressInterrupted())
            return lrAbort;
    }
    return lrOK;
}

// Null passes through as null. A bad index, which GetObject and Delete have already logged, thus
// gives null here too, and only a real object of another type raises.
IGrfObjectPtr TObjectsGrf::AsGrf(const IMapObjectPtr& Obj)
{
    if (!Obj)
        return nullptr;
    IGrfObjectPtr Grf = std::dynamic_pointer_cast<IGrfObject>(Obj);
    if (!Grf)
        throw EIntfCastError(Obj->ClassName() + QStringLiteral(" is no graphic object"));
    return Grf;
}

IGrfObjectPtr TObjectsGrf::GetGrfObject(int Index) const { return AsGrf(GetObject(Index)); }

// The object leaves the list before the cast, so it is also gone when the cast raises.
IGrfObjectPtr TObjectsGrf::DeleteGrf(int Index) { return AsGrf(Delete(Index)); }
