// The XML form "grf-object" of graphic objects: the element's attributes,
// the head (identifier, history, expiry, application values), the sections
// of the Dyn data and the generic display and attribute forms the object
// classes use. Captions and descriptions are for a reader and are ignored on
// reading.
#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Records.h"
#include "kernel/base/Variants.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/objects/ObjectFactory.h"

namespace {

// Shared by writer and reader: SaveToXML names the element with it and LoadFromXML refuses an
// element with another name.
const QString GrfObjectNodeName = QStringLiteral("grf-object");

QString LocalTimeText(TDateTime Value) { return DateTimeToStr(Value); }

// "1.4", "1.4.7" give 1.4; a missing text gives 0.0.
TVersion VersionOf(const QString& Text)
{
    TVersion V;
    StrToVersion(Text, V);
    return V;
}

// Used just for the readable description of a label's rotation. The stored rotation does not
// depend on the user's setting, so a file reads the same under another angle format.
TMapAngleFormat UserAngleFormat()
{
    const ICfgMgrPtr Cfg = Map ? Map->GetCfg() : nullptr;
    return Cfg ? Cfg->GetAngleFormat() : afDeg;
}

// Serves both the object's own identifier and the entries of its history. The four child names
// must match those in ReadIdtChildren; the two descriptions are for the reader alone, and callers
// pass an empty string where they have none.
void WriteIdtChildren(const IXmlNodePtr& Node, const TGrfIdt& Idt, const QString& KindDescription,
                      const QString& LevelDescription)
{
    Node->WriteInteger(QStringLiteral("kind"), Idt.Kind, QStringLiteral("druh"), KindDescription);
    Node->WriteInteger(QStringLiteral("level"), Idt.Level, QStringLiteral("vrstva"), LevelDescription);
    Node->WriteInteger(QStringLiteral("specif"), Idt.Specif, QStringLiteral("specifikace"));
    Node->WriteInteger(QStringLiteral("number"), Idt.Number, QStringLiteral("číslo"));
}

// A missing child reads as 0. The casts narrow the numbers to the widths of the identifier: 8 bits
// for the kind, 16 for the level, 32 for the other two.
TGrfIdt ReadIdtChildren(const IXmlNodePtr& Node)
{
    return TGrfIdt::Make(uint8_t(Node->ReadInteger(QStringLiteral("kind"), 0, 0)),
                         uint16_t(Node->ReadInteger(QStringLiteral("level"), 0, 0)),
                         int32_t(Node->ReadInteger(QStringLiteral("specif"), 0, 0)),
                         int32_t(Node->ReadInteger(QStringLiteral("number"), 0, 0)));
}

// The element an attribute of Def goes into under Parent: its group element
// (made on first use when Create) or Parent itself.
IXmlNodePtr AttrParent(const IXmlNodePtr& Parent, const TGrfAttrDef& Def, bool Create)
{
    // A null Parent is passed straight back. The loaders rely on this: a missing "display" or
    // "description" element comes out as null and the attribute is skipped.
    if (Def.AttrGroup == agNone || !Parent)
        return Parent;
    const QString Name = GrfAttrGroupName(Def.AttrGroup);
    if (IXmlNodePtr Group = Parent->Find(Name))
        return Group;
    // Writers pass true and get the group made once; later attributes of the group find it above.
    // Readers pass false, so reading never adds elements to the document.
    return Create ? Parent->Write(Name, QVariant(), GrfAttrGroupCaption(Def.AttrGroup)) : nullptr;
}

} // namespace

// ---- the element -----------------------------------------------------------------------

