#pragma once
// TMapObject: the reference-counted base of every object that lives in a
// graphic file (graphic objects and definition tables). It owns the graphic
// identifier, the creation and update history, the version of the form the
// object was read from, the kind of its layer, the sharing name and the table
// that holds it. Objects are held as IMapObjectPtr and created through
// NewMapObject (or the object factory), which runs the class's Clear: a C++
// constructor cannot reach the most derived Clear itself.
//
// One object belongs to one thread at a time; nothing here locks.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Xml.h"
#include "kernel/objects/GrfTypes.h"

#include <QString>
#include <QStringList>
#include <memory>

class IMapObject;
using IMapObjectPtr = std::shared_ptr<IMapObject>;

// A call of an operation that the object's class does not give.
KARBO_DECLARE_EXCEPTION(EAbstractError, Exception)
// An object asked for an interface it does not have.
KARBO_DECLARE_EXCEPTION(EIntfCastError, Exception)

class IMapObject
{
public:
    virtual ~IMapObject() = default;

    // The class's name, as messages and the factory know it.
    virtual QString ClassName() const = 0;

    virtual TGrfIdt GetIdt() const = 0;
    virtual void SetIdt(const TGrfIdt& Value) = 0;
    virtual uint8_t GetKind() const = 0;
    virtual uint16_t GetLevel() const = 0;
    virtual void SetLevel(uint16_t Value) = 0;
    virtual int32_t GetSpecif() const = 0;
    virtual void SetSpecif(int32_t Value) = 0;
    virtual int32_t GetNumber() const = 0;
    virtual void SetNumber(int32_t Value) = 0;
    virtual TDateTime GetCreationTime() const = 0;
    virtual void SetCreationTime(TDateTime Value) = 0;
    virtual uint32_t GetCreationUser() const = 0;
    virtual void SetCreationUser(uint32_t Value) = 0;
    virtual TDateTime GetUpdateTime() const = 0;
    virtual void SetUpdateTime(TDateTime Value) = 0;
    virtual uint32_t GetUpdateUser() const = 0;
    virtual void SetUpdateUser(uint32_t Value) = 0;
    virtual TLayerType GetLayerType() const = 0;
    virtual void SetLayerType(TLayerType Value) = 0;
    virtual THistoryRec GetHistory() const = 0;
    virtual void SetHistory(const THistoryRec& Value) = 0;
    virtual TVersion GetVersion() const = 0;
    virtual void SetVersion(const TVersion& Value) = 0;
    virtual QString GetObjectName() const = 0;
    virtual QString GetSharingName() const = 0;
    virtual void SetSharingName(const QString& Value) = 0;
    virtual TIdaFullName GetTable() const = 0;
    virtual void SetTable(const TIdaFullName& Value) = 0;

    virtual void Assign(const IMapObject& Source) = 0;
    // A new object of the same class with the same content.
    virtual IMapObjectPtr Duplicate() const = 0;
    // Back to the empty state of the class.
    virtual void Clear() = 0;
    // Same identifier, history and stored record (Rect aside).
    virtual bool SameObject(IMapObject& Obj) = 0;

    virtual void LoadFromDataDyn(IStream& Data) = 0;
    virtual void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) = 0;
    virtual void SaveToDataDyn(IStream& Data) = 0;
    virtual void SaveToXMLDyn(const IXmlNodePtr& ObjNode) = 0;
    // Loads never raise for bad content: False with the Czech reason.
    virtual bool LoadFromData(const TGrfFileRec& Rec, QString& LogText) = 0;
    // Never raises; a failure is logged and leaves Rec.Data empty.
    virtual void SaveToData(TGrfFileRec& Rec) = 0;
    virtual void LoadFromXML(const IXmlNodePtr& ObjNode) = 0;
    virtual IXmlNodePtr SaveToXML() = 0;
    virtual IXmlDocumentPtr SaveToXMLDoc() = 0;
    virtual bool LoadFromStream(IStream& Data, QString& LogText) = 0;
    virtual void SaveToStream(IStream& Data) = 0;
    // Appends the object's description lines.
    virtual void Info(QStringList& Info, bool HeadInfo) = 0;
};

class TMapObject : public virtual IMapObject, public std::enable_shared_from_this<TMapObject>
{
public:
    TMapObject() = default;
    TMapObject(const TMapObject&) = delete;
    TMapObject& operator=(const TMapObject&) = delete;

