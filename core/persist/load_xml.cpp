#include "core/persist/load_xml.h"

#include "core/base/mem_file_stream.h"

#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/base/xml_scan.h"

QString XMLTagName(QStringView TagText) {
    const QStringView t = TagText.trimmed();
    qsizetype i = 0;
    while (i < t.size() && !xml_scan::IsTagBlank(t[i].unicode()))
        ++i;
    return t.left(i).toString();
}

QString XMLTagAttributes(QStringView TagText) {
    const QStringView t = TagText.trimmed();
    QString out;
    qsizetype i = 0;
    while (i < t.size() && !xml_scan::IsTagBlank(t[i].unicode()))
        ++i;
    QChar quote;
    bool pendingBlank = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (quote.isNull() && xml_scan::IsTagBlank(c.unicode())) {
            pendingBlank = true;
            continue;
        }
        if (pendingBlank && !out.isEmpty()) out += QLatin1Char(' ');
        pendingBlank = false;
        if (quote.isNull()) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) quote = c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = QChar();
        }
        out += c;
    }
    return out;
}

QString XMLClassValue(QStringView AttrText) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = AttrText.indexOf(QLatin1String("class="), from, Qt::CaseInsensitive);
        if (at < 0) return QString();
        from = at + 6;
        if (at > 0 && !xml_scan::IsTagBlank(AttrText[at - 1].unicode())) continue;
        if (from >= AttrText.size()) return QString();
        const QChar quote = AttrText[from];
        if (quote != QLatin1Char('"') && quote != QLatin1Char('\'')) continue;
        const qsizetype end = AttrText.indexOf(quote, from + 1);
        return (end < 0 ? AttrText.mid(from + 1) : AttrText.mid(from + 1, end - from - 1)).toString();
    }
}

TLoadXML::TLoadXML() = default;

TLoadXML::~TLoadXML() {
    FProcStream.reset();
    ClearNodes();
    FLex.reset();
}

namespace {
constexpr size_t kItemsPerBlock = 4096;
}

PXMLItem TLoadXML::NewItem() {
    if (FBlocks.empty() || FBlockUsed == kItemsPerBlock) {
        FBlocks.push_back(std::make_unique<TXMLItem[]>(kItemsPerBlock));
        FBlockUsed = 0;
    }
    return &FBlocks.back()[FBlockUsed++];
}

void TLoadXML::LoadFromFile(const QString& ScriptFilename) {
    FEOF = false;
    FLex.reset();
    FProcStream.reset();
    // Read-only: loading never needs write access to the file.
    FProcStream = std::make_unique<TMemFileStream>(ScriptFilename, QIODevice::ReadOnly);
    FProcStream->seek(0);
    FLex = std::make_unique<TBufferredLex>(FProcStream.get());
    FLex->Initialize();
    FLex->SetAllowInlineComments(false);
    FLex->SetAllowComments(false);
    FLex->SetIsXMLStyle(true);
}

char16_t TLoadXML::ProcessToken(QStringView& CurValue) {
    FToken = FLex->NextToken();
    CurValue = FLex->TokenView();
    return FToken;
}

namespace {

// The scan's events turned into the element tree.
struct TTreeSink {
    TLoadXML& Loader;
    xml_scan::TNesting Nesting;
    static QStringView Q(std::u16string_view v) { return QStringView(v.data(), qsizetype(v.size())); }
    void OnTag(std::u16string_view Tag, bool Closing, bool SelfClosed, bool) {
        if (!Nesting.OnTag(Tag, Closing, SelfClosed))
            throw EZelvoError(QStringLiteral("Elements are nested deeper than %1 levels.").arg(xml_scan::kMaxDepth));
        if (SelfClosed) {
            Loader.DoNodeName(Q(Tag), false);
            Loader.DoNodeName(Q(Tag), true);
        } else {
            Loader.DoNodeName(Q(Tag), Closing);
        }
    }
    void OnContent(std::u16string_view Text, bool) { Loader.DoNodeContent(Q(Text)); }
};

} // namespace