IXmlNodePtr TGrfObject::SaveToXML()
{
    // Made outside the try block, so a node is returned even when writing fails. It then holds
    // what was written up to the exception, and the failure is visible only in the log.
    IXmlNodePtr Node = TXmlNode::Create(GrfObjectNodeName);
    try {
        Node->SetCaption(QStringLiteral("Grafický objekt"));
        WriteXmlHead(Node);
        // LoadFromXML checks this attribute before it reads the content. Without it the version
        // would read as 0.0 and just the head hook would take effect.
        Node->WriteAttribute(QStringLiteral("xml-version"), CurrentObjectVersion.ToString());

        // The version written is the current one, not the object's own FVersion, since the content
        // is written in the current form. An object loaded with an older version is therefore
        // saved with the current number.
        Node->WriteStr(QStringLiteral("version"), CurrentObjectVersion.ToString(), QStringLiteral("verze"));
        IXmlNodePtr Idt = Node->Write(QStringLiteral("idt"), QVariant(), QStringLiteral("identifikátor"),
                                      GetObjectName());
        WriteIdtChildren(Idt, GetIdt(), QString(), LevelDescription());
        // Written from the object's geometry for those who use the file; LoadFromXML has no step
        // of its own that takes the extent back.
        XmlWriteRect(Node, QStringLiteral("rect"), Rect(0), QStringLiteral("meze"));

        const ISysAdminMgrPtr SysAdmin = Map ? Map->GetSysAdmin() : nullptr;
        // Gives only the descriptions next to the user numbers. Without the administration service
        // they are empty, and the numbers, which are what LoadFromXML reads, are still complete.
        const auto UserName = [&SysAdmin](uint32_t User) {
            return SysAdmin ? SysAdmin->GetUserName(User) : QString();
        };
        // Each time is stored as ISO text, which IsoToDateTime reads back, and repeated as a
        // display text in the description. Only the ISO value matters on reading.
        IXmlNodePtr History = Node->Write(QStringLiteral("history"), QVariant(), QStringLiteral("historie"));
        History->WriteStr(QStringLiteral("created"), DateTimeToIso(FHistory.CreationTime), QStringLiteral("založeno"),
                          LocalTimeText(FHistory.CreationTime));
        History->WriteInteger(QStringLiteral("create-user"), FHistory.CreationUser, QStringLiteral("založil"),
                              UserName(FHistory.CreationUser));
        History->WriteStr(QStringLiteral("updated"), DateTimeToIso(FHistory.UpdateTime),
                          QStringLiteral("aktualizováno"), LocalTimeText(FHistory.UpdateTime));
        History->WriteInteger(QStringLiteral("update-user"), FHistory.UpdateUser, QStringLiteral("aktualizoval"),
                              UserName(FHistory.UpdateUser));
        // Written for each object, also for one that never expires, so that reading gives back the
        // same value and does not depend on what Clear sets.
        Node->WriteStr(QStringLiteral("expire-time"), DateTimeToIso(FExpireTime),
                       QStringLiteral("doba vypršení platnosti"), LocalTimeText(FExpireTime));
        Node->WriteInteger(QStringLiteral("store-1"), FStore1, QStringLiteral("rezerva 1"));
        Node->WriteInteger(QStringLiteral("store-2"), FStore2, QStringLiteral("rezerva 2"));
        SaveToXMLDyn(Node);
    } catch (const std::exception& E) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in SaveToXml (druh: %s; text: %s)"),
                        {ClassName(), GrfKindNames[GetKind()], QString::fromUtf8(E.what())});
    }
    return Node;
}

QString TGrfObject::LevelDescription() const
{
    const IGRFCachePtr Cache = Map ? Map->GetGRFCache() : nullptr;
    if (!Cache)
        return QString();
    const auto Levels =
        std::dynamic_pointer_cast<IObjLevels>(Cache->CreateDefinition(GetLayerType(), GetTable(), 128, 0, 0, false));
    return Levels ? Levels->GetLevelShortName(GetLevel(), QStringLiteral("???"), false) : QStringLiteral("???");
}