    TGrfIdt GetIdt() const override { return FIdt; }
    void SetIdt(const TGrfIdt& Value) override { FIdt = Value; }
    uint8_t GetKind() const override { return FIdt.Kind; }
    uint16_t GetLevel() const override { return FIdt.Level; }
    void SetLevel(uint16_t Value) override { FIdt.Level = Value; }
    int32_t GetSpecif() const override { return FIdt.Specif; }
    void SetSpecif(int32_t Value) override { FIdt.Specif = Value; }
    int32_t GetNumber() const override { return FIdt.Number; }
    void SetNumber(int32_t Value) override { FIdt.Number = Value; }
    TDateTime GetCreationTime() const override { return FHistory.CreationTime; }
    void SetCreationTime(TDateTime Value) override { FHistory.CreationTime = Value; }
    uint32_t GetCreationUser() const override { return FHistory.CreationUser; }
    void SetCreationUser(uint32_t Value) override { FHistory.CreationUser = Value; }
    TDateTime GetUpdateTime() const override { return FHistory.UpdateTime; }
    void SetUpdateTime(TDateTime Value) override { FHistory.UpdateTime = Value; }
    uint32_t GetUpdateUser() const override { return FHistory.UpdateUser; }
    void SetUpdateUser(uint32_t Value) override { FHistory.UpdateUser = Value; }
    TLayerType GetLayerType() const override { return FLayerType; }
    void SetLayerType(TLayerType Value) override { FLayerType = Value; }
    THistoryRec GetHistory() const override { return FHistory; }
    void SetHistory(const THistoryRec& Value) override { FHistory = Value; }
    TVersion GetVersion() const override { return FVersion; }
    void SetVersion(const TVersion& Value) override { FVersion = Value; }
    // The identifier's text.
    QString GetObjectName() const override;
    QString GetSharingName() const override { return FSharingName; }
    void SetSharingName(const QString& Value) override { FSharingName = Value; }
    TIdaFullName GetTable() const override { return FTable; }
    void SetTable(const TIdaFullName& Value) override { FTable = Value; }

    // Copies identifier, history, version, layer type, sharing name and table.
    void Assign(const IMapObject& Source) override;
    IMapObjectPtr Duplicate() const override;
    // Empty identifier, zero history, the current version, no layer type,
    // no sharing name, no table.
    void Clear() override;
    bool SameObject(IMapObject& Obj) override;

    // The XML forms and the information text are given by the classes.
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override;
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override;
    void LoadFromXML(const IXmlNodePtr& ObjNode) override;
    IXmlNodePtr SaveToXML() override;
    // A document whose element is SaveToXML's.
    IXmlDocumentPtr SaveToXMLDoc() override;
    void Info(QStringList& Info, bool HeadInfo) override;

protected:
    // The virtual constructor: a new, cleared object of the same class.
    virtual IMapObjectPtr NewInstance() const = 0;
    [[noreturn]] void RaiseAbstract(const char* Operation) const;

    // The version test of the loads: True for versions 1.0 to 1.4, else
    // False with "neznámá verze objektu (1.5)" or "příliš stará verze
    // objektu (0.9)" in LogText.
    static bool CheckVersion(const TVersion& V, QString& LogText);

    // The head that every stream form starts with: identifier, history and
    // the current version (minor, then major).
    void WriteStreamHead(IStream& Data) const;
    // Reads that head into identifier, history and version as far as the
    // stream goes; what a short read misses stays zero, and the kind or
    // version test then refuses the object.
    void ReadStreamHead(IStream& Data);
    // LoadFromDataDyn from the current position: False with Prefix and the
    // error's message in LogText when it raises.
    bool LoadDynReporting(IStream& Data, const QString& Prefix, QString& LogText);
    // The attributes every XML element of an object starts with:
    // "implementing-class", "layer-type" (the three-letter code),
    // "sharing-name", "database-name" and "table-name" (never the password).
    void WriteXmlHead(const IXmlNodePtr& Node) const;
    // Reads them back: the layer-type code without regard to case (an
    // unknown one is no layer type); the table's password is emptied.
    void ReadXmlHead(const IXmlNodePtr& Node);

    TGrfIdt FIdt;
    THistoryRec FHistory;
    TVersion FVersion = CurrentObjectVersion;
    TLayerType FLayerType = ltNone;
    QString FSharingName;
    TIdaFullName FTable;
};

// A new object of class T, cleared by its own Clear (the virtual
// constructor of the map objects).
template <typename T, typename... Args>
std::shared_ptr<T> NewMapObject(Args&&... args)
{
    auto obj = std::make_shared<T>(std::forward<Args>(args)...);
    obj->Clear();
    return obj;
}

// The stored widths of the header fields.
void WriteHistoryRec(class TStreamWriter& W, const THistoryRec& H);
THistoryRec ReadHistoryRec(class TStreamReader& R);
