#pragma once
// TGrfObject: the base of every graphic object (point, line, area, text,
// ellipse, dimension, picture, group, arc; kinds 1 to 9). It adds to the map
// object the expiry time, two application values, links to external database
// records, style names per style theme, labels per label theme with the
// object's own label display, application data, a global identifier, the
// history of earlier identifiers, the cross-out and the switches for drawing
// body and labels, and it defines the stored forms every object class fills:
// the data record, the stream form and the tagged Dyn data, of which the
// display (240) and description (241) sections belong to the classes.
//
// Dyn data sections are written in the order 246, 241, 239, 240, 250, 244,
// 248, 245, 242, 249, 247, 254 (not ascending: stored data depend on it).
// Reading accepts every older section version. Counts and lengths read from
// stored data are checked against the bytes left before anything is
// allocated; an enumeration byte outside its type reads as the field's
// default (logged at WRN).
#include "kernel/base/MapServices.h"
#include "kernel/base/StreamValues.h"
#include "kernel/base/Transformation.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/MapCanvasGroup.h"
#include "kernel/objects/MapObject.h"

#include <QStringList>

class ICfgStorage;
class IGrfObject;
class IMCBrush;
class IMCPen;
using IGrfObjectPtr = std::shared_ptr<IGrfObject>;
// Errors of the Dyn data reader; the message names the section.
KARBO_DECLARE_EXCEPTION(EObjectReadError, Exception)
// A value that the stored forms cannot hold (a coordinate or label move out
// of the unsigned range); it fails the save.
KARBO_DECLARE_EXCEPTION(EObjectWriteError, Exception)

// The reader and writer of the Dyn sections, also for the object classes'
// display and description sections: a read that runs past the end of the
// data fails the load with the error of the section being read.
TStreamReader DynReader(IStream& Data);
TStreamWriter DynWriter(IStream& Data);
// Text of the current stored forms: the length in UTF-16 code units
// (32-bit), then the code units. Reading checks the length against the bytes
// left.
void WriteUtf16Text(TStreamWriter& W, const QString& Text);
QString ReadUtf16Text(TStreamReader& R);

// Tags of the Dyn data sections.
enum : uint8_t {
    dynStyles = 239,
    dynDisplay = 240,
    dynDescription = 241,
    dynTableExtDb = 242,
    dynOldText = 243,
    dynLabels = 244,
    dynAppData = 245,
    dynNVData = 246,
    dynGid = 247,
    dynLabelDisplay = 248,
    dynIdtHistory = 249,
    dynCrossOut = 250,
    dynEnd = 254,
};
// The Czech name of a section as the read errors give it; empty for a byte
// that is no tag.
QString DynSectionName(uint8_t Tag);

class IGrfObject : public virtual IMapObject
{
public:
    // The centre of Rect(0).
    virtual TMapCoordF GetOrigin() = 0;

