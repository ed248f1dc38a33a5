#pragma once
// IMapObjects and TMapObjects: the list of map objects that travels wherever
// a set of objects goes (selections, copies, the clipboard, XML exports and
// imports): deep copies, the XML document "map-objects", one binary stream,
// the clipboard under a private format, the order by identifier, and a
// procedure run over all objects under a progress display. TObjectsGrf is
// the same list with the typed access of graphic objects.
//
// Index errors never raise: they are logged and change nothing. Stored data
// are not trusted: a stream read checks its count against the bytes left and
// reads into a new list, which replaces the content only when the whole read
// succeeded. One thread at a time.
#include "kernel/base/CommonTypes.h"
#include "kernel/objects/GrfObject.h"

#include <QList>

class QMimeData;

using TMapReadProc = std::function<void(const IMapObjectPtr& MapObj)>;

class IMapObjects
{
public:
    virtual ~IMapObjects() = default;
    virtual int GetCount() const = 0;
    // Null and an error line for an index out of range.
    virtual IMapObjectPtr GetObject(int Index) const = 0;
    virtual void SetObject(int Index, const IMapObjectPtr& Value) = 0;
    // A deep copy: new objects of the source objects' kinds. A kind without
    // a class raises EIntfCastError and leaves the list as it was.
    virtual void Assign(const IMapObjects& Source) = 0;
    virtual void Clear() = 0;
    // The new index; -1 for an empty reference (nothing added).
    virtual int Add(const IMapObjectPtr& Obj) = 0;
    // An index at or above the count appends.
    virtual void Insert(int Index, const IMapObjectPtr& Obj) = 0;
    // The removed object; null and an error line for an index out of range.
    virtual IMapObjectPtr Delete(int Index) = 0;
    // The index the object had, or -1.
    virtual int Remove(const IMapObjectPtr& Obj) = 0;
    // The first index of that very object, or of an object with that
    // identifier; -1 when none.
    virtual int IndexOf(const IMapObjectPtr& Obj) const = 0;
    virtual int IndexOf(const TGrfIdt& Idt) const = 0;
    virtual void Exchange(int Index1, int Index2) = 0;
    // Appends the objects of a "map-objects" document; a wrong root is
    // logged, an unknown class raises EClassNotFound.
    virtual void LoadFromXML(const IXmlDocumentPtr& XML) = 0;
    virtual IXmlDocumentPtr SaveToXML() const = 0;
    // The count (signed 32-bit), then every object's stream form.
    virtual bool LoadFromStream(IStream& Data, QString& LogText) = 0;
    virtual void SaveToStream(IStream& Data) const = 0;
    virtual void CopyToClipBoard() const = 0;
    // Puts the list under ClipFormat into Data, so that a caller that adds
    // formats of its own sets the clipboard once.
    virtual void CopyToClipBoard(QMimeData& Data) const = 0;
    // True with the list unchanged when the clipboard holds no objects.
    virtual bool PasteFromClipBoard(QString& LogText) = 0;
    // By kind, level, specif and number; equal identifiers in no set order.
    virtual void Sort() = 0;
    virtual TReadResult ForObjects(TProgressMode Progress, const QString& ProgressCaption,
                                   const TMapReadProc& ReadProc) = 0;
};
using IMapObjectsPtr = std::shared_ptr<IMapObjects>;

// A class named in a document that no class registered under.
KARBO_DECLARE_EXCEPTION(EClassNotFound, Exception)

class TMapObjects : public IMapObjects
{
public:
    TMapObjects() = default;
    // The objects of a "map-objects" document: "Invalid XML structure" for
    // another root, "TMapObjects.Create: unknown object class" for a class
    // no one registered.
    explicit TMapObjects(const IXmlDocumentPtr& XML);
    explicit TMapObjects(const QString& XMLText);

    // The private clipboard format of object lists.
    static QString ClipFormat();
    // An object's smallest stream form, by which a stored count is checked.
    static constexpr int MinObjectStreamSize = 38;

    int GetCount() const override { return FCount; }
    // The length of the storage (grows to 16, then doubles).
    int Capacity() const { return int(FObjectArray.size()); }
    IMapObjectPtr GetObject(int Index) const override;
    void SetObject(int Index, const IMapObjectPtr& Value) override;
    void Assign(const IMapObjects& Source) override;
    void Clear() override;
    int Add(const IMapObjectPtr& Obj) override;
    void Insert(int Index, const IMapObjectPtr& Obj) override;
    IMapObjectPtr Delete(int Index) override;
    int Remove(const IMapObjectPtr& Obj) override;
    int IndexOf(const IMapObjectPtr& Obj) const override;
    int IndexOf(const TGrfIdt& Idt) const override;
    void Exchange(int Index1, int Index2) override;
    void LoadFromXML(const IXmlDocumentPtr& XML) override;
    IXmlDocumentPtr SaveToXML() const override;
    bool LoadFromStream(IStream& Data, QString& LogText) override;
    void SaveToStream(IStream& Data) const override;
    void CopyToClipBoard() const override;
    void CopyToClipBoard(QMimeData& Data) const override;
    bool PasteFromClipBoard(QString& LogText) override;
    void Sort() override;
    TReadResult ForObjects(TProgressMode Progress, const QString& ProgressCaption,
                           const TMapReadProc& ReadProc) override;
    // Whether storage slot Index holds a reference (slots past the count
    // never do).
    bool SlotHoldsReference(int Index) const { return Index >= 0 && Index < Capacity() && FObjectArray[Index]; }

private:
    bool CheckIndex(int Index, const char* Operation) const;
    void Grow();
    void ReadDocument(const IXmlDocumentPtr& XML);

    QList<IMapObjectPtr> FObjectArray;
    int FCount = 0;
};

// The list of graphic objects.
class TObjectsGrf : public TMapObjects
{
public:
    using TMapObjects::TMapObjects;
    // The element as a graphic object; EIntfCastError for another object.
    IGrfObjectPtr GetGrfObject(int Index) const;
    IGrfObjectPtr DeleteGrf(int Index);

private:
    static IGrfObjectPtr AsGrf(const IMapObjectPtr& Obj);
};
