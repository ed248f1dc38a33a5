/*
 * Turns what a settings owner declares to the configuration dialog into plain text that a test can
 * compare. StoredAndRegistered drives the path: the owner saves into a fresh store and registers
 * its pages with a recorder, then RecordPage runs each registration's handler on a recording frame
 * and collects one line per declared item. FixtureSections cuts the stored part back out of such a
 * text. The attribute-list and tree pages stand apart from this path: they write no lines and just
 * hold what was set on them for a test to inspect.
 */
#pragma once
// Test doubles of the configuration dialog's two sides: a registry that keeps
// the registrations as the dialog would find them, and a page that writes one
// line per declared item, so that a service's page can be compared with a
// table of the items it must declare.
#include "kernel/base/DisplayTexts.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QStringList>

// Registrations stay in the order of the calls and repeats are not merged, so a section registered
// twice shows up twice in the list.
class TCfgRegRecorder : public ICfgReg
{
public:
    // Returns a copy: a list taken earlier does not change when more pages are registered or Clear
    // runs.
    TRegisterFrames GetRegFrames() const override { return FFrames; }
    IMapCfgStoragePtr GetCfg() const override { return FCfg; }
    // Drops the registrations only; the storage in FCfg stays.
    void Clear() override { FFrames.clear(); }
    void RegisterFrame(const QString& Section, const QString& Description, const TOnActivateCfgFrame& OnActivate,
                       TCfgFrameType FrameType, const QString& Caption) override
    {
        // The order differs from the parameters': the caption moves ahead of the frame type and
        // the handler comes last. Section, description and caption are all strings, so swapping
        // them here would still compile and would show only in the compared text.
        FFrames.append({Section, Description, Caption, FrameType, OnActivate});
    }
    using ICfgReg::RegisterFrame;

