#pragma once
// The input controls that a database mask is made of in the viewer and
// editor modes: one class per component type, each the program's own control
// (or a Qt widget) with the settings that bind it to a field of the record.
// Each keeps its component type in its "Tag" property and its place in the
// page's tab order in "TabOrder"; the page control dispatches on the tag.
//
// Reading the settings goes through the shared element reader of the mask
// document (MaskXml.h) with the viewer's rules. Loading and saving the value
// of a control against the data source are the free functions at the end:
// the page control calls them for every control of every page, in order,
// and shows the first save failure.
//
// A Null value (an empty field) shows as empty text, 0, an unticked box or no
// date; the lookup controls (code file, common code file, company register)
// show a value they could not look up in red.
//
// Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/browsers/gui/CrCodeSet.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/tools/masks/MaskXml.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <QVariant>

#include <functional>

class IidaDataSource;

// The events of the lookup controls, sender first.
using TGetNameEvent = std::function<void(QObject* Sender, qint64 aNumber, QString& aName)>;
using TGetNameCommonEvent = std::function<void(QObject* Sender, const QVariant& aCode, QVariant& aName)>;
using TGetValueCompanyFileEvent =
    std::function<void(QObject* Sender, const QString& aCodeBookName, quint32 aId, QVariant& aValue)>;

class TmvLabel : public QLabel
{
public:
    explicit TmvLabel(QWidget* Parent = nullptr);
    void LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion);
};

// A bound control that takes the edit group as it stands: field, tab order,
// read-only state, required mark and font. Built for the edit, date, time
// and memo only.
template <class TBase, TmwComponentType TType>
class TmvFieldEdit : public TBase
{
public:
    explicit TmvFieldEdit(QWidget* Parent = nullptr);
    QString FieldName;
    void LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion);
};

class TmvEdit : public TmvFieldEdit<TcrEdit, mwctEdit>
{
public:
    using TmvFieldEdit::TmvFieldEdit;
};

class TmvSpinEdit : public TcrSpinEdit
{
public:
    explicit TmvSpinEdit(QWidget* Parent = nullptr);
    QString FieldName;
    void LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion);
    // The limits, length and number type of a field of that type, as the
    // value is loaded; an auto-increment field only makes it read-only.
    void SetupForFieldType(TidaFieldType Type);
};

// The flat check box. Read-only keeps the tick from the mouse and the keys.
class TmvCheckBox : public QCheckBox
{
public:
    explicit TmvCheckBox(QWidget* Parent = nullptr);
    QString FieldName;
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TCheckBoxLayout Layout() const { return FLayout; }
    void SetLayout(TCheckBoxLayout Value);
    void LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion);

protected:
    bool hitButton(const QPoint& Pos) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    bool FReadOnly = false;
    TCheckBoxLayout FLayout = checkboxLeft;
};

class TmvDateEdit : public TmvFieldEdit<TcrDateEdit, mwctDate>
{
public:
    using TmvFieldEdit::TmvFieldEdit;
};

class TmvTimeEdit : public TmvFieldEdit<TcrTimeEdit, mwctTime>
{
public:
    using TmvFieldEdit::TmvFieldEdit;
};

class TmvMemo : public TmvFieldEdit<TcrMemo, mwctMemo>
{
public:
    using TmvFieldEdit::TmvFieldEdit;
};

// The image of a picture field: the stored picture drawn at its own size,
// stretched to the control, or scaled with its proportions kept.
class TmvPicture : public QWidget
{
public:
    explicit TmvPicture(QWidget* Parent = nullptr);
    QString FieldName;
    bool Proportional = false;
    bool Stretch = false;
    const TGdiPicture& Picture() const { return FPicture; }
    // Reads the picture from a stream; an empty stream clears it.
    void LoadPicture(const IStreamPtr& Stream);
    void ClearPicture();
    // Where the picture is drawn in the control.
    QRect PictureRect() const;
    void LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TGdiPicture FPicture;
};

// What the three combo edits of lookups share: the font colour remembered
// when created and whenever the mask gives them a font, the red of a value
// shown bare.
class TmvLookupEdit : public TcrComboEdit
{
public:
    explicit TmvLookupEdit(QWidget* Parent = nullptr);
    QString FieldName;
    QColor RememberedFontColor() const { return FFontColor; }
    // The colour of the text now.
    QColor ShownFontColor() const;
    void SetFontColor(const QColor& Color);

protected:
    // Shows a value: looked up in the remembered colour, bare in red.
    void ShowValue(const QString& Text, bool LookedUp);

private:
    QColor FFontColor;
};

