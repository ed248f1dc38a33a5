#pragma once
// INVObject: a map object that is never drawn and holds one table-specific
// part of content (the definition tables of a graphic file: levels, palette,
// styles, link tables, point, line and hatch definitions, ...). The tables'
// own interfaces derive from it, so that a table reached through any of them
// is also a map object with its identifier, history and stored forms.
#include "kernel/objects/MapObject.h"

class INVObject : public virtual IMapObject
{
};
using INVObjectPtr = std::shared_ptr<INVObject>;

// TNVObject: the base of the definition tables. It gives the stored forms
// around the table's own part of content (its NV data): the record, the
// stream form, the XML element "nv-object" and the information text; a table
// class supplies the four NV-data operations, its XML children, Clear and
// Assign (which must copy the whole content: a failed load restores the
// object through it).
class TNVObject : public TMapObject, public virtual INVObject
{
public:
    // The Dyn data: 246 and the NV data when the table has content, then 254.
    void LoadFromDataDyn(IStream& Data) override;
    void SaveToDataDyn(IStream& Data) override;
    // A failed load leaves the object as it was before the call.
    bool LoadFromData(const TGrfFileRec& Rec, QString& LogText) override;
    // Never raises; a failure is logged and leaves Rec.Data empty.
    void SaveToData(TGrfFileRec& Rec) override;
    // Identifier, history, the current version, then the Dyn data. A failed
    // load leaves the object as it was before the call.
    bool LoadFromStream(IStream& Data, QString& LogText) override;
    void SaveToStream(IStream& Data) override;
    // The element "nv-object"; reading logs its errors and never raises.
    void LoadFromXML(const IXmlNodePtr& ObjNode) override;
    IXmlNodePtr SaveToXML() override;
    void Info(QStringList& Info, bool HeadInfo) override;

    // The table's own part: nothing in the base.
    virtual void SaveNVData(IStream&) {}
    virtual void LoadNVData(IStream&) {}
    virtual void InfoNVData(QStringList&) {}
    virtual bool ExistNVData() { return false; }

    // The smallest stream form of an NV object: identifier, history, version
    // and the end mark.
    static constexpr int MinStreamSize = 11 + 24 + 2 + 1;

private:
    // Runs Load on a copy of this object and takes the copy's content only
    // when it succeeds.
    template <typename LoadFn>
    bool LoadAtomically(LoadFn&& Load);
};