    // The registration of Section (compared without regard to case, as the
    // dialog finds pages by path); null when there is none.
    const TRegisterFrame* Find(const QString& Section) const
    {
        // The first match wins when a section was registered more than once. The answer points
        // into FFrames, so it must not be used after a later RegisterFrame or Clear.
        for (const TRegisterFrame& f : FFrames)
            if (f.Section.compare(Section, Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }

    // Set by the test when the code under test asks the registry for its storage. Nothing in this
    // class fills it, and StoredAndRegistered leaves it as it starts.
    IMapCfgStoragePtr FCfg;

private:
    TRegisterFrames FFrames;
};

// One line per declaration: kind, cell, key, caption, hint, then the kind's
// own arguments and the default.
class TCfgRecordingFrame : public ICfgUniFrame
{
public:
    // Grows in the order of the declarations, and nothing here empties it. Two pages that declare
    // the same items in another order therefore compare as different.
    QStringList Lines;

    QString GetSection() const override { return FSection; }
    void SetSection(const QString& Value) override { FSection = Value; }
    QString GetDescription() const override { return FDescription; }
    void SetDescription(const QString& Value) override { FDescription = Value; }
    QString GetCaption() const override { return FCaption; }
    void SetCaption(const QString& Value) override { FCaption = Value; }
    // This and the other empty overrides below leave no line: only declarations are recorded, not
    // the life of the page.
    void Activate() override {}
    void Deactivate() override {}
    void Load(const IMapCfgStoragePtr&) override {}
    void Default(const IMapCfgStoragePtr&) override {}
    void Select() override {}
    void Save(const IMapCfgStoragePtr&) override {}

    // Row 0, column 1, key Grid, caption "Show grid", no hint and a default of true give "Check
    // 0,1 | Grid | Show grid |  | true". The empty hint keeps its place between two separators.
    void Check(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
               bool Default) override
    {
        Add("Check", Row, Column, Name, Caption, Hint, {Bool(Default)});
    }
    // Takes the same arguments as Check, so the kind at the start of the line is all that tells
    // the two apart.
    void WindowCheck(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                     bool Default) override
    {
        Add("WindowCheck", Row, Column, Name, Caption, Hint, {Bool(Default)});
    }
    void ScaleRange(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                    const TMapScaleRange& Default) override
    {
        Add("ScaleRange", Row, Column, Name, Caption, Hint, {ScaleRangeToStr(Default)});
    }
    // The items become one field, joined with slashes, and the default is written as the number
    // passed: Off and On with 1 give "Off/On | 1".
    void Radio(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
               const QStringList& Items, int Default) override
    {
        Add("Radio", Row, Column, Name, Caption, Hint, {Items.join('/'), QString::number(Default)});
    }
    // The width carries a "w", as in "w120", so that it cannot be mistaken for the default, which
    // is a bare number too.
    void Combo(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
               const QStringList& Items, int Width, int Default) override
    {
        Add("Combo", Row, Column, Name, Caption, Hint,
            {Items.join('/'), Width_(Width), QString::number(Default)});
    }
    // Only the number of images is written, not their values: exchanging one image for another
    // leaves the line unchanged, adding one does not.
    void ComboButtons(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      const QList<int>& Images, const QStringList& Hints, int Default) override
    {
        Add("ComboButtons", Row, Column, Name, Caption, Hint,
            {QString::number(Images.size()), Hints.join('/'), QString::number(Default)});
    }
    // Unlike Combo, the default is a text and is written as it stands, not as a number.
    void ComboList(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                   const QStringList& Items, int Width, const QString& Default) override
    {
        Add("ComboList", Row, Column, Name, Caption, Hint, {Items.join('/'), Width_(Width), Default});
    }
    // The handler is neither called nor recorded, so a line says nothing about the items it would
    // supply.
    void ComboEdit(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                   const TCfgOnComboEdit&, int Width, const QString& Default, bool AllowUserInput) override
    {
        Add("ComboEdit", Row, Column, Name, Caption, Hint, {Width_(Width), Default, Bool(AllowUserInput)});
    }
    // Both handlers are left out of the line; a test that needs them has to check them in another
    // way.
    void CodeEdit(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                  const TCfgOnCodeShow&, const TCfgOnCodeEdit&, int Width, int64_t Default) override
    {
        Add("CodeEdit", Row, Column, Name, Caption, Hint, {Width_(Width), QString::number(Default)});
    }
    // Items and signs are two separate joined fields, so a sign added without its item can be seen
    // by comparing their lengths.
    void CheckGroup(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                    const QStringList& Items, const QStringList& Signs, const QString& Default) override
    {
        Add("CheckGroup", Row, Column, Name, Caption, Hint, {Items.join('/'), Signs.join('/'), Default});
    }
    void GroupButtons(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      const QList<int>& Images, const QStringList& Signs, const QStringList& Hints,
                      const QString& Default) override
    {
        Add("GroupButtons", Row, Column, Name, Caption, Hint,
            {QString::number(Images.size()), Signs.join('/'), Hints.join('/'), Default});
    }
    // A range of 0 to 100 in steps of 0.5, one decimal place, width 60, unit m and default 10 end
    // the line with "0..100 | step 0.5 | 1 dec | w60 | [m] | 10". QString::number writes a double
    // with six significant digits, so a difference beyond the sixth does not show.
    void Float(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, double Min,
               double Max, double Increment, int DecimalPlaces, int Width, const QString& Units,
               double Default) override
    {
        Add("Float", Row, Column, Name, Caption, Hint,
            {Range(QString::number(Min), QString::number(Max)), QStringLiteral("step ") + QString::number(Increment),
             QString::number(DecimalPlaces) + QStringLiteral(" dec"), Width_(Width), Unit(Units),
             QString::number(Default)});
    }
    // Same layout as Float without the decimal places. An empty unit is written as "[]", which
    // keeps it visible as a field.
    void Numeric(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, int Min,
                 int Max, int Increment, int Width, const QString& Units, int Default) override
    {
        Add("Numeric", Row, Column, Name, Caption, Hint,
            {Range(QString::number(Min), QString::number(Max)), QStringLiteral("step ") + QString::number(Increment),
             Width_(Width), Unit(Units), QString::number(Default)});
    }
    // The default is written as a plain number, not as a calendar date, so the line does not
    // depend on a locale.
    void Date(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, int Width,
              TDateTime Default) override
    {
        Add("Date", Row, Column, Name, Caption, Hint, {Width_(Width), QString::number(Default)});
    }
    void Text(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, int TextLength,
              int Width, bool Password, const QString& Default) override
    {
        Add("Text", Row, Column, Name, Caption, Hint,
            {QString::number(TextLength), Width_(Width), Bool(Password), Default});
    }
    void Memo(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, int TextLength,
              int Width, int Height, const QString& Default) override
    {
        Add("Memo", Row, Column, Name, Caption, Hint,
            {QString::number(TextLength), Width_(Width), QString::number(Height), Default});
    }
    void MapSize(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                 TCfgMapSizeRange Range, const TMapSize& Default) override
    {
        // Indexed by the value of the enum, so the texts must stay in the order of
        // TCfgMapSizeRange, and a value added there needs a text here as well.
        static const char* const ranges[] = {"unlimited", "zero or more", "positive"};
        // The default goes through the text form of the storage class, so a change of that form
        // changes these lines too.
        Add("MapSize", Row, Column, Name, Caption, Hint,
            {QString::fromLatin1(ranges[Range]), TMapCfgStorage::MapSizeToStr(Default)});
    }
    void McColor(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                 uint32_t Default, bool EnableOpacity) override
    {
        // The word tells whether opacity may be edited; the colour follows as eight hex digits in
        // both cases.
        Add("McColor", Row, Column, Name, Caption, Hint,
            {EnableOpacity ? QStringLiteral("opacity") : QStringLiteral("opaque"), Hex(Default)});
    }
    void HatchStyle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                    TMCHatchStyle Default) override
    {
        // The number of the enum value is written, not its name: renumbering the styles changes
        // the lines although the pages stay the same.
        Add("HatchStyle", Row, Column, Name, Caption, Hint, {QString::number(Default)});
    }
    void DashStyle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                   TMCDashStyle Default) override
    {
        Add("DashStyle", Row, Column, Name, Caption, Hint, {QString::number(Default)});
    }
    void PaletteColor(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      const TPalette& Palette, TPaletteColor Default) override
    {
        // The palette is reduced to its size, so a colour changed inside it does not show in the
        // line.
        Add("PaletteColor", Row, Column, Name, Caption, Hint,
            {QString::number(Palette.size()), QString::number(Default)});
    }
    void Opacity(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                 TOpacity Default) override
    {
        Add("Opacity", Row, Column, Name, Caption, Hint, {QString::number(Default)});
    }
    void MapAngle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                  float Default) override
    {
        Add("MapAngle", Row, Column, Name, Caption, Hint, {QString::number(Default)});
    }
    void FontName(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                  const QString& Default) override
    {
        Add("FontName", Row, Column, Name, Caption, Hint, {Default});
    }
    void Directory(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, int Width,
                   const QString& Default) override
    {
        Add("Directory", Row, Column, Name, Caption, Hint, {Width_(Width), Default});
    }

