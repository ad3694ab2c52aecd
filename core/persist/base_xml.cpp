#include "core/persist/base_xml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <mutex>
#include <sstream>

#include "core/base/errors.h"
#include "core/base/xml_scan.h"
#include "core/crypto/stored_password.h"
#include "core/meta/base_collection.h"
#include "core/meta/collection.h"
#include "core/model/base_list.h"
#include "core/persist/pfxml.h"
#include "core/persist/property_walk.h"
#include "platform/os/whole_file.h"

namespace {

const char kLostNode[] = "During Save an expected node in the XML document has been lost.";
const char kNoCollection[] = "No Project Collection Item Defined.";
const char kBadContents[] =
    "The XML document does not contain the expected contents required for loading. Please choose another file.";

QByteArray Utf8(QStringView s) {
    return s.toUtf8();
}

bool NameIs(pugi::xml_node Node, QStringView Name) {
    if (Node.type() != pugi::node_element) return false;
    const char* n = Node.name();
    // Most names are ASCII and spelled as declared: compare bytes first.
    const QByteArray want = Utf8(Name);
    if (qstrcmp(n, want.constData()) == 0) return true;
    return QString::fromUtf8(n).compare(Name, Qt::CaseInsensitive) == 0;
}

pugi::xml_attribute AttrNoCase(pugi::xml_node Node, QStringView Name) {
    for (pugi::xml_attribute a : Node.attributes())
        if (QString::fromUtf8(a.name()).compare(Name, Qt::CaseInsensitive) == 0) return a;
    return {};
}

pugi::xml_node FirstNamed(pugi::xml_node First, QStringView Value) {
    for (pugi::xml_node n = First; n; n = n.next_sibling())
        if (NameIs(n, Value)) return n;
    return {};
}

// First pass along the siblings from First; then, when asked, each sibling's children by the same rule. The
// levels still to search are kept on a stack of their own, so deep documents cannot exhaust the call stack.
pugi::xml_node SearchSiblings(pugi::xml_node First, QStringView Value, bool IncChildren) {
    if (pugi::xml_node found = FirstNamed(First, Value)) return found;
    if (!IncChildren) return {};
    std::vector<pugi::xml_node> pending{First}; // per level: the next sibling whose children are to be searched
    while (!pending.empty()) {
        pugi::xml_node n = pending.back();
        while (n && n.type() != pugi::node_element)
            n = n.next_sibling();
        if (!n) {
            pending.pop_back();
            continue;
        }
        pending.back() = n.next_sibling();
        if (pugi::xml_node found = FirstNamed(n.first_child(), Value)) return found;
        pending.push_back(n.first_child());
    }
    return {};
}

// Throws when elements nest deeper than any file of the system does; Where names the document.
void CheckDepth(const pugi::xml_document& Doc, const QString& Where) {
    int depth = 0;
    pugi::xml_node n = Doc.first_child();
    while (n) {
        if (n.first_child()) {
            if (++depth > xml_scan::kMaxDepth)
                throw EZelvoError(QStringLiteral("%1 nests elements deeper than %2 levels (at byte %3).")
                                      .arg(Where)
                                      .arg(xml_scan::kMaxDepth)
                                      .arg(qint64(n.offset_debug())));
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
            if (n == Doc) return;
        }
        if (n) n = n.next_sibling();
    }
}

// The text of an element that holds text only, with line ends as CR LF; false for anything else.
bool ElementText(pugi::xml_node Element, QString& Text) {
    if (!Element || !Element.first_child()) return false;
    QByteArray raw;
    for (pugi::xml_node c = Element.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata) return false;
        raw += c.value();
    }
    QString text = QString::fromUtf8(raw);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    Text = text;
    return true;
}

void SetText(pugi::xml_node Element, const QString& Text) {
    if (!Text.isEmpty()) Element.text().set(Utf8(Text).constData());
}

} // namespace

TBaseXML::TBaseXML() = default;
TBaseXML::~TBaseXML() = default;

bool TBaseXML::LoadFile(const QString& AFilename, QByteArray* Read) {
    if (AFilename.isEmpty()) throw EZelvoError(QStringLiteral("No Project Item File name defined."));
    QFile file(AFilename);
    if (!file.exists()) return false;
    if (!file.open(QIODevice::ReadOnly))
        throw EZelvoError(QStringLiteral("Cannot open \"%1\": %2").arg(AFilename, file.errorString()));
    const QByteArray bytes = file.readAll();
    LoadBytes(bytes, AFilename);
    if (Read) *Read = bytes;
    return true;
}

