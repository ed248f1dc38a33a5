#pragma once
// The pages of the configuration dialog as their host and the registering
// services see them: a page edits one section of a map configuration store;
// a universal page is filled by its registration's handler through the
// declaring calls of ICfgUniFrame; the registry collects the registrations
// from which the dialog builds its tree of pages.
//
// Header only and QtCore only, so that services of any folder can register
// pages without a widget header. Main thread only.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/DisplayTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

// A page of the configuration dialog. A reference to a page never owns it:
// the page lives as long as the dialog that made it.
class ICfgFrame
{
public:
    virtual ~ICfgFrame() = default;
    virtual QString GetSection() const = 0;
    virtual void SetSection(const QString& Value) = 0;
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual QString GetCaption() const = 0;
    virtual void SetCaption(const QString& Value) = 0;
    // The page is shown for the first time and builds its content.
    virtual void Activate() = 0;
    // The page is about to be destroyed.
    virtual void Deactivate() = 0;
    // Shows the values stored in Cfg under the page's section.
    virtual void Load(const IMapCfgStoragePtr& Cfg) = 0;
    // Shows the values of Cfg, or the page's own defaults where Cfg has none.
    virtual void Default(const IMapCfgStoragePtr& Cfg) = 0;
    // Marks every value of the page for saving.
    virtual void Select() = 0;
    // Writes the changed values into Cfg under the page's section.
    virtual void Save(const IMapCfgStoragePtr& Cfg) = 0;
};

using TOnActivateCfgFrame = std::function<void(ICfgFrame& Frame)>;

// Kinds of the items of a universal page; cutNone marks an empty cell.
enum TCfgUniType : uint8_t {
    cutNone,
    cutCheck,
    cutWindowCheck,
    cutScaleRange,
    cutRadio,
    cutCombo,
    cutComboEdit,
    cutCodeEdit,
    cutCheckGroup,
    cutFloat,
    cutNumeric,
    cutText,
    cutMapSize,
    cutGpColor,
    cutHatchStyle,
    cutDashStyle,
    cutPaletteColor,
    cutOpacity,
    cutMapAngle,
    cutFontName,
    cutDirectory,
    cutComboButtons,
    cutComboList,
    cutGroupButtons,
    cutDate,
    cutMemo
};

// The lower bound of a map-size item.
enum TCfgMapSizeRange : uint8_t {
    msrUnlimited,    // none
    msrZeroPositive, // 0 or more
    msrPositive      // at least the smallest step of the chosen unit
};

// The button of a combo edit: true when Text was changed and is to be shown.
using TCfgOnComboEdit = std::function<bool(QString& Text)>;
// The text shown for a code.
using TCfgOnCodeShow = std::function<QString(int64_t Code)>;
// The button of a code edit: true when both were changed and are to be taken.
using TCfgOnCodeEdit = std::function<bool(int64_t& Code, QString& Text)>;

// The universal page: every call declares one item in the cell (Row 0..19,
// Column 0..1) editing the key Name of the page's section. A cell holds one
// item; a second one, or a cell outside the table, raises an EMsg naming the
// cell and creates nothing.
class ICfgUniFrame : public virtual ICfgFrame
{
public:
    virtual void Check(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                       bool Default) = 0;
    virtual void WindowCheck(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                             bool Default) = 0;
    virtual void ScaleRange(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                            const TMapScaleRange& Default) = 0;
    virtual void Radio(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                       const QStringList& Items, int Default) = 0;
    virtual void Combo(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                       const QStringList& Items, int Width, int Default) = 0;
    virtual void ComboButtons(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                              const QList<int>& Images, const QStringList& Hints, int Default) = 0;
    // Items are "name=value" lines: the value is shown, the name stored.
    virtual void ComboList(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                           const QStringList& Items, int Width, const QString& Default) = 0;
    virtual void ComboEdit(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                           const TCfgOnComboEdit& OnEdit, int Width, const QString& Default, bool AllowUserInput) = 0;
    virtual void CodeEdit(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                          const TCfgOnCodeShow& OnShow, const TCfgOnCodeEdit& OnEdit, int Width, int64_t Default) = 0;
    virtual void CheckGroup(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                            const QStringList& Items, const QStringList& Signs, const QString& Default) = 0;
    virtual void GroupButtons(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                              const QList<int>& Images, const QStringList& Signs, const QStringList& Hints,
                              const QString& Default) = 0;
    virtual void Float(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                       double Min, double Max, double Increment, int DecimalPlaces, int Width, const QString& Units,
                       double Default) = 0;
    virtual void Numeric(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                         int Min, int Max, int Increment, int Width, const QString& Units, int Default) = 0;
    virtual void Date(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      int Width, TDateTime Default) = 0;
    virtual void Text(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      int TextLength, int Width, bool Password, const QString& Default) = 0;
    virtual void Memo(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      int TextLength, int Width, int Height, const QString& Default) = 0;
    virtual void MapSize(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                         TCfgMapSizeRange Range, const TMapSize& Default) = 0;
    virtual void McColor(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                         uint32_t Default, bool EnableOpacity) = 0;
    virtual void HatchStyle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                            TMCHatchStyle Default) = 0;
    virtual void DashStyle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                           TMCDashStyle Default) = 0;
    virtual void PaletteColor(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                              const TPalette& Palette, TPaletteColor Default) = 0;
    virtual void Opacity(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                         TOpacity Default) = 0;
    // Default in radians; shown in degrees.
    virtual void MapAngle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                          float Default) = 0;
    virtual void FontName(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                          const QString& Default) = 0;
    virtual void Directory(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                           int Width, const QString& Default) = 0;
};

using TOnActivateCfgUniFrame = std::function<void(ICfgUniFrame& Frame)>;

