#pragma once
// The kernel's own XML document model. Every structured text form of the
// system (settings, templates, map objects, layer configurations, clipboard
// contents) is written and read through these two interfaces.
//
// The writer produces a small, strict dialect: one element per line, two
// blanks of indentation per level, values and attributes in double quotes,
// UTF-8 body. The reader takes that dialect back and also what other tools
// write: comments, processing instructions, a document type declaration,
// CDATA sections, single-quoted attributes, the standard entities, decimal and
// hexadecimal character references, a UTF-8 byte-order mark, and bodies in
// windows-1250 or ISO-8859-1 when the declaration names them.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QIODevice;

enum TXmlCode { xcNone, xc3to4 };

class IXmlNode;
using IXmlNodePtr = std::shared_ptr<IXmlNode>;
class IXmlDocument;
using IXmlDocumentPtr = std::shared_ptr<IXmlDocument>;

// A node: name, one value (a null QVariant when it has none), the reserved
// attributes "caption" and "desc", further attributes and child nodes.
class IXmlNode
{
public:
    virtual ~IXmlNode() = default;

    virtual QVariant GetAttributes(const QString& AttribName) const = 0;
    virtual QVariant GetAttributesDef(const QString& AttribName, const QVariant& Default) const = 0;
    virtual QString Caption() const = 0;
    virtual QString Description() const = 0;
    virtual QString Name() const = 0;
    virtual QVariant Value() const = 0;
    virtual int ChildCount() const = 0;
    virtual IXmlNodePtr GetChildNodes(int Index) const = 0;
    virtual QVariant GetChildValues(const QString& Name, int Index = 0) const = 0;
    virtual void SetAttributes(const QString& AttribName, const QVariant& Value) = 0;
    virtual void SetCaption(const QString& Value) = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual void SetName(const QString& Value) = 0;
    virtual void SetValue(const QVariant& Value) = 0;
    virtual void SetChildValues(const QString& Name, int Index, const QVariant& Value) = 0;

    // Writes the node and its subtree at the device's position.
    virtual void WriteData(QIODevice& Data, int Level) const = 0;
    // Reads one element from the device's position into the node; the device
    // is left just after the element (or where reading stopped).
    virtual bool ReadData(QIODevice& Data) = 0;
    virtual int DataLength() const = 0;
    virtual IXmlNodePtr Duplicate() const = 0;

    virtual void Add(const IXmlNodePtr& Node) = 0;
    virtual IXmlNodePtr Write(const QString& Name, const QVariant& Value, const QString& Caption = {},
                              const QString& Description = {}) = 0;
    virtual IXmlNodePtr WriteStr(const QString& Name, const QString& Value, const QString& Caption = {},
                                 const QString& Description = {}, TXmlCode Code = xcNone) = 0;
    virtual IXmlNodePtr WriteUniStr(const QString& Name, const QString& Value, const QString& Caption = {},
                                    const QString& Description = {}, TXmlCode Code = xcNone) = 0;
    virtual IXmlNodePtr WriteInteger(const QString& Name, qint64 Value, const QString& Caption = {},
                                     const QString& Description = {}) = 0;
    virtual IXmlNodePtr WriteFloat(const QString& Name, double Value, const QString& Caption = {},
                                   const QString& Description = {}) = 0;
    // Date-times are days since 1899-12-30 (TDateTime).
    virtual IXmlNodePtr WriteDateTime(const QString& Name, double Value, const QString& Caption = {},
                                      const QString& Description = {}) = 0;
    virtual IXmlNodePtr WriteDate(const QString& Name, double Value, const QString& Caption = {},
                                  const QString& Description = {}) = 0;
    virtual IXmlNodePtr WriteBoolean(const QString& Name, bool Value, const QString& Caption = {},
                                     const QString& Description = {}) = 0;

    virtual IXmlNodePtr Find(const QString& Name, int Index = 0) const = 0;
    virtual bool Delete(const QString& Name, int Index = 0) = 0;
    virtual IXmlNodePtr GetNode(const QString& Name, int Index = 0) = 0;
    virtual int NameCount(const QString& Name) const = 0;