class TmvCodeFile : public TmvLookupEdit
{
public:
    explicit TmvCodeFile(QWidget* Parent = nullptr);
    TmwCodeFileType CodeFileType = cftStreet;
    qint64 Number() const { return FNumber; }
    void SetNumber(qint64 Value);
    TGetNameEvent OnGetName;
    void LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion);

private:
    qint64 FNumber = 0;
};

class TmvCodeBook : public TcrCodeBook
{
public:
    explicit TmvCodeBook(QWidget* Parent = nullptr);
    QString FieldName;
    void LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion);
};

class TmvCommonCodeFile : public TmvLookupEdit
{
public:
    explicit TmvCommonCodeFile(QWidget* Parent = nullptr);
    QString LinkDatabaseName, LinkTableName, LinkCodeName, LinkFieldCode, LinkFieldName;
    const QVariant& Code() const { return FCode; }
    void SetCode(const QVariant& Value);
    TGetNameCommonEvent OnGetName;
    void LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion);

private:
    QVariant FCode;
};

// The documentation button of the object whose record is shown: it carries
// the object's identifier, built from four fields of the record.
class TmvDocumentation : public QToolButton
{
public:
    explicit TmvDocumentation(QWidget* Parent = nullptr);
    bool ReadOnly = false;
    QString KindFieldName, LevelFieldName, SpecifFieldName, NumberFieldName;
    TGrfIdt Idt;
    // Called when the button is clicked.
    TNotifyEvent OnClick;
    void LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion);
};

class TmvCompanyFile : public TmvLookupEdit
{
public:
    explicit TmvCompanyFile(QWidget* Parent = nullptr);
    QString LinkFieldName;
    QString CodeBookName;
    quint32 Id() const { return FId; }
    void SetId(quint32 Value);
    TGetValueCompanyFileEvent OnGetValue;
    void LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion);

private:
    quint32 FId = 0;
};

class TmvCodeSet : public TcrCodeSet
{
public:
    explicit TmvCodeSet(QWidget* Parent = nullptr);
    // The field of a code book of the list: the entry at its position.
    QString GetFieldName(const QString& CodeBookName) const;
    void SetFieldName(const QString& CodeBookName, const QString& Value);
    const QStringList& FieldNames() const { return FFieldNames; }
    void LoadFromXML(const IXmlNodePtr& XMLNode, int MaskVersion);

private:
    QStringList FFieldNames;
};

// --- what the page control uses ----------------------------------------------

// The component type in a control's "Tag" (mwctNone for any other widget).
TmwComponentType MaskViewerType(const QWidget& Control);
// A new viewer control of Type on Parent; null for mwctNone and unknown types.
QWidget* NewMaskViewerControl(TmwComponentType Type, QWidget* Parent);
// Lets a viewer control read its element.
void LoadMaskViewerControl(QWidget& Control, const IXmlNodePtr& XMLNode, int MaskVersion);
// The control's bound field (empty for the label, documentation and code set).
QString MaskViewerFieldName(const QWidget& Control);
// Binds a control that has a field (the others are left alone).
void SetMaskViewerFieldName(QWidget& Control, const QString& Value);
bool MaskViewerReadOnly(const QWidget& Control);
// Every control that takes input becomes read-only (the viewer mode).
void SetMaskViewerReadOnly(QWidget& Control, bool Value);
// Orders the focus chain of the page's controls by their "TabOrder".
void RebuildMaskTabOrder(QWidget& Page);

// The caption of a field in messages: the field's caption in the data
// source, or its name when that is empty; empty for a field it lacks.
QString MaskFieldCaption(IidaDataSource& Source, const QString& FieldName);

// Shows the value of the control's field of the record Rec. A control whose
// field is empty or not a field of Source is left as it is.
void LoadMaskViewerValue(QWidget& Control, IidaDataSource& Source, const void* Rec);

inline const QString cMaskRequiredValueMsg = QStringLiteral("Vyplnění hodnoty položky \"%s\" je povinné.");
inline const QString cMaskWrongValueMsg = QStringLiteral("Hodnota položky \"%s\" je chybně vyplněna.");

// Why a control's value could not be saved.
struct TMaskSaveFailure
{
    QString Format;       // one of the two messages above
    QString FieldCaption; // its argument
    QString Text() const;
};
// Checks the control's value and writes it into Rec. False, with Failure
// filled and Rec unchanged for this control, when the check fails. Controls
// that are read-only, unbound or bound to a field Source lacks are skipped.
bool SaveMaskViewerValue(QWidget& Control, IidaDataSource& Source, void* Rec, TMaskSaveFailure& Failure);
// The warning of a failure, as the page control shows it.
void ShowMaskSaveFailure(const TMaskSaveFailure& Failure);
