#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

class QSaveFile;
class TPersistent;
class TCollection;
class TBaseList;

// Opens File for writing as a file only its owner reads and writes (0600), whatever the umask or the mode of the file
// it replaces: the program's own files hold enciphered passwords and the user's connections. A folder that keeps no
// file modes (a FAT stick, some network mounts) refuses the mode: the file is written anyway and the folder is named
// once through OwnerOnlyRefused.
bool OpenOwnerOnly(QSaveFile& File);
// Told, from the writing thread, the first time each folder refuses the owner-only mode; null tells no one.
std::function<void(const QString& Text)>& OwnerOnlyRefused();

// Configuration documents whose shape follows published properties: one element per stored property, in walk
// order, objects re-created from their "Class" attribute. The document is a pugixml DOM that keeps
// whitespace-only text. Element names are matched ignoring case on reading. One file operation per object.
class TBaseXML {
public:
    TBaseXML();
    ~TBaseXML();
    TBaseXML(const TBaseXML&) = delete;
    TBaseXML& operator=(const TBaseXML&) = delete;

    bool IsLoaded() const { return FIsLoaded; }
    const QString& Filename() const { return FFilename; }
    void WriteFilename(const QString& Value) { FFilename = Value; }
    pugi::xml_node CurrentNode() const { return FCurrentNode; }

    // False for a missing file (the document stays as it was); throws for an empty name or a damaged file. Read, when
    // given, receives the bytes the document was parsed from.
    bool LoadFile(const QString& AFilename, QByteArray* Read = nullptr);
    // The document parsed from bytes read from AFilename, as LoadFile does; throws for a damaged document.
    void LoadBytes(const QByteArray& Bytes, const QString& AFilename);
    // Replaces the file only once the whole document is written; throws EZelvoError on failure. Written, when given,
    // receives the bytes the file holds now.
    void SaveToFile(const QString& AFileName, QByteArray* Written = nullptr);
    // Empties the document for a writer.
    void NewDocument();
    void InitLoad() { FCurrentNode = pugi::xml_node(); }
    pugi::xml_document& IX() { return FDoc; }

    pugi::xml_node Start(const QString& StartName) const;
    pugi::xml_node GetNode(pugi::xml_node BaseNode, QStringView Value, bool IncChildren) const;
    pugi::xml_node GetChildNode(pugi::xml_node BaseNode, QStringView Value, bool IncChildren) const;
    QString GetNodeAttrText(pugi::xml_node BaseNode, QStringView Value, QStringView Attr) const;
    pugi::xml_node GetNodeFromHere(pugi::xml_node BaseNode, QStringView Value) const;

    QString FindNodeTextNoStrip(pugi::xml_node BaseNode, QStringView Value, const QString& DefaultVal) const;
    QString FindNodeText(pugi::xml_node BaseNode, QStringView Value, const QString& DefaultVal) const;
    int FindNodeInt(pugi::xml_node BaseNode, QStringView Value, int DefaultVal) const;
    qint64 FindNodeInt64(pugi::xml_node BaseNode, QStringView Value, qint64 DefaultVal) const;
    double FindNodeFloat(pugi::xml_node BaseNode, QStringView Value, double DefaultVal) const;
    bool FindNodeBool(pugi::xml_node BaseNode, QStringView Value, bool DefaultVal) const;
    QString FindNodeUpperText(pugi::xml_node BaseNode, QStringView Value, const QString& DefaultVal) const;

    // A separate document parsed from the text; throws EZelvoError when it is not XML.
    static void LoadString(const QString& XmlText, pugi::xml_document& Into);

    bool ObjectSave(const QString& ItemName, const TPersistent* SaveObject, pugi::xml_node StartNode,
                    bool AddClassAttribute);
    bool ObjectLoad(pugi::xml_node StartNode, TPersistent* LoadObject, const QString& LimiterNodeName = QString());
    bool CollectionItemSave(const QString& CollectionName, const QString& ElementName, const TCollection* Collection,
                            pugi::xml_node StartNode);
    bool CollectionItemLoad(const QString& CollectionName, const QString& ElementName, TCollection* Collection,
                            pugi::xml_node StartNode);
    // Searches from the document element and calls the collection's Loaded afterwards.
    bool CollectionItemLoad(const QString& CollectionName, const QString& ElementName, TCollection* Collection);
    bool ListItemSave(const QString& CollectionName, const QString& ElementName, const TBaseList* Collection,
                      pugi::xml_node StartNode);
    bool ListItemLoad(const QString& CollectionName, const QString& ElementName, TBaseList* Collection,
                      pugi::xml_node StartNode, TPersistent* ParentObject);

    // The list items left out since the last LoadFile (unknown class, failed read), each named with the reason.
    const QStringList& Skipped() const { return FSkipped; }

    // The registered class name a "Class" value stands for; empty when none is registered.
    static QString FindClassName(QStringView Value);

private:
    void SavePropertyValue(const TPersistent* Obj, int PropIndex, pugi::xml_node Element);
    void LoadPropertyValue(TPersistent* Obj, int PropIndex, pugi::xml_node ObjElement);

    pugi::xml_document FDoc;
    bool FIsLoaded = false;
    QString FFilename;
    pugi::xml_node FCurrentNode;
    QStringList FSkipped;
};
