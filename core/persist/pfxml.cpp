#include "core/persist/pfxml.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QUuid>
#include <charconv>

#include "core/base/errors.h"
#include "core/crypto/stored_password.h"
#include "core/meta/collection.h"
#include "core/model/base_list.h"
#include "core/persist/base_xml.h"
#include "core/persist/property_walk.h"
#include "core/persist/pxml_map_list.h"
#include "platform/os/whole_file.h"

namespace {

constexpr qsizetype kFlushAt = 1 << 20;

// UTF-8 of a text appended without a temporary for the common ASCII case.
void AppendUtf8(QByteArray& out, const QString& text) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
    const qsizetype base = out.size();
    out.resize(base + n);
    char* dst = out.data() + base;
    for (; i < n && p[i] < 0x80; ++i)
        dst[i] = static_cast<char>(p[i]);
    if (i == n) return;
    out.resize(base + i);
    out += QStringView(text).mid(i).toUtf8();
}

void AppendEscaped(QByteArray& out, const QString& text) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char* esc;
        switch (p[i]) {
        case u'\n':
            esc = "&#10;";
            break;
        case u'\r':
            esc = "&#13;";
            break;
        case u'&':
            esc = "&amp;";
            break;
        case u'<':
            esc = "&lt;";
            break;
        case u'>':
            esc = "&gt;";
            break;
        default:
            continue;
        }
        if (i > run) AppendUtf8(out, text.mid(run, i - run));
        out += esc;
        run = i + 1;
    }
    if (run == 0)
        AppendUtf8(out, text);
    else if (run < n)
        AppendUtf8(out, text.mid(run));
}

bool IsGuidRecord(const TPropInfo& Prop) {
    return Prop.Meta().metaType() == QMetaType::fromType<QUuid>();
}

} // namespace

// --- TPFXMLNode

void TPFXMLNode::AppendTo(QByteArray& out, bool AsEnd) const {
    out += '<';
    if (AsEnd) {
        out += '/';
        AppendUtf8(out, FNodeName);
        out += '>';
    } else if (FIsEmptyListNode) {
        AppendUtf8(out, FNodeName);
        out += "/>";
    } else if (FIsListNode) {
        AppendUtf8(out, FNodeName);
        if (!FAttribute.isEmpty()) {
            out += ' ';
            AppendUtf8(out, FAttribute);
            out += "=\"";
            AppendUtf8(out, FAttributeValue);
            out += '"';
        }
        out += '>';
    } else {
        AppendUtf8(out, FNodeName);
        out += '>';
        AppendEscaped(out, FValue);
        out += "</";
        AppendUtf8(out, FNodeName);
        out += '>';
    }
    if (FAddCRLF) out += "\r\n";
}

QByteArray TPFXMLNode::AsString() const {
    QByteArray out;
    AppendTo(out, false);
    if (FAddCRLF) out.chop(2);
    return out;
}

QByteArray TPFXMLNode::AsEndString() const {
    QByteArray out;
    AppendTo(out, true);
    if (FAddCRLF) out.chop(2);
    return out;
}

bool TPFXMLNode::WriteNode(bool AsEnd) {
    if (!FFS) return false;
    if (FOut) {
        AppendTo(*FOut, AsEnd);
        return true;
    }
    QByteArray piece;
    AppendTo(piece, AsEnd);
    QString Error;
    return WriteAllTo(*FFS, piece.constData(), piece.size(), Error);
}

void TPFXMLNode::Clear() {
    FNodeName.clear();
    FAttribute.clear();
    FAttributeValue.clear();
    FValue.clear();
    FIsListNode = false;
    FIsEmptyListNode = false;
}

// --- TPFXMLNodes

TPFXMLNodes::TPFXMLNodes(bool AddCRLF) : FAddCRLF(AddCRLF) {
    WorkNode.FAddCRLF = AddCRLF;
    WorkNode.FOut = &FOut;
}

TPFXMLNodes::~TPFXMLNodes() = default;

