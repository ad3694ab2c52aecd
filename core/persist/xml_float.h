#pragma once

#include <QString>
#include <QStringView>
#include <string_view>

// Decimal text of a floating-point value in the running system's number format, and back (both separators read).
QString FormatXMLFloat(double Value);
bool ParseXMLFloat(QStringView Text, double& Value);
bool ParseXMLFloat(std::string_view Utf8, double& Value);