    virtual QString GetStyle(int32_t Theme) const = 0;
    virtual void SetStyle(int32_t Theme, const QString& Value) = 0;
    virtual TGrfStyles GetStyles() const = 0;
    virtual void SetStyles(const TGrfStyles& Value) = 0;
    virtual TGrfAttrKinds GetAttrKinds() const = 0;
    virtual TGrfAttrs GetAttrValues() = 0;
    virtual void SetAttrValues(const TGrfAttrs& Attrs) = 0;
    virtual QVariant GetAttributeByKind(TGrfAttrKind Kind) = 0;
    virtual void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) = 0;
    virtual int GetAttributeCount() const = 0;
    virtual bool GetAttributeApplyStyle() const = 0;
    virtual void SetAttributeApplyStyle(bool Value) = 0;
    virtual TGrfDefinition GetDefinition() const = 0;
    virtual void SetDefinition(TGrfDefinition Value) = 0;
    virtual int GetTableExtDbCount() const = 0;
    virtual void SetTableExtDbCount(int Value) = 0;
    virtual QString GetTableExtDbLink(int TableInd) const = 0;
    virtual void SetTableExtDbLink(int TableInd, const QString& Value) = 0;
    virtual bool GetBodyDraw() const = 0;
    virtual void SetBodyDraw(bool Value) = 0;
    virtual bool GetLabelDraw() const = 0;
    virtual void SetLabelDraw(bool Value) = 0;
    virtual TCrossOut GetCrossOut() const = 0;
    virtual void SetCrossOut(const TCrossOut& Value) = 0;
    virtual TGrfLabels GetLabels() const = 0;
    virtual void SetLabels(const TGrfLabels& Value) = 0;
    virtual TMapCoordF GetLabelPosition(int32_t Theme) = 0;
    virtual TMapCoordF GetLabelMove(int32_t Theme) const = 0;
    virtual float GetLabelRotation(int32_t Theme) const = 0;
    virtual QString GetLabelText(int32_t Theme) const = 0;
    virtual bool GetLabelShow(int32_t Theme) const = 0;
    virtual void SetLabelPosition(int32_t Theme, const TMapCoordF& Value) = 0;
    virtual void SetLabelMove(int32_t Theme, const TMapCoordF& Value) = 0;
    virtual void SetLabelRotation(int32_t Theme, float Value) = 0;
    virtual void SetLabelText(int32_t Theme, const QString& Value) = 0;
    virtual void SetLabelShow(int32_t Theme, bool Value) = 0;
    virtual TTextCfg GetLabelDisplay() const = 0;
    virtual void SetLabelDisplay(const TTextCfg& Value) = 0;
    virtual int GetAppDataCount() const = 0;
    virtual QString GetAppDataFromIndex(int Index) const = 0;
    virtual void SetAppData(const QString& Name, const QString& Value) = 0;
    virtual QString GetAppData(const QString& Name) const = 0;
    virtual int32_t GetStore1() const = 0;
    virtual void SetStore1(int32_t Value) = 0;
    virtual int32_t GetStore2() const = 0;
    virtual void SetStore2(int32_t Value) = 0;
    virtual int64_t GetGid() const = 0;
    virtual void SetGid(int64_t Value) = 0;
    virtual TDateTime GetExpireTime() const = 0;
    virtual void SetExpireTime(TDateTime Value) = 0;
    virtual TGrfIdts GetIdtHistory() const = 0;
    virtual TGrfIdt GetLastIdt() const = 0;
    virtual void ClearDescription() = 0;
    virtual void ClearDisplay() = 0;
    virtual void SetOwnAttribs(const TOwnAttribs& Value) = 0;
    virtual void GetDrawCfg(TGrfDrawCfg& Cfg) = 0;
    virtual void LoadDisplay(IStream& Data) = 0;
    virtual void SaveDisplay(IStream& Data) = 0;
    // The label display section (version byte and content) on a stream.
    virtual void LoadLabelDisplay(IStream& Data) = 0;
    virtual void SaveLabelDisplay(IStream& Data) = 0;
    virtual void LoadDescription(IStream& Data) = 0;
    virtual void SaveDescription(IStream& Data) = 0;
    virtual void LoadAttributes(ICfgStorage& Cfg, const QString& Section, const TGrfAttrFamilies& Families) = 0;
    virtual void SaveAttributes(ICfgStorage& Cfg, const QString& Section) = 0;
    // The XML forms of the display (element "display" with the attributes of
    // the display family in their group elements), of the shape (the
    // classes') and of all attributes ("display" and "description"), on the
    // object's element.
    virtual void SaveDisplayXML(const IXmlNodePtr& ObjNode) = 0;
    virtual void LoadDisplayXML(const IXmlNodePtr& ObjNode) = 0;
    virtual void SaveDescriptionXML(const IXmlNodePtr& ObjNode) = 0;
    virtual void LoadDescriptionXML(const IXmlNodePtr& ObjNode) = 0;
    virtual void SaveAttributesXML(const IXmlNodePtr& ObjNode) = 0;
    virtual void LoadAttributesXML(const IXmlNodePtr& ObjNode) = 0;
    // The object's style of the configuration's style theme applied to a
    // record: the configuration's style table first, its default styles when
    // that did not apply; nothing without a style name or a style table.
    virtual void StyleApplyDisp(const TGrfDrawCfg& Cfg, QString& StyleName, TObjDisplayRef Disp) = 0;
    virtual void StyleApplyCrossOut(const TGrfDrawCfg& Cfg, QString& StyleName, TCrossOut& CrossOut) = 0;
    virtual void StyleApplyLabelDisp(const TGrfDrawCfg& Cfg, QString& StyleName, TTextCfg& LabelDisp) = 0;
    virtual void GetDrawCfgForTable(const TGrfDrawCfg& Cfg, const TOwnAttribs& OwnAttribs, const TIdaFullName& Table,
                                    bool UseStylesPalette, TGrfDrawCfg& DrawCfg) = 0;
    virtual void Draw(IMapCanvas& MC, TDrawMode Mode) = 0;
    virtual void Draw(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) = 0;
    virtual void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) = 0;
    virtual void DrawLabel(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) = 0;
    virtual void DrawCrossOut(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) = 0;
    virtual void DrawSample(IMapCanvas& MC) = 0;
    // Whether the Dyn section of Tag is to be written.
    virtual bool EntityExist(uint8_t Tag) = 0;
    // The bounding rectangle in a frame turned by Angle.
    virtual TMapRectF Rect(float Angle) = 0;
    virtual bool StyleExists(int32_t Theme) const = 0;
    virtual int StylesCount() const = 0;
    virtual void StyleApply(int32_t Theme) = 0;
    virtual void StylesClear() = 0;
    virtual void TableExtDbAdd(const QString& aLink) = 0;
    virtual void LabelsClear() = 0;
    virtual void LabelsClearTheme(int32_t Theme) = 0;
    virtual void AppDataClear() = 0;
    virtual void AppDataAdd(const QString& Data) = 0;
    virtual void AddIdtHistory(const TGrfIdt& Idt) = 0;
    virtual void AddIdtHistory(const TGrfIdts& Idts) = 0;
    virtual void IdtHistoryClear() = 0;
    virtual void Transformation(const TTransformation& Tran) = 0;
    virtual void ZoomDisplayAttribs(double Zoom) = 0;
    virtual void ChangePalette(const TPalette& OldPalette, const TPalette& NewPalette) = 0;
    virtual void ChangeDefs(const TChangeDefsCallBack& CallBack, void* Cookie, bool& Abort) = 0;
    virtual TLines BasicContour() = 0;
    virtual TLines Contour(IMapProjection& Projection) = 0;
    virtual TLines Contour(IMapProjection& Projection, const TGrfDrawCfg& Cfg) = 0;
    virtual TMapRectF ContourRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg, double Angle) = 0;
    virtual double ContourArea(IMapProjection& Projection) = 0;
    // The graphic objects that the object's drawing consists of: body and
    // cross-out when BodyDraw, labels when LabelDraw.
    virtual TGrfObjects ContourObjects(IMapProjection& Projection, bool BodyDraw, bool LabelDraw) = 0;
    virtual double InArea(const TLines& Area) = 0;
    virtual double Overlap(IGrfObject& GrfObj) = 0;
    virtual double LineLength() = 0;
    virtual double AreaSize() = 0;
    virtual TPileElements AsPileElements() = 0;

    // Duplicate typed as a graphic object.
    IGrfObjectPtr DuplicateGrf() const { return std::dynamic_pointer_cast<IGrfObject>(Duplicate()); }
};

