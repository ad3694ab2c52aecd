#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>

#include "core/persist/xml_float.h"

class QIODevice;
class TPersistent;
class TPXMLMapList;

// The text of one tag or one value element; refilled for every piece the writer emits.
class TPFXMLNode {
public:
    QString FNodeName;
    QString FAttribute;
    QString FAttributeValue;
    QString FValue;
    bool FIsListNode = false;      // a start tag
    bool FIsEmptyListNode = false; // a self-closed tag
    bool FAddCRLF = false;
    QIODevice* FFS = nullptr;

    QByteArray AsString() const;
    QByteArray AsEndString() const;
    // Writes AsString or AsEndString (plus CR LF with AddCRLF) in UTF-8; false without a stream or on an error.
    bool WriteNode(bool AsEnd);
    void Clear();

private:
    friend class TPFXMLNodes;
    void AppendTo(QByteArray& out, bool AsEnd) const;
    QByteArray* FOut = nullptr; // the writer's buffer, flushed to FFS in large pieces
};

// Writes an object's published properties as XML elements straight to a stream.
class TPFXMLNodes {
public:
    explicit TPFXMLNodes(bool AddCRLF = false);
    ~TPFXMLNodes();

    void SetStream(QIODevice* AFS);
    void SetAddCRLF(bool Value);
    // Writes what is buffered; false when the stream refused it.
    bool Flush();

    bool AddClassNode(const TPersistent* AObject, const QString& AName, bool HasAttribute, bool NoEnd);
    bool AddClass(const TPersistent* WorkObject, const QString& AName);
    bool AddCollectionNode(const TPersistent* AList, const QString& AName);
    bool AddListNode(const TPersistent* AList, const QString& AName);
    bool AddNode(const QString& AName, const QString& AValue);
    bool AddNode(const QString& AName, qint64 AValue);
    bool AddNode(const QString& AName, double AValue);
    bool ParseObject(const TPersistent* AObject);

private:
    bool StartTag(const QString& AName, const TPersistent* ClassOf);
    bool EndTag(const QString& AName);
    bool EmptyTag(const QString& AName);

    QIODevice* FFS = nullptr;
    TPFXMLNode WorkNode;
    bool FAddCRLF = false;
    QByteArray FOut;
    bool FFailed = false;
};

// Project and snapshot files: an object's published properties as a UTF-8 XML file, written and read in one pass.
class TPFXML {
public:
    TPFXML();
    ~TPFXML();

    bool AddCRLF() const { return FAddCRLF; }
    void SetAddCRLF(bool Value);

    // The file is replaced only when the whole document was written; any failure gives false.
    bool SaveObjectToFile(const QString& CoreName, const QString& AFilename, const TPersistent* AObject);
    bool SaveObjectToStream(const QString& CoreName, const TPersistent* AObject, QIODevice* AFS);
    // False, with ErrorMsg saying why, when the file is missing or cannot be read whole: the object is then as it
    // was. Items that could not be read are left out and named in Skipped.
    bool LoadObjectFromFile(const QString& CoreName, const QString& Filename, TPersistent* AObject);
    const QString& ErrorMsg() const { return FError; }
    const QStringList& Skipped() const { return FSkipped; }
    void ClearList();

private:
    QString FError;
    QStringList FSkipped;
    bool FAddCRLF = false;
    std::unique_ptr<TPFXMLNodes> Master;
    std::unique_ptr<TPXMLMapList> LoadMaster;
};