    virtual QVariant Read(const QString& Name, int Index, const QVariant& Default) const = 0;
    virtual QString ReadStr(const QString& Name, int Index, const QString& Default) const = 0;
    virtual QString ReadUniStr(const QString& Name, int Index, const QString& Default) const = 0;
    virtual qint64 ReadInteger(const QString& Name, int Index, qint64 Default) const = 0;
    virtual double ReadFloat(const QString& Name, int Index, double Default) const = 0;
    virtual double ReadDateTime(const QString& Name, int Index, double Default) const = 0;
    virtual double ReadDate(const QString& Name, int Index, double Default) const = 0;
    virtual bool ReadBoolean(const QString& Name, int Index, bool Default) const = 0;

    virtual void WriteAttribute(const QString& Name, const QVariant& Value) = 0;
    virtual QVariant ReadAttribute(const QString& Name, const QVariant& Default) const = 0;
    virtual void ChildClear() = 0;

    // The further attributes in the order of first setting (without caption
    // and desc), for code that walks them.
    virtual int AttributeCount() const = 0;
    virtual QString AttributeName(int Index) const = 0;
};

class IXmlDocument
{
public:
    virtual ~IXmlDocument() = default;

    virtual QVariant GetAttributes(const QString& AttribName) const = 0;
    virtual void SetAttributes(const QString& AttribName, const QVariant& Value) = 0;
    // Null when the document holds no element (after an empty or bad text).
    virtual IXmlNodePtr DocumentElement() const = 0;
    virtual void SetDocumentElement(const IXmlNodePtr& Value) = 0;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& Value) = 0;
    virtual QString BinText() const = 0;
    virtual void SetBinText(const QString& Value) = 0;
    virtual bool LoadFromStream(QIODevice& Stream) = 0;
    virtual void SaveToStream(QIODevice& Stream) const = 0;
    virtual bool LoadFromXml(const QString& Text) = 0;
    virtual void SaveToXml(QString& Text) const = 0;
    virtual bool LoadFromFile(const QString& FileName) = 0;
    virtual bool SaveToFile(const QString& FileName) const = 0;
};

class TXmlNode : public IXmlNode
{
public:
    explicit TXmlNode(const QString& NodeName = {});
    ~TXmlNode() override;
    static IXmlNodePtr Create(const QString& NodeName) { return std::make_shared<TXmlNode>(NodeName); }

    QVariant GetAttributes(const QString& AttribName) const override;
    QVariant GetAttributesDef(const QString& AttribName, const QVariant& Default) const override;
    QString Caption() const override { return FCaption; }
    QString Description() const override { return FDescription; }
    QString Name() const override { return FName; }
    QVariant Value() const override { return FValue; }
    int ChildCount() const override { return static_cast<int>(FNodes.size()); }
    IXmlNodePtr GetChildNodes(int Index) const override;
    QVariant GetChildValues(const QString& Name, int Index = 0) const override;
    void SetAttributes(const QString& AttribName, const QVariant& Value) override;
    void SetCaption(const QString& Value) override { FCaption = Value; }
    void SetDescription(const QString& Value) override { FDescription = Value; }
    void SetName(const QString& Value) override;
    void SetValue(const QVariant& Value) override { FValue = Value; }
    void SetChildValues(const QString& Name, int Index, const QVariant& Value) override;

    void WriteData(QIODevice& Data, int Level) const override;
    bool ReadData(QIODevice& Data) override;
    int DataLength() const override;
    IXmlNodePtr Duplicate() const override;

    void Add(const IXmlNodePtr& Node) override;
    IXmlNodePtr Write(const QString& Name, const QVariant& Value, const QString& Caption = {},
                      const QString& Description = {}) override;
    IXmlNodePtr WriteStr(const QString& Name, const QString& Value, const QString& Caption = {},
                         const QString& Description = {}, TXmlCode Code = xcNone) override;
    IXmlNodePtr WriteUniStr(const QString& Name, const QString& Value, const QString& Caption = {},
                            const QString& Description = {}, TXmlCode Code = xcNone) override;
    IXmlNodePtr WriteInteger(const QString& Name, qint64 Value, const QString& Caption = {},
                             const QString& Description = {}) override;
    IXmlNodePtr WriteFloat(const QString& Name, double Value, const QString& Caption = {},
                           const QString& Description = {}) override;
    IXmlNodePtr WriteDateTime(const QString& Name, double Value, const QString& Caption = {},
                              const QString& Description = {}) override;
    IXmlNodePtr WriteDate(const QString& Name, double Value, const QString& Caption = {},
                          const QString& Description = {}) override;
    IXmlNodePtr WriteBoolean(const QString& Name, bool Value, const QString& Caption = {},
                             const QString& Description = {}) override;