private:
    // Builds the line for all the kinds above, so the separator and the order of the common fields
    // are decided here alone. A change of either makes saved fixtures differ.
    void Add(const char* Kind, int Row, int Column, const QString& Name, const QString& Caption,
             const QString& Hint, const QStringList& Args)
    {
        QStringList parts{QStringLiteral("%1 %2,%3").arg(QLatin1String(Kind)).arg(Row).arg(Column), Name, Caption,
                          Hint};
        // Appends each argument as a field of its own. Empty ones are kept by the join, so a field
        // has the same position in all lines of one kind.
        parts << Args;
        Lines << parts.join(QStringLiteral(" | "));
    }
    static QString Bool(bool Value) { return Value ? QStringLiteral("true") : QStringLiteral("false"); }
    // The underscore is needed: the methods that call this have a parameter named Width, which
    // would hide a function of that name.
    static QString Width_(int Value) { return QStringLiteral("w") + QString::number(Value); }
    static QString Range(const QString& Min, const QString& Max) { return Min + QStringLiteral("..") + Max; }
    static QString Unit(const QString& Units) { return QStringLiteral("[") + Units + QStringLiteral("]"); }
    static QString Hex(uint32_t Value)
    {
        // The upper case applies to the digits and not to the "0x" before them: 0xff00ab becomes
        // "0x00FF00AB".
        return QStringLiteral("0x") + QStringLiteral("%1").arg(Value, 8, 16, QChar('0')).toUpper();
    }

    QString FSection;
    QString FDescription;
    QString FCaption;
};