void TBaseXML::LoadBytes(const QByteArray& Bytes, const QString& AFilename) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(Bytes.constData(), static_cast<size_t>(Bytes.size()),
                                                          pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result)
        throw EZelvoError(QStringLiteral("\"%1\" is not a readable XML document: %2 (at byte %3).")
                              .arg(AFilename, QString::fromUtf8(result.description()))
                              .arg(result.offset));
    CheckDepth(doc, QStringLiteral("\"%1\"").arg(AFilename));
    FDoc.reset(doc);
    FSkipped.clear();
    FFilename = AFilename;
    InitLoad();
    FIsLoaded = true;
}

std::function<void(const QString& Text)>& OwnerOnlyRefused() {
    static std::function<void(const QString&)> Hook;
    return Hook;
}

bool OpenOwnerOnly(QSaveFile& File) {
    if (!File.open(QIODevice::WriteOnly)) return false;
    if (File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return true;
    // The contents never depend on the mode: saving goes on (a write would take the mode's error for its own), and
    // the user hears of it once per folder.
    const QString Reason = File.errorString();
    File.unsetError();
    const QString Folder = QFileInfo(File.fileName()).absolutePath();
    static std::mutex Lock;
    static QSet<QString> Told;
    {
        std::lock_guard Guard(Lock);
        if (Told.contains(Folder)) return true;
        Told.insert(Folder);
    }
    if (const auto& Hook = OwnerOnlyRefused())
        Hook(QStringLiteral("The folder %1 keeps no owner-only file mode (%2): the files saved there can be read by "
                            "other users of this machine.")
                 .arg(QDir::toNativeSeparators(Folder), Reason));
    return true;
}

void TBaseXML::SaveToFile(const QString& AFileName, QByteArray* Written) {
    std::ostringstream out;
    FDoc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    const std::string text = out.str();
    QSaveFile file(AFileName);
    QString Error;
    bool Ok = OpenOwnerOnly(file);
    if (!Ok)
        Error = file.errorString();
    else
        Ok = WriteAllTo(file, text.data(), qint64(text.size()), Error);
    if (!Ok || !CommitWholeFile(file, Error))
        throw EZelvoError(QStringLiteral("Cannot write \"%1\": %2").arg(AFileName, Error));
    if (Written) *Written = QByteArray(text.data(), qsizetype(text.size()));
}

void TBaseXML::NewDocument() {
    FDoc.reset();
    InitLoad();
}

pugi::xml_node TBaseXML::Start(const QString& StartName) const {
    const pugi::xml_node root = FDoc.document_element();
    if (!root) return {};
    if (QString::fromUtf8(root.name()) == StartName) return root;
    return GetNode(root, StartName, false);
}

pugi::xml_node TBaseXML::GetNode(pugi::xml_node BaseNode, QStringView Value, bool IncChildren) const {
    if (!FDoc.first_child()) return {};
    const pugi::xml_node base = BaseNode ? BaseNode : pugi::xml_node(FDoc);
    return SearchSiblings(base.first_child(), Value, IncChildren);
}

pugi::xml_node TBaseXML::GetChildNode(pugi::xml_node BaseNode, QStringView Value, bool IncChildren) const {
    if (!FDoc.first_child()) return {};
    return SearchSiblings(BaseNode ? BaseNode : FDoc.first_child(), Value, IncChildren);
}

QString TBaseXML::GetNodeAttrText(pugi::xml_node BaseNode, QStringView Value, QStringView Attr) const {
    const pugi::xml_node n = GetNode(BaseNode, Value, false);
    if (!n) return QString();
    const pugi::xml_attribute a = AttrNoCase(n, Attr);
    return a ? QString::fromUtf8(a.value()) : QString();
}

pugi::xml_node TBaseXML::GetNodeFromHere(pugi::xml_node BaseNode, QStringView Value) const {
    if (!FDoc.first_child()) return {};
    const pugi::xml_node from = BaseNode ? BaseNode : FDoc.document_element().first_child();
    return SearchSiblings(from, Value, false);
}

QString TBaseXML::FindNodeTextNoStrip(pugi::xml_node BaseNode, QStringView Value, const QString& DefaultVal) const {
    QString text;
    return ElementText(GetNode(BaseNode, Value, false), text) ? text : DefaultVal;
}

QString TBaseXML::FindNodeText(pugi::xml_node BaseNode, QStringView Value, const QString& DefaultVal) const {
    QString text = FindNodeTextNoStrip(BaseNode, Value, DefaultVal);
    text.remove(QLatin1String("\r\n"));
    return text;
}

int TBaseXML::FindNodeInt(pugi::xml_node BaseNode, QStringView Value, int DefaultVal) const {
    bool ok = false;
    const int v = FindNodeText(BaseNode, Value, QString()).trimmed().toInt(&ok);
    return ok ? v : DefaultVal;
}

qint64 TBaseXML::FindNodeInt64(pugi::xml_node BaseNode, QStringView Value, qint64 DefaultVal) const {
    bool ok = false;
    const qint64 v = FindNodeText(BaseNode, Value, QString()).trimmed().toLongLong(&ok);
    return ok ? v : DefaultVal;
}

double TBaseXML::FindNodeFloat(pugi::xml_node BaseNode, QStringView Value, double DefaultVal) const {
    double v = DefaultVal;
    return ParseXMLFloat(FindNodeText(BaseNode, Value, QString()), v) ? v : DefaultVal;
}

bool TBaseXML::FindNodeBool(pugi::xml_node BaseNode, QStringView Value, bool DefaultVal) const {
    const QString text = FindNodeText(BaseNode, Value, QString()).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v != 0 : DefaultVal;
}

QString TBaseXML::FindNodeUpperText(pugi::xml_node BaseNode, QStringView Value, const QString& DefaultVal) const {
    return FindNodeText(BaseNode, Value, DefaultVal).toUpper();
}

void TBaseXML::LoadString(const QString& XmlText, pugi::xml_document& Into) {
    const QByteArray bytes = XmlText.toUtf8();
    const pugi::xml_parse_result result =
        Into.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                         pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result)
        throw EZelvoError(QStringLiteral("The text is not a readable XML document: %1.")
                              .arg(QString::fromUtf8(result.description())));
    CheckDepth(Into, QStringLiteral("The text"));
}