// How a tree of items is ordered when it keeps no drawing order.
enum TCfgDrawIdentTreeSortBy : uint8_t { sbNumber, sbName };

// The page of items (levels, object kinds, sub-layers) with per-window draw
// and identification switches, a drawing order and an active item. Its
// registration's handler sets what the page offers and holds.
class ICfgDrawIdentTreeFrame : public virtual ICfgFrame
{
public:
    // Lines "number=path", the path's levels separated by "", the last
    // level the item's name; a group is an item whose path ends at it.
    virtual QStringList GetItems() const = 0;
    virtual void SetItems(const QStringList& Value) = 0;
    // The switches of an item the stored lists do not name.
    virtual bool GetDefaultDraw() const = 0;
    virtual void SetDefaultDraw(bool Value) = 0;
    virtual bool GetDefaultIdent() const = 0;
    virtual void SetDefaultIdent(bool Value) = 0;
    virtual TCfgDrawIdentTreeSortBy GetDefaultSortBy() const = 0;
    virtual void SetDefaultSortBy(TCfgDrawIdentTreeSortBy Value) = 0;
    // Leaves show their number before their name.
    virtual bool GetLongName() const = 0;
    virtual void SetLongName(bool Value) = 0;
    // The parts the page offers.
    virtual bool GetActiveEnabled() const = 0;
    virtual void SetActiveEnabled(bool Value) = 0;
    virtual bool GetDrawEnabled() const = 0;
    virtual void SetDrawEnabled(bool Value) = 0;
    virtual bool GetIdentEnabled() const = 0;
    virtual void SetIdentEnabled(bool Value) = 0;
    virtual bool GetOrderEnabled() const = 0;
    virtual void SetOrderEnabled(bool Value) = 0;
    // Lines "letter=caption": one selecting command per letter.
    virtual QStringList GetFilterDef() const = 0;
    virtual void SetFilterDef(const QStringList& Value) = 0;
    // Lines "number=letters": the filter letters of each item.
    virtual QStringList GetFilter() const = 0;
    virtual void SetFilter(const QStringList& Value) = 0;
};

// The default display of item Number.
using TOnDefaultAttr = std::function<void(int32_t Number, TPileAttr& Attr)>;

// The page of the uniform displays (lines, filling, texts) of items, each
// kept as "Style<number>" in the page's section.
class ICfgAttrListFrame : public virtual ICfgFrame
{
public:
    // The groups of attributes the edit dialog offers.
    virtual TPileTypes GetTypes() const = 0;
    virtual void SetTypes(const TPileTypes& Value) = 0;
    // Lines "number=path"; numbers from 100000 are groups.
    virtual QStringList GetItems() const = 0;
    virtual void SetItems(const QStringList& Value) = 0;
    // The colours of the samples and the dialog.
    virtual TPalette GetPalette() const = 0;
    virtual void SetPalette(const TPalette& Value) = 0;
    virtual TOnDefaultAttr GetOnDefault() const = 0;
    virtual void SetOnDefault(const TOnDefaultAttr& Value) = 0;
};
using TOnActivateDrawIdentTreeFrame = std::function<void(ICfgDrawIdentTreeFrame& Frame)>;
using TOnActivateAttrListFrame = std::function<void(ICfgAttrListFrame& Frame)>;

// Which page class shows a registration.
enum TCfgFrameType : uint8_t { cftUni, cftResolution, cftDrawIdentTree, cftAttrList };

struct TRegisterFrame
{
    QString Section;     // levels separated by "\"
    QString Description; // the tree path shown, one level per section level
    QString Caption;     // heading of the page
    TCfgFrameType FrameType = cftUni;
    TOnActivateCfgFrame OnActivate;
};
using TRegisterFrames = QList<TRegisterFrame>;

// The registry of configuration pages that services fill when the dialog is
// built.
class ICfgReg
{
public:
    virtual ~ICfgReg() = default;
    virtual TRegisterFrames GetRegFrames() const = 0;
    // The store the pages will edit.
    virtual IMapCfgStoragePtr GetCfg() const = 0;
    virtual void Clear() = 0;
    virtual void RegisterFrame(const QString& Section, const QString& Description,
                               const TOnActivateCfgFrame& OnActivate, TCfgFrameType FrameType,
                               const QString& Caption) = 0;

    // The typed forms: the handler gets the page's typed interface; a page of
    // another kind is handed to no handler.
    void RegisterFrame(const QString& Section, const QString& Description, const TOnActivateCfgUniFrame& OnActivate,
                       const QString& Caption)
    {
        RegisterFrame(Section, Description, Typed<ICfgUniFrame>(OnActivate), cftUni, Caption);
    }
    void RegisterFrame(const QString& Section, const QString& Description,
                       const TOnActivateDrawIdentTreeFrame& OnActivate, const QString& Caption)
    {
        RegisterFrame(Section, Description, Typed<ICfgDrawIdentTreeFrame>(OnActivate), cftDrawIdentTree, Caption);
    }
    void RegisterFrame(const QString& Section, const QString& Description, const TOnActivateAttrListFrame& OnActivate,
                       const QString& Caption)
    {
        RegisterFrame(Section, Description, Typed<ICfgAttrListFrame>(OnActivate), cftAttrList, Caption);
    }

private:
    template <class I>
    static TOnActivateCfgFrame Typed(const std::function<void(I&)>& Handler)
    {
        if (!Handler)
            return {};
        return [Handler](ICfgFrame& Frame) {
            if (auto* typed = dynamic_cast<I*>(&Frame))
                Handler(*typed);
        };
    }
};
using ICfgRegPtr = std::shared_ptr<ICfgReg>;