// Runs a registration's handler on a recording frame and answers its lines.
inline QStringList RecordPage(const TRegisterFrame& Frame)
{
    // A new frame for each call, so the lines of one page do not run into those of another.
    TCfgRecordingFrame page;
    // Section and caption are set before the handler runs, so that it can read them from the page.
    // The description is not passed on, and a handler that asks for it gets an empty text.
    page.SetSection(Frame.Section);
    page.SetCaption(Frame.Caption);
    // A registration without a handler is allowed and gives an empty list.
    if (Frame.OnActivate)
        Frame.OnActivate(page);
    return page.Lines;
}

// What a settings owner leaves in a fresh store and in the configuration
// dialog's registry: its stored sections as text, then per page its section,
// tree path and caption and the items it declares. Compared with a fixture
// saved before a change, it shows that keys, values, order and pages stayed.
template <class TOwner>
QString StoredAndRegistered(TOwner& Owner, const QString& Section, const QString& Description)
{
    // The store starts empty, so the sections read below are those the owner wrote in this call
    // and none left from another.
    const auto store = TMapCfgStorage::Create();
    Owner.SaveConfiguration(store, Section);
    QStringList lines;
    store->GetStrings(lines);
    // Shared ownership, because the owner is handed the registry as a shared pointer.
    const auto reg = std::make_shared<TCfgRegRecorder>();
    Owner.RegisterConfiguration(reg, Section, Description);
    // Walks a copy of the list, so a handler that registers another page while it runs does not
    // disturb the loop; that page is not visited.
    for (const TRegisterFrame& f : reg->GetRegFrames()) {
        // FixtureSections looks for this "page " at the start of a line, so the two must be
        // changed together.
        lines << QStringLiteral("page ") + f.Section + QStringLiteral(" | ") + f.Description + QStringLiteral(" | ") +
                     f.Caption;
        // The items follow directly under the heading of their page, which is how the flat text
        // shows where they belong.
        lines << RecordPage(f);
    }
    // The text ends with a newline, so splitting it at newlines gives an empty last element.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The stored sections of such a fixture: its lines up to the first page.
inline QStringList FixtureSections(const QString& Fixture)
{
    // The lines "[A]", "x=1" and "page P | D | C" give back "[A]" and "x=1"; the page line and
    // what follows it are dropped.
    QStringList lines = Fixture.split(QLatin1Char('\n'));
    int page = 0;
    // The size is tested first, so a fixture without pages ends the loop at its end and comes back
    // whole, including the empty element after its last newline.
    while (page < lines.size() && !lines[page].startsWith(QStringLiteral("page ")))
        ++page;
    return lines.mid(0, page);
}

// What the recording pages of lists share: the section they were given, and
// nothing to load, show or store.
class TCfgRecordingPageBase : public virtual ICfgFrame
{
public:
    // These overrides sit on a virtual ICfgFrame, so that a page which also derives virtually from
    // it through its own interface shares them and need not repeat them.
    QString GetSection() const override { return FSection; }
    void SetSection(const QString& Value) override { FSection = Value; }
    // Description and caption are discarded by their setters and read back empty, so a test cannot
    // check them on these pages.
    QString GetDescription() const override { return QString(); }
    void SetDescription(const QString&) override {}
    QString GetCaption() const override { return QString(); }
    void SetCaption(const QString&) override {}
    void Activate() override {}
    void Deactivate() override {}
    void Load(const IMapCfgStoragePtr&) override {}
    void Default(const IMapCfgStoragePtr&) override {}
    void Select() override {}
    void Save(const IMapCfgStoragePtr&) override {}

private:
    QString FSection;
};

// An attribute-list page that keeps what the service gave it.
class TCfgRecordingAttrList : public TCfgRecordingPageBase, public ICfgAttrListFrame
{
public:
    // The accessors work on the public fields below: a test can read what the service set or fill
    // a field before the service reads it.
    TPileTypes GetTypes() const override { return Types; }
    void SetTypes(const TPileTypes& Value) override { Types = Value; }
    QStringList GetItems() const override { return Items; }
    void SetItems(const QStringList& Value) override { Items = Value; }
    TPalette GetPalette() const override { return Palette; }
    void SetPalette(const TPalette& Value) override { Palette = Value; }
    // The handler is kept but not called here; a test that wants the defaults it produces calls it
    // itself.
    TOnDefaultAttr GetOnDefault() const override { return OnDefault; }
    void SetOnDefault(const TOnDefaultAttr& Value) override { OnDefault = Value; }

    TPileTypes Types;
    QStringList Items;
    TPalette Palette;
    TOnDefaultAttr OnDefault;
};

// A draw/ident tree page that keeps what the service set on it.
class TCfgRecordingDrawIdentTree : public TCfgRecordingPageBase, public ICfgDrawIdentTreeFrame
{
public:
    QStringList GetItems() const override { return Items; }
    void SetItems(const QStringList& Value) override { Items = Value; }
    bool GetDefaultDraw() const override { return DefaultDraw; }
    void SetDefaultDraw(bool Value) override { DefaultDraw = Value; }
    bool GetDefaultIdent() const override { return DefaultIdent; }
    void SetDefaultIdent(bool Value) override { DefaultIdent = Value; }
    // Reads SortBy, the one field here whose name leaves out the "Default" of its accessors.
    TCfgDrawIdentTreeSortBy GetDefaultSortBy() const override { return SortBy; }
    void SetDefaultSortBy(TCfgDrawIdentTreeSortBy Value) override { SortBy = Value; }
    bool GetLongName() const override { return LongName; }
    void SetLongName(bool Value) override { LongName = Value; }
    bool GetActiveEnabled() const override { return ActiveEnabled; }
    void SetActiveEnabled(bool Value) override { ActiveEnabled = Value; }
    bool GetDrawEnabled() const override { return DrawEnabled; }
    void SetDrawEnabled(bool Value) override { DrawEnabled = Value; }
    bool GetIdentEnabled() const override { return IdentEnabled; }
    void SetIdentEnabled(bool Value) override { IdentEnabled = Value; }
    bool GetOrderEnabled() const override { return OrderEnabled; }
    void SetOrderEnabled(bool Value) override { OrderEnabled = Value; }
    QStringList GetFilterDef() const override { return FilterDef; }
    void SetFilterDef(const QStringList& Value) override { FilterDef = Value; }
    QStringList GetFilter() const override { return Filter; }
    void SetFilter(const QStringList& Value) override { Filter = Value; }

    // All three start empty, so an empty list does not tell whether the service set an empty one
    // or none at all.
    QStringList Items, FilterDef, Filter;
    // Set to what no page starts with, so that a service that leaves one
    // alone is seen.
    bool DefaultDraw = false, DefaultIdent = false, LongName = false;
    bool ActiveEnabled = true, DrawEnabled = true, IdentEnabled = true, OrderEnabled = true;
    TCfgDrawIdentTreeSortBy SortBy = sbName;
};
