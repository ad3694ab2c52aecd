#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/persist/load_xml.h"

class TPersistent;

// Reads a file written by TPFXMLNodes back into an object, through the streamed element tree of TLoadXML.
class TPXMLMapList {
public:
    TPXMLMapList();
    ~TPXMLMapList();

    TPersistent* ObjectToLoad() const { return FObjectToLoad; }
    void SetObjectToLoad(TPersistent* Value) { FObjectToLoad = Value; }

    // False when the file cannot be opened or read whole (cut short, nested too deep); the object is then
    // unchanged and ErrorMsg says why. Also false when a value is not a number where the object's class wants one,
    // the element named in ErrorMsg; the object is then filled up to it.
    bool LoadObjectFromFile(const QString& CoreName, const QString& Filename);
    const QString& ErrorMsg() const { return FError; }
    // The list and collection items the last load left out, each named with the reason.
    const QStringList& Skipped() const { return FSkipped; }
    // Files from Bytes on are scanned on one thread while others make the items of the root's lists
    // (kThreadedFrom unless set; tests set it to take that way with small files).
    static constexpr qint64 kThreadedFrom = qint64(4) << 20;
    static void SetThreadedFrom(qint64 Bytes);
    // Fills the object from StartNode (the root when null); false for an empty object. Throws EZelvoError for a
    // value that is not a number where the object's class wants one.
    bool ParseObject(TPersistent* AObject, PXMLItem StartNode = nullptr);

    // The first child of AStartNode whose name equals AName ignoring letter case; children only.
    static PXMLItem FindNode(PXMLItem AStartNode, QStringView AName);
    static int FindNodeInt(PXMLItem AStartNode, QStringView AName, int DefaultValue);
    static qint64 FindNodeInt64(PXMLItem AStartNode, QStringView AName, qint64 DefaultValue);
    static double FindNodeFloat(PXMLItem AStartNode, QStringView AName, double DefaultValue);
    static QString FindNodeString(PXMLItem AStartNode, QStringView AName, const QString& DefaultValue);

private:
    TPersistent* FObjectToLoad = nullptr;
    std::unique_ptr<TLoadXML> LoadXML;
    QString FError;
    QStringList FSkipped;
};