void TGrfObject::LoadFromXML(const IXmlNodePtr& ObjNode)
{
    // Clears before anything is checked, so no old values mix with the new ones. A null or wrongly
    // named element therefore leaves a cleared object and a log line, not the former content.
    Clear();
    try {
        if (!ObjNode || ObjNode->Name() != GrfObjectNodeName)
            throw EObjectReadError(QStringLiteral("uncorrect node name"));
        // A missing attribute gives an empty text and so version 0.0, which the check of the major
        // number below turns away.
        const TVersion XmlVersion =
            VersionOf(ObjNode->ReadAttribute(QStringLiteral("xml-version"), QString()).toString());
        ReadXmlHead(ObjNode);
        // Only major version 1 is read, with any minor: "1.4" goes on, "2.0" and "0.0" stop here
        // without an error. ReadXmlHead has already run by then, so its values are kept.
        if (XmlVersion.Major != 1)
            return;
        SetVersion(VersionOf(ObjNode->ReadStr(QStringLiteral("version"), 0, QStringLiteral("0.0"))));
        // A missing "idt" leaves the identifier as it was after Clear and ReadXmlHead, whereas an
        // "idt" without children sets all four parts to 0.
        if (const IXmlNodePtr Idt = ObjNode->Find(QStringLiteral("idt")))
            SetIdt(ReadIdtChildren(Idt));
        if (const IXmlNodePtr History = ObjNode->Find(QStringLiteral("history"))) {
            // A missing time reads as empty text, which is 0.
            FHistory.CreationTime = IsoToDateTime(History->ReadStr(QStringLiteral("created"), 0, QString()));
            FHistory.UpdateTime = IsoToDateTime(History->ReadStr(QStringLiteral("updated"), 0, QString()));
            FHistory.CreationUser = uint32_t(History->ReadInteger(QStringLiteral("create-user"), 0, 0));
            FHistory.UpdateUser = uint32_t(History->ReadInteger(QStringLiteral("update-user"), 0, 0));
        }
        // The element is looked up first because a missing one would read as time 0 and replace
        // the value the object has after Clear. The two application values below need no such
        // test, as 0 is their value when not set.
        if (ObjNode->Find(QStringLiteral("expire-time")))
            FExpireTime = IsoToDateTime(ObjNode->ReadStr(QStringLiteral("expire-time"), 0, QString()));
        FStore1 = int32_t(ObjNode->ReadInteger(QStringLiteral("store-1"), 0, 0));
        FStore2 = int32_t(ObjNode->ReadInteger(QStringLiteral("store-2"), 0, 0));
        LoadFromXMLDyn(ObjNode);
    } catch (const std::exception& E) {
        // The exception ends here: fields read before it keep their new values and the rest stay
        // as Clear left them. The caller learns of it from the log alone.
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in LoadFromXML (druh: %s; text: %s)"),
                        {ClassName(), GrfKindNames[GetKind()], QString::fromUtf8(E.what())});
    }
}

// ---- the sections ------------------------------------------------------------------------

