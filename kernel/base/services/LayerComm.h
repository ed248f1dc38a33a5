#pragma once
// One map layer and the layer kinds whose code lists and names other folders read
// (the administrative areas in LayerBackground.h).
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/NotBuilt.h"
#include "kernel/base/PileVerticesCfg.h"
#include "kernel/base/DisplayTypes.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/SnapTypes.h"
#include "kernel/base/UserRecords.h"
#include "kernel/base/services/LayerConfig.h"

#include <QString>
#include <QStringList>
#include <memory>

class IRightsReg;
class IHighLightedCfg;
class IGrfObject;
class IMapObject;
class IMapCanvas;
class IMapObjects;
struct TRoadLap;
struct TRoadLapInfo;
struct TRoadRec;
struct TRoadLapRec;
struct TJunctionRec;
enum TRoadLengthType : uint8_t;
class IStreetLapFile;
class IStreetFile;
class ICrossingFile;
struct TStreetLapRec;
struct TCrossingRec;
struct TStreetRec;
class ILayerStnCfg;
class ILayerRdnCfg;
class IXmlDocument;

// One map layer. Every operation has a harmless default, so that a layer
// kind overrides only what it supports.
class ILayerComm
{
public:
    virtual ~ILayerComm() = default;
    // The name the layer shows for its object of that identifier; empty from
    // a layer without names of its own (the identifier's text is shown).
    virtual QString ObjectName(const TGrfIdt&) { return QString(); }
    // The layer's configuration; null from a layer that keeps none.
    virtual ILayerConfigPtr Cfg() { return nullptr; }
    virtual void SetCfg(const ILayerConfigPtr& Value) { (void)Value; }
    virtual TLayerType GetLayerType() { return ltNone; }
    virtual QString GetLayerTypeCaption() { return LayerTypeCaptions[GetLayerType()]; }
    virtual QString GetLayerTypeSign() { return LayerTypeSigns[GetLayerType()]; }
    // Start and end of the layer's work after the login.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Draws the layer's objects for window WinID; lrAbort when the user
    // aborted. A layer with nothing to draw draws nothing.
    virtual TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
    {
        (void)Target, (void)WinID, (void)MapCanvas;
        return lrOK;
    }
    // Draws the layer into the small overview map.
    virtual TReadResult Preview(IMapCanvas& MapCanvas)
    {
        (void)MapCanvas;
        KARBO_NOT_BUILT("the layers' drawing into the overview map");
        return lrOK;
    }
    // Adds the layer's objects within Rect of window WinID to Objects.
    virtual TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
    {
        (void)WinID, (void)MapCanvas, (void)Rect, (void)Objects;
        return lrOK;
    }
    // Adds the layer's objects whose texts match Text to Objects.
    virtual TReadResult FindText(const QString& Text, IMapObjects& Objects)
    {
        (void)Text, (void)Objects;
        return lrOK;
    }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
    // Lines about the object for the object information.
    virtual void ObjectInfo(const std::shared_ptr<IGrfObject>& GrfObj, QStringList& Info)
    {
        (void)GrfObj, (void)Info;
    }
    // The name of an object for messages; the layer base answers the text
    // of its identifier, these bodies (for test doubles) an empty text.
    virtual QString ObjectName(const IMapObject& MapObject)
    {
        (void)MapObject;
        return QString();
    }
    virtual QString ObjectName(const QString& TableName, const TGrfIdt& aIdt)
    {
        (void)TableName, (void)aIdt;
        return QString();
    }
    // The layer's object of that identifier; null when it has none.
    virtual std::shared_ptr<IGrfObject> GetObject(const TGrfIdt& Idt)
    {
        (void)Idt;
        return nullptr;
    }
    // Whether what a snap or a pick found may be identified in window WinID.
    virtual bool IsIdent(TWinID WinID, const TSnapInfo& Info)
    {
        (void)Info;
        const ILayerConfigPtr cfg = Cfg();
        return cfg && cfg->GetIdent(WinID);
    }
    // The colours in which the layer draws the table TableName; empty from a
    // layer without palettes, and whenever the table cannot be read.
    virtual TPalette DrawPalette(const QString& TableName) { return (void)TableName, TPalette(); }
    virtual QString DataFileInfo() { return QString(); }
    // Whether the tables the layer's browser and lists read exist: on a fresh
    // installation, before its data are imported, they do not, and the
    // commands that read them are disabled with that reason.
    virtual bool HasData() { return true; }
    // Lets the user pick one of the layer's objects; False with GrfObj null
    // when the layer offers no browser or nothing was picked.
    virtual bool Browser(std::shared_ptr<IGrfObject>& GrfObj)
    {
        GrfObj.reset();
        return false;
    }
};

// The length of a street counted over its sections: those in the inventory
// length, those in the stationing, all of them, or all in the map plane.
enum TStreetLengthType { slInventory, slStationing, slTotal, slMap };

// What names a crossing: its own name, the streets meeting there, or both.
enum TCrossingNameCompound { cncName, cncStreets, cncBoth };