QString TBaseXML::FindClassName(QStringView Value) {
    TClassRef cls = ResolveStoredClass(Value);
    return cls ? cls->ClassName() : QString();
}

// --- writing

void TBaseXML::SavePropertyValue(const TPersistent* Obj, int PropIndex, pugi::xml_node Element) {
    const TPropInfo& prop = Obj->ClassType()->Props()[size_t(PropIndex)];
    switch (prop.Kind()) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Int64:
    case TPropKind::Set: // the bit mask, so sets survive a save
        SetText(Element, QString::number(prop.GetOrd(Obj)));
        break;
    case TPropKind::Float:
        SetText(Element, FormatXMLFloat(prop.GetFloat(Obj)));
        break;
    case TPropKind::Text:
    case TPropKind::Variant: {
        QString value = prop.GetText(Obj);
        if (IsPasswordProperty(prop)) {
            if (!value.isEmpty()) value = EncodePassword(value);
        } else if (prop.Kind() == TPropKind::Text) {
            value.replace(QLatin1String("\r\n"), QLatin1String("&#13;&#10;"));
        }
        SetText(Element, value);
        break;
    }
    case TPropKind::StringList: {
        // Line breaks inside an item would be taken for layout on reading: they are written as references.
        QString text = ToCommaText(prop.Get(Obj).toStringList());
        text.replace(QLatin1String("\r\n"), QLatin1String("&#13;&#10;"));
        text.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
        text.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
        SetText(Element, text);
        break;
    }
    case TPropKind::IntList: {
        pugi::xml_node item = Element.append_child(Utf8(prop.Name() + QLatin1String("Item")).constData());
        SetText(item, RawValuesHex(prop.Get(Obj).value<QList<qint32>>()));
        break;
    }
    case TPropKind::Object: {
        const TPersistent* value = prop.GetObject(Obj);
        if (!value) break;
        const QString itemName = prop.Name() + QLatin1String("Item");
        if (const auto* list = dynamic_cast<const TBaseList*>(value)) {
            ListItemSave(QString(), itemName, list, Element);
            break;
        }
        Element.append_attribute("Class") = Utf8(StoredClassName(value)).constData();
        if (const auto* collection = dynamic_cast<const TCollection*>(value))
            CollectionItemSave(prop.Name(), itemName, collection, Element);
        else
            ObjectSave(QString(), value, Element, false);
        break;
    }
    case TPropKind::Other:
        break;
    }
}

