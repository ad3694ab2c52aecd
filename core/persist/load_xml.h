#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "core/base/bufferred_lex.h"

class TMemFileStream;

struct TXMLItem;
using PXMLItem = TXMLItem*;

// One element of a streamed XML file: name, text content, attribute text and the tree links.
struct TXMLItem {
    QString NodeName;
    QString NodeContent;
    QString NodeAttr;
    QString NodeCloseAttr;
    bool IsClosed = false;
    PXMLItem Parent = nullptr;
    PXMLItem Child = nullptr; // the first child
    PXMLItem Prev = nullptr;
    PXMLItem Next = nullptr;
    PXMLItem LastChild = nullptr; // end of the Child chain, so appending stays O(1)
};

// Turns an XML file into a light tree of TXMLItem without a document object, reading the file in blocks through
// TBufferredLex. Malformed XML is not reported: the tree holds what could be read. Whether the file ended with
// every element closed is told by IsWhole; nesting past the limit stops the read.
class TLoadXML {
public:
    TLoadXML();
    ~TLoadXML();
    TLoadXML(const TLoadXML&) = delete;
    TLoadXML& operator=(const TLoadXML&) = delete;

    // Opens the file read-only; throws EZelvoError when it cannot be opened or read.
    void LoadFromFile(const QString& ScriptFilename);
    // True when the end of the file was reached; false without a lexer or when reading failed (ErrorMsg says why).
    bool LoadXML();
    // After a read to the end: the first element was closed and nothing was left open.
    bool IsWhole() const { return FWhole; }
    const QString& ErrorMsg() const { return FError; }
    char16_t ProcessToken(QStringView& CurValue);
    void DoNodeName(QStringView AName, bool IsClosed);
    void DoNodeContent(QStringView AContent);
    void ClearNodes();
    void CleanUp();

    TBufferredLex* Lex() const { return FLex.get(); }
    bool ClassAttrOnly() const { return FClassAttrOnly; }
    void SetClassAttrOnly(bool Value) { FClassAttrOnly = Value; }
    bool ApplyXMLConvert() const { return FApplyXMLConcert; }
    void SetApplyXMLConvert(bool Value) { FApplyXMLConcert = Value; }
    bool IsEOF() const { return FEOF; }

    PXMLItem NewNode = nullptr;
    PXMLItem LastNode = nullptr;
    PXMLItem TopNode = nullptr;

private:
    PXMLItem NewItem();
    void SetContent(QStringView AContent);
    const QString& Intern(QStringView Text);
    static constexpr size_t kInternSlots = 4096;
    static constexpr qsizetype kInternLength = 24;

    std::unique_ptr<TBufferredLex> FLex;
    bool FEOF = false;
    bool FWhole = false;
    QString FError;
    std::unique_ptr<TMemFileStream> FProcStream;
    bool FClassAttrOnly = false;
    bool FApplyXMLConcert = true;
    char16_t FToken = 0;
    // Items live in large blocks: one allocation per few thousand elements.
    std::vector<std::unique_ptr<TXMLItem[]>> FBlocks;
    size_t FBlockUsed = 0;
    std::array<QString, kInternSlots> FInterned;
};

// The name of a tag text: the trimmed text up to its first blank.
QString XMLTagName(QStringView TagText);
// The attributes of a tag text, separated by single blanks outside quotes.
QString XMLTagAttributes(QStringView TagText);
// The value of the "class" attribute (name matched ignoring case) in an attribute text; empty without one.
QString XMLClassValue(QStringView AttrText);