    IXmlNodePtr Find(const QString& Name, int Index = 0) const override;
    bool Delete(const QString& Name, int Index = 0) override;
    IXmlNodePtr GetNode(const QString& Name, int Index = 0) override;
    int NameCount(const QString& Name) const override;

    QVariant Read(const QString& Name, int Index, const QVariant& Default) const override;
    QString ReadStr(const QString& Name, int Index, const QString& Default) const override;
    QString ReadUniStr(const QString& Name, int Index, const QString& Default) const override;
    qint64 ReadInteger(const QString& Name, int Index, qint64 Default) const override;
    double ReadFloat(const QString& Name, int Index, double Default) const override;
    double ReadDateTime(const QString& Name, int Index, double Default) const override;
    double ReadDate(const QString& Name, int Index, double Default) const override;
    bool ReadBoolean(const QString& Name, int Index, bool Default) const override;

    void WriteAttribute(const QString& Name, const QVariant& Value) override { SetAttributes(Name, Value); }
    QVariant ReadAttribute(const QString& Name, const QVariant& Default) const override
    {
        return GetAttributesDef(Name, Default);
    }
    void ChildClear() override { FNodes.clear(); }

    int AttributeCount() const override { return static_cast<int>(FAttributes.size()); }
    QString AttributeName(int Index) const override { return FAttributes.at(Index).first; }

private:
    friend class TXmlReader;
    friend class TXmlDocument;
    IXmlNodePtr appendChild(const QString& Name, const QVariant& Value, const QString& Caption,
                            const QString& Description);
    // Writes the node at indentation Level, Depth levels below the node
    // being written (raises EArgumentException beyond what the reader
    // takes); without Indent the line's indentation is left out.
    void writeTo(QByteArray& Out, int Level, int Depth, bool Indent = true) const;
    // Caption or Description for the attribute names they are written as, else none.
    const QString* reservedAttribute(const QString& AttribName) const;
    // The child's stored text, or false when the child is missing or null.
    bool childText(const QString& Name, int Index, QString& Text) const;

    QString FName;
    QVariant FValue;
    QString FCaption;
    QString FDescription;
    std::vector<IXmlNodePtr> FNodes;
    QList<QPair<QString, QVariant>> FAttributes;
};

class TXmlDocument : public IXmlDocument
{
public:
    explicit TXmlDocument(const QString& DocumentElementName = {});
    static IXmlDocumentPtr Create(const QString& DocumentElementName)
    {
        return std::make_shared<TXmlDocument>(DocumentElementName);
    }
    // A document parsed from XMLText; without a document element when the
    // text is empty or bad.
    static IXmlDocumentPtr CreateFromXml(const QString& XMLText);

    QVariant GetAttributes(const QString& AttribName) const override;
    void SetAttributes(const QString& AttribName, const QVariant& Value) override;
    IXmlNodePtr DocumentElement() const override { return FDocumentElement; }
    void SetDocumentElement(const IXmlNodePtr& Value) override { FDocumentElement = Value; }
    QString Text() const override;
    void SetText(const QString& Value) override { LoadFromXml(Value); }
    QString BinText() const override;
    void SetBinText(const QString& Value) override;
    bool LoadFromStream(QIODevice& Stream) override;
    void SaveToStream(QIODevice& Stream) const override;
    bool LoadFromXml(const QString& Text) override;
    void SaveToXml(QString& Text) const override;
    bool LoadFromFile(const QString& FileName) override;
    bool SaveToFile(const QString& FileName) const override;

    // The saved form as bytes: declaration in windows-1250, UTF-8 body.
    QByteArray SaveToBytes() const;
    bool LoadFromBytes(const QByteArray& Bytes);

private:
    IXmlNodePtr FDocumentElement;
    QList<QPair<QString, QVariant>> FAttributes;
};

// Entity routines, also used on their own (the HTML report).
QString EncodeXmlEntities(const QString& Text, bool EncodeSpaces);
QString DecodeXmlEntities(const QString& Text);