bool TBaseXML::ObjectSave(const QString& ItemName, const TPersistent* SaveObject, pugi::xml_node StartNode,
                          bool AddClassAttribute) {
    if (!StartNode) throw EZelvoError(QString::fromLatin1(kLostNode));
    if (!SaveObject) return false;
    const auto& props = SaveObject->ClassType()->Props();
    if (props.empty()) return false;
    pugi::xml_node element = StartNode;
    if (!ItemName.isEmpty()) {
        element = StartNode.append_child(Utf8(ItemName).constData());
        if (AddClassAttribute) element.append_attribute("Class") = Utf8(StoredClassName(SaveObject)).constData();
    }
    for (size_t i = 0; i < props.size(); ++i) {
        if (!props[i].Stored()) continue;
        SavePropertyValue(SaveObject, int(i), element.append_child(props[i].RawName()));
    }
    return true;
}

bool TBaseXML::CollectionItemSave(const QString& CollectionName, const QString& ElementName,
                                  const TCollection* Collection, pugi::xml_node StartNode) {
    if (!Collection) throw EZelvoError(QString::fromLatin1(kNoCollection));
    if (!StartNode) throw EZelvoError(QString::fromLatin1(kLostNode));
    pugi::xml_node container = StartNode;
    if (!ObjectSave(CollectionName, Collection, StartNode, false))
        container = StartNode.append_child(Utf8(CollectionName).constData());
    for (int i = 0; i < Collection->Count(); ++i)
        if (!ObjectSave(ElementName, Collection->Items(i), container, true)) return false;
    return true;
}

bool TBaseXML::ListItemSave(const QString& CollectionName, const QString& ElementName, const TBaseList* Collection,
                            pugi::xml_node StartNode) {
    Q_UNUSED(CollectionName);
    if (!Collection) throw EZelvoError(QString::fromLatin1(kNoCollection));
    if (!StartNode) throw EZelvoError(QString::fromLatin1(kLostNode));
    for (TPersistent* item : *Collection)
        if (item && !ObjectSave(ElementName, item, StartNode, true)) return false;
    return true;
}

// --- reading

void TBaseXML::LoadPropertyValue(TPersistent* Obj, int PropIndex, pugi::xml_node E) {
    const TPropInfo& prop = Obj->ClassType()->Props()[size_t(PropIndex)];
    const QString& name = prop.Name();
    switch (prop.Kind()) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Set: {
        bool ok = false;
        const qint64 v = FindNodeText(E, name, QString()).trimmed().toLongLong(&ok);
        // A value that would wrap is passed over as text that is no number is.
        if (ok && prop.HoldsOrd(v)) prop.SetOrd(Obj, v);
        break;
    }
    case TPropKind::Int64:
        prop.SetOrd(Obj, FindNodeInt64(E, name, 0));
        break;
    case TPropKind::Float:
        prop.SetFloat(Obj, FindNodeFloat(E, name, 0));
        break;
    case TPropKind::Text:
    case TPropKind::StringList: {
        const QString none = QStringLiteral("\x01");
        QString text = FindNodeText(E, name, none);
        if (text == none) break; // no text: the current value stays
        text.replace(QLatin1String("&#13;&#10;"), QLatin1String("\r\n"));
        if (IsPasswordProperty(prop) ||
            (prop.Kind() == TPropKind::StringList && name.contains(QLatin1String("password"), Qt::CaseInsensitive))) {
            if (GetNodeAttrText(E, name, u"clear").isEmpty()) text = DecodePassword(text);
        }
        if (prop.Kind() == TPropKind::StringList) {
            text.replace(QLatin1String("&#13;"), QLatin1String("\r"));
            text.replace(QLatin1String("&#10;"), QLatin1String("\n"));
            prop.Set(Obj, FromCommaText(text));
        } else
            prop.Set(Obj, QVariant(text));
        break;
    }
    case TPropKind::Variant: {
        QString text = FindNodeText(E, name, QString());
        if (!text.isEmpty() && IsPasswordProperty(prop) && GetNodeAttrText(E, name, u"clear").isEmpty())
            text = DecodePassword(text);
        prop.Set(Obj, QVariant(text));
        break;
    }
    case TPropKind::IntList: {
        const pugi::xml_node pe = GetNode(E, name, false);
        if (!pe) break;
        QList<qint32> values = prop.Get(Obj).value<QList<qint32>>();
        values += RawValuesFromHex(FindNodeText(pe, name + QLatin1String("Item"), QString()));
        prop.Set(Obj, QVariant::fromValue(values));
        break;
    }
    case TPropKind::Object: {
        TPersistent* value = prop.GetObject(Obj);
        if (!value && prop.Writable()) {
            const QString classValue = GetNodeAttrText(E, name, u"Class");
            value = CreatePropertyObject(Obj, prop, classValue);
        }
        if (!value) break;
        const QString itemName = name + QLatin1String("Item");
        if (auto* collection = AsCollection(value))
            CollectionItemLoad(name, itemName, collection, E);
        else if (auto* list = AsList(value))
            ListItemLoad(name, itemName, list, E, Obj);
        else
            ObjectLoad(E, value, name);
        break;
    }
    case TPropKind::Other:
        break;
    }
}