bool TLoadXML::LoadXML() {
    if (!FLex) return false;
    LastNode = nullptr;
    NewNode = nullptr;
    FError.clear();
    FWhole = false;
    TTreeSink sink{*this, {}};
    xml_scan::TScanner<char16_t, TTreeSink> scanner(sink);
    try {
        for (;;) {
            const QStringView chunk = FLex->TakeChunk();
            if (chunk.isEmpty()) {
                FEOF = true;
                FWhole = sink.Nesting.Whole();
                return true;
            }
            scanner.Feed(chunk.utf16(), chunk.utf16() + chunk.size());
        }
    } catch (const EZelvoError& E) {
        FError = E.Message();
        return false;
    } catch (const std::exception& E) {
        FError = QString::fromLocal8Bit(E.what());
        return false;
    }
}

namespace {

void SplitTag(QStringView TagText, QStringView& Name, QStringView& Rest) {
    std::u16string_view name, rest;
    xml_scan::SplitTag(std::u16string_view(TagText.utf16(), size_t(TagText.size())), name, rest);
    Name = QStringView(name.data(), qsizetype(name.size()));
    Rest = QStringView(rest.data(), qsizetype(rest.size()));
}

bool AttributesNormal(QStringView Rest) {
    return xml_scan::AttributesNormal(std::u16string_view(Rest.utf16(), size_t(Rest.size())));
}

} // namespace

// Element names, attribute texts and short values repeat all through a file: equal texts share one string.
const QString& TLoadXML::Intern(QStringView Text) {
    static const QString kEmpty;
    if (Text.isEmpty()) return kEmpty;
    QString& slot = FInterned[qHash(Text) & (kInternSlots - 1)];
    if (slot != Text) slot = Text.toString();
    return slot;
}

void TLoadXML::DoNodeName(QStringView AName, bool IsClosed) {
    QStringView name, rest;
    SplitTag(AName, name, rest);
    auto attributes = [&]() -> QString {
        if (rest.isEmpty()) return QString();
        return AttributesNormal(rest) ? Intern(rest) : XMLTagAttributes(AName);
    };
    if (!IsClosed) {
        bool afterChildren = false;
        if (NewNode)
            LastNode = NewNode;
        else if (LastNode && LastNode->Child)
            afterChildren = true;
        PXMLItem item = NewItem();
        NewNode = item;
        if (!TopNode && !LastNode) TopNode = item;
        item->Parent = LastNode;
        if (afterChildren) {
            PXMLItem last = LastNode->LastChild ? LastNode->LastChild : LastNode->Child;
            while (last->Next)
                last = last->Next;
            last->Next = item;
            item->Prev = last;
            LastNode->LastChild = item;
        } else if (LastNode && !LastNode->Child) {
            LastNode->Child = item;
            LastNode->LastChild = item;
        }
        item->NodeName = Intern(name);
        item->NodeAttr = FClassAttrOnly ? XMLClassValue(AName) : attributes();
        return;
    }
    if (NewNode) {
        if (QStringView(NewNode->NodeName) == name) {
            NewNode->IsClosed = true;
            NewNode->NodeCloseAttr = attributes();
            if (NewNode->Parent) LastNode = NewNode->Parent;
            NewNode = nullptr;
        }
    } else if (LastNode) {
        LastNode->IsClosed = true;
        if (LastNode->Parent) LastNode = LastNode->Parent;
    }
}

void TLoadXML::DoNodeContent(QStringView AContent) {
    SetContent(AContent);
}

void TLoadXML::SetContent(QStringView AContent) {
    if (!NewNode) return;
    if (FApplyXMLConcert && AContent.contains(QLatin1Char('&')))
        NewNode->NodeContent = XMLUnescape(AContent.toString());
    else if (AContent.size() <= kInternLength)
        NewNode->NodeContent = Intern(AContent);
    else
        NewNode->NodeContent = AContent.toString();
}

void TLoadXML::ClearNodes() {
    FBlocks.clear();
    FBlockUsed = 0;
    TopNode = LastNode = NewNode = nullptr;
}

void TLoadXML::CleanUp() {
    ClearNodes();
    FLex.reset();
    FProcStream.reset();
}
