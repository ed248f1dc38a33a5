#pragma once
// The components of a database mask as the mask designer shows them: one
// design class per component type, each a TDesigningComponent that paints a
// preview of the control it stands for, keeps the settings the mask document
// stores, and gives them to the designer's property list as numbered
// property kinds.
//
// A component is created for an owner (the mask page) and gets from it a
// unique name; it is placed on its parent (normally the same page) by
// SetParent, which is when an interactive visual component joins the page's
// tab order. Field captions come from the data source of the page's mask
// page control when the page offers one (IMaskDesignPage), code-book
// captions from the thread's code-book manager when one is running.
// Main thread only, as every widget.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/Set.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/DesigningComponent.h"
#include "kernel/tools/masks/MaskDesignTypes.h"
#include "kernel/tools/masks/MaskXml.h"

#include <QStringList>
#include <QVariant>
#include <memory>

class IidaDataSource;
using IidaDataSourcePtr = std::shared_ptr<IidaDataSource>;

using TidaFieldTypes = TSet<TidaFieldType, IdaFieldTypeCount>;

// What a page of the mask page control tells the components on it.
class IMaskDesignPage
{
public:
    virtual ~IMaskDesignPage() = default;
    // The data source of the record the mask is designed for; null when the
    // control has none.
    virtual IidaDataSourcePtr MaskDataSource() const = 0;
};

class TmwCustomComponent : public TDesigningComponent
{
public:
    ~TmwCustomComponent() override;

    virtual TmwComponentType ComponentType() const = 0;
    virtual TmwPropertyKinds PropertyKinds() const = 0;
    // The value of a supported kind; Null for any other.
    virtual QVariant GetProperties(TmwPropertyKind Kind) const;
    // Stores a value of a supported kind and repaints; other kinds are ignored.
    virtual void SetProperties(TmwPropertyKind Kind, const QVariant& Value);

    void LoadFromXML(const IXmlNodePtr& XMLNode, int FileVersion) override;
    void SaveToXML(const IXmlNodePtr& XMLNode) override;

    // The page the component was created for.
    QWidget* Owner() const { return FOwner; }
    // The component's name, unique among the components of its owner.
    QString Name() const { return objectName(); }
    // Places the component on Parent (null takes it off) and shows it there.
    virtual void SetParent(QWidget* Parent);

    // The colour of the component's text (a control colour).
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value);
    // True while the component reads itself from a document.
    bool Reading() const { return FReading; }

    // The caption of a field of the record: empty for an empty name; the
    // caption of the field's definition in the data source of the page the
    // component lies on, when there is one and it is not empty; else the
    // name itself.
    QString FieldCaption(const QString& FieldName) const;

protected:
    // Prefix: the start of the names of the type; Size: the size on creation.
    TmwCustomComponent(QWidget* Owner, const QString& Prefix, QSize Size);

    // The component's settings into the record of the mask documents, and
    // back; each class adds its own and calls its parent.
    virtual void StoreData(TMaskComponentData& Data) const;
    virtual void TakeData(const TMaskComponentData& Data);

    bool Supports(TmwPropertyKind Kind) const { return PropertyKinds().Contains(Kind); }
    QColor TextColour() const { return TColorToQColor(FFontColor); }
    // The description in the component's font and colour, clipped to Rect.
    void PaintDescription(QPainter& Painter, const QRect& Rect, int Flags) const;

private:
    // The first name of Prefix followed by a number from 1 up that no other
    // component of the owner has.
    QString FreeName(const QString& Prefix) const;
    bool NameTaken(const QString& Name) const;

    QPointer<QWidget> FOwner;
    TColor FFontColor = clWindowText;
    bool FReading = false;
};

// The mask components created for Owner that still exist, in the order of
// their creation.
QList<TmwCustomComponent*> MaskComponentsOf(const QObject* Owner);

class TmwLabel : public TmwCustomComponent
{
public:
    explicit TmwLabel(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctLabel; }
    TmwPropertyKinds PropertyKinds() const override;
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;
    QString Description() const override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    // On: the width follows the text whenever the text or the font changes.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }

protected:
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;
    void Paint(QPainter& Painter) override;
    void changeEvent(QEvent* Event) override;

private:
    void AdjustWidth();
    QString FCaption;
    bool FAutoSize = false;
};

// A component bound to a field of the record.
class TmwInteractiveComponent : public TmwCustomComponent
{
public:
    // The field types the component can show: the designer offers only
    // fields of these types.
    virtual TidaFieldTypes UsedFieldTypes() const = 0;
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;

    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);

protected:
    using TmwCustomComponent::TmwCustomComponent;
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;
    // Name + ": " + the field's caption.
    QString FieldDescription() const;

private:
    QString FFieldName;
};