void TPFXMLNodes::SetStream(QIODevice* AFS) {
    FFS = AFS;
    WorkNode.FFS = AFS;
    FOut.clear();
    FFailed = false;
}

void TPFXMLNodes::SetAddCRLF(bool Value) {
    FAddCRLF = Value;
    WorkNode.FAddCRLF = Value;
}

bool TPFXMLNodes::Flush() {
    if (!FFS) return false;
    if (!FOut.isEmpty()) {
        if (QString Error; !WriteAllTo(*FFS, FOut.constData(), FOut.size(), Error)) FFailed = true;
        FOut.clear();
    }
    return !FFailed;
}

bool TPFXMLNodes::StartTag(const QString& AName, const TPersistent* ClassOf) {
    WorkNode.Clear();
    WorkNode.FNodeName = AName;
    WorkNode.FIsListNode = true;
    if (ClassOf) {
        WorkNode.FAttribute = QStringLiteral("Class");
        WorkNode.FAttributeValue = StoredClassName(ClassOf);
    }
    const bool ok = WorkNode.WriteNode(false);
    if (FOut.size() >= kFlushAt) Flush();
    return ok;
}

bool TPFXMLNodes::EndTag(const QString& AName) {
    WorkNode.Clear();
    WorkNode.FNodeName = AName;
    return WorkNode.WriteNode(true);
}

bool TPFXMLNodes::EmptyTag(const QString& AName) {
    WorkNode.Clear();
    WorkNode.FNodeName = AName;
    WorkNode.FIsEmptyListNode = true;
    return WorkNode.WriteNode(false);
}

bool TPFXMLNodes::AddNode(const QString& AName, const QString& AValue) {
    WorkNode.Clear();
    WorkNode.FNodeName = AName;
    WorkNode.FValue = AValue;
    return WorkNode.WriteNode(false);
}

bool TPFXMLNodes::AddNode(const QString& AName, qint64 AValue) {
    return AddNode(AName, QString::number(AValue));
}

bool TPFXMLNodes::AddNode(const QString& AName, double AValue) {
    return AddNode(AName, FormatXMLFloat(AValue));
}

bool TPFXMLNodes::AddClassNode(const TPersistent* AObject, const QString& AName, bool HasAttribute, bool NoEnd) {
    if (!AObject) return false;
    StartTag(AName, HasAttribute ? AObject : nullptr);
    ParseObject(AObject);
    if (!NoEnd) EndTag(AName);
    return true;
}

bool TPFXMLNodes::AddCollectionNode(const TPersistent* AList, const QString& AName) {
    const auto* collection = dynamic_cast<const TCollection*>(AList);
    if (!collection) return false;
    StartTag(AName, collection);
    AddClassNode(collection, AName, false, false);
    const QString itemName = AName + QLatin1String("Item");
    for (int i = 0; i < collection->Count(); ++i)
        AddClassNode(collection->Items(i), itemName, true, false);
    EndTag(AName);
    return true;
}

bool TPFXMLNodes::AddListNode(const TPersistent* AList, const QString& AName) {
    const auto* list = dynamic_cast<const TBaseList*>(AList);
    if (!list) return false;
    if (list->Count() == 0) return EmptyTag(AName);
    StartTag(AName, nullptr);
    const QString itemName = AName + QLatin1String("Item");
    for (TPersistent* item : *list)
        if (item) AddClassNode(item, itemName, true, false);
    EndTag(AName);
    return true;
}

bool TPFXMLNodes::AddClass(const TPersistent* WorkObject, const QString& AName) {
    if (!WorkObject) return EmptyTag(AName);
    if (dynamic_cast<const TBaseList*>(WorkObject)) return AddListNode(WorkObject, AName);
    if (dynamic_cast<const TCollection*>(WorkObject)) return AddCollectionNode(WorkObject, AName);
    return AddClassNode(WorkObject, AName, true, false);
}