class TGrfObject : public TMapObject, public virtual IGrfObject
{
public:
    TGrfObject() = default;

    // ---- map object ----
    // Expiry "never", no application values, links, labels, application
    // data, Gid, identifier history or styles; default label display and
    // cross-out; body and labels drawn; an ordinary object. The classes set
    // their kind after calling it.
    void Clear() override;
    // The source must be a graphic object (EIntfCastError otherwise).
    // AttributeApplyStyle is not copied.
    void Assign(const IMapObject& Source) override;
    // Also copies BodyDraw, LabelDraw, Definition and AttributeApplyStyle.
    IMapObjectPtr Duplicate() const override;
    void LoadFromDataDyn(IStream& Data) override;
    void SaveToDataDyn(IStream& Data) override;
    bool LoadFromData(const TGrfFileRec& Rec, QString& LogText) override;
    void SaveToData(TGrfFileRec& Rec) override;
    bool LoadFromStream(IStream& Data, QString& LogText) override;
    void SaveToStream(IStream& Data) override;
    // The element "grf-object": the attributes, the head and the XML of the
    // Dyn sections. Errors are logged at ERR, never raised; a failed read
    // keeps what was read until then.
    IXmlNodePtr SaveToXML() override;
    void LoadFromXML(const IXmlNodePtr& ObjNode) override;
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override;
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override;
    // The head lines when HeadInfo, then one block per stored section (a
    // style definition gives its display lines only); errors are logged.
    void Info(QStringList& Info, bool HeadInfo) override;