void TGrfObject::SaveToXMLDyn(const IXmlNodePtr& ObjNode)
{
    // Each section is written only if EntityExist reports it, so the absence of an element has a
    // meaning for LoadFromXMLDyn. Element names here and there must stay the same.
    if (EntityExist(dynStyles)) {
        IXmlNodePtr Styles = ObjNode->Write(QStringLiteral("styles"), QVariant(), QStringLiteral("styly"));
        for (const TGrfStyle& S : FStyles) {
            IXmlNodePtr Style = Styles->Write(QStringLiteral("style"), QVariant(),
                                              QStringLiteral("styl ") + QString::number(S.Theme));
            Style->WriteInteger(QStringLiteral("theme"), S.Theme, QStringLiteral("téma"));
            Style->WriteStr(QStringLiteral("style"), S.Style);
        }
    }
    // Display and description go through methods of their own, which lets an object class write
    // its attributes in its own way. Both get the object's node and add their element to it.
    if (EntityExist(dynDisplay))
        SaveDisplayXML(ObjNode);
    if (EntityExist(dynDescription))
        SaveDescriptionXML(ObjNode);
    if (EntityExist(dynLabels)) {
        const TMapAngleFormat AngleFormat = UserAngleFormat();
        // Labels go directly under the object's element, without a common parent. The reader
        // therefore counts the children named "label" instead of looking for a list.
        for (const TGrfLabel& L : FLabels) {
            IXmlNodePtr Label = ObjNode->Write(QStringLiteral("label"), QVariant(),
                                               QStringLiteral("popiska ") + QString::number(L.Theme));
            Label->WriteInteger(QStringLiteral("theme"), L.Theme, QStringLiteral("téma"));
            Label->WriteStr(QStringLiteral("move-y"), FloatToStrDot(3, L.Move.Y), QStringLiteral("posun y"));
            Label->WriteStr(QStringLiteral("move-x"), FloatToStrDot(3, L.Move.X), QStringLiteral("posun x"));
            // The value is the plain number that is read back; the description repeats it in the
            // user's angle format.
            Label->WriteStr(QStringLiteral("rotation"), FloatToStrDot(3, L.Rotation), QStringLiteral("natočení"),
                            FormatAngle(AngleFormat, 2, true, L.Rotation));
            Label->WriteStr(QStringLiteral("text"), L.Text);
            Label->WriteBoolean(QStringLiteral("show"), L.Show);
        }
    }
    if (EntityExist(dynAppData)) {
        // This section has its own handler. An exception here ends just the application data:
        // items already written stay, and the sections below are still saved.
        try {
            IXmlNodePtr Data =
                ObjNode->Write(QStringLiteral("application-data"), QVariant(), QStringLiteral("aplikační data"));
            for (const QString& Item : FAppData) {
                // The name of an item becomes the element name and the rest its text: "a=b=c"
                // gives element "a" with the text "b=c". An item without "=" gives an element with
                // its whole text as the name and an empty value.
                const qsizetype Eq = Item.indexOf(QLatin1Char('='));
                Data->WriteStr(Item.left(Eq < 0 ? Item.size() : Eq), Eq < 0 ? QString() : Item.mid(Eq + 1));
            }
        } catch (const std::exception& E) {
            WriteLogLine(mtErr, QStringLiteral("SaveAppDataXML: Neočekávaná chyba ") + QString::fromUtf8(E.what()));
        }
    }
    if (EntityExist(dynGid))
        ObjNode->WriteInteger(QStringLiteral("gid"), FGid, QStringLiteral("grafický identifikátor"));
    if (EntityExist(dynIdtHistory)) {
        IXmlNodePtr History =
            ObjNode->Write(QStringLiteral("idt-history"), QVariant(), QStringLiteral("historie identifikátoru"));
        for (qsizetype i = 0; i < FIdtHistory.size(); ++i) {
            IXmlNodePtr Idt = History->Write(QStringLiteral("idt"), QVariant(),
                                             QStringLiteral("identifikátor č. ") + QString::number(i + 1));
            // The kind name is taken from the entry itself. The level description stays empty
            // because LevelDescription works only for the object's present level and table, which
            // need not be those of an old identifier.
            WriteIdtChildren(Idt, FIdtHistory[i], GrfKindNames[FIdtHistory[i].Kind], QString());
        }
    }
    if (EntityExist(dynCrossOut)) {
        IXmlNodePtr Cross = ObjNode->Write(QStringLiteral("cross-out"), QVariant(), QStringLiteral("přeškrtnutí"));
        // The number is written as it is; only the name depends on the range check, so an unknown
        // kind gets an empty description.
        Cross->WriteInteger(QStringLiteral("kind"), FCrossOut.Kind, QStringLiteral("přeškrtnutí"),
                            FCrossOut.Kind <= ckDoubleCross ? CrossKindNames[FCrossOut.Kind] : QString());
        Cross->WriteStr(QStringLiteral("line-width"), MapSizeAttrValue(FCrossOut.LineWidth).toString(), QStringLiteral("tloušťka pera"));
        Cross->WriteInteger(QStringLiteral("line-color"), FCrossOut.LineColor, QStringLiteral("barva pera"));
        Cross->WriteInteger(QStringLiteral("line-opacity"), FCrossOut.LineOpacity, QStringLiteral("krytí pera"));
    }
}