bool TPFXMLNodes::ParseObject(const TPersistent* AObject) {
    if (!AObject) return false;
    for (const TPropInfo& prop : AObject->ClassType()->Props()) {
        if (!prop.Stored()) continue;
        const QString& name = prop.Name();
        switch (prop.Kind()) {
        case TPropKind::Integer:
        case TPropKind::Boolean:
        case TPropKind::Enumeration:
        case TPropKind::Int64:
        case TPropKind::Set: // sets as their bit mask, so they survive a save
            AddNode(name, prop.GetOrd(AObject));
            break;
        case TPropKind::Float:
            AddNode(name, prop.GetFloat(AObject));
            break;
        case TPropKind::Text:
        case TPropKind::Variant: {
            const QString value = prop.GetText(AObject);
            AddNode(name, IsPasswordProperty(prop) && !value.isEmpty() ? EncodePassword(value) : value);
            break;
        }
        case TPropKind::StringList:
            AddNode(name, ToCommaText(prop.Get(AObject).toStringList()));
            break;
        case TPropKind::Object:
            AddClass(prop.GetObject(AObject), name);
            break;
        case TPropKind::Other:
            if (IsGuidRecord(prop)) AddNode(name, QString());
            break;
        case TPropKind::IntList:
            // The DOM layout: hashes such as a data compare project's excluded tables must survive a save.
            StartTag(name, nullptr);
            AddNode(name + QLatin1String("Item"), RawValuesHex(prop.Get(AObject).value<QList<qint32>>()));
            EndTag(name);
            break;
        }
        if (FOut.size() >= kFlushAt) Flush();
    }
    return true;
}

// --- TPFXML

TPFXML::TPFXML() = default;
TPFXML::~TPFXML() = default;

void TPFXML::SetAddCRLF(bool Value) {
    FAddCRLF = Value;
    if (Master) Master->SetAddCRLF(Value);
}

bool TPFXML::SaveObjectToStream(const QString& CoreName, const TPersistent* AObject, QIODevice* AFS) {
    if (!AObject || !AFS) return false;
    if (!Master) Master = std::make_unique<TPFXMLNodes>(FAddCRLF);
    Master->SetAddCRLF(FAddCRLF);
    Master->SetStream(AFS);
    Master->AddClassNode(AObject, CoreName, false, false);
    const bool ok = Master->Flush();
    Master->SetStream(nullptr);
    return ok;
}

bool TPFXML::SaveObjectToFile(const QString& CoreName, const QString& AFilename, const TPersistent* AObject) {
    FError.clear();
    if (!AObject) return false;
    try {
        QSaveFile file(AFilename);
        QString Error;
        // The old file stays unless the new one is whole.
        if (!OpenOwnerOnly(file) || file.write("\xEF\xBB\xBF", 3) != 3 || !SaveObjectToStream(CoreName, AObject, &file))
            Error = file.errorString();
        else if (CommitWholeFile(file, Error))
            return true;
        FError = QStringLiteral("Cannot write \"%1\": %2").arg(AFilename, Error);
        return false;
    } catch (const std::exception& Error) {
        LogSkipped("saving an object file", Error);
        return false;
    }
}

bool TPFXML::LoadObjectFromFile(const QString& CoreName, const QString& Filename, TPersistent* AObject) {
    FError.clear();
    FSkipped.clear();
    if (!AObject) return false;
    if (!QFile::exists(Filename)) {
        FError = QStringLiteral("\"%1\" does not exist.").arg(Filename);
        return false;
    }
    LoadMaster = std::make_unique<TPXMLMapList>();
    LoadMaster->SetObjectToLoad(AObject);
    const bool ok = LoadMaster->LoadObjectFromFile(CoreName, Filename);
    FError = LoadMaster->ErrorMsg();
    FSkipped = LoadMaster->Skipped();
    LoadMaster.reset();
    return ok;
}

void TPFXML::ClearList() {
    Master.reset();
    LoadMaster.reset();
}