    // ---- graphic object ----
    TMapCoordF GetOrigin() override;
    // Styles: at most one per theme, in ascending theme order.
    QString GetStyle(int32_t Theme) const override;
    // An empty value removes the theme's entry.
    void SetStyle(int32_t Theme, const QString& Value) override;
    TGrfStyles GetStyles() const override { return FStyles; }
    void SetStyles(const TGrfStyles& Value) override { FStyles = Value; }
    bool StyleExists(int32_t Theme) const override;
    int StylesCount() const override { return int(FStyles.size()); }
    void StylesClear() override { FStyles.clear(); }

    bool GetAttributeApplyStyle() const override { return FAttributeApplyStyle; }
    void SetAttributeApplyStyle(bool Value) override { FAttributeApplyStyle = Value; }
    TGrfDefinition GetDefinition() const override { return FDefinition; }
    void SetDefinition(TGrfDefinition Value) override { FDefinition = Value; }

    // External links, in the order added.
    int GetTableExtDbCount() const override { return int(FTableExtDb.size()); }
    // New links are empty; a negative count raises ERangeError.
    void SetTableExtDbCount(int Value) override;
    // A bad index is logged at ERR; the getter then gives "", the setter
    // changes nothing.
    QString GetTableExtDbLink(int TableInd) const override;
    void SetTableExtDbLink(int TableInd, const QString& Value) override;
    void TableExtDbAdd(const QString& aLink) override { FTableExtDb.append(aLink); }

    bool GetBodyDraw() const override { return FBodyDraw; }
    void SetBodyDraw(bool Value) override { FBodyDraw = Value; }
    bool GetLabelDraw() const override { return FLabelDraw; }
    void SetLabelDraw(bool Value) override { FLabelDraw = Value; }
    TCrossOut GetCrossOut() const override { return FCrossOut; }
    void SetCrossOut(const TCrossOut& Value) override { FCrossOut = Value; }

    // Labels: at most one per theme, in ascending theme order. A theme
    // without a label reads as the empty label; writing any value creates
    // the theme's label.
    TGrfLabels GetLabels() const override { return FLabels; }
    void SetLabels(const TGrfLabels& Value) override { FLabels = Value; }
    TMapCoordF GetLabelPosition(int32_t Theme) override;
    TMapCoordF GetLabelMove(int32_t Theme) const override { return GetLabel(Theme).Move; }
    float GetLabelRotation(int32_t Theme) const override { return GetLabel(Theme).Rotation; }
    QString GetLabelText(int32_t Theme) const override { return GetLabel(Theme).Text; }
    bool GetLabelShow(int32_t Theme) const override { return GetLabel(Theme).Show; }
    void SetLabelPosition(int32_t Theme, const TMapCoordF& Value) override;
    void SetLabelMove(int32_t Theme, const TMapCoordF& Value) override;
    void SetLabelRotation(int32_t Theme, float Value) override;
    void SetLabelText(int32_t Theme, const QString& Value) override;
    void SetLabelShow(int32_t Theme, bool Value) override;
    void LabelsClear() override { FLabels.clear(); }
    void LabelsClearTheme(int32_t Theme) override;
    TTextCfg GetLabelDisplay() const override { return FLabelDisplay; }
    void SetLabelDisplay(const TTextCfg& Value) override { FLabelDisplay = Value; }