class TmwPicture : public TmwInteractiveComponent
{
public:
    explicit TmwPicture(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctPicture; }
    TmwPropertyKinds PropertyKinds() const override;
    TidaFieldTypes UsedFieldTypes() const override { return {idaPicture}; }
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;
    QString Description() const override { return FieldDescription(); }

    bool Proportional() const { return FProportional; }
    bool Stretch() const { return FStretch; }
    bool Transparent() const { return FTransparent; }

protected:
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;
    void Paint(QPainter& Painter) override;

private:
    bool FProportional = false, FStretch = false, FTransparent = false;
};

// An interactive component with a font, a read-only flag and a place in the
// page's tab order.
class TmwInteractiveVisualComponent : public TmwInteractiveComponent
{
public:
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;
    // Takes the place after the last one in the tab order of the new parent.
    void SetParent(QWidget* Parent) override;

    // −1 until the component is placed.
    int TabOrder() const { return FTabOrder; }
    // On a page the component swaps places with the one that had Value.
    void SetTabOrder(int Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

protected:
    TmwInteractiveVisualComponent(QWidget* Owner, const QString& Prefix, QSize Size);
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;

private:
    int FTabOrder = -1;
    bool FReadOnly = false;
};

// The other interactive visual components of Page (its child widgets).
QList<TmwInteractiveVisualComponent*> MaskVisualComponentsOn(const QWidget* Page);

class TmwCheckBox : public TmwInteractiveVisualComponent
{
public:
    explicit TmwCheckBox(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctCheckBox; }
    TmwPropertyKinds PropertyKinds() const override;
    TidaFieldTypes UsedFieldTypes() const override { return {idaBoolean}; }
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;
    QString Description() const override;

    QString Caption() const { return FCaption; }
    TCheckBoxLayout Layout() const { return FLayout; }
    void SetLayout(TCheckBoxLayout Value);

protected:
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;
    void Paint(QPainter& Painter) override;

private:
    QString FCaption;
    TCheckBoxLayout FLayout = checkboxLeft;
};

// The button that opens the documents of the graphic identifier made of
// four fields of the record.
class TmwDocumentation : public TmwInteractiveVisualComponent
{
public:
    explicit TmwDocumentation(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctDocumentation; }
    TmwPropertyKinds PropertyKinds() const override;
    TidaFieldTypes UsedFieldTypes() const override;
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;
    QString Description() const override;

    QString Caption() const { return FCaption; }
    QString KindFieldName() const { return FKindFieldName; }
    QString LevelFieldName() const { return FLevelFieldName; }
    QString SpecifFieldName() const { return FSpecifFieldName; }
    QString NumberFieldName() const { return FNumberFieldName; }
    // Which of the four field kinds the designer edits; mwpkNone when none.
    TmwPropertyKind ActiveKindField() const { return FActiveKindField; }
    void SetActiveKindField(TmwPropertyKind Value) { FActiveKindField = Value; }

protected:
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;
    void Paint(QPainter& Painter) override;

private:
    QString FCaption, FKindFieldName, FLevelFieldName, FSpecifFieldName, FNumberFieldName;
    TmwPropertyKind FActiveKindField = mwpkNone;
};

// A visual component drawn as an edit with a required flag.
class TmwInteractiveWinComponent : public TmwInteractiveVisualComponent
{
public:
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;

    bool Required() const { return FRequired; }
    void SetRequired(bool Value);

    // The inline button area at the right edge, in the component's
    // coordinates; empty for the types without a button.
    QRect ButtonRect() const;
    // The rectangle the description is drawn in.
    QRect DescriptionRect() const;

protected:
    using TmwInteractiveVisualComponent::TmwInteractiveVisualComponent;
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;
    void Paint(QPainter& Painter) override;

private:
    void PaintButtons(QPainter& Painter) const;
    bool FRequired = false;
};

class TmwEdit : public TmwInteractiveWinComponent
{
public:
    explicit TmwEdit(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctEdit; }
    TmwPropertyKinds PropertyKinds() const override { return MaskEditKinds(); }
    TidaFieldTypes UsedFieldTypes() const override;
    QString Description() const override { return FieldDescription(); }
};

class TmwSpinEdit : public TmwInteractiveWinComponent
{
public:
    explicit TmwSpinEdit(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctSpinEdit; }
    TmwPropertyKinds PropertyKinds() const override { return MaskEditKinds() + mwpkSpinEditDecimal; }
    TidaFieldTypes UsedFieldTypes() const override;
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;
    QString Description() const override { return FieldDescription(); }