void TGrfObject::LoadFromXMLDyn(const IXmlNodePtr& ObjNode)
{
    // These two run whether their elements exist or not; LoadDisplayXML then resets the display.
    // Each section below is replaced only if its element is found, and otherwise keeps what the
    // object has.
    LoadDisplayXML(ObjNode);
    LoadDescriptionXML(ObjNode);
    if (const IXmlNodePtr Cross = ObjNode->Find(QStringLiteral("cross-out"))) {
        const qint64 Kind = Cross->ReadInteger(QStringLiteral("kind"), 0, ckNone);
        // The range is checked on the 64-bit number before the cast, so a large value cannot be
        // cut down to one that looks valid. Anything outside ckNone to ckDoubleCross becomes
        // ckNone.
        FCrossOut.Kind = Kind >= ckNone && Kind <= ckDoubleCross ? TCrossKind(Kind) : ckNone;
        // The width is text that needs converting, so its presence is tested first and the default
        // size taken directly. Colour and opacity are plain numbers and can take their defaults
        // through the read call.
        FCrossOut.LineWidth = Cross->Find(QStringLiteral("line-width"))
                                  ? MapSizeFromAttr(Cross->ReadStr(QStringLiteral("line-width"), 0, QString()))
                                  : DefaultCrossOut.LineWidth;
        FCrossOut.LineColor =
            TPaletteColor(Cross->ReadInteger(QStringLiteral("line-color"), 0, DefaultCrossOut.LineColor));
        FCrossOut.LineOpacity =
            TOpacity(Cross->ReadInteger(QStringLiteral("line-opacity"), 0, DefaultCrossOut.LineOpacity));
    }
    const int LabelCount = ObjNode->NameCount(QStringLiteral("label"));
    // With no label element the present labels are kept; with at least one, the whole list is
    // replaced.
    if (LabelCount > 0) {
        FLabels.clear();
        for (int i = 0; i < LabelCount; ++i) {
            const IXmlNodePtr Node = ObjNode->Find(QStringLiteral("label"), i);
            // Starts from the empty label so that fields not read here have defined values. A
            // missing theme reads as 0, missing shifts and rotation fall back to 0, and a label
            // without "show" is shown.
            TGrfLabel L = EmptyGrfLabel;
            L.Theme = int32_t(Node->ReadInteger(QStringLiteral("theme"), 0, 0));
            L.Move.Y = StrToFloatDefDot(Node->ReadStr(QStringLiteral("move-y"), 0, QString()), 0);
            L.Move.X = StrToFloatDefDot(Node->ReadStr(QStringLiteral("move-x"), 0, QString()), 0);
            L.Rotation = float(StrToFloatDefDot(Node->ReadStr(QStringLiteral("rotation"), 0, QString()), 0));
            L.Text = Node->ReadStr(QStringLiteral("text"), 0, QString());
            L.Show = Node->ReadBoolean(QStringLiteral("show"), 0, true);
            // PutLabel restores the order by theme whatever the order in the file. Of two labels
            // with the same theme, the later one replaces the earlier.
            PutLabel(L);
        }
    }
    if (const IXmlNodePtr Data = ObjNode->Find(QStringLiteral("application-data"))) {
        FAppData.clear();
        for (int i = 0; i < Data->ChildCount(); ++i) {
            const IXmlNodePtr Item = Data->GetChildNodes(i);
            // Joins the element name and text back into the stored form. "=" is always added, so
            // an item saved without one, such as "a", returns as "a=". Names are not checked here
            // as they are in SetAppData, and repeated ones are all kept.
            FAppData.append(Item->Name() + QLatin1Char('=') + VarToStr(Item->Value()));
        }
    }
    // A missing element must not reset the identifier to 0, hence the test before reading.
    if (ObjNode->Find(QStringLiteral("gid")))
        FGid = ObjNode->ReadInteger(QStringLiteral("gid"), 0, 0);
    if (const IXmlNodePtr History = ObjNode->Find(QStringLiteral("idt-history"))) {
        FIdtHistory.clear();
        const int Count = History->NameCount(QStringLiteral("idt"));
        // Appends directly, not through AddIdtHistory, so the history comes back in file order
        // with any repeated entries, and GetLastIdt returns the last one in the file.
        for (int i = 0; i < Count; ++i)
            FIdtHistory.append(ReadIdtChildren(History->Find(QStringLiteral("idt"), i)));
    }
    if (const IXmlNodePtr Styles = ObjNode->Find(QStringLiteral("styles"))) {
        FStyles.clear();
        const int Count = Styles->NameCount(QStringLiteral("style"));
        for (int i = 0; i < Count; ++i) {
            const IXmlNodePtr Style = Styles->Find(QStringLiteral("style"), i);
            // Each style goes in through SetStyle after the list has been cleared, so the method
            // that stores styles for a theme also decides on repeated themes.
            SetStyle(int32_t(Style->ReadInteger(QStringLiteral("theme"), 0, 0)),
                     Style->ReadStr(QStringLiteral("style"), 0, QString()));
        }
    }
}

// ---- display and attributes ---------------------------------------------------------------

void TGrfObject::SaveDisplayXML(const IXmlNodePtr& ObjNode)
{
    // The element is made even if no attribute follows, so an empty "display" can appear.
    IXmlNodePtr Display = ObjNode->Write(QStringLiteral("display"), QVariant(), QStringLiteral("atributy"));
    for (const TGrfAttr& A : GetAttrValues()) {
        const TGrfAttrDef& Def = GrfAttrDef(A.Kind);
        // Attributes of other families are left out here; SaveAttributesXML is the form that
        // writes them all. A grouped attribute goes into its group element inside "display".
        if (Def.AttrFamily == afDisplay)
            AttrParent(Display, Def, true)->Write(Def.Name, A.Value, Def.Caption);
    }
}