    // Application data: items "name=value".
    int GetAppDataCount() const override { return int(FAppData.size()); }
    // The whole item; "" for a bad index.
    QString GetAppDataFromIndex(int Index) const override;
    // A name that is not empty or made of A-Z, a-z, 0-9, ".", "\" and "_"
    // (no digit or "." first) shows an error and does nothing else. An empty
    // value removes the item.
    void SetAppData(const QString& Name, const QString& Value) override;
    QString GetAppData(const QString& Name) const override;
    void AppDataClear() override { FAppData.clear(); }
    void AppDataAdd(const QString& Data) override { FAppData.append(Data); }

    int32_t GetStore1() const override { return FStore1; }
    void SetStore1(int32_t Value) override { FStore1 = Value; }
    int32_t GetStore2() const override { return FStore2; }
    void SetStore2(int32_t Value) override { FStore2 = Value; }
    int64_t GetGid() const override { return FGid; }
    void SetGid(int64_t Value) override { FGid = Value; }
    TDateTime GetExpireTime() const override { return FExpireTime; }
    void SetExpireTime(TDateTime Value) override { FExpireTime = Value; }

    // Earlier identifiers, each at most once, oldest first.
    TGrfIdts GetIdtHistory() const override { return FIdtHistory; }
    // The empty identifier when there is no history.
    TGrfIdt GetLastIdt() const override;
    void AddIdtHistory(const TGrfIdt& Idt) override;
    void AddIdtHistory(const TGrfIdts& Idts) override;
    void IdtHistoryClear() override { FIdtHistory.clear(); }

    // The classes' own parts: empty in the base.
    void ClearDescription() override {}
    void ClearDisplay() override {}
    void SetOwnAttribs(const TOwnAttribs&) override {}
    void LoadDisplay(IStream&) override {}
    void SaveDisplay(IStream&) override {}
    void LoadDescription(IStream&) override {}
    void SaveDescription(IStream&) override {}
    void ZoomDisplayAttribs(double) override {}
    double LineLength() override { return 0; }
    double AreaSize() override { return 0; }

    void LoadLabelDisplay(IStream& Data) override;
    void SaveLabelDisplay(IStream& Data) override;

    bool EntityExist(uint8_t Tag) override;
    // Moves the labels with the geometry (labels keep their place relative
    // to the transformed object; a non-zero rotation turns with it). Object
    // classes call it before they transform their geometry.
    void Transformation(const TTransformation& Tran) override;