bool TBaseXML::ObjectLoad(pugi::xml_node StartNode, TPersistent* LoadObject, const QString& LimiterNodeName) {
    if (!StartNode) throw EZelvoError(QString::fromLatin1(kBadContents));
    if (!LoadObject) return false;
    pugi::xml_node e = StartNode;
    if (!LimiterNodeName.isEmpty())
        if (pugi::xml_node limited = GetNode(StartNode, LimiterNodeName, false)) e = limited;
    const auto& props = LoadObject->ClassType()->Props();
    for (size_t i = 0; i < props.size(); ++i) {
        const TPropInfo& prop = props[i];
        if (!prop.Stored() || (!prop.Writable() && prop.Kind() != TPropKind::Object)) continue;
        LoadPropertyValue(LoadObject, int(i), e);
    }
    return true;
}

bool TBaseXML::CollectionItemLoad(const QString& CollectionName, const QString& ElementName, TCollection* Collection,
                                  pugi::xml_node StartNode) {
    if (!Collection) throw EZelvoError(QString::fromLatin1(kNoCollection));
    if (!FIsLoaded && !FDoc.document_element() && !LoadFile(FFilename)) return false;
    const pugi::xml_node base = StartNode ? StartNode : FDoc.document_element();
    pugi::xml_node collection = GetNode(base, CollectionName, false);
    if (!collection) return false;
    FCurrentNode = collection;
    pugi::xml_node item = GetNode(collection, ElementName, true);
    if (AttrNoCase(collection, u"Class")) {
        pugi::xml_node first = collection.first_child();
        while (first && first.type() != pugi::node_element)
            first = first.next_sibling();
        if (first && qstrcmp(first.name(), collection.name()) == 0) collection = first;
    }
    ObjectLoad(collection, Collection);
    for (; item; item = item.next_sibling()) {
        if (!NameIs(item, ElementName)) continue;
        ObjectLoad(item, Collection->Add());
    }
    return true;
}

bool TBaseXML::CollectionItemLoad(const QString& CollectionName, const QString& ElementName, TCollection* Collection) {
    const bool ok = CollectionItemLoad(CollectionName, ElementName, Collection, pugi::xml_node());
    if (auto* base = dynamic_cast<TBaseCollection*>(Collection)) base->Loaded();
    return ok;
}

bool TBaseXML::ListItemLoad(const QString& CollectionName, const QString& ElementName, TBaseList* Collection,
                            pugi::xml_node StartNode, TPersistent* ParentObject) {
    if (!Collection) throw EZelvoError(QString::fromLatin1(kNoCollection));
    const pugi::xml_node listElement = GetNode(StartNode, CollectionName, false);
    if (!listElement) return false;
    ObjectLoad(listElement, Collection);
    TClassRef previous = nullptr;
    int index = 0;
    for (pugi::xml_node item = GetNode(listElement, ElementName, false); item; item = item.next_sibling()) {
        if (!NameIs(item, ElementName)) continue;
        ++index;
        auto skip = [&](const QString& Reason) {
            QString name;
            ElementText(GetNode(item, u"Name", false), name);
            FSkipped << SkippedItemText(CollectionName, index, name, Reason);
        };
        const pugi::xml_attribute classAttr = AttrNoCase(item, u"Class");
        // Without the attribute an item takes the class before it; an unknown class skips the item.
        TClassRef cls = classAttr ? ResolveStoredClass(QString::fromUtf8(classAttr.value())) : previous;
        if (classAttr) previous = cls;
        if (!cls) {
            skip(classAttr ? QStringLiteral("the class \"%1\" is unknown").arg(QString::fromUtf8(classAttr.value()))
                           : QStringLiteral("it names no class"));
            continue;
        }
        try {
            std::unique_ptr<TPersistent> obj = cls->Create();
            if (!obj) {
                skip(QStringLiteral("its class cannot be made"));
                continue;
            }
            ObjectLoad(item, obj.get());
            TPersistent* added = obj.release();
            Collection->AddItem(added);
            QString error;
            if (!CallHook(added, "SetTableView", {ParentObject, nullptr}, &error) ||
                !CallHook(added, "FixUpSnapshot", {}, &error)) {
                Collection->Remove(added);
                skip(error);
            }
        } catch (const EZelvoError& E) {
            skip(E.Message());
        }
    }
    return true;
}