// A street section or crossing area that an object passes through: the
// section's street and key (a crossing area: Crossing1 0, Crossing2 the
// crossing), the area's graphic row, the share of the object in it and its
// stationing along the section.
struct TLapTopo
{
    int32_t StreetNumber = 0;
    TStreetLap Lap;
    int64_t LapGID = 0;
    double Size = 0;
    double Stationing = 0;

    friend bool operator==(const TLapTopo&, const TLapTopo&) = default;
};
using TLapsTopo = QList<TLapTopo>;

// The street-network layer: its tables, names, records, searches, selections
// and dialogs; its code lists as name=caption lines (bit=caption for the bit
// lists). Operations that the running layer has not built yet answer empty.
class ILayerStn : public virtual ILayerComm
{
public:
    // The layer's configuration; null before the layer manager gave it one.
    virtual std::shared_ptr<ILayerStnCfg> GetCfg() { return nullptr; }
    // How many sections and streets the logged-in user has selected.
    virtual int GetSelectStreetLapCount()
    {
        KARBO_NOT_BUILT("the street-network selections");
        return 0;
    }
    virtual int GetSelectStreetCount()
    {
        KARBO_NOT_BUILT("the street-network selections");
        return 0;
    }
    // Whether the network's tables exist: the pile of the drawing, the
    // localisation areas, the sections and the crossings (the object and
    // street tables below).
    virtual bool ExistsPileFile() { return false; }
    virtual bool ExistsLocationFile() { return false; }
    virtual bool ExistsStreetLapFile() { return false; }
    virtual bool ExistsCrossingFile() { return false; }
    // When the object, street and section tables last changed; 0 when the
    // server cannot tell.
    virtual TDateTime ObjFileTime() { return 0; }
    virtual TDateTime StreetFileTime() { return 0; }
    virtual TDateTime StreetLapFileTime() { return 0; }
    // The colours of the network's object table; empty without its palette.
    virtual TPalette GetDrawPalette() { return {}; }
    // The name of the section's street; Default for an unknown section.
    virtual QString StreetName(const TStreetLap& Lap, const QString& Default)
    {
        (void)Lap;
        KARBO_NOT_BUILT("the street-network names");
        return Default;
    }
    // The street names that Pattern finds (the street table's name search).
    virtual void FindStreetNames(const QString& Pattern, TMatchMode FindMode, bool PositiveOnly, bool WithNumbers,
                                 QStringList& Names)
    {
        (void)Pattern, (void)FindMode, (void)PositiveOnly, (void)WithNumbers;
        KARBO_NOT_BUILT("the street-network names");
        Names.clear();
    }
    // The same as a new document "street-list" of "street" elements; null
    // while not built.
    virtual std::shared_ptr<IXmlDocument> FindStreetNames(const QString& Pattern, TMatchMode FindMode, bool IgnoreNN)
    {
        (void)Pattern, (void)FindMode, (void)IgnoreNN;
        KARBO_NOT_BUILT("the street-network names");
        return nullptr;
    }
    // The street's record; false (Rec emptied) for an unknown street.
    virtual bool StreetRec(int32_t StreetNumber, TStreetRec& Rec)
    {
        (void)StreetNumber, (void)Rec;
        KARBO_NOT_BUILT("the street-network records");
        return false;
    }
    // Hands every street record that meets Filter to Proc; false when the
    // table cannot be read.
    virtual bool ReadStreet(TProgressMode Progress, const QString& ProgressCaption, const TRecReadProc& Proc,
                            const QString& Filter)
    {
        (void)Progress, (void)ProgressCaption, (void)Proc, (void)Filter;
        KARBO_NOT_BUILT("the street-network records");
        return false;
    }
    // The number of the street of that name; false when there is none.
    virtual bool SearchStreetNumber(const QString& aStreetName, int32_t& aStreetNumber)
    {
        (void)aStreetName, (void)aStreetNumber;
        KARBO_NOT_BUILT("the street-network names");
        return false;
    }
    // The street of the section; 0 for an unknown section.
    virtual int32_t StreetNumber(const TStreetLap& Lap)
    {
        (void)Lap;
        KARBO_NOT_BUILT("the street-network records");
        return 0;
    }
    // The street sections of a road lap, and their summed length.
    virtual void RoadLapLaps(const TRoadLap& RoadLap, TStreetLapsInfo& Laps)
    {
        (void)RoadLap;
        KARBO_NOT_BUILT("the street-network records");
        Laps.clear();
    }
    virtual double RoadLapLength(const TRoadLap& RoadLap, TStreetLengthType LengthType)
    {
        (void)RoadLap, (void)LengthType;
        KARBO_NOT_BUILT("the street-network records");
        return 0;
    }
    virtual bool StreetLapExists(const TStreetLap& Lap)
    {
        (void)Lap;
        KARBO_NOT_BUILT("the street-network records");
        return false;
    }
    virtual bool CrossingExists(int32_t Crossing)
    {
        (void)Crossing;
        KARBO_NOT_BUILT("the street-network records");
        return false;
    }
    virtual QString GetNameBuildingType(int32_t Code) { return CodeListName(BuildingTypeList(), Code); }
    // The street's line built from its sections' lines; false with Obj null
    // for a street without sections.
    virtual bool StreetObj(int32_t StreetNumber, std::shared_ptr<IGrfObject>& Obj)
    {
        (void)StreetNumber;
        KARBO_NOT_BUILT("the street-network objects");
        Obj.reset();
        return false;
    }
    // The section or crossing nearest to Coord or Obj within Dist; false
    // when none lies so near.
    virtual bool NearStreetLap(const TMapCoordF& Coord, double Dist, TStreetLapInfo& Info)
    {
        (void)Coord, (void)Dist, (void)Info;
        KARBO_NOT_BUILT("the street-network searches");
        return false;
    }
    virtual bool NearStreetLapObj(const std::shared_ptr<IGrfObject>& Obj, double Dist, TStreetLapInfo& Info)
    {
        (void)Obj, (void)Dist, (void)Info;
        KARBO_NOT_BUILT("the street-network searches");
        return false;
    }
    virtual bool NearCrossing(const TMapCoordF& Coord, double Dist, TStreetLapInfo& Info)
    {
        (void)Coord, (void)Dist, (void)Info;
        KARBO_NOT_BUILT("the street-network searches");
        return false;
    }
    // The section's stored line object as it is, without joining its lines.
    virtual bool StreetLapObject(const TStreetLap& Lap, std::shared_ptr<IGrfObject>& Obj)
    {
        (void)Lap;
        KARBO_NOT_BUILT("the street-network objects");
        Obj.reset();
        return false;
    }
    // The section (with Crossings also the crossing) whose localisation area
    // holds Obj; false when none does.
    virtual bool FindLocation(const std::shared_ptr<IGrfObject>& Obj, bool Crossings, TStreetLapInfo& Info)
    {
        (void)Obj, (void)Crossings, (void)Info;
        KARBO_NOT_BUILT("the street-network searches");
        return false;
    }
    // Every localisation area that Obj passes through.
    virtual void FindTopo(const std::shared_ptr<IGrfObject>& Obj, bool Crossings, TLapsTopo& Topo)
    {
        (void)Obj, (void)Crossings;
        KARBO_NOT_BUILT("the street-network searches");
        Topo.clear();
    }
    // The localisation area of that identifier; false with Obj null.
    virtual bool LocationObject(const TGrfIdt& Idt, std::shared_ptr<IGrfObject>& Obj)
    {
        (void)Idt;
        KARBO_NOT_BUILT("the street-network searches");
        Obj.reset();
        return false;
    }
    // The find dialogs, browsers and selection-by operations of streets,
    // sections and crossings.
    virtual void FindStreets() { KARBO_NOT_BUILT("the street-network browsers"); }
    virtual void FindStreetLaps() { KARBO_NOT_BUILT("the street-network browsers"); }
    virtual void FindCrossings() { KARBO_NOT_BUILT("the street-network browsers"); }
    virtual void BrwStreet() { KARBO_NOT_BUILT("the street-network browsers"); }
    virtual void BrwStreetLap() { KARBO_NOT_BUILT("the street-network browsers"); }
    virtual void BrwCrossing() { KARBO_NOT_BUILT("the street-network browsers"); }
    // The logged-in user's selection of one section, crossing or street.
    virtual void StreetLapSelect(const TStreetLap& Lap)
    {
        (void)Lap;
        KARBO_NOT_BUILT("the street-network selections");
    }
    virtual void StreetLapDeselect(const TStreetLap& Lap)
    {
        (void)Lap;
        KARBO_NOT_BUILT("the street-network selections");
    }
    virtual bool StreetLapIsSelected(const TStreetLap& Lap)
    {
        (void)Lap;
        KARBO_NOT_BUILT("the street-network selections");
        return false;
    }
    virtual void CrossingSelect(int32_t Crossing)
    {
        (void)Crossing;
        KARBO_NOT_BUILT("the street-network selections");
    }
    virtual void CrossingDeselect(int32_t Crossing)
    {
        (void)Crossing;
        KARBO_NOT_BUILT("the street-network selections");
    }
    virtual bool CrossingIsSelected(int32_t Crossing)
    {
        (void)Crossing;
        KARBO_NOT_BUILT("the street-network selections");
        return false;
    }
    virtual void StreetSelect(int32_t StreetNumber)
    {
        (void)StreetNumber;
        KARBO_NOT_BUILT("the street-network selections");
    }
    virtual void StreetDeselect(int32_t StreetNumber)
    {
        (void)StreetNumber;
        KARBO_NOT_BUILT("the street-network selections");
    }
    virtual bool StreetIsSelected(int32_t StreetNumber)
    {
        (void)StreetNumber;
        KARBO_NOT_BUILT("the street-network selections");
        return false;
    }
    virtual void SelectByStreet() { KARBO_NOT_BUILT("the street-network selections"); }
    virtual void SelectByStreetLap() { KARBO_NOT_BUILT("the street-network selections"); }
    virtual void SelectByCrossing() { KARBO_NOT_BUILT("the street-network selections"); }
    // The browser of the network's documents.
    virtual void DocumentsBrw() { KARBO_NOT_BUILT("the street-network documents"); }
    // The summed length of the street's sections of that kind; 0 for a
    // street without sections.
    virtual double StreetLength(int32_t StreetNumber, TStreetLengthType LengthType)
    {
        (void)StreetNumber, (void)LengthType;
        KARBO_NOT_BUILT("the street-network layer");
        return 0;
    }
    // The crossing's name in the compound asked for, read from its record
    // (an empty one, numbered Crossing, for an unknown crossing); false when
    // the crossing is unknown.
    virtual bool CrossingName(int32_t Crossing, TCrossingNameCompound Compound, QString& Name)
    {
        (void)Crossing, (void)Compound;
        KARBO_NOT_BUILT("the street-network layer");
        Name.clear();
        return false;
    }
    // The street's name; Default for an unknown number.
    virtual QString StreetName(int32_t StreetNumber, const QString& Default)
    {
        (void)StreetNumber;
        KARBO_NOT_BUILT("the street-network layer");
        return Default;
    }
    // The number of the street of that name; 0 when there is none.
    virtual int32_t StreetNumber(const QString& Name)
    {
        (void)Name;
        KARBO_NOT_BUILT("the street-network layer");
        return 0;
    }
    // Whether the layer has its object table (the network's graphic objects).
    virtual bool ExistsObjFile()
    {
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
    // Whether the network holds label objects of its own.
    virtual bool ExistsOwnLabels()
    {
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
    // Whether the layer has its street table.
    virtual bool ExistsStreetFile()
    {
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
    // The street selection started at Number; true with the choice in Number.
    virtual bool SelectStreet(int32_t& Number)
    {
        (void)Number;
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
    // The crossing selection started at Number; true with the choice in Number.
    virtual bool SelectCrossing(int32_t& Number)
    {
        (void)Number;
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
    // The network's table of street sections; null when it cannot be opened
    // (the open error shown when ShowMessages is set).
    virtual std::shared_ptr<IStreetLapFile> StreetLapFile(bool ShowMessages)
    {
        (void)ShowMessages;
        KARBO_NOT_BUILT("the street-network layer");
        return nullptr;
    }
    // The logged-in user's selections of sections, streets and crossings:
    // in-memory tables of the layouts of the network's tables, created when
    // missing; null when they cannot be opened.
    virtual std::shared_ptr<IStreetLapFile> SelectStreetLapFile(bool ShowMessages)
    {
        (void)ShowMessages;
        KARBO_NOT_BUILT("the street-network layer");
        return nullptr;
    }
    virtual std::shared_ptr<IStreetFile> SelectStreetFile(bool ShowMessages)
    {
        (void)ShowMessages;
        KARBO_NOT_BUILT("the street-network layer");
        return nullptr;
    }
    virtual std::shared_ptr<ICrossingFile> SelectCrossingFile(bool ShowMessages)
    {
        (void)ShowMessages;
        KARBO_NOT_BUILT("the street-network layer");
        return nullptr;
    }
    // The section's record dialog, to look at or, with Edit, to change (a
    // confirmed change is written); true when the user confirmed.
    virtual bool EditStreetLap(const TStreetLap& Lap, bool Edit)
    {
        (void)Lap, (void)Edit;
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
    // How many of the network's browsers and pick dialogs the layer has open.
    virtual int GetBrowserCount()
    {
        KARBO_NOT_BUILT("the street-network layer");
        return 0;
    }
    // The street browser's multiple choice, the streets of Streets marked at
    // the start; true with the chosen street numbers in Streets.
    virtual bool MultiSelectStreet(QList<int32_t>& Streets)
    {
        (void)Streets;
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
    virtual QStringList ProviderList()
    {
        KARBO_NOT_BUILT("the street-network layer");
        return {};
    }
    virtual QStringList CommunicationTypeList()
    {
        KARBO_NOT_BUILT("the street-network layer");
        return {};
    }
    virtual QStringList BuildingTypeList()
    {
        KARBO_NOT_BUILT("the street-network layer");
        return {};
    }
    virtual QStringList StreetNetTypeList()
    {
        KARBO_NOT_BUILT("the street-network layer");
        return {};
    }
    virtual QStringList AuthorityList()
    {
        KARBO_NOT_BUILT("the street-network layer");
        return {};
    }
    virtual QStringList DivisionList()
    {
        KARBO_NOT_BUILT("the street-network layer");
        return {};
    }
    // The name of a code of the code lists "Authority" and "Division";
    // "???" when the list has no such code.
    virtual QString GetNameAuthority(int32_t Code) { return CodeListName(AuthorityList(), Code); }
    virtual QString GetNameDivision(int32_t Code) { return CodeListName(DivisionList(), Code); }
    // The text of the line "code=text" of List whose code is Code; "???" when
    // there is none.
    static QString CodeListName(const QStringList& List, int32_t Code)
    {
        for (const QString& line : List) {
            const qsizetype eq = line.indexOf(u'=');
            bool ok = false;
            if (eq >= 0 && line.left(eq).trimmed().toInt(&ok) == Code && ok)
                return line.mid(eq + 1);
        }
        return QStringLiteral("???");
    }
    // The captions of the code list "StreetNetType" whose codes have their
    // bit set in CodeSet, in the list's order, Delimiter between two
    // non-empty captions; empty when no bit matches.
    virtual QString StreetNetTypeText(uint32_t CodeSet, const QString& Delimiter)
    {
        return CodeSetText(StreetNetTypeList(), CodeSet, Delimiter);
    }
    // The same over any "code=text" List. Only the codes 0 to 31 have a bit
    // of CodeSet: a line of another code never matches.
    static QString CodeSetText(const QStringList& List, uint32_t CodeSet, const QString& Delimiter)
    {
        QString text;
        for (const QString& line : List) {
            const qsizetype eq = line.indexOf(u'=');
            bool ok = false;
            const int code = eq >= 0 ? line.left(eq).trimmed().toInt(&ok) : -1;
            if (!ok || code < 0 || code > 31 || (CodeSet & (uint32_t(1) << code)) == 0)
                continue;
            const QString caption = line.mid(eq + 1);
            if (!text.isEmpty() && !caption.isEmpty())
                text += Delimiter;
            text += caption;
        }
        return text;
    }
    // The name of a section's end at the crossing: the crossing's own name,
    // else a street's name at it, else the crossing's number.
    virtual QString TailName(int32_t StreetNumber, int32_t Crossing)
    {
        (void)StreetNumber;
        KARBO_NOT_BUILT("the street-network layer");
        return QString::number(Crossing);
    }
    // The names of the section's two ends joined by " - "; WithStreet puts
    // the street's name before them and them in parentheses. Empty and
    // false for a section without a record or without a street.
    virtual bool StreetLapName(const TStreetLap& Lap, bool WithStreet, QString& Name)
    {
        (void)Lap, (void)WithStreet;
        KARBO_NOT_BUILT("the street-network layer");
        Name.clear();
        return false;
    }
    // The name of a code in the code lists "Provider", "CommunicationType"
    // and "BuildingType", Default when the list has no such code; true when
    // it has.
    virtual bool Provider(int32_t Code, const QString& Default, QString& Name)
    {
        (void)Code;
        KARBO_NOT_BUILT("the street-network layer");
        Name = Default;
        return false;
    }
    virtual bool CommunicationType(int32_t Code, const QString& Default, QString& Name)
    {
        (void)Code;
        KARBO_NOT_BUILT("the street-network layer");
        Name = Default;
        return false;
    }
    virtual bool BuildingType(int32_t Code, const QString& Default, QString& Name)
    {
        (void)Code;
        KARBO_NOT_BUILT("the street-network layer");
        Name = Default;
        return false;
    }
    // The section's line object (its elements are the section's lines);
    // false with Obj null when the section has none.
    virtual bool StreetLapObj(const TStreetLap& Lap, std::shared_ptr<IGrfObject>& Obj)
    {
        (void)Lap;
        KARBO_NOT_BUILT("the street-network layer");
        Obj.reset();
        return false;
    }
    // The documents linked to the identifier in the network's documents-link
    // table, to look at or, with Edit, to maintain.
    virtual void DocumentsEdit(const TGrfIdt& Idt, bool Edit)
    {
        (void)Idt, (void)Edit;
        KARBO_NOT_BUILT("the street-network layer");
    }
    // The network's tables of streets and of crossings; null when they
    // cannot be opened (the open error shown when ShowMessages is set).
    virtual std::shared_ptr<IStreetFile> StreetFile(bool ShowMessages)
    {
        (void)ShowMessages;
        KARBO_NOT_BUILT("the street-network layer");
        return nullptr;
    }
    virtual std::shared_ptr<ICrossingFile> CrossingFile(bool ShowMessages)
    {
        (void)ShowMessages;
        KARBO_NOT_BUILT("the street-network layer");
        return nullptr;
    }
    // The sections of the street; none for an unknown street.
    virtual void StreetLaps(int32_t StreetNumber, TStreetLapsInfo& Laps)
    {
        (void)StreetNumber;
        KARBO_NOT_BUILT("the street-network layer");
        Laps.clear();
    }
    // The sections that begin at the crossing, then those that end there.
    virtual void CrossingShoulder(int32_t Crossing, TStreetLapsInfo& Laps)
    {
        (void)Crossing;
        KARBO_NOT_BUILT("the street-network layer");
        Laps.clear();
    }
    // The crossing's point object (its origin the crossing's place); false
    // with Obj null when the crossing has none.
    virtual bool CrossingObj(int32_t Crossing, std::shared_ptr<IGrfObject>& Obj)
    {
        (void)Crossing;
        KARBO_NOT_BUILT("the street-network layer");
        Obj.reset();
        return false;
    }
    // The records of a section and of a crossing; false when there is none.
    virtual bool StreetLapRec(const TStreetLap& Lap, TStreetLapRec& Rec)
    {
        (void)Lap, (void)Rec;
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
    virtual bool CrossingRec(int32_t Crossing, TCrossingRec& Rec)
    {
        (void)Crossing, (void)Rec;
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
    // The record dialogs of a street and of a crossing, to look at or, with
    // Edit, to change (a confirmed change is written); true when confirmed.
    virtual bool EditStreet(int32_t StreetNumber, bool Edit)
    {
        (void)StreetNumber, (void)Edit;
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
    virtual bool EditCrossing(int32_t Crossing, bool Edit)
    {
        (void)Crossing, (void)Edit;
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
    // The section selection started at Lap; true with the choice in Lap.
    virtual bool SelectStreetLap(TStreetLap& Lap)
    {
        (void)Lap;
        KARBO_NOT_BUILT("the street-network layer");
        return false;
    }
};

// The road-network layer: the road browser's multiple choice, the roads of
// RoadNumbers marked at the start; true with the chosen road numbers there.
class ILayerRdn : public virtual ILayerComm
{
public:
    // The layer's configuration; null before the layer manager gave it one.
    virtual std::shared_ptr<ILayerRdnCfg> GetCfg() { return nullptr; }
    // Whether the layer has its object table "RoadNet_Obj".
    virtual bool ExistsObjFile() { return false; }
    // Whether the road, road-lap and junction tables are there.
    virtual bool ExistsRoadFile() { return false; }
    virtual bool ExistsRoadLapFile() { return false; }
    virtual bool ExistsJunctionFile() { return false; }
    // When the object, road, road-lap and junction tables last changed; 0
    // when the server cannot tell.
    virtual TDateTime ObjFileTime() { return 0; }
    virtual TDateTime RoadFileTime() { return 0; }
    virtual TDateTime RoadLapFileTime() { return 0; }
    virtual TDateTime JunctionFileTime() { return 0; }
    // The colours of the network's object table; empty without its palette.
    virtual TPalette GetDrawPalette() { return {}; }
    virtual bool MultiSelectRoad(QStringList& RoadNumbers)
    {
        (void)RoadNumbers;
        KARBO_NOT_BUILT("the road-network layer");
        return false;
    }
    // The road lap's name: the names of its two junctions, with WithRoads
    // the roads' names before them; empty for an unknown lap.
    virtual QString RoadlapName(const TRoadLap& Lap, bool WithRoads)
    {
        (void)Lap, (void)WithRoads;
        KARBO_NOT_BUILT("the road-network layer");
        return QString();
    }
    // The name of the road that crosses RoadNumber at the junction; empty
    // where the layer cannot tell.
    virtual QString TailName(const QString& RoadNumber, int32_t Junction)
    {
        (void)RoadNumber, (void)Junction;
        return QString();
    }
    // The sum of the lengths of the road's laps of the kind; 0 where the
    // layer cannot tell.
    virtual double RoadLength(const QString& RoadNumber, TRoadLengthType LengthType)
    {
        (void)RoadNumber, (void)LengthType;
        return 0;
    }
    // The objects of a whole road (one element per lap that has a line), of
    // one lap and of one junction, dressed to be shown on their own; null
    // when there is none. They never throw.
    virtual std::shared_ptr<IGrfObject> RoadObj(const QString& RoadNumber)
    {
        (void)RoadNumber;
        return nullptr;
    }
    virtual std::shared_ptr<IGrfObject> RoadlapObj(const TRoadLap& Lap)
    {
        (void)Lap;
        return nullptr;
    }
    virtual std::shared_ptr<IGrfObject> JunctionObj(int32_t Junction)
    {
        (void)Junction;
        return nullptr;
    }
    // The records of a road, a lap and a junction; false (Rec empty but for
    // its key) when there is none.
    virtual bool RoadRec(const QString& RoadNumber, TRoadRec& Rec)
    {
        (void)RoadNumber, (void)Rec;
        return false;
    }
    // A new document "road-list" with one element "road" per road found.
    virtual std::shared_ptr<IXmlDocument> FindRoadNames(const QString& Pattern, TMatchMode FindMode)
    {
        (void)Pattern, (void)FindMode;
        return nullptr;
    }
    virtual bool RoadLapExists(const TRoadLap& Lap)
    {
        (void)Lap;
        return false;
    }
    virtual bool RoadlapRec(const TRoadLap& Lap, TRoadLapRec& Rec)
    {
        (void)Lap, (void)Rec;
        return false;
    }
    // The laps of a road in road order, and the laps that start or end at a
    // junction; none where the layer cannot tell.
    virtual void RoadLaps(const QString& RoadNumber, QList<TRoadLapInfo>& Laps) { (void)RoadNumber, (void)Laps; }
    virtual void JunctionShoulder(int32_t Junction, QList<TRoadLapInfo>& Laps) { (void)Junction, (void)Laps; }
    virtual bool JunctionExists(int32_t Junction)
    {
        (void)Junction;
        return false;
    }
    virtual bool JunctionRec(int32_t Junction, TJunctionRec& Rec)
    {
        (void)Junction, (void)Rec;
        return false;
    }
    // The junction's grouped number, with WithRoads its roads after it.
    virtual QString JunctionName(int32_t Junction, bool WithRoads)
    {
        (void)Junction, (void)WithRoads;
        return QString();
    }
    // The lap nearest to a point, or to all points of a line, strictly
    // nearer than Dist; true only for a lap the lap table has.
    virtual bool NearRoadLap(const TMapCoordF& Coord, TRoadLapInfo& Info, double Dist)
    {
        (void)Coord, (void)Info, (void)Dist;
        return false;
    }
    virtual bool NearRoadLap(const TDynCoordFArray& Line, TRoadLapInfo& Info, double Dist)
    {
        (void)Line, (void)Info, (void)Dist;
        return false;
    }
    // The nearest junction (its number as the lap's second junction).
    virtual bool NearJunction(const TMapCoordF& Coord, TRoadLapInfo& Info, double Dist)
    {
        (void)Coord, (void)Info, (void)Dist;
        return false;
    }
    // A road, lap or junction picked in its browser and shown on the map.
    virtual void FindRoad() { KARBO_NOT_BUILT("the road-network layer"); }
    virtual void FindRoadLap() { KARBO_NOT_BUILT("the road-network layer"); }
    virtual void FindJunction() { KARBO_NOT_BUILT("the road-network layer"); }
    // The browsers of the three tables.
    virtual void BrwRoad() { KARBO_NOT_BUILT("the road-network layer"); }
    virtual void BrwRoadLap() { KARBO_NOT_BUILT("the road-network layer"); }
    virtual void BrwJunction() { KARBO_NOT_BUILT("the road-network layer"); }
    // One record picked, starting at the one given; true when confirmed.
    virtual bool SelectRoad(QString& RoadNumber)
    {
        (void)RoadNumber;
        return false;
    }
    virtual bool SelectRoadLap(TRoadLap& Lap)
    {
        (void)Lap;
        return false;
    }
    virtual bool SelectJunction(int32_t& Junction)
    {
        (void)Junction;
        return false;
    }
    // The record dialog, editable with Edit; true when a confirmed change
    // was written together with its graphic objects.
    virtual bool EditRoad(const QString& RoadNumber, bool Edit)
    {
        (void)RoadNumber, (void)Edit;
        return false;
    }
    virtual bool EditRoadLap(const TRoadLap& Lap, bool Edit)
    {
        (void)Lap, (void)Edit;
        return false;
    }
    virtual bool EditJunction(int32_t Junction, bool Edit)
    {
        (void)Junction, (void)Edit;
        return false;
    }
    // The network's documents store, and the documents of one object.
    virtual void DocumentsBrw() { KARBO_NOT_BUILT("the road-network layer"); }
    virtual void DocumentsEdit(const TGrfIdt& Idt, bool Edit)
    {
        (void)Idt, (void)Edit;
        KARBO_NOT_BUILT("the road-network layer");
    }
};

// One DSPS survey action: a delivery of drawing elements with its
// particulars. Rect is in thousandths of a metre; Count 0 means not counted
// yet; the dates are TDateTime days.
struct TDspsDatRec
{
    int32_t Id = 0;
    TMapRectI Rect;
    int32_t Count = 0;
    QString Ec;
    uint16_t Rok = 0;
    int32_t PorCis = 0;
    int32_t ArchCis = 0;
    QString Nazev;
    uint8_t Stav = 0;
    double DatumPrevzeti = 0;
    double DatumRealizace = 0;
    int32_t Katastr = 0;
    QString Investor;
    int32_t DruhZamereni = 0;
    QString Poznamka;
    THistoryRec Historie;
};

// The DSPS layer's settings: per window the layer, each level and level
// group and each element type drawn and identified, a style per level, a
// drawn flag per survey action, the uniform style and the import's choice of
// registry numbers. The defaults answer as a layer without configuration.
class ILayerDspCfg : public virtual ILayerConfig
{
public:
    ~ILayerDspCfg() override = default;
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override
    {
        (void)SharingName, (void)Table, (void)Cfg;
    }
    virtual bool GetTypeDraw(TPileType ElmType, TWinID WinId) { return (void)ElmType, (void)WinId, false; }
    virtual bool GetTypeIdent(TPileType ElmType, TWinID WinId) { return (void)ElmType, (void)WinId, false; }
    // Inherited through the level's groups: a hidden group hides its levels.
    virtual bool GetLevelDraw(int32_t Level, TWinID WinId) { return (void)Level, (void)WinId, false; }
    virtual bool GetLevelIdent(int32_t Level, TWinID WinId) { return (void)Level, (void)WinId, false; }
    virtual TPileAttr GetLevelStyle(uint16_t Level) { return (void)Level, TPileAttr{}; }
    virtual TMapScaleRange GetScaleRange() { return {}; }
    virtual TPileVerticesCfg GetVertices() { return {}; }
    // False for an action the configuration does not list.
    virtual bool GetActionDraw(int32_t ActionId) { return (void)ActionId, false; }
    virtual std::shared_ptr<IHighLightedCfg> MonoStyle() { return nullptr; }
    // The levels and kinds in drawing order, and in identification order
    // (what is drawn last is identified first).
    virtual QList<uint16_t> GetLevelDrawSequence(TWinID WinId) { return (void)WinId, QList<uint16_t>(); }
    virtual QList<uint16_t> GetLevelIdentSequence(TWinID WinId) { return (void)WinId, QList<uint16_t>(); }
    virtual QList<uint8_t> GetKindDrawSequence(TWinID WinId) { return (void)WinId, QList<uint8_t>(); }
    virtual QList<uint8_t> GetKindIdentSequence(TWinID WinId) { return (void)WinId, QList<uint8_t>(); }
    // An action the configuration does not list is left alone.
    virtual void SetActionDraw(int32_t ActionId, bool Value) { (void)ActionId, (void)Value; }
    // Whether a new action takes its action number as its registry number.
    virtual bool GetAutoEC() { return false; }
    // How many actions are drawn.
    virtual int32_t ActionDrawCount() { return 0; }
    // The level's name: its number grouped by three when WithNumber, then
    // the level's name (the whole group path joined by Separator when
    // LongName); Default for an unknown level.
    virtual QString LevelName(uint16_t Level, const QString& Default, const QString& Separator, bool WithNumber,
                              bool LongName)
    {
        (void)Level, (void)Separator, (void)WithNumber, (void)LongName;
        return Default;
    }
    // The position of the group of that full name among the level entries
    // (used only to order groups); -1 when none.
    virtual int32_t GroupNumber(const QString& GroupName) { return (void)GroupName, -1; }
    // Follows the layer's actions and the code lists as they are now,
    // keeping every other setting.
    virtual void Update() {}
};

// The DSPS layer: its survey actions and their records, its kinds of
// location as code=name lines, what its tables hold (actions, kinds, element
// types and levels, ascending), and the reload of its tables after they
// changed elsewhere. The defaults answer as a missing layer.
class ILayerDsps : public virtual ILayerComm
{
public:
    virtual std::shared_ptr<ILayerDspCfg> GetCfg() { return nullptr; }
    virtual bool ExistsObjFile() { return false; }
    virtual bool ExistsDatFile() { return false; }
    virtual QList<int32_t> Actions() { return {}; }
    virtual QList<uint8_t> Kinds() { return {}; }
    virtual QList<TPileType> Types() { return {}; }
    virtual QList<uint16_t> Levels()
    {
        KARBO_NOT_BUILT("the DSPS layer");
        return {};
    }
    // Rereads the tables' info and follows it in the configuration and the
    // layer display window.
    virtual void ReloadInfo() { KARBO_NOT_BUILT("the DSPS layer"); }
    // The next free action number; 0 without the action table.
    virtual int32_t LastActionNumber()
    {
        KARBO_NOT_BUILT("the DSPS layer");
        return 0;
    }
    virtual bool ActionExists(int32_t Id) { return (void)Id, false; }
    // Whether a registry number is taken.
    virtual bool EcExists(const QString& Ec) { return (void)Ec, false; }
    // The record only: no elements, no documentation.
    virtual bool ActionDatDelete(int32_t Id) { return (void)Id, false; }
    virtual bool ActionDatRead(int32_t Id, TDspsDatRec& Rec) { return (void)Id, (void)Rec, false; }
    virtual bool ActionDatRead(const QString& Ec, TDspsDatRec& Rec) { return (void)Ec, (void)Rec, false; }
    virtual bool ActionDatWrite(const TDspsDatRec& Rec) { return (void)Rec, false; }
    // The action list in its selection form; true with the choice in Id.
    virtual bool SelectAction(int32_t& Id)
    {
        (void)Id;
        KARBO_NOT_BUILT("the DSPS action list");
        return false;
    }
    virtual void Browser() { KARBO_NOT_BUILT("the DSPS action list"); }
    // The action's elements, its documentation and its record, after the
    // user's confirmation.
    virtual void DeleteAction(int32_t Id)
    {
        (void)Id;
        KARBO_NOT_BUILT("the DSPS layer");
    }
    // The elements of an action as one group, at most MaxObjs of them (0:
    // no limit); null when the action has none.
    virtual std::shared_ptr<IGrfObject> FindAction(int32_t Id, uint16_t MaxObjs)
    {
        (void)Id, (void)MaxObjs;
        KARBO_NOT_BUILT("the DSPS layer");
        return nullptr;
    }
    virtual void AddObjects(int32_t Id, IMapObjects& Obj) { (void)Id, (void)Obj; }
    // Deletes the elements whose action has no record.
    virtual void DeleteElementsNonexistentAction() { KARBO_NOT_BUILT("the DSPS layer"); }
    // The tables' info and the action list rebuilt from what they hold.
    virtual void RecalcGlobalInfo() { KARBO_NOT_BUILT("the DSPS layer"); }
    // The name of a kind of survey; Default when the code list lacks it.
    virtual QString KindLocationName(int32_t Code, const QString& Default) { return (void)Code, Default; }
    virtual QStringList KindLocationList()
    {
        KARBO_NOT_BUILT("the DSPS layer");
        return {};
    }
};