void TGrfObject::LoadDisplayXML(const IXmlNodePtr& ObjNode)
{
    // Runs before the element is looked up, so an object without "display" ends with the cleared
    // display and not with its former one.
    ClearDisplay();
    const IXmlNodePtr Display = ObjNode->Find(QStringLiteral("display"));
    if (!Display)
        return;
    const TGrfAttrKinds Kinds = GetAttrKinds();
    for (int k = 0; k < GrfAttrKindCount; ++k) {
        const auto Kind = TGrfAttrKind(k);
        const TGrfAttrDef& Def = GrfAttrDef(Kind);
        // Both tests are needed: the object must have the attribute, and it must belong to the
        // display family. Other attributes found in the file are ignored.
        if (!Kinds.Contains(Kind) || Def.AttrFamily != afDisplay)
            continue;
        const IXmlNodePtr Parent = AttrParent(Display, Def, false);
        // The default is the attribute's present value, which ClearDisplay has just set, so a
        // missing element changes nothing. With the group element itself missing, the attribute is
        // not touched at all.
        if (Parent)
            SetAttributeByKind(Kind, Parent->Read(Def.Name, 0, GetAttributeByKind(Kind)));
    }
}

void TGrfObject::SaveAttributesXML(const IXmlNodePtr& ObjNode)
{
    // Both elements are made first, so they stand in this order and exist even when empty.
    IXmlNodePtr Display = ObjNode->Write(QStringLiteral("display"), QVariant(), QStringLiteral("atributy"));
    IXmlNodePtr Description =
        ObjNode->Write(QStringLiteral("description"), QVariant(), QStringLiteral("grafický popis"));
    // Families without an element of their own follow the attribute before
    // them; the first one goes under "display".
    IXmlNodePtr Current = Display;
    for (const TGrfAttr& A : GetAttrValues()) {
        const TGrfAttrDef& Def = GrfAttrDef(A.Kind);
        // Current carries over from one attribute to the next. For the families display, other,
        // description, other the places are "display", "display", "description", "description".
        // The order of GetAttrValues thus decides where an attribute without an element of its own
        // goes.
        if (Def.AttrFamily == afStyle || Def.AttrFamily == afDisplay)
            Current = Display;
        else if (Def.AttrFamily == afDescription)
            Current = Description;
        AttrParent(Current, Def, true)->Write(Def.Name, A.Value, Def.Caption);
    }
}

void TGrfObject::LoadAttributesXML(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Display = ObjNode->Find(QStringLiteral("display"));
    const IXmlNodePtr Description = ObjNode->Find(QStringLiteral("description"));
    // A fresh object of the same kind supplies the defaults. Empty owns it and must live until the
    // loop ends, because EmptyGrf is only a plain pointer into it.
    const IMapObjectPtr Empty = CreateMapObjectByKind(GetKind());
    auto* EmptyGrf = dynamic_cast<TGrfObject*>(Empty.get());
    IXmlNodePtr Current = Display;
    const TGrfAttrKinds Kinds = GetAttrKinds();
    // Goes through the kinds in numeric order and repeats the choice of Current made in
    // SaveAttributesXML. Attributes that follow their predecessor are found again only if
    // GetAttrValues gives the kinds in this same order there. Kinds the object lacks are skipped
    // before they can move Current.
    for (int k = 0; k < GrfAttrKindCount; ++k) {
        const auto Kind = TGrfAttrKind(k);
        if (!Kinds.Contains(Kind))
            continue;
        const TGrfAttrDef& Def = GrfAttrDef(Kind);
        if (Def.AttrFamily == afStyle || Def.AttrFamily == afDisplay)
            Current = Display;
        else if (Def.AttrFamily == afDescription)
            Current = Description;
        // An attribute whose element is missing takes the empty object's
        // value; one whose place (element or group) is missing is left.
        const IXmlNodePtr Parent = AttrParent(Current, Def, false);
        if (!Parent)
            continue;
        // Unlike LoadDisplayXML, nothing is cleared beforehand, so the present value could be an
        // old one; the empty object's value is used instead. The present value serves only when no
        // TGrfObject could be made for this kind.
        const QVariant Default = EmptyGrf ? EmptyGrf->GetAttributeByKind(Kind) : GetAttributeByKind(Kind);
        SetAttributeByKind(Kind, Parent->Read(Def.Name, 0, Default));
    }
}