    // ---- attributes by kind (the base handles akStyle and the cross-out
    // and label kinds; other kinds read unassigned and are ignored on
    // writing), their configuration storage and the change of palette;
    // drawing, contours and styles applied come with the drawing frame and
    // raise EAbstractError until then ----
    TGrfAttrs GetAttrValues() override;
    void SetAttrValues(const TGrfAttrs& Attrs) override;
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override;
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override;
    int GetAttributeCount() const override;
    void GetDrawCfg(TGrfDrawCfg& Cfg) override;
    void LoadAttributes(ICfgStorage& Cfg, const QString& Section, const TGrfAttrFamilies& Families) override;
    void SaveAttributes(ICfgStorage& Cfg, const QString& Section) override;
    void SaveDisplayXML(const IXmlNodePtr& ObjNode) override;
    void LoadDisplayXML(const IXmlNodePtr& ObjNode) override;
    // The shape: the classes' own, nothing in the base.
    void SaveDescriptionXML(const IXmlNodePtr&) override {}
    void LoadDescriptionXML(const IXmlNodePtr&) override {}
    // Attributes of the style and display families go under "display", of
    // the description family under "description", of the other families
    // under the element of the attribute before them ("display" for the
    // first); reading takes the default of a missing element from an empty
    // object of the kind.
    void SaveAttributesXML(const IXmlNodePtr& ObjNode) override;
    void LoadAttributesXML(const IXmlNodePtr& ObjNode) override;
    void StyleApplyDisp(const TGrfDrawCfg& Cfg, QString& StyleName, TObjDisplayRef Disp) override;
    void StyleApplyCrossOut(const TGrfDrawCfg& Cfg, QString& StyleName, TCrossOut& CrossOut) override;
    void StyleApplyLabelDisp(const TGrfDrawCfg& Cfg, QString& StyleName, TTextCfg& LabelDisp) override;
    void GetDrawCfgForTable(const TGrfDrawCfg& Cfg, const TOwnAttribs& OwnAttribs, const TIdaFullName& Table,
                            bool UseStylesPalette, TGrfDrawCfg& DrawCfg) override;
    void Draw(IMapCanvas& MC, TDrawMode Mode) override;
    void Draw(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    void DrawLabel(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    void DrawCrossOut(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    void StyleApply(int32_t Theme) override;
    void ChangePalette(const TPalette& OldPalette, const TPalette& NewPalette) override;
    // Objects without point, line or hatch definitions have nothing to change.
    void ChangeDefs(const TChangeDefsCallBack&, void*, bool&) override {}
    TLines Contour(IMapProjection& Projection) override;
    TLines Contour(IMapProjection& Projection, const TGrfDrawCfg& Cfg) override;
    TMapRectF ContourRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg, double Angle) override;
    double ContourArea(IMapProjection& Projection) override;
    TGrfObjects ContourObjects(IMapProjection& Projection, bool BodyDraw, bool LabelDraw) override;

    // ---- helpers of the object classes' drawing ----
    // Which palette a colour index refers to and which own attributes of a
    // monostyle replace it.
    enum TObjColorPart : uint8_t { ocpOutline, ocpFilling, ocpText, ocpSymbolOutline, ocpSymbolText };
    enum TObjSizePart : uint8_t { ospPlain, ospLine, ospHatch, ospSymbolOutline };
    // The ARGB colour of palette index Color with Opacity as alpha: the
    // styles palette when Styled, else the part's palette; the canvas's error
    // colour without palette or for an index beyond it.
    static uint32_t ObjColor(const IMapCanvas& MC, const TGrfDrawCfg& Cfg, TObjColorPart Part, bool Styled,
                             TOpacity Opacity, TPaletteColor Color);
    // The size as drawn: the monostyle's own outline width and the
    // configuration's zooms applied by part.
    static TMapSize ObjSize(const IMapCanvas& MC, const TGrfDrawCfg& Cfg, TObjSizePart Part, const TMapSize& Size);
    // In the highlight modes the pen and the brush take the look of the
    // mode's highlight setting; other modes and a missing setting change
    // nothing.
    static void HighlightPen(IMCPen& Pen, TDrawMode Mode);
    static void HighlightBrush(IMCBrush& Brush, TDrawMode Mode);
    // The view's bounding rectangle enlarged twice about its centre.
    static TMapRectF DrawClipRect(const IMapCanvas& MC);
    // "[y, x]" in the user's coordinate format; definitions' coordinates
    // relative to their centre.
    QString CoordText(const TMapCoordF& Coord) const;
    // The highlight setting of a highlight mode; null for the other modes and
    // without a paint service.
    static IHighLightedCfgPtr HighlightCfg(TDrawMode Mode);

    // ---- helpers of the object classes' display and description sections ----
    // Y then X, each × 1000 rounded half to even, as unsigned 32-bit
    // integers; a coordinate outside 0 to 4 294 967.295 m raises
    // EObjectWriteError (the save fails, nothing wraps).
    static void WriteCoord(TStreamWriter& W, const TMapCoordF& Point);
    // The two unsigned values / 1000 (/ 4 000 000 000 for gdOldPointDef).
    void ReadCoord(TStreamReader& R, TMapCoordF& Point) const;
    // Raises the section read error for the section being read.
    [[noreturn]] void RaiseSectionError() const;

protected:
    // Whether the class's display (240) and description (241) sections are
    // to be written.
    virtual bool ExistDisplay() = 0;
    virtual bool ExistDescription() = 0;
    // The class's description lines of its display and shape parts.
    virtual void InfoDisplay(QStringList&) {}
    virtual void InfoDescription(QStringList&) {}
    // The label of a theme, or the empty label.
    TGrfLabel GetLabel(int32_t Theme) const;
    // Replaces the theme's label or inserts it in theme order.
    void PutLabel(const TGrfLabel& Label);
    // The font record labels are drawn with: the configuration's, or the
    // object's own with its style applied.
    TTextCfg LabelDisplayOf(const TGrfDrawCfg& Cfg);
    // The short name of the object's level from the levels of its graphic
    // file ("???" for an unknown level); empty without a graphic-file cache.
    QString LevelDescription() const;
    // The bounding rectangle of the cross-out; drawing frame.
    virtual TMapRectF CrossOutRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg);
    // Rect(0), within Draw worked out once for the object's origin and its
    // body: a redraw draws every object of the view, and the geometry does
    // not change while it is drawn.
    TMapRectF DrawnRect();

    TDateTime FExpireTime = NeverExpireTime;
    int32_t FStore1 = 0;
    int32_t FStore2 = 0;
    tTableExtDb FTableExtDb;
    TGrfStyles FStyles;
    TGrfLabels FLabels;
    TTextCfg FLabelDisplay = DefaultLabelDisplay;
    QStringList FAppData;
    int64_t FGid = 0;
    TGrfIdts FIdtHistory;
    TCrossOut FCrossOut = DefaultCrossOut;
    bool FBodyDraw = true;
    bool FLabelDraw = true;
    TGrfDefinition FDefinition = gdObject;
    bool FAttributeApplyStyle = false;

private:
    // Within Draw: DrawnRect holds FDrawnRect once FDrawnRectKnown.
    bool FInDraw = false;
    bool FDrawnRectKnown = false;
    TMapRectF FDrawnRect;
    // Whether kind may carry labels and label display (not texts and
    // dimensions).
    bool HasLabels() const;
    void WriteSection(uint8_t Tag, TStreamWriter& W, IStream& Data);
    void ReadSection(uint8_t Tag, TStreamReader& R, IStream& Data);
    // A count of items of at least ItemSize bytes each, checked against the
    // bytes left.
    int CheckedCount(TStreamReader& R, int64_t Count, int64_t ItemSize) const;
    // An enumeration byte; outside 0..Max the default, logged at WRN.
    uint8_t ReadEnum(TStreamReader& R, uint8_t Max, uint8_t Default, const char* Field) const;
    void ReadLabelDisplay(TStreamReader& R);
    void WriteLabelDisplay(TStreamWriter& W) const;
    void WriteLabels(TStreamWriter& W);

    // The section being read, for the read errors.
    uint8_t FReadingTag = dynEnd;
};

// The draw configuration under which an object's attributes by kind report
// its style: the graphic-file layer's for the object's table, the default
// one without the registry or the layer.
TGrfDrawCfg AttributeDrawCfg(const TIdaFullName& Table);
// A size as the attributes by kind give it: "0.6 pt"; text without a blank
// reads as 0.0 m.
QVariant MapSizeAttrValue(const TMapSize& Size);
TMapSize MapSizeFromAttr(const QVariant& Value);
// The cross-out figure of Kind in the turned rectangle R with the canvas's
// current pen: its diagonals, doubled at 1.5 pen widths for the double kinds.
void DrawCrossOutFigure(IMapCanvas& MC, const TMapRectF& R, TCrossKind Kind);