    // Decimal places, 0 to 18.
    int Decimal() const { return FDecimal; }
    void SetDecimal(int Value);

protected:
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;

private:
    int FDecimal = 0;
};

class TmwDateEdit : public TmwInteractiveWinComponent
{
public:
    explicit TmwDateEdit(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctDate; }
    TmwPropertyKinds PropertyKinds() const override { return MaskEditKinds(); }
    TidaFieldTypes UsedFieldTypes() const override { return {idaDate, idaDateTime}; }
    QString Description() const override { return FieldDescription(); }
};

class TmwTimeEdit : public TmwInteractiveWinComponent
{
public:
    explicit TmwTimeEdit(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctTime; }
    TmwPropertyKinds PropertyKinds() const override { return MaskEditKinds(); }
    TidaFieldTypes UsedFieldTypes() const override { return {idaTime, idaDateTime}; }
    QString Description() const override { return FieldDescription(); }
};

class TmwMemo : public TmwInteractiveWinComponent
{
public:
    explicit TmwMemo(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctMemo; }
    TmwPropertyKinds PropertyKinds() const override { return MaskEditKinds(); }
    TidaFieldTypes UsedFieldTypes() const override { return {idaUniText, idaAnsiText}; }
    QString Description() const override { return FieldDescription(); }
};

// A number of a street, cadastral area, district, sector, user, region,
// township or village, shown by its name.
class TmwCodeFile : public TmwInteractiveWinComponent
{
public:
    explicit TmwCodeFile(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctCodeFile; }
    TmwPropertyKinds PropertyKinds() const override { return MaskEditKinds() + mwpkCodeFileType; }
    TidaFieldTypes UsedFieldTypes() const override;
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;
    QString Description() const override;

    TmwCodeFileType CodeFileType() const { return FCodeFileType; }
    void SetCodeFileType(TmwCodeFileType Value);

protected:
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;

private:
    TmwCodeFileType FCodeFileType = cftStreet;
};

// A code of a code book of the code-book manager.
class TmwCodeBook : public TmwInteractiveWinComponent
{
public:
    explicit TmwCodeBook(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctCodeBook; }
    TmwPropertyKinds PropertyKinds() const override { return MaskEditKinds() + mwpkCodeBookName; }
    TidaFieldTypes UsedFieldTypes() const override { return {idaInt16, idaInt32}; }
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;
    QString Description() const override;

    QString CodeBookName() const { return FCodeBookName; }
    void SetCodeBookName(const QString& Value);

protected:
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;

private:
    QString FCodeBookName;
};

// A code of an arbitrary table (LinkTableName in LinkDatabaseName), whose
// column LinkFieldCode holds the code and LinkFieldName the name shown.
class TmwCommonCodeFile : public TmwInteractiveWinComponent
{
public:
    explicit TmwCommonCodeFile(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctCommonCodeFile; }
    TmwPropertyKinds PropertyKinds() const override;
    TidaFieldTypes UsedFieldTypes() const override;
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;
    QString Description() const override { return FieldDescription(); }

    QString LinkDatabaseName() const { return FDbLink[0]; }
    QString LinkTableName() const { return FDbLink[1]; }
    QString LinkCodeName() const { return FLinkCodeName; }
    QString LinkFieldCode() const { return FLinkFieldCode; }
    QString LinkFieldName() const { return FLinkFieldName; }

protected:
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;

private:
    // The database name and the table name.
    std::array<QString, 2> FDbLink;
    QString FLinkCodeName, FLinkFieldCode, FLinkFieldName;
};

// A company number of the company register.
class TmwCompanyFile : public TmwInteractiveWinComponent
{
public:
    explicit TmwCompanyFile(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctCompanyFile; }
    TmwPropertyKinds PropertyKinds() const override;
    TidaFieldTypes UsedFieldTypes() const override { return {idaWord32}; }
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;
    QString Description() const override;

    QString LinkFieldName() const { return FLinkFieldName; }
    QString CodeBookName() const { return FCodeBookName; }

protected:
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;

private:
    QString FLinkFieldName, FCodeBookName;
};

// Sets of codes of several code books, each stored in a field of its own.
class TmwCodeSet : public TmwInteractiveWinComponent
{
public:
    explicit TmwCodeSet(QWidget* Owner);
    TmwComponentType ComponentType() const override { return mwctCodeSet; }
    TmwPropertyKinds PropertyKinds() const override;
    TidaFieldTypes UsedFieldTypes() const override;
    QVariant GetProperties(TmwPropertyKind Kind) const override;
    void SetProperties(TmwPropertyKind Kind, const QVariant& Value) override;
    QString Description() const override;

    // "code book=field" for each code book.
    QStringList CodeBooksLinkFields() const { return FCodeBooksLinkFields; }
    void SetCodeBooksLinkFields(const QStringList& Value);

protected:
    void StoreData(TMaskComponentData& Data) const override;
    void TakeData(const TMaskComponentData& Data) override;

private:
    QStringList FCodeBooksLinkFields;
};

// A new design component of Type (1 to 14) for Owner; null for any other type.
TmwCustomComponent* CreateMaskDesignComponent(TmwComponentType Type, QWidget* Owner);
